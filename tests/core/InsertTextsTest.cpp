/*
 * Tests moving text between texts: appending or inserting a whole text, inserting a range at the
 * caret, dragging a selection, and splitting a chain of linked frames in two. Most tests give the
 * receiving text a caret through Edited, run one operation and compare the paragraphs; others look
 * at frames, sizes, lists or undo steps as well. Paragraphs must end up pointing at the text that
 * now holds them, and a source must keep its contents unless it is the receiver too. Splits depend
 * on layout, so ThreeFrames formats its text before handing it out.
 */
#include <gmock/gmock.h>

#include "edit/UndoImp.h"
#include "support/Layout.h"
#include "support/Paragraphs.h"
#include "support/TextTest.h"

namespace {

using namespace QmkTxt;
using testing::ElementsAre;
using Operation = UndoAPI::UNDOOPERATION;

// Sizes are points converted to units of 254000 to the inch. Multiplying before dividing keeps the
// rounding to a single step: 24 points become 84666.
constexpr int32_t kMedium = 24 * 254000 / 72;
constexpr int32_t kLarge = 48 * 254000 / 72;

class InsertingTexts : public TextTest
{
protected:
    /// Being edited, with the caret at the position.
    TextImp& Edited(Paragraphs paragraphs, CharIndex caret, bool localUndo = false)
    {
        TextImp& text = ParagraphText(paragraphs);
        EXPECT_TRUE(text.BeginEdit(EditMode::TextTool, nullptr, false));
        if (localUndo)
            text.ImpUndo().EnableLocalUndo(true);
        // Set after the edit has begun, so that whatever beginning an edit does to the selection
        // cannot displace the caret.
        text.GetStreamInfo().selection.SetSelection(caret);
        return text;
    }

    // Resolves the size through the paragraph's attributes. Style indices would not do for
    // comparing characters of different paragraphs, as the same index can stand for different
    // looks.
    static int32_t SizeAt(const TextImp& text, CharIndex index)
    {
        TXT_Attributes look;
        text._Paragraph(index.paragraph).GetAttributesAtChar(look, index.character, false, false);
        return look.GetTypeSize(CharacterStyle::Latin);
    }

    /// Three linked frames of a few lines each, laid out.
    TextImp& ThreeFrames(Paragraphs paragraphs)
    {
        TextImp& text = MakeText(paragraphs, RectangleFrame(2 * kInch, kInch / 2, 1));
        AppendFrame(text, RectangleFrame(2 * kInch, kInch / 2, 2));
        // Wider than the other two, so that a test can recognise this frame after it has moved to
        // another text.
        AppendFrame(text, RectangleFrame(3 * kInch, kInch / 2, 3));
        return Formatted(text);
    }

    // Ends each paragraph with a bar, so that a break lost or added changes the string even when
    // the letters are the same.
    static std::u16string AllChars(const TextImp& text)
    {
        std::u16string all;
        for (const std::u16string& paragraph : ParagraphsOf(text))
            all += paragraph + u'|';
        return all;
    }

