/*
 * Changes the case, size and fill of ranges of text and compares the characters and their stored
 * looks afterwards. A test builds a small text, marks the range with a caret, a selection,
 * selected nodes or frame numbers, or gives none to reach the whole text, then makes the change
 * and reads the result back. Where undo matters, the test asks for the type of the recorded
 * operation or takes the change back. Some tests let a host callback supply the new size or fill;
 * it returns 1 to go on and 0 to stop.
 */
#include <gmock/gmock.h>

#include <QmkTxt/OnscreenEditing.h>

#include "support/EditedTextTest.h"
#include "support/FormattingTest.h"
#include "support/Layout.h"
#include "support/Paints.h"
#include "support/Paragraphs.h"

namespace {

using namespace QmkTxt;
using testing::ElementsAre;
using Operation = UndoAPI::UNDOOPERATION;

class RangeChanges : public EditedTextTest
{
protected:
    static int32_t SizeAt(const TextImp& text, CharIndex index)
    {
        return text._Character(index).GetTypeSize(LookMode::Stored);
    }
};

TEST_F(RangeChanges, EachCaseModeOverTheWholeText)
{
    struct Case
    {
        TEXTCASE mode;
        std::u16string_view result;
    };
    const Case cases[] = {
        {TEXTCASE::Sentence, u"Hello world. Bye"}, {TEXTCASE::Lower, u"hello world. bye"},
        {TEXTCASE::Upper, u"HELLO WORLD. BYE"},    {TEXTCASE::Title, u"Hello World. Bye"},
        {TEXTCASE::Toggle, u"Hello WOrld. Bye"},
    };
    // A new text for each mode, since the change is made in place. Toggle flips every letter by
    // itself, so "hELLO woRLD" gives "Hello WOrld", while Sentence and Title also lower the
    // letters that start nothing.
    for (const auto& [mode, result] : cases) {
        TextImp& text = ParagraphText({u"hELLO woRLD. bYE", u"日本 ok"});
        ASSERT_TRUE(text.SetTextCase(mode));
        EXPECT_EQ(CharsOf(text._Paragraph(0)), result) << static_cast<int>(mode);
        // Only the two ideographs are compared, because the "ok" after them does change with the
        // mode.
        EXPECT_EQ(CharsOf(text._Paragraph(1)).substr(0, 2), u"日本") << "East-Asian characters stay";
    }
}

TEST_F(RangeChanges, EastAsianCharactersKeepTheirCase)
{
    // Full-width letters have a case; set in an East-Asian language they are left as they are.
    for (const TEXTCASE mode :
         {TEXTCASE::Sentence, TEXTCASE::Lower, TEXTCASE::Upper, TEXTCASE::Title, TEXTCASE::Toggle}) {
        TextImp& text = ParagraphText({u"ａｂｃ Ｘｙｚ ok", u"ａｂｃ"});
        // The end index is included: 0 to 6 covers the seven characters up to "ｚ" and leaves " ok"
        // in its former language. In the second paragraph 0 to 2 covers all three letters.
        ApplyToChars(text._Paragraph(0), 0, 6, InLanguage(CGlbLang("JPN")));
        ApplyToChars(text._Paragraph(1), 0, 2, InLanguage(CGlbLang("ENU")));
        ASSERT_TRUE(text.SetTextCase(mode));
        EXPECT_EQ(CharsOf(text._Paragraph(0)).substr(0, 7), u"ａｂｃ Ｘｙｚ") << static_cast<int>(mode);
        if (mode == TEXTCASE::Upper) {
            // That " ok" became " OK" proves the change ran over this paragraph, so the letters
            // before it were passed over and not merely missed.
            EXPECT_EQ(CharsOf(text._Paragraph(0)).substr(7), u" OK");
            EXPECT_EQ(CharsOf(text._Paragraph(1)), u"ＡＢＣ") << "the same letters in a Latin language";
        }
    }
}

TEST_F(RangeChanges, ACaretChangesItsWordAndASelectionJustItself)
{
    TextImp& text = Edited({u"one two three"});
    // "two" occupies indices 4 to 6, so a caret at 5 stands inside the word.
    text.GetStreamInfo().selection.SetSelection(CharIndex(0, 5));
    ASSERT_TRUE(text.SetTextCase(TEXTCASE::Upper));
    EXPECT_EQ(CharsOf(text._Paragraph(0)), u"one TWO three");
    EXPECT_EQ(text.ImpUndo().GetOperationType(true), Operation::ChangeCase);

    // The end of a selection is not included: 9 to 11 takes in "h" and "r" only.
    Select(text, {0, 9}, {0, 11});
    ASSERT_TRUE(text.SetTextCase(TEXTCASE::Toggle));
    EXPECT_EQ(CharsOf(text._Paragraph(0)), u"one TWO tHRee");
    Operation operation;
    // One undo takes back the toggle alone. The upper-cased "TWO" stays, so each case change is an
    // undo step of its own.
    EXPECT_NE(text.ImpUndo().LocalUndo(operation), 0);
    EXPECT_EQ(CharsOf(text._Paragraph(0)), u"one TWO three");
}

TEST_F(RangeChanges, InCharacterNodeEditingOnlyTheSelectedNodesChange)
{
    // An edit begun without a frame works in the first.
    for (const bool inFrame : {true, false}) {
        TextImp& text = ParagraphText({u"abc def"});
        Formatted(text);
        ASSERT_TRUE(inFrame ? text.BeginEdit(EditMode::CharacterNodes, FrameID{1}, nullptr, false)
                            : text.BeginEdit(EditMode::CharacterNodes, nullptr, false));
        // Nodes 1, 2 and 5 are "b", "c" and "e": two separate runs, with the unselected "d"
        // between them left as it is.
        for (const int32_t i : {1, 2, 5})
            text._Character({0, i}).SetNodeSelected(true);
        ASSERT_TRUE(text.SetTextCase(TEXTCASE::Upper));
        EXPECT_EQ(CharsOf(text._Paragraph(0)), u"aBC dEf") << inFrame;
    }
}

TEST_F(RangeChanges, ArtisticTextIsMeasuredAfreshAfterACaseChange)
{
    TextImp& text = Formatted(ArtisticText(u"iii"));
    QmkCrv::Polycurve outline;
    // Outlines and box are asked for before the change, so that anything kept from them would be
    // out of date after it.
    ASSERT_TRUE(text.GetOutlines(outline, nullptr, nullptr, false, FrameID{1}, nullptr));
    const RECT before = text.Frame(0).GetBoundingBox().box;

    ASSERT_TRUE(text.SetTextCase(TEXTCASE::Upper, FrameID{1}, FrameID{1}));
    Formatted(text);
    const RECT measured = text.Frame(0).GetBoundingBox({.ignoreCache = true}).box;
    // If both widths were equal, the last comparison would hold even for an old box.
    ASSERT_NE(measured.right, before.right);
    EXPECT_EQ(text.Frame(0).GetBoundingBox().box, measured);
}

/// Answers that the host stops.
int Refuse(const WFillHandle*, const WOutlineHandle*, WFillHandle**, WOutlineHandle**, void*)
{
    return 0;
}

TEST_F(RangeChanges, ScalingSizesClampsAndTellsAboutTheLastSize)
{
    struct Case
    {
        int32_t size;
        double factor;
        int32_t scaled;
        bool inRange;
    };
    // 100 times 1.5 is 150 and in range. 100000 times 1000 ends at the largest size, and 5 or 9
    // halved at the smallest; a clamped size is still set, but the call answers false.
    const Case cases[] = {
        {100, 1.5, 150, true},
        {100000, 1000, TXT_Attributes::kMaxTypeSize, false},
        {5, 0.5, TXT_Attributes::kMinTypeSize, false},
        {9, 0.5, TXT_Attributes::kMinTypeSize, false},
    };
    for (const auto& [size, factor, scaled, inRange] : cases) {
        TextImp& text = ParagraphText({u"ab"});
        // The paragraph holds a size for each language category and the characters have their own,
        // so both are set here and both are checked below.
        for (const CGlbLang category : CharacterStyle::Languages)
            text._Paragraph(0).MergeAttributes(Sized(size, category));
        ResizeChars(text._Paragraph(0), 0, 1, size);
        EXPECT_EQ(text.ChangeCharsSize(factor, FrameID::NotGiven, FrameID::NotGiven), inRange) << size;
        EXPECT_EQ(SizeAt(text, {0, 1}), scaled) << size;
        for (const CGlbLang category : CharacterStyle::Languages)
            EXPECT_EQ(text._Paragraph(0).GetAttributes().GetTypeSize(category), scaled) << size;
    }
}

int Doubled(int32_t* size, void*)
{
    *size *= 2;
    return 1;
}

TEST_F(RangeChanges, TheHostsSizeFunctionChangesOnlyTheSelection)
{
    TextImp& text = Edited({u"abcd"});
    ResizeChars(text._Paragraph(0), 0, 3, 1000);
    Select(text, {0, 1}, {0, 3});
    TXTSetFontSizeFnPtr(nullptr);
    EXPECT_FALSE(text.ChangeFontSize(nullptr, FrameID::NotGiven, FrameID::NotGiven));
    EXPECT_EQ(text.ImpUndo().GetOperationType(true), Operation::TypeSize) << "recorded even so";

    // The cast hides the type of the function, so the compiler no longer checks that Doubled has
    // the parameters its caller passes. The pointer belongs to no single text and is cleared again
    // after use.
    TXTSetFontSizeFnPtr(reinterpret_cast<void*>(&Doubled));
    EXPECT_TRUE(text.ChangeFontSize(nullptr, FrameID::NotGiven, FrameID::NotGiven));
    TXTSetFontSizeFnPtr(nullptr);
    std::vector<int32_t> sizes;
    for (int32_t i = 0; i < 4; ++i)
        sizes.push_back(SizeAt(text, {0, i}));
    EXPECT_THAT(sizes, ElementsAre(1000, 2000, 2000, 1000));
}

/// Gives every character it is shown a red fill, and counts the looks it was shown.
int Repaint(const WFillHandle*, const WOutlineHandle*, WFillHandle** fill, WOutlineHandle**, void* context)
{
    // The context is the address of the caller's counter, which must outlive the call. The new
    // handle is handed over through the parameter; no pointer to it is kept here.
    ++*static_cast<int*>(context);
    *fill = new WFillHandle(PLM_FILL::MakeUniform(kRed));
    return 1;
}

TEST_F(RangeChanges, AFillCallbackReachesTheSelectionAndASelectedBullet)
{
    TextImp& text = Edited({u"item", u"plain"});
    MakeListItem(text._Paragraph(0));
    ASSERT_TRUE(text._Paragraph(0).HasBullet());
    // Index 0 holds the bullet, so the selection up to 3 covers the bullet and the characters at 1
    // and 2.
    Select(text, {0, 0}, {0, 3});

    int looks = 0;
    ASSERT_TRUE(text.DoSpecialFillOutlFn({.onPaint = Repaint, .context = &looks, .recordUndo = true}));
    EXPECT_GE(looks, 2) << "the bullet's look and the text's";
    const auto isRed = [&](CharIndex index) { return Paints(text._Character(index).GetFill(LookMode::Stored), kRed); };
    EXPECT_TRUE(isRed({0, 0})) << "the bullet, through its list level";
    EXPECT_TRUE(isRed({0, 1}));
    EXPECT_TRUE(isRed({0, 2}));
    EXPECT_FALSE(isRed({0, 4}));
    EXPECT_FALSE(isRed({1, 0}));

    Select(text, {1, 0}, {1, 5});
    EXPECT_FALSE(text.DoSpecialFillOutlFn({.onPaint = Refuse, .recordUndo = true}));
    EXPECT_FALSE(isRed({1, 0}));
}

} // namespace
