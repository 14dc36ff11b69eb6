/*
 * Checks how a text takes in another text's content, converts between artistic and paragraph form,
 * and copies out a range. The tests build small texts with the fixture's helpers, run the
 * operation and read the paragraphs back as strings. Artistic text comes back as one paragraph in
 * which \r stands where paragraph text would start a new one, so the expected strings differ by
 * kind. Combining, copying and converting answer 1 when done and 0 when nothing was joined or the
 * request was refused, and several tests also check that the source or the refused text is
 * unchanged.
 */
#include <gmock/gmock.h>

#include <control/Messages.h>

#include "support/Layout.h"
#include "support/Paragraphs.h"
#include "support/TextTest.h"

namespace {

using namespace QmkTxt;
using testing::ElementsAre;
using Mode = Text::ECombineTextFlags;

// The multiplication comes first, so only the last step truncates: 12192000 / 72 gives 169333.
// Dividing first would give 3527 * 48 = 169296.
constexpr int32_t kLarge = 48 * 254000 / 72;

class CombiningTexts : public TextTest
{
protected:
    // Asks for the attributes at one character, so a test can tell whether formatting travelled
    // with the character or was taken from its new neighbours.
    static int32_t SizeAt(const TextImp& text, CharIndex index)
    {
        TXT_Attributes look;
        text._Paragraph(index.paragraph).GetAttributesAtChar(look, index.character, false, false);
        return look.GetTypeSize(CharacterStyle::Latin);
    }

    // AppendText is handed a bare pointer with no length, so the zero character added here is what
    // marks the end. The vector owns the storage and has to outlive the call that gets its data().
    static std::vector<CGlbChar> Zeroed(std::u16string_view chars)
    {
        std::vector<CGlbChar> zeroed = CGlbChar::WStrToGlbStr(chars);
        zeroed.emplace_back(char16_t{0}, CGlbExtraData{});
        return zeroed;
    }