    // Tells which character a frame starts with, taken from its first valid line. A frame without
    // such lines gives a default index.
    static CharIndex FirstShownIn(const TextImp& text, int32_t frame)
    {
        const auto lines = text._Lines().GetFirstAndLastLinesInFrame(frame, LineScope::Valid);
        if (!lines)
            return {};
        const WLine& line = text._Line(lines->first);
        return {line.paragraphIndex, line.GetFirstCharIndex()};
    }
};

TEST_F(InsertingTexts, AppendingFillsAnEmptyTextAndAnEmptyTextAddsOnlyFrames)
{
    TextImp& empty = ParagraphText({u""});
    TextImp& other = ParagraphText({u"one", u"two"});
    EXPECT_EQ(empty.AppendText(other), 1);
    EXPECT_THAT(ParagraphsOf(empty), ElementsAre(u"one", u"two"));
    // The empty paragraph gives way to the appended ones, but the frame of the empty text stays
    // and the other's is added.
    EXPECT_EQ(empty.NumFrames(), 2);

    TextImp& text = ParagraphText({u"kept"});
    EXPECT_EQ(text.AppendText(ParagraphText({u""})), 1);
    EXPECT_THAT(ParagraphsOf(text), ElementsAre(u"kept"));
    EXPECT_EQ(text.NumFrames(), 2);
    EXPECT_THAT(ParagraphsOf(other), ElementsAre(u"one", u"two")) << "the other text is only read";
}

TEST_F(InsertingTexts, InsertingPutsTheOtherTextInFront)
{
    TextImp& text = ParagraphText({u"own first", u"own last"});
    TextImp& other = ParagraphText({u"a", u"b"}, 2 * kInch);
    EXPECT_EQ(text.InsertText(other), 1);
    EXPECT_THAT(ParagraphsOf(text), ElementsAre(u"a", u"b", u"own first", u"own last"));
    SIZE size;
    int32_t skew = 0;
    ASSERT_TRUE(text.Frame(0).GetRectangle(size, skew));
    EXPECT_EQ(size.cx, 2 * kInch) << "the other text's frame goes first too";
    // The inserted paragraphs must refer to the receiving text; a link left to the source would
    // dangle once that is gone.
    for (int32_t i = 0; i < text.NumParagraphs(); ++i)
        EXPECT_EQ(&text._Paragraph(i)._GetText(), &text);
}

TEST_F(InsertingTexts, CopiedListsNumberOnInTheReceivingText)
{
    TextImp& other = ParagraphText({u"first", u"second"});
    MakeListItem(other._Paragraph(0));
    MakeListItem(other._Paragraph(1));
    TextImp& text = ParagraphText({u"before"});
    ASSERT_EQ(text.AppendText(other), 1);
    EXPECT_THAT(NumberedParagraphsOf(text), ElementsAre(u"before", u"1. first", u"2. second"));
    // Both items share one list in the source and must still share one after copying, or the
    // second would start again at 1.
    EXPECT_EQ(text._LevelLists().GetCount(), 1);
    EXPECT_THAT(NumberedParagraphsOf(other), ElementsAre(u"1. first", u"2. second"));
}

TEST_F(InsertingTexts, AnAppendedParagraphLeavesItsPathBehind)
{
    TextImp& other = ParagraphText({u"curved"});
    PARAGRAPH& fitted = other._Paragraph(0);
    fitted.Characters().CreateFittedKernInfo();
    // The matrix and the mirroring are set to values other than the defaults, so that the
    // comparison below fails if either is copied.
    UTLTranslateMatrix(fitted.GetFitTxtScaleData().matrix, 100, 200);
    fitted.GetFitTxtScaleData().mirrorVertically = true;

    TextImp& text = ParagraphText({u"plain"});
    ASSERT_EQ(text.AppendText(other), 1);
    const PARAGRAPH& copy = text._Paragraph(1);
    EXPECT_EQ(copy.GetFitTxtScaleData(), FitToPathAPI::FitTxtScaleData{});
    EXPECT_FALSE(copy.Characters().HasFittedKernInfo());
    EXPECT_TRUE(other._Paragraph(0).Characters().HasFittedKernInfo());
}

TEST_F(InsertingTexts, TheWholeRangeOfATwoParagraphListGoesInWithItsLookAndOneBreak)
{
    TextImp& source = ParagraphText({u"ab", u"cd"});
    MakeListItem(source._Paragraph(0));
    MakeListItem(source._Paragraph(1));
    // The list item's bullet sits at index 0, so 1 and 2 are the letters a and b.
    ResizeChars(source._Paragraph(0), 1, 2, kLarge);

    TextImp& text = Edited({u"xy"}, {0, 1});
    ASSERT_TRUE(text.InsertAtCaret(source, source.GetTextRange(), false));
    // The first paragraph stays what it was; the new one takes the source paragraph's settings, and with them a
    // bullet of its own.
    EXPECT_THAT(NumberedParagraphsOf(text), ElementsAre(u"xab", u"1. cdy"));
    // x and y are the receiver's own characters and keep their common size, though they are now in
    // different paragraphs. In the second one the bullet is 0, c and d are 1 and 2, and y is 3.
    EXPECT_EQ(SizeAt(text, {0, 0}), SizeAt(text, {1, 3}));
    EXPECT_EQ(SizeAt(text, {0, 1}), kLarge);
    EXPECT_EQ(SizeAt(text, {0, 2}), kLarge);
    EXPECT_EQ(SizeAt(text, {1, 1}), SizeAt(source, {1, 1}));
    // The caret ends up behind the last inserted character, in front of y.
    EXPECT_EQ(text.GetStreamInfo().selection.GetSelectionPoint(), CharIndex(1, 3));
}

TEST_F(InsertingTexts, EachParagraphHandsOverTheLookOfItsFirstCharacter)
{
    TextImp& source = ParagraphText({u"ab", u"cd"});
    ResizeChars(source._Paragraph(0), 1, 1, kLarge);
    ResizeChars(source._Paragraph(1), 0, 0, kMedium);
    // Precondition of the test: b and c have the same style index but different sizes. Code that
    // took equal indices for equal looks across the paragraph boundary would give c the size of b.
    ASSERT_EQ(source._Paragraph(0).GetCharacter(1).GetStyleIndex(), source._Paragraph(1).GetCharacter(0).GetStyleIndex())
        << "the two look alike to an index";

    TextImp& text = Edited({u"xy"}, {0, 1});
    ASSERT_TRUE(text.InsertAtCaret(source, source.GetTextRange(), false));
    ASSERT_THAT(ParagraphsOf(text), ElementsAre(u"xab", u"cdy"));
    EXPECT_EQ(SizeAt(text, {0, 2}), kLarge);
    EXPECT_EQ(SizeAt(text, {1, 0}), kMedium);
    EXPECT_EQ(SizeAt(text, {1, 1}), SizeAt(source, {1, 1}));
}

TEST_F(InsertingTexts, IntoArtisticTextEachParagraphBoundaryIsOneLineBreak)
{
    TextImp& source = ParagraphText({u"one", u"", u"three"});
    TextImp& text = ArtisticText(u"[]");
    ASSERT_TRUE(text.BeginEdit(EditMode::TextTool, nullptr, false));
    text.GetStreamInfo().selection.SetSelection(CharIndex(0, 1));
    ASSERT_TRUE(text.InsertAtCaret(source, source.GetTextRange(), false));
    // Three paragraphs have two boundaries, so the empty one in the middle shows as two breaks in
    // a row, and the text stays a single paragraph.
    EXPECT_THAT(ParagraphsOf(text), ElementsAre(u"[one\r\rthree]"));
}

TEST_F(InsertingTexts, APartOfTheSourceEndsBeforeTheRangeEnd)
{
    TextImp& source = ParagraphText({u"abc", u"def"});
    TextImp& text = ParagraphText({u""});
    // From b up to, but not including, e: the end index is exclusive, so (1, 1) brings d alone
    // from the second paragraph.
    ASSERT_TRUE(text.InsertAtCaret(source, CharRange(0, 1, 1, 1), false));
    EXPECT_THAT(ParagraphsOf(text), ElementsAre(u"bc", u"d"));
    EXPECT_EQ(text.GetEditMode(), EditMode::None) << "the edit it began for the insertion is over";
}

// What matters is whether the range crosses a paragraph boundary. Ending at (1, 0) takes no
// character of the second paragraph but does bring the break, so y moves to a new paragraph.
// Ending at (0, 2), behind b, brings no break and gives xaby.
TEST_F(InsertingTexts, ARangeEndingAtAParagraphStartBringsTheBreakBeforeIt)
{
    const struct
    {
        Paragraphs source;
        CharRange range;
        std::vector<std::u16string> inserted;
    } cases[] = {
        {{u"ab", u""}, CharRange(0, 0, 1, 0), {u"xab", u"y"}},
        {{u"ab", u"cd"}, CharRange(0, 1, 1, 0), {u"xb", u"y"}},
        {{u"ab", u"cd"}, CharRange(0, 0, 0, 2), {u"xaby"}},
    };
    for (const auto& [paragraphs, range, inserted] : cases) {
        TextImp& source = ParagraphText(paragraphs);
        TextImp& text = Edited({u"xy"}, {0, 1});
        ASSERT_TRUE(text.InsertAtCaret(source, range, false));
        EXPECT_EQ(ParagraphsOf(text), inserted);
    }
}

TEST_F(InsertingTexts, ABackwardOrInvalidRangeChangesNothing)
{
    TextImp& source = ParagraphText({u"abc"});
    TextImp& text = ParagraphText({u"text"});
    // One range runs backward, one has an invalid start and one an invalid end. They must be
    // refused before anything is touched, which the changed flag confirms.
    for (const CharRange range : {CharRange(0, 2, 0, 1), CharRange(CharIndex(), CharIndex(0, 2)),
                                  CharRange(CharIndex(0, 0), CharIndex())})
        EXPECT_FALSE(text.InsertAtCaret(source, range, false));
    EXPECT_THAT(ParagraphsOf(text), ElementsAre(u"text"));
    EXPECT_FALSE(text.GetStreamInfo().changed);
}

TEST_F(InsertingTexts, AGroupedInsertionIsUndoneInOneStep)
{
    TextImp& source = ParagraphText({u"ab", u"cd"});
    TextImp& text = Edited({u"xy"}, {0, 1}, true);
    Text& host = text;
    // The last argument groups the insertion. Without that, inserting two paragraphs could leave
    // several steps on the undo list.
    ASSERT_TRUE(host.InsertAtCaret(source, source.GetTextRange(), true));
    ASSERT_THAT(ParagraphsOf(text), ElementsAre(u"xab", u"cdy"));
    EXPECT_EQ(text.ImpUndo().NumLocalUndo(nullptr, 0, 0), 1);
    EXPECT_EQ(text.ImpUndo().GetOperationType(true), Operation::Paste);

    Operation operation = Operation::None;
    EXPECT_GT(text.ImpUndo().LocalUndo(operation), 0);
    EXPECT_THAT(ParagraphsOf(text), ElementsAre(u"xy"));
}

// Source and receiver are the same object, so the range has to be read as it was before the
// insertion: c, then ab, a break, cd, and the remaining d.
TEST_F(InsertingTexts, ATextTakesInCopiesOfItself)
{
    TextImp& text = Edited({u"ab", u"cd"}, {1, 1});
    ASSERT_TRUE(text.InsertAtCaret(text, CharRange(0, 0, 1, 2), false));
    EXPECT_THAT(ParagraphsOf(text), ElementsAre(u"ab", u"cab", u"cdd"));

    TextImp& twice = ParagraphText({u"x", u"y"});
    EXPECT_EQ(twice.AppendText(twice), 1);
    EXPECT_EQ(twice.InsertText(twice), 1);
    EXPECT_THAT(ParagraphsOf(twice), ElementsAre(u"x", u"y", u"x", u"y", u"x", u"y", u"x", u"y"));
    EXPECT_EQ(twice.Combine(&twice, Text::ECombineTextFlags::RunOn), 1);
    // Doubling twice gives eight paragraphs. Combining run-on would make sixteen, but the last of
    // the one and the first of the other join into one, which leaves 15.
    EXPECT_EQ(twice.NumParagraphs(), 15);
}

TEST_F(InsertingTexts, ADraggedSelectionIsCopiedOrMovedToTheDropCaret)
{
    // The selection from 4 to 8 is "two " with its blank. Effect 1 leaves it in place and copies
    // it to the front; effect 2 also removes the original.
    const std::pair<uint32_t, std::u16string_view> cases[] = {{1, u"two one two three"}, {2, u"two one three"}};
    for (const auto& [effect, expected] : cases) {
        TextImp& text = Edited({u"one two three"}, {0, 0});
        text.GetStreamInfo().selection.SetSelection(CharRange(CharIndex(0, 4), CharIndex(0, 8)));
        text.BeginDragAndDrop(nullptr);
        // The drop position is kept apart from the selection, which still marks what is being
        // dragged. A move has to delete that range where it lies after the insertion has shifted
        // it.
        text.GetStreamInfo().dropCaret.SetSelection(CharIndex(0, 0));
        EXPECT_EQ(text.EndDragAndDrop(nullptr, effect), TXT_RESULT::Done);
        EXPECT_THAT(ParagraphsOf(text), ElementsAre(expected)) << effect;
    }
}

TEST_F(InsertingTexts, SplittingAfterTheSecondOfThreeFramesMovesTheThirdWithAllItShowsAndAllThatFollows)
{
    TextImp& text = ThreeFrames({Words(20), Words(30), Words(60)});
    const std::u16string before = AllChars(text);
    // Read before the split, since afterwards the third frame belongs to another text.
    const CharIndex split = FirstShownIn(text, 2);
    ASSERT_GT(split.character, 0) << "the third frame starts inside a paragraph";
    // The overflow must go along as well, so the joined check covers characters that no frame
    // shows.
    ASSERT_TRUE(text.Overflows()) << "and the text goes on beyond it";

    Text& host = text;
    const std::unique_ptr<Text> made = host.SplitAfterFrame(FrameID{2});
    ASSERT_TRUE(made);
    const TextImp& rest = TextImp::From(*made);
    EXPECT_EQ(text.NumFrames(), 2);
    ASSERT_EQ(rest.NumFrames(), 1);
    EXPECT_EQ(rest.GetFirstFrameID(), FrameID{3});
    SIZE size;
    int32_t skew = 0;
    ASSERT_TRUE(rest.Frame(0).GetRectangle(size, skew));
    EXPECT_EQ(size.cx, 3 * kInch);

    // The paragraph at the split is cut in two: its beginning stays behind as the last paragraph,
    // with as many characters as came before the third frame.
    EXPECT_EQ(text.NumParagraphs(), split.paragraph + 1);
    EXPECT_EQ(text.NumCharacters(split.paragraph), split.character);
    std::u16string joined = AllChars(text);
    joined.pop_back(); // the split paragraph goes on in the other text
    EXPECT_EQ(joined + AllChars(rest), before);
    for (int32_t i = 0; i < rest.NumParagraphs(); ++i)
        EXPECT_EQ(&rest._Paragraph(i)._GetText(), &rest);
    EXPECT_TRUE(Formatted(text).NumLines() > 0);
    // The object itself is not const, just this reference to it, so casting const away to lay it
    // out is well defined.
    EXPECT_TRUE(Formatted(const_cast<TextImp&>(rest)).NumLines() > 0);
}

TEST_F(InsertingTexts, SplittingAfterTheLastFrameChangesNothing)
{
    TextImp& text = ThreeFrames({Words(10)});
    // No frame follows the last one, so there is nothing to move and the result is null.
    EXPECT_FALSE(text.SplitAfterFrame(FrameID{3}));
    EXPECT_EQ(text.NumFrames(), 3);
}

TEST_F(InsertingTexts, FramesThatShowNoTextMoveAlone)
{
    TextImp& text = ThreeFrames({u"short", u"text"});
    const std::unique_ptr<Text> made = text.SplitAfterFrame(FrameID{1});
    ASSERT_TRUE(made);
    const TextImp& rest = TextImp::From(*made);
    EXPECT_EQ(text.NumFrames(), 1);
    EXPECT_EQ(rest.NumFrames(), 2);
    EXPECT_EQ(rest.GetFrameID(1), FrameID{3});
    EXPECT_THAT(ParagraphsOf(text), ElementsAre(u"short", u"text"));
    // Both paragraphs fit in the first frame, so no characters move; the new text gets one empty
    // paragraph instead of none.
    EXPECT_THAT(ParagraphsOf(rest), ElementsAre(u""));
}

TEST_F(InsertingTexts, ASplitTextStartsOutsideAnEditWithTheAttributesOfItsOwn)
{
    TextImp& text = ThreeFrames({Words(60)});
    TXT_StreamData options;
    // Existing settings are read first, so that writing them back changes just the margin and the
    // flag.
    text.GetStreamData(options);
    options.flags.Set(TXT_StreamFlag::HasAttributes, true);
    options.attributes.SetLeftMargin(1000);
    options.attributes.SetUseLeftMargin(true);
    text.SetStreamData(options);
    ASSERT_TRUE(text.BeginEdit(EditMode::TextTool, nullptr, false));

    const std::unique_ptr<Text> made = text.SplitAfterFrame(FrameID{1});
    ASSERT_TRUE(made);
    const TextImp& rest = TextImp::From(*made);
    EXPECT_EQ(rest.GetEditMode(), EditMode::None);
    EXPECT_EQ(text.GetEditMode(), EditMode::TextTool) << "the edit that was going on goes on";
    // The new text must have attributes of its own, because it may outlive the text it was split
    // from.
    ASSERT_TRUE(rest.GetSharedData().ownAttributes);
    TXT_StreamData copied;
    rest.GetStreamData(copied);
    EXPECT_TRUE(copied.flags.Has(TXT_StreamFlag::HasAttributes));
    // The characters behind the split are gone from this text, and the selection of the edit still
    // in progress must point at a position that exists.
    EXPECT_TRUE(text.IsValid(text.GetStreamInfo().selection.GetMovableSelectionPoint(), true));
}

} // namespace
