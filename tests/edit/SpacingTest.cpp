/*
 * Checks how changes to character, word, line and paragraph spacing reach both the stored
 * attributes and the laid-out text. Two calls are compared: ChangeSpacing, whose result is read
 * back from the paragraph's spacing, and ChangeKerningandLeading, which puts horizontal changes on
 * the characters as kerning percentages and line changes into the paragraph. A typical test sets
 * attributes, formats the text so that there are lines to measure, makes the change, and then
 * compares stored values or the text's box with those taken before. The last tests kern by command
 * inside an open edit and follow the result through local undo.
 */
#include <gmock/gmock.h>

#include <QmkTxt/EditingCommands.h>
#include <QmkTxt/OnscreenEditing.h>

#include "edit/UndoImp.h"
#include "format/LineFit.h"
#include "support/Layout.h"
#include "support/TextTest.h"

namespace {

using namespace QmkTxt;
using Operation = UndoAPI::UNDOOPERATION;

// Inter-character spacing counts in millionths of a character, so this is minus one whole
// character, the floor that squeezing must stop at.
constexpr int32_t kMinInterChar = -1000000;
// Relative line spacing counts in millionths of a line: 1000000 is one line and 1500000 is one and
// a half.
constexpr int32_t kOneLine = 1000000;

class Spacing : public TextTest
{
protected:
    // Lays the text out before measuring, so a caller may change the spacing and ask for the box
    // straight away.
    static RECT TextBox(TextImp& text)
    {
        Formatted(text);
        RECT box{};
        EXPECT_TRUE(text.GetTextBBox(0, box, {}));
        return box;
    }
    // One edge is widened before the subtraction, so the difference of two 32-bit edges cannot
    // overflow.
    static int64_t Width(const RECT& box) { return int64_t{box.right} - box.left; }
    // The sign is dropped because top may be the larger coordinate, as it is where y grows
    // upwards.
    static int64_t Depth(const RECT& box) { return std::abs(int64_t{box.top} - box.bottom); }

    // Looks up the attributes separately, since each may be in force from a different style. The
    // record found for inter-character spacing comes first and supplies the fields that are not
    // replaced below, the word spacing among them.
    static TXT_Spacing SpacingOf(const TextImp& text, int32_t paragraph)
    {
        const PARAGRAPH& p = text._Paragraph(paragraph);
        TXT_Spacing spacing = StyleInForce(p, {ParagraphUse::InterCharSpacing}).GetSpacing();
        spacing.interLineSpacing = StyleInForce(p, {ParagraphUse::InterLineSpacing}).GetInterLineSpacing();
        spacing.beforeParaSpacing = StyleInForce(p, {ParagraphUse::BeforeParaSpacing}).GetBeforeParaSpacing();
        spacing.spacingMethod = StyleInForce(p, {ParagraphUse::SpacingMethod}).GetSpacingMethod();
        return spacing;
    }
    // Reads the percentages stored on the characters, in text order and without laying anything
    // out; zero means no kerning.
    static std::vector<int32_t> KerningOf(const TextImp& text, int32_t paragraph)
    {
        std::vector<int32_t> percents;
        const PARAGRAPH& p = text._Paragraph(paragraph);
        for (int32_t i = 0; i < p.NumCharacters(); ++i)
            percents.push_back(p.GetCharacter(i).GetKernPercent());
        return percents;
    }
    // The line is looked up among the valid ones, so the text has to be formatted before its index
    // is asked for.
    static POINT PenAt(TextImp& text, CharIndex index)
    {
        Formatted(text);
        const WLine& line = text._Line(text.CurrentLine(index, LineScope::Valid));
        return text._Formatter().GetCharPosition(text._Paragraph(index.paragraph), line, index.character);
    }
    // Merges into the paragraph itself and only marks the lines, so the caller formats the text
    // before relying on its layout.
    static void SetMethod(TextImp& text, int32_t paragraph, TXT_SpacingMethod method, int32_t interLine)
    {
        TXT_Attributes record;
        // Starts with every attribute off. Only the two switched on below take part in the merge,
        // and the paragraph keeps the rest of its look.
        record.EnableAllAttrs(false);
        record.SetSpacingMethod(method);
        record.SetUseSpacingMethod(true);
        record.SetInterLineSpacing(interLine);
        record.SetUseInterLineSpacing(true);
        text._Paragraph(paragraph).MergeAttributes(record);
        // The marking starts at the first line whatever paragraph was changed, because a new line
        // spacing moves what follows it.
        text.SetRebreak(0, REBREAKTYPE::RebreakAll);
    }
    // HandleKeyStroke takes the message and the flags by address, hence the local copies. The
    // kerning test expects 2 back from a command that was carried out.
    static uint32_t Command(TextImp& text, uint32_t command)
    {
        uint32_t message = command;
        uint32_t flags = 0;
        return HandleKeyStroke(nullptr, &message, 0, 0, &text, &flags, nullptr);
    }
    TextImp& Edited(Paragraphs paragraphs)
    {
        TextImp& text = Formatted(ParagraphText(paragraphs));
        EXPECT_TRUE(text.BeginEdit(EditMode::TextTool, nullptr, false));
        // Local undo is switched on after the edit has begun, so the stack belongs to this edit.
        text.ImpUndo().EnableLocalUndo(true);
        return text;
    }