    // Reads the current options, changes them and writes them back, so the settings not touched
    // here survive. The flag goes with the attributes, and the margin value with its "use" switch.
    static void GiveOwnAttributes(TextImp& text)
    {
        TXT_StreamData options;
        text.GetStreamData(options);
        options.flags.Set(TXT_StreamFlag::HasAttributes, true);
        options.attributes.SetLeftMargin(1000);
        options.attributes.SetUseLeftMargin(true);
        text.SetStreamData(options);
    }
};

TEST_F(CombiningTexts, TwoParagraphTextsGiveFourParagraphsOrThreeWhenRunOn)
{
    const struct
    {
        Mode mode;
        std::vector<std::u16string> paragraphs;
    } cases[] = {
        {Mode::BreakUnlessOneWord, {u"a", u"b", u"c", u"d"}},
        {Mode::Break, {u"a", u"b", u"c", u"d"}},
        {Mode::RunOn, {u"a", u"bc", u"d"}},
        {Mode::BreakUnlessEmpty, {u"a", u"b", u"c", u"d"}},
    };
    for (const auto& [mode, paragraphs] : cases) {
        TextImp& text = ParagraphText({u"a", u"b"});
        TextImp& other = ParagraphText({u"c", u"d"});
        // Only "c" is enlarged, which makes it traceable: its size must arrive with it while "a"
        // keeps the ordinary one.
        ResizeChars(other._Paragraph(0), 0, 0, kLarge);
        Text& host = text;
        EXPECT_EQ(host.Combine(&other, mode), 1);
        EXPECT_EQ(ParagraphsOf(text), paragraphs) << static_cast<int>(mode);
        // Running on joins "b" and "c" into paragraph 1, which puts "c" at character 1. In the
        // other modes "c" opens paragraph 2.
        const CharIndex c = mode == Mode::RunOn ? CharIndex(1, 1) : CharIndex(2, 0);
        EXPECT_EQ(SizeAt(text, c), kLarge);
        // "d" was never resized, so it supplies the default size that "a" must still have.
        EXPECT_EQ(SizeAt(text, {0, 0}), SizeAt(other, {1, 0}));
        EXPECT_THAT(ParagraphsOf(other), ElementsAre(u"c", u"d"));
        EXPECT_EQ(SizeAt(other, {0, 0}), kLarge);
    }
}

// Zero here means that nothing was added, and the paragraphs stay as they were.
TEST_F(CombiningTexts, RunningOnAnEmptyTextJoinsNothing)
{
    TextImp& text = ParagraphText({u"a", u"b"});
    EXPECT_EQ(text.Combine(&ParagraphText({u""}), Mode::RunOn), 0);
    EXPECT_THAT(ParagraphsOf(text), ElementsAre(u"a", u"b"));
}

// Without this rule the result would start with the empty paragraph, giving three paragraphs
// instead of "x" and "y".
TEST_F(CombiningTexts, AnEmptyTextTakesTheOtherTextsParagraphsInPlaceOfItsOwn)
{
    TextImp& text = ParagraphText({u""});
    EXPECT_EQ(text.Combine(&ParagraphText({u"x", u"y"}), Mode::BreakUnlessEmpty), 1);
    EXPECT_THAT(ParagraphsOf(text), ElementsAre(u"x", u"y"));
}

// A break is a \r inside the single paragraph. With BreakUnlessOneWord, "two" is joined directly
// but "two three" gets the break. An empty other text adds no break under BreakUnlessEmpty, yet
// the call still answers 1.
TEST_F(CombiningTexts, ArtisticTextIsSeparatedByALineBreakAsTheModeSays)
{
    const struct
    {
        std::u16string_view own, other;
        Mode mode;
        std::u16string_view joined;
    } cases[] = {
        {u"one", u"two", Mode::BreakUnlessOneWord, u"onetwo"},
        {u"one", u"two three", Mode::BreakUnlessOneWord, u"one\rtwo three"},
        {u"one", u"two", Mode::Break, u"one\rtwo"},
        {u"one", u"two", Mode::RunOn, u"onetwo"},
        {u"one", u"", Mode::BreakUnlessEmpty, u"one"},
        {u"one", u"two", Mode::BreakUnlessEmpty, u"one\rtwo"},
    };
    for (const auto& [own, other, mode, joined] : cases) {
        TextImp& text = ArtisticText(own);
        EXPECT_EQ(text.Combine(&ArtisticText(other), mode), 1);
        EXPECT_THAT(ParagraphsOf(text), ElementsAre(joined)) << static_cast<int>(mode);
    }
}

// RunOn governs only the first join: "b" follows "a" directly, while "c" still needs a \r because
// artistic text keeps its lines in one paragraph. The bullet of "b" is not carried over as a
// character.
TEST_F(CombiningTexts, EachFurtherParagraphOfTheOtherTextBecomesALineOfArtisticText)
{
    TextImp& text = ArtisticText(u"a");
    TextImp& other = ParagraphText({u"b", u"c"});
    MakeListItem(other._Paragraph(0));
    EXPECT_EQ(text.Combine(&other, Mode::RunOn), 1);
    EXPECT_THAT(ParagraphsOf(text), ElementsAre(u"ab\rc"));
    EXPECT_THAT(NumberedParagraphsOf(other), ElementsAre(u"1. b", u"c")) << "the other text keeps its bullet";
}

TEST_F(CombiningTexts, CopiedContentReplacesTheOldWithoutALeadingLineBreak)
{
    TextImp& artistic = ArtisticText(u"old");
    EXPECT_EQ(artistic.CopyTextStreamFrom(&ArtisticText(u"new words")), 1);
    EXPECT_THAT(ParagraphsOf(artistic), ElementsAre(u"new words"));

    TextImp& paragraphs = ParagraphText({u"old", u"older"});
    // Puts the selection in paragraph 1, which is gone once the single paragraph "new" replaces
    // both old ones. The copy must therefore leave the selection at a position that exists.
    paragraphs.GetStreamInfo().selection.SetSelection(CharIndex(1, 4));
    EXPECT_EQ(paragraphs.CopyTextStreamFrom(&ParagraphText({u"new"})), 1);
    EXPECT_THAT(ParagraphsOf(paragraphs), ElementsAre(u"new"));
    EXPECT_TRUE(paragraphs.IsValid(paragraphs.GetStreamInfo().selection.GetMovableSelectionPoint(), true));
}

// The third argument asks for a new paragraph, the fourth names the paragraph. Index 7 is past the
// end and falls back to the last, giving "cxy"; index 0 gives "axy"; a new paragraph at index 1
// goes in after "b". Artistic text turns the same request into a line break.
TEST_F(CombiningTexts, AppendedCharactersGoToTheParagraphAskedForOrTheLast)
{
    TextImp& text = ParagraphText({u"a", u"b", u"c"});
    const std::vector<CGlbChar> xy = Zeroed(u"xy");
    EXPECT_TRUE(text.AppendText(xy.data(), CGlbLang(), false, 7));
    EXPECT_TRUE(text.AppendText(xy.data(), CGlbLang("ENU"), false, 0));
    EXPECT_TRUE(text.AppendText(xy.data(), CGlbLang(), true, 1));
    EXPECT_THAT(ParagraphsOf(text), ElementsAre(u"axy", u"b", u"xy", u"cxy"));

    TextImp& artistic = ArtisticText(u"a");
    EXPECT_TRUE(artistic.AppendText(xy.data(), CGlbLang(), true, 0));
    EXPECT_THAT(ParagraphsOf(artistic), ElementsAre(u"a\rxy"));
}

// One place is free, so "x" goes in and "y" does not. The call answers false although the text has
// changed, and the user gets a single message.
TEST_F(CombiningTexts, AFullParagraphTakesWhatFitsAndReportsTheRest)
{
    TextImp& text = ParagraphText({std::u16string(CHARACTERARRAY::kMaxCharacters - 1, u'a')});
    const std::vector<CGlbChar> xy = Zeroed(u"xy");
    const HostControl::MessageRecorder user;
    EXPECT_FALSE(text.AppendText(xy.data(), CGlbLang(), false, 0));
    EXPECT_EQ(text.NumCharacters(0), CHARACTERARRAY::kMaxCharacters);
    EXPECT_EQ(user.Messages().size(), 1u);
}

TEST_F(CombiningTexts, ConvertingToArtisticTextMakesEveryLineEndAndParagraphEndALineBreakAndDropsTabs)
{
    TextImp& text = Formatted(ParagraphText({u"one two three four", u"last\tword"}, kInch));
    // The two breaks expected below rest on this layout: one replaces the wrap inside the first
    // paragraph, the other its end. The last line gets none.
    ASSERT_EQ(LinesOf(text).size(), 3u) << "the first paragraph wraps over two lines";

    // Starts at a nonzero value, so the zero checked below must have been written by the
    // conversion.
    POINT offset{1, 1};
    EXPECT_EQ(text.ConvertToArtisticText(&offset), 1);
    EXPECT_TRUE(text.IsArtisticText());
    ASSERT_EQ(text.NumParagraphs(), 1);
    const std::u16string chars = CharsOf(text._Paragraph(0));
    EXPECT_EQ(std::ranges::count(chars, u'\r'), 2);
    EXPECT_EQ(std::ranges::count(chars, u'\t'), 0);
    // The eight characters of "lastword" close the text, which shows both that the tab is gone and
    // that no break trails.
    EXPECT_EQ(chars.substr(chars.size() - 8), u"lastword");
    EXPECT_EQ(offset.x, 0) << "a text justified at its start keeps its origin across";
    EXPECT_EQ(text.ConvertToArtisticText(nullptr), 1) << "already artistic";
}

// Lines exist only for what was laid out, so breaks taken from lines alone would lose the
// paragraph ends beyond the frame. All three paragraphs must still be separated.
TEST_F(CombiningTexts, ParagraphsThatOverflowTheFrameKeepTheirBoundaries)
{
    TextImp& text = Formatted(ParagraphText({u"shown", u"hidden", u"unseen"}, 6 * kInch, 1000));
    ASSERT_LT(text.NumLines(), 3) << "not all paragraphs are laid out";
    EXPECT_EQ(text.ConvertToArtisticText(nullptr), 1);
    EXPECT_THAT(ParagraphsOf(text), ElementsAre(u"shown\rhidden\runseen"));
}

TEST_F(CombiningTexts, ConvertingIsRefusedForSeveralFramesWhileEditedAndWhenTheTextWouldNotFit)
{
    TextImp& linked = ParagraphText({u"a", u"b"});
    AppendFrame(linked, RectangleFrame(kInch, kInch, 2));
    EXPECT_EQ(linked.ConvertToArtisticText(nullptr), 0);

    TextImp& edited = ParagraphText({u"a", u"b"});
    ASSERT_TRUE(edited.BeginEdit(EditMode::TextTool, nullptr, false));
    EXPECT_EQ(edited.ConvertToArtisticText(nullptr), 0);
    EXPECT_FALSE(edited.IsArtisticText());

    // With an even limit the two halves fill it exactly, and the break needed between them is one
    // character too many. The refusal must come before anything is altered, hence the checks that
    // both paragraphs remain.
    const std::u16string half(CHARACTERARRAY::kMaxCharacters / 2, u'a');
    TextImp& big = ParagraphText({half, half}, 100 * kInch);
    const HostControl::MessageRecorder user;
    EXPECT_EQ(big.ConvertToArtisticText(nullptr), 0);
    EXPECT_EQ(user.Messages().size(), 1u);
    EXPECT_EQ(big.NumParagraphs(), 2);
    EXPECT_EQ(ParagraphsOf(big), (std::vector<std::u16string>{half, half}));
    EXPECT_FALSE(big.IsArtisticText());
}

TEST_F(CombiningTexts, ArtisticTextBecomesParagraphTextWhoseOriginFollowsItsJustification)
{
    TextImp& text = ArtisticText(u"centred words");
    TXT_Attributes centred;
    centred.SetJustify(TXT_Justify::Centre);
    // The justification counts only with its "use" switch on, as with the margin above.
    centred.SetUseJustify(true);
    text._Paragraph(0).MergeAttributes(centred);
    // Lays the text out in place, since the line and its extents read next come from the layout.
    Formatted(text);
    ASSERT_EQ(text.NumLines(), 1);
    const RECT extent = text._Line(0).GetExtents(Measure::IfNeeded);
    ASSERT_TRUE(BvnMath::HasArea(extent));
    const int32_t width = extent.right - extent.left;
    ASSERT_GT(width, kInch / 2) << "two words at the default size";

    POINT offset{};
    EXPECT_EQ(text.ConvertToParagraphText(&offset), 1);
    EXPECT_FALSE(text.IsArtisticText());
    // Centred text has its origin in the middle, paragraph text at the left edge, so the origin
    // moves left by half the width. The halving truncates: a width of 101 gives -50.
    EXPECT_EQ(offset.x, -(width / 2));
    EXPECT_THAT(ParagraphsOf(Formatted(text)), ElementsAre(u"centred words"));
    EXPECT_EQ(text.ConvertToParagraphText(nullptr), 1) << "already paragraph text";

    TextImp& edited = ArtisticText(u"a");
    ASSERT_TRUE(edited.BeginEdit(EditMode::TextTool, nullptr, false));
    EXPECT_EQ(edited.ConvertToParagraphText(nullptr), 0);
}

// The range is start paragraph and character, then end paragraph and character. From 2 to 4 in
// "abcdef" is "cde", and swapped ends give the same. Across paragraphs, (0,4) to (2,0) takes "ef",
// all of "ghi" and "j".
TEST_F(CombiningTexts, ARangeIsCopiedWithBothEndsIncluded)
{
    TextImp& source = ParagraphText({u"abcdef", u"ghi", u"jkl"});
    DuplicationContext context(source, nullptr);
    const std::unique_ptr<Text> one = source.DuplicateTextRange(CharRange(0, 2, 0, 4), context);
    ASSERT_TRUE(one);
    EXPECT_THAT(ParagraphsOf(TextImp::From(*one)), ElementsAre(u"cde"));
    // A context remembers the copies it has made and hands them out again, so every duplication
    // here gets a new one.
    DuplicationContext backwards(source, nullptr);
    const std::unique_ptr<Text> turned = source.DuplicateTextRange(CharRange(0, 4, 0, 2), backwards);
    ASSERT_TRUE(turned);
    EXPECT_THAT(ParagraphsOf(TextImp::From(*turned)), ElementsAre(u"cde"));

    DuplicationContext again(source, nullptr);
    const std::unique_ptr<Text> three = source.DuplicateTextRange(CharRange(0, 4, 2, 0), again);
    ASSERT_TRUE(three);
    EXPECT_THAT(ParagraphsOf(TextImp::From(*three)), ElementsAre(u"ef", u"ghi", u"j"));
    EXPECT_EQ(TextImp::From(*three).NumFrames(), 1);
    EXPECT_THAT(ParagraphsOf(source), ElementsAre(u"abcdef", u"ghi", u"jkl"));

    // A range may start in an empty paragraph, where no character stands.
    TextImp& gapped = ParagraphText({u"abc", u"", u"def"});
    DuplicationContext fromEmpty(gapped, nullptr);
    const std::unique_ptr<Text> tail = gapped.DuplicateTextRange(CharRange(1, 0, 2, 1), fromEmpty);
    ASSERT_TRUE(tail);
    EXPECT_THAT(ParagraphsOf(TextImp::From(*tail)), ElementsAre(u"", u"de"));
}

// A default range still yields a text, not null, and that text has one paragraph.
TEST_F(CombiningTexts, AnEmptyRangeGivesOneEmptyParagraph)
{
    TextImp& source = ParagraphText({u"abc"});
    DuplicationContext context(source, nullptr);
    const std::unique_ptr<Text> copy = source.DuplicateTextRange(CharRange(), context);
    ASSERT_TRUE(copy);
    EXPECT_THAT(ParagraphsOf(TextImp::From(*copy)), ElementsAre(u""));
}

TEST_F(CombiningTexts, ACopiedRangeIsNotEditedAndHasTheTextsOwnAttributes)
{
    TextImp& source = ParagraphText({u"abc"});
    GiveOwnAttributes(source);
    // Editing starts after the attributes are set and is still on during the copy, so the copy
    // could inherit both. Only the attributes may come across.
    ASSERT_TRUE(source.BeginEdit(EditMode::TextTool, nullptr, false));
    DuplicationContext context(source, nullptr);
    const std::unique_ptr<Text> copy = source.DuplicateTextRange(CharRange(0, 0, 0, 1), context);
    ASSERT_TRUE(copy);
    TextImp& made = TextImp::From(*copy);
    EXPECT_EQ(made.GetEditMode(), EditMode::None);
    ASSERT_TRUE(made.GetSharedData().ownAttributes);
    EXPECT_EQ(made.GetSharedData().ownAttributes->GetLeftMargin(), 1000);
    TXT_StreamData options;
    made.GetStreamData(options);
    EXPECT_TRUE(options.flags.Has(TXT_StreamFlag::HasAttributes));
}

TEST_F(CombiningTexts, ACopiedRangeOfAListTakesOnlyItsOwnParagraphs)
{
    TextImp& source = ParagraphText({u"one", u"two", u"three"});
    for (int32_t i = 0; i < 3; ++i)
        MakeListItem(source._Paragraph(i));
    // Character 0 is the bullet; a range that starts after it trims the copied item.
    const std::pair<CharRange, std::u16string> cases[] = {{CharRange(1, 0, 1, 3), u"1. two"},
                                                          {CharRange(1, 2, 1, 3), u"1. wo"}};
    // Both copies read "1." although the item was number 2, because it is now alone in its list.
    // With the bullet at 0, "two" occupies 1 to 3, so starting at 2 leaves "wo".
    for (const auto& [range, item] : cases) {
        DuplicationContext context(source, nullptr);
        const std::unique_ptr<Text> copy = source.DuplicateTextRange(range, context);
        ASSERT_TRUE(copy);
        const TextImp& made = TextImp::From(*copy);
        ASSERT_EQ(made._LevelLists().GetCount(), 1) << "no list of its own beside the copied one";
        EXPECT_EQ(made._LevelLists().GetAt(0).GetCount(), 1) << "the others it brought along are gone";
        EXPECT_THAT(NumberedParagraphsOf(made), ElementsAre(item));
    }
    EXPECT_THAT(NumberedParagraphsOf(source), ElementsAre(u"1. one", u"2. two", u"3. three"));
}

} // namespace