    static constexpr Paragraphs kThreeShortParagraphs = {u"one two three", u"four five six", u"seven eight"};
};

TEST_F(Spacing, EachTypeWidensOrDeepensTheLaidOutText)
{
    struct Case
    {
        SPACINGTYPE type;
        bool across;
    };
    const Case cases[] = {
        {SPACINGTYPE::InterChar, true},  {SPACINGTYPE::InterWord, true},        {SPACINGTYPE::InterLine, false},
        {SPACINGTYPE::Paragraph, false}, {SPACINGTYPE::InterCharAndWord, true}, {SPACINGTYPE::ParagraphAndLine, false},
    };
    // Lines stand apart by the line spacing within a paragraph only, and paragraphs by their own spacing; artistic
    // text is one paragraph.
    const std::u16string words = Words(12);
    for (const auto& [type, across] : cases) {
        for (const bool artistic : {false, true}) {
            if (artistic && type == SPACINGTYPE::Paragraph)
                continue;
            // The width cases use short lines of several words, which have gaps between letters
            // and between words. The depth cases need wrapped lines, hence twelve words in a frame
            // of two inches.
            TextImp& text = artistic ? ArtisticText(u"one two three\rfour five six\rseven eight")
                            : across ? ParagraphText(kThreeShortParagraphs)
                                     : ParagraphText({words, words}, 2 * kInch);
            const RECT before = TextBox(text);
            // Goes through the base class and the identity of the first frame, as a host would,
            // rather than through the implementation's index.
            QmkTxt::Text& host = text;
            host.ChangeSpacing(host.GetFrameID(0), type, 1.5);
            const RECT after = TextBox(text);
            const auto name = testing::Message() << "type " << static_cast<int>(type) << (artistic ? " artistic" : "");
            if (across) {
                EXPECT_GT(Width(after), Width(before)) << name;
            } else {
                EXPECT_GT(Depth(after), Depth(before)) << name;
            }
        }
    }
}

// Compares the whole spacing record of the middle paragraph, so a change that strays into line or
// paragraph spacing fails here too.
TEST_F(Spacing, AFactorOfOneLeavesTheHorizontalSpacingAsItWas)
{
    for (const SPACINGTYPE type : {SPACINGTYPE::InterChar, SPACINGTYPE::InterWord, SPACINGTYPE::InterCharAndWord}) {
        TextImp& text = Formatted(ParagraphText(kThreeShortParagraphs));
        const TXT_Spacing before = SpacingOf(text, 1);
        text.ChangeSpacing(0, type, 1.0);
        EXPECT_EQ(SpacingOf(text, 1), before) << static_cast<int>(type);
    }
}

TEST_F(Spacing, InterCharacterSpacingStopsAtMinusAWholeCharacter)
{
    TextImp& text = Formatted(ParagraphText({u"squeezed hard"}));
    // Each pass squeezes what the pass before it left, and the formatting between them gives it
    // new widths to start from. The check inside the loop catches an overshoot; the one after it
    // proves that the floor is reached.
    for (int i = 0; i < 6; ++i) {
        text.ChangeSpacing(0, SPACINGTYPE::InterChar, 0.01);
        Formatted(text);
        EXPECT_GE(SpacingOf(text, 0).interCharSpacing, kMinInterChar);
    }
    EXPECT_EQ(SpacingOf(text, 0).interCharSpacing, kMinInterChar);
    text.ChangeSpacing(0, SPACINGTYPE::InterWord, 0.01);
    // Word spacing has a floor of its own: it stops at zero, not at a negative amount.
    EXPECT_GE(SpacingOf(text, 0).interWordSpacing, 0);
}

TEST_F(Spacing, AOneLineOneWordFrameHasNothingToShareAndStaysSound)
{
    for (const SPACINGTYPE type :
         {SPACINGTYPE::InterChar, SPACINGTYPE::InterWord, SPACINGTYPE::InterLine, SPACINGTYPE::Paragraph,
          SPACINGTYPE::InterCharAndWord, SPACINGTYPE::ParagraphAndLine}) {
        TextImp& text = Formatted(ParagraphText({u"word"}));
        const TXT_Spacing before = SpacingOf(text, 0);
        // Kerning changes the characters and not the paragraph's spacing, and leading finds no
        // second line. The record therefore stays equal for all six types.
        text.ChangeKerningandLeading(FrameID{1}, type, 1.5);
        EXPECT_EQ(SpacingOf(text, 0), before) << "one line and one paragraph leave no gap to lead";
        const int32_t wordSpacing = before.interWordSpacing;
        text.ChangeSpacing(0, type, 1.5);
        if (type == SPACINGTYPE::InterWord) {
            EXPECT_EQ(SpacingOf(text, 0).interWordSpacing, wordSpacing) << "one word start shares nothing";
        }
        EXPECT_THAT(KerningOf(text, 0), testing::Each(testing::Ge(0))) << static_cast<int>(type);
        EXPECT_NO_THROW(Formatted(text));
    }
    // An empty paragraph has no letters and no words to share an amount among, so the counts
    // behind the shares are zero and must not upset the change or the next layout.
    TextImp& empty = Formatted(ParagraphText({u""}));
    empty.ChangeSpacing(0, SPACINGTYPE::InterChar, 2.0);
    empty.ChangeSpacing(0, SPACINGTYPE::InterWord, 2.0);
    EXPECT_NO_THROW(Formatted(empty));
}

TEST_F(Spacing, WhereNoGapIsLeftToShareNothingIsAdded)
{
    // Two letters that start one word leave no gap inside a word to kern.
    TextImp& shortLine = Formatted(ParagraphText({u"ab"}));
    // Counted as in the kerning test further down, the gaps are 2 letters less 1 word start less
    // 2, which is -1, so there is nothing to divide by.
    shortLine.ChangeKerningandLeading(FrameID{1}, SPACINGTYPE::InterChar, 1.5);
    EXPECT_THAT(KerningOf(shortLine, 0), testing::Each(0));

    // Absolute spacing takes the amount as it is, and one line has no gap below it to take it.
    for (const SPACINGTYPE type : {SPACINGTYPE::InterLine, SPACINGTYPE::Paragraph, SPACINGTYPE::ParagraphAndLine}) {
        TextImp& text = ParagraphText({u"one line"});
        SetMethod(text, 0, TXT_SpacingMethod::Absolute, kInch / 4);
        Formatted(text);
        const TXT_Spacing before = SpacingOf(text, 0);
        text.ChangeSpacing(0, type, 1.5);
        EXPECT_EQ(SpacingOf(text, 0), before) << static_cast<int>(type);
    }
}

TEST_F(Spacing, AnEmptyParagraphMeasuresByItsEnd)
{
    TextImp& text = Formatted(ParagraphText({u"", u"a"}));
    const int32_t before = SpacingOf(text, 0).interCharSpacing;
    // Equal starting values are required, or the comparison of the two results at the end would
    // prove nothing.
    ASSERT_EQ(SpacingOf(text, 1).interCharSpacing, before);
    // Calls the paragraph directly with one fixed amount, which leaves out the sharing that the
    // text does. Only the measuring of a character can then make the two results differ.
    for (const int32_t paragraph : {0, 1})
        text._Paragraph(paragraph).ChangeSpacing(SPACINGTYPE::InterChar, 1.5, kInch / 100, false);
    EXPECT_GT(SpacingOf(text, 0).interCharSpacing, before);
    EXPECT_EQ(SpacingOf(text, 0).interCharSpacing, SpacingOf(text, 1).interCharSpacing);
}

TEST_F(Spacing, AbsoluteLineSpacingGetsTheAmountAndRelativeIsMultiplied)
{
    constexpr int32_t kHalfInch = kInch / 2;
    constexpr int32_t kRelative = 1200000;
    // The frame is three inches deep, and the factor of 1.5 used below asks for another inch and a
    // half.
    TextImp& text = ParagraphText({u"one", u"two", u"three"}, 6 * kInch, 3 * kInch);
    SetMethod(text, 0, TXT_SpacingMethod::Absolute, kHalfInch);
    SetMethod(text, 1, TXT_SpacingMethod::CharacterHeight, kRelative);
    SetMethod(text, 2, TXT_SpacingMethod::CharacterHeight, 0);
    Formatted(text);
    text.ChangeSpacing(0, SPACINGTYPE::InterLine, 1.5);
    // Three lines share the extra half of the frame's three inches.
    EXPECT_EQ(SpacingOf(text, 0).interLineSpacing, kHalfInch + 3 * kInch / 2 / 2);
    // A relative spacing takes the factor itself, whatever the frame's depth: 1200000 becomes
    // 1800000.
    EXPECT_EQ(SpacingOf(text, 1).interLineSpacing, kRelative * 3 / 2);
    EXPECT_EQ(SpacingOf(text, 2).interLineSpacing, kOneLine * 3 / 2) << "no spacing grows from one line";
}

TEST_F(Spacing, ArtisticTextTakesTheAmountAsLongInItsOwnSpace)
{
    // Stretched twice as wide, or mirrored too, the text needs half the spacing for the same extra depth.
    for (const double scale : {1.0, 2.0, -2.0}) {
        TextImp& text = ArtisticText(u"one two\rthree four\rfive");
        SetMethod(text, 0, TXT_SpacingMethod::Absolute, kInch / 2);
        Formatted(text);
        // Only the horizontal scale carries the sign, so the text is mirrored from side to side
        // while its depth keeps its direction.
        text._Frame(0).GetTransfo().xx = scale;
        text._Frame(0).GetTransfo().yy = std::abs(scale);
        const double depth = static_cast<double>(Depth(text._Frame(0).GetBoundingBox().box));
        text.ChangeSpacing(0, SPACINGTYPE::InterLine, 1.5);
        // Three lines, two gaps.
        const double amount = std::trunc(std::trunc(depth * 0.5 / 2) / std::abs(scale));
        EXPECT_EQ(SpacingOf(text, 0).interLineSpacing, kInch / 2 + amount) << scale;
    }
}

TEST_F(Spacing, KerningAcrossTheFrameMovesTheLettersApart)
{
    for (const SPACINGTYPE type : {SPACINGTYPE::InterChar, SPACINGTYPE::InterWord, SPACINGTYPE::InterCharAndWord}) {
        TextImp& text = Formatted(ParagraphText({u"one two three"}));
        const RECT before = TextBox(text);
        text.ChangeKerningandLeading(FrameID{1}, type, 1.2);
        // Asks for at least one kerned character, since which characters take the amount depends
        // on the type.
        EXPECT_THAT(KerningOf(text, 0), testing::Contains(testing::Gt(0))) << static_cast<int>(type);
        EXPECT_GT(Width(TextBox(text)), Width(before)) << static_cast<int>(type);
    }
}

TEST_F(Spacing, KerningByCharacterGivesEachLetterOneShareAndTheGapsNone)
{
    // The extra fifth of six inches goes to the gaps inside words: letters less word starts less two.
    struct Case
    {
        std::u16string_view chars;
        int32_t gaps;
    };
    // Spaces count as letters here: 13 - 3 - 2 leaves 8 gaps. The doubled space adds a letter but
    // no word start, so 9 gaps share the same amount and each gets less.
    const Case cases[] = {{u"one two three", 13 - 3 - 2}, {u"one  two three", 14 - 3 - 2}};
    for (const auto& [chars, gaps] : cases) {
        TextImp& text = Formatted(ParagraphText({chars}));
        text.ChangeKerningandLeading(FrameID{1}, SPACINGTYPE::InterChar, 1.2);
        const double amount = std::trunc(6.0 * kInch * 0.2 / gaps + 0.5);
        const double spaceWidth = text._Paragraph(0).GetCharacter(0).GetFontMetric3();
        const double percent = std::floor(amount * 100 / spaceWidth + 0.5);
        // Rounds to the nearest multiple of five: 37 percent gives 7.4 steps, so 7 and 35 percent,
        // while 38 gives 7.6, so 8 and 40.
        const int32_t expected = static_cast<int32_t>(std::round(percent / 100 * 20)) * 5;
        // With an expected value of zero, text that was not kerned at all would pass the loop
        // below.
        ASSERT_GT(expected, 0);
        const std::vector<int32_t> kerning = KerningOf(text, 0);
        for (size_t i = 0; i < chars.size(); ++i)
            EXPECT_EQ(kerning[i], chars[i] == u' ' ? 0 : expected) << testing::PrintToString(chars) << " at " << i;
    }
}

TEST_F(Spacing, AHostNamesTheFrameByItsIdentityAndAnUnknownOneMeansTheFirst)
{
    for (const FrameID frame : {FrameID{1}, FrameID{7}}) {
        TextImp& text = Formatted(ParagraphText({u"one two three"}));
        const RECT before = TextBox(text);
        RECT byIdentity{};
        EXPECT_TRUE(text.GetTextBBox(frame, byIdentity, {}));
        EXPECT_EQ(byIdentity, before);

        text.ChangeKerningandLeading(frame, SPACINGTYPE::InterChar, 1.2);
        EXPECT_GT(Width(TextBox(text)), Width(before)) << static_cast<uint64_t>(frame);
        // Read again after the kerning, so that the growth checked next comes from ChangeSpacing
        // alone.
        const int32_t interChar = SpacingOf(text, 0).interCharSpacing;
        text.ChangeSpacing(frame, SPACINGTYPE::InterChar, 1.2);
        EXPECT_GT(SpacingOf(text, 0).interCharSpacing, interChar) << static_cast<uint64_t>(frame);
    }
}

TEST_F(Spacing, EveryParagraphTakesTheFramesOwnLeadingAmount)
{
    // Converting in place would hand the second paragraph an amount converted twice.
    TextImp& text = Formatted(ParagraphText({u"one", u"two", u"three"}, 6 * kInch, 3 * kInch));
    const TXT_Spacing before0 = SpacingOf(text, 0);
    const TXT_Spacing before2 = SpacingOf(text, 2);
    text.ChangeKerningandLeading(FrameID{1}, SPACINGTYPE::InterLine, 1.5);
    const int32_t grown0 = SpacingOf(text, 0).interLineSpacing - before0.interLineSpacing;
    const int32_t grown2 = SpacingOf(text, 2).interLineSpacing - before2.interLineSpacing;
    EXPECT_GT(grown0, 0);
    // The first and the last paragraph must grow alike; an amount converted again on the way would
    // show up as a difference.
    EXPECT_EQ(grown0, grown2);
    const RECT deeper = TextBox(text);
    text.ChangeKerningandLeading(FrameID{1}, SPACINGTYPE::InterLine, 1.0);
    EXPECT_EQ(SpacingOf(text, 2).interLineSpacing, before2.interLineSpacing + grown2) << "a factor of one adds nothing";
    EXPECT_EQ(Depth(TextBox(text)), Depth(deeper));
}

TEST_F(Spacing, KerningKeysStepFivePercentAndStopAtMinusOneHundred)
{
    TextImp& text = Edited({u"abcdef"});
    // The end of a range is exclusive: this selects the characters at 1 and 2, and the pen is
    // measured at 4, beyond one character that is not kerned.
    text.GetStreamInfo().selection.SetSelection(CharRange({0, 1}, {0, 3}));
    const int32_t followingX = PenAt(text, {0, 4}).x;

    EXPECT_EQ(Command(text, OnscreenCommands::KernMore), 2u);
    EXPECT_EQ(KerningOf(text, 0), (std::vector<int32_t>{0, 5, 5, 0, 0, 0}));
    EXPECT_GT(PenAt(text, {0, 4}).x, followingX) << "the glyphs after the kerned ones move on";

    // From 5 percent down to -100 takes 21 steps of five, so the remaining nine presses must
    // change nothing.
    for (int i = 0; i < 30; ++i)
        Command(text, OnscreenCommands::KernLess);
    EXPECT_EQ(KerningOf(text, 0), (std::vector<int32_t>{0, -100, -100, 0, 0, 0}));
    EXPECT_LT(PenAt(text, {0, 4}).x, followingX);
    Operation pressed;
    EXPECT_NE(text.ImpUndo().LocalUndo(pressed), 0);
    EXPECT_THAT(KerningOf(text, 0), testing::Each(0)) << "the presses undo in one step";

    text.GetStreamInfo().selection.SetSelection(CharIndex(0, 5));
    // Clears the record of the key presses, so that the operation looked up below can only come
    // from the caret's step.
    text.ImpUndo().ClearLocalUndo();
    EXPECT_EQ(text.AdjustUserKern(true, nullptr), TXT_RESULT::Done);
    EXPECT_EQ(KerningOf(text, 0)[4], 5) << "a caret kerns the character before it";
    EXPECT_EQ(text.ImpUndo().GetOperationType(true), Operation::Kerning);
    Operation operation;
    EXPECT_NE(text.ImpUndo().LocalUndo(operation), 0);
    EXPECT_EQ(KerningOf(text, 0)[4], 0) << "one undo takes the step back";
}

// The selection takes the last letter of the first paragraph, the whole second one and the first
// letter of the third. A single undo must restore all three.
TEST_F(Spacing, KerningKeysReachEveryParagraphOfTheSelectionAndUndoAtOnce)
{
    TextImp& text = Edited({u"abc", u"def", u"ghi"});
    text.GetStreamInfo().selection.SetSelection(CharRange({0, 2}, {2, 1}));
    ASSERT_EQ(text.AdjustUserKern(true, nullptr), TXT_RESULT::Done);
    EXPECT_EQ(KerningOf(text, 0), (std::vector<int32_t>{0, 0, 5}));
    EXPECT_EQ(KerningOf(text, 1), (std::vector<int32_t>{5, 5, 5}));
    EXPECT_EQ(KerningOf(text, 2), (std::vector<int32_t>{5, 0, 0}));
    Operation operation;
    EXPECT_NE(text.ImpUndo().LocalUndo(operation), 0);
    for (int32_t p = 0; p < 3; ++p)
        EXPECT_THAT(KerningOf(text, p), testing::Each(0)) << p;
}

// The range holds two paragraph breaks and an empty paragraph but no character. It still counts as
// done, and it must not fall back to kerning the character before it, as a caret does.
TEST_F(Spacing, KerningKeysOverParagraphBreaksAloneKernNothing)
{
    TextImp& text = Edited({u"abc", u"", u"def"});
    text.GetStreamInfo().selection.SetSelection(CharRange({0, 3}, {2, 0}));
    ASSERT_EQ(text.AdjustUserKern(true, nullptr), TXT_RESULT::Done);
    for (int32_t p = 0; p < 3; ++p)
        EXPECT_THAT(KerningOf(text, p), testing::Each(0)) << p;
}

// The text is formatted but BeginEdit is not called, so the step fails and leaves the characters
// as they were.
TEST_F(Spacing, KerningKeysNeedATextBeingEdited)
{
    TextImp& text = Formatted(ParagraphText({u"abc"}));
    EXPECT_EQ(text.AdjustUserKern(true, nullptr), TXT_RESULT::Failed);
    EXPECT_THAT(KerningOf(text, 0), testing::Each(0));
}

} // namespace
