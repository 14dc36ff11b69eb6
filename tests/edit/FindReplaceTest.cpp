/*
 * Checks searching and replacing in a text, together with style search and character deletion,
 * mostly on small texts that are being edited. The selection links the steps: a successful find
 * leaves its match selected, the next find goes on from there, and a replacement acts on the
 * selection and then selects what it put in. One form of find stands apart, as it takes its
 * starting place as an argument and returns the range. With a device context, the tested calls
 * also lay out the lines they concern.
 */
#include <gmock/gmock.h>

#include <control/DeviceContexts.h>
#include <control/Fonts.h>

#include "support/EditedTextTest.h"
#include "support/FormattingTest.h"
#include "support/Layout.h"
#include "support/Paragraphs.h"

namespace {

using namespace QmkTxt;
using testing::ElementsAre;
using Operation = UndoAPI::UNDOOPERATION;

/// With its terminator.
GlbString Glb(std::u16string_view text)
{
    // Find and Replace get a bare pointer and no length, so the terminator is what ends the
    // string. Passing data() of the temporary is fine, since it lives until the call is over.
    GlbString string = CGlbChar::WStrToGlbStr(text);
    string.push_back(CGlbChar());
    return string;
}

class FindReplace : public EditedTextTest
{
protected:
    static CharRange Selected(const TextImp& text)
    {
        // The fixed point becomes the start and the movable one the end, so a comparison with
        // Range also checks the direction of the selection.
        const SELECTION& selection = text.GetStreamInfo().selection;
        return {selection.GetFixedSelectionPoint(), selection.GetMovableSelectionPoint()};
    }
    // Searches without a device context. The default options ignore case, search forwards and go
    // round at the end of the text.
    static bool Find(TextImp& text, std::u16string_view what, TXT_FindOptions options = {})
    {
        return text.Find(nullptr, Glb(what).data(), options);
    }
    static CharRange Range(int32_t p, int32_t start, int32_t end) { return {{p, start}, {p, end}}; }
};

TEST_F(FindReplace, RepeatedFindWalksTheOccurrencesBothWays)
{
    TextImp& text = Edited({u"cat and Cat", u"no match here", u"a cat, a CAT"});
    std::vector<CharRange> forward;
    // The count limits the loop, because a search that goes round keeps succeeding. There are four
    // matches, so the fifth is the first one again.
    for (int i = 0; i < 5 && Find(text, u"cat"); ++i)
        forward.push_back(Selected(text));
    EXPECT_THAT(forward, ElementsAre(Range(0, 0, 3), Range(0, 8, 11), Range(2, 2, 5), Range(2, 9, 12), Range(0, 0, 3)))
        << "going round to the start";

    std::vector<CharRange> backward;
    // Starts from the first match, which the forward loop left selected. Going back from there
    // leads round to the end, where CAT is passed over for its case, then over Cat to the first
    // match, and round again.
    for (int i = 0; i < 3 && Find(text, u"cat", {.matchCase = true, .forward = false}); ++i)
        backward.push_back(Selected(text));
    EXPECT_THAT(backward, ElementsAre(Range(2, 2, 5), Range(0, 0, 3), Range(2, 2, 5)));

    // A bare caret is no starting point: the search starts at the start of the text.
    text.GetStreamInfo().selection.SetSelection(CharIndex(2, 0));
    ASSERT_TRUE(Find(text, u"Cat", {.matchCase = true}));
    EXPECT_EQ(Selected(text), Range(0, 8, 11));
}

TEST_F(FindReplace, StopFlagsEndTheSearchAtTheEndOfTheText)
{
    TextImp& text = Edited({u"one cat", u"two"});
    // The only match is selected already, so the search begins behind it and comes to the end of
    // the text at once.
    Select(text, {0, 4}, {0, 7});
    EXPECT_FALSE(Find(text, u"cat", {.stopAtEnd = true}));
    EXPECT_EQ(Selected(text), Range(0, 4, 7)) << "the selection stays";
    EXPECT_FALSE(Find(text, u"cat", {.clearAtEnd = true}));
    EXPECT_TRUE(Find(text, u"cat"));
    EXPECT_EQ(Selected(text), Range(0, 4, 7)) << "found again after going round";

    EXPECT_FALSE(Find(text, u""));
    EXPECT_FALSE(text.Find(nullptr, nullptr, {}));
    EXPECT_FALSE(Find(text, u"cat\rtwo")) << "never across a paragraph end";
    // The paragraphs end in t and begin with two; a search that joined them with a space would
    // find this string.
    EXPECT_FALSE(Find(text, u"t two"));
}

TEST_F(FindReplace, ASelectionBeyondTheTextStartsTheSearchInItsLastParagraph)
{
    TextImp& text = Edited({u"one cat", u"two"});
    Select(text, {5, 0}, {5, 3});
    EXPECT_FALSE(Find(text, u"dog")) << "going round still ends";
    // Set again so that this search too begins outside the text, whatever the failed one did to
    // the selection.
    Select(text, {5, 0}, {5, 3});
    // The text has paragraphs 0 and 1, and the search begins in the last one. The match is in
    // paragraph 0, so it is found only by going round.
    ASSERT_TRUE(Find(text, u"cat"));
    EXPECT_EQ(Selected(text), Range(0, 4, 7));
}

TEST_F(FindReplace, WithADeviceContextTheFoundParagraphIsLaidOutAndTheEndClearsTheSelection)
{
    HostControl::PageBitmap page(RECT{0, 0, 6 * kInch, -4 * kInch}, 60);
    TextImp& text = Edited({u"one", u"two", u"three cat"});
    text.ReformatAllText();
    // Makes sure that no line is valid before the search; otherwise the later check could pass on
    // an old layout.
    ASSERT_EQ(text.GetStreamInfo().lastValidLine, kNoIndex);

    ASSERT_TRUE(text.Find(page.DC(), Glb(u"cat").data(), {}));
    EXPECT_EQ(Selected(text), Range(2, 6, 9));
    const int32_t foundLine = text.CurrentLine({2, 6}, LineScope::All);
    ASSERT_GE(foundLine, 0);
    // The layout must reach the found line but may go further, hence no equality.
    EXPECT_GE(text.GetStreamInfo().lastValidLine, foundLine);

    EXPECT_FALSE(text.Find(page.DC(), Glb(u"cat").data(), {.clearAtEnd = true}));
    EXPECT_EQ(Selected(text), Range(2, 6, 6)) << "collapsed to its start";
}

TEST_F(FindReplace, WholeWordsAreBoundedBySpacesPunctuationAndParagraphEnds)
{
    struct Case
    {
        std::u16string_view paragraph;
        bool found;
    };
    // Digits and accented letters count as part of a word, so cat9 and écat don't match, while
    // brackets, a full stop and both ends of the paragraph bound one.
    const Case cases[] = {
        {u"cat", true},   {u"(cat).", true}, {u"a cat b", true}, {u"cats", false},   {u"bobcat", false},
        {u"cat9", false}, {u"écat", false},  {u"caté", false},   {u"é cat é", true},
    };
    for (const auto& [paragraph, found] : cases) {
        TextImp& text = Edited({paragraph});
        EXPECT_EQ(Find(text, u"cat", {.wholeWord = true}), found) << testing::PrintToString(paragraph);
    }
}

TEST_F(FindReplace, TheAttributeFormFindsOnlyWhatCarriesTheAttributes)
{
    TextImp& text = ParagraphText({u"cat cat cat", u"bold"});
    // ApplyToChars includes its last index: 4 to 6 is the second cat. The ranges that are found
    // exclude their end and give the same word as 4 to 7.
    ApplyToChars(text._Paragraph(0), 4, 6, Bold());
    ApplyToChars(text._Paragraph(1), 0, 3, Bold());
    const TXT_Attributes bold = Bold();
    const GlbString cat = Glb(u"cat");

    EXPECT_EQ(text.Find(&bold, cat.data(), false, {0, 0}), Range(0, 4, 7));
    // Without attributes any look will do. The start at 1 lies inside the first cat, so the next
    // whole match is at 4.
    EXPECT_EQ(text.Find(nullptr, cat.data(), false, {0, 1}), Range(0, 4, 7));
    EXPECT_EQ(text.Find(&bold, nullptr, false, {0, 0}), Range(0, 4, 7));
    // With attributes alone the result is the stretch that carries them; from 7 on the next one is
    // the word in paragraph 1.
    EXPECT_EQ(text.Find(&bold, nullptr, false, {0, 7}), Range(1, 0, 4));

    // A bold word before a plain space, and a match that is only partly bold.
    ApplyToChars(text._Paragraph(0), 8, 8, Bold());
    // The start at 5 lies inside the bold cat, and only the c of the third is bold. This form
    // doesn't go round to the match at 4, and it reports failure with -1 throughout.
    EXPECT_EQ(text.Find(&bold, cat.data(), false, {0, 5}), CharRange(-1, -1, -1, -1));
    EXPECT_EQ(text.Find(nullptr, nullptr, false, {0, 0}), CharRange(-1, -1, -1, -1));
    EXPECT_EQ(text.Find(&bold, cat.data(), false, {5, 0}), CharRange(-1, -1, -1, -1));
    // The result comes back as a range, so the selection is never touched.
    EXPECT_TRUE(text.GetStreamInfo().selection.IsSelectionEmpty());
}

TEST_F(FindReplace, CaseKeepingCopiesTheCaseAndEachOldLook)
{
    struct Case
    {
        std::u16string_view old;
        std::u16string_view replacement;
        std::u16string_view result;
    };
    // The old word sets the pattern: all capitals, a leading capital, or small letters. It also
    // overrules the capitals of the replacement, so cat replaced with DOGGY gives doggy.
    const Case cases[] = {
        {u"CAT", u"dog", u"DOG"},     {u"Cat", u"dog", u"Dog"},     {u"cat", u"dog", u"dog"},
        {u"cat", u"Dog", u"dog"},     {u"CAT", u"doggy", u"DOGGY"}, {u"cat", u"DOGGY", u"doggy"},
        {u"Cat", u"doggy", u"Doggy"}, {u"CAT", u"do", u"DO"},
    };
    for (const auto& [old, replacement, result] : cases) {
        TextImp& text = Edited({u"a " + std::u16string(old) + u" b"});
        // Only the first letter of the old word is made bold, so a replacement that gave one look
        // to all its letters would be caught at the second.
        ApplyToChars(text._Paragraph(0), 2, 2, Bold());
        const int32_t end = 2 + static_cast<int32_t>(old.size());
        Select(text, {0, 2}, {0, end});
        ASSERT_TRUE(text.Replace(nullptr, Glb(replacement).data(), true, CGlbLang()));
        EXPECT_EQ(CharsOf(text._Paragraph(0)), u"a " + std::u16string(result) + u" b") << testing::PrintToString(old);
        EXPECT_EQ(Selected(text), Range(0, 2, 2 + static_cast<int32_t>(replacement.size())));
        EXPECT_EQ(text._Character({0, 2}).GetWeight(LookMode::Stored), kWeightBold) << "the first keeps its look";
        EXPECT_NE(text._Character({0, 3}).GetWeight(LookMode::Stored), kWeightBold);

        EXPECT_EQ(text.ImpUndo().GetOperationType(true), Operation::Replace);
        Operation operation;
        // A single undo brings back the old word, so deleting and inserting make one record
        // together.
        EXPECT_NE(text.ImpUndo().LocalUndo(operation), 0);
        EXPECT_EQ(CharsOf(text._Paragraph(0)), u"a " + std::u16string(old) + u" b") << "one undo";
    }
}

TEST_F(FindReplace, ReplacingKeepsTrailingSpacesAndTakesALanguage)
{
    TextImp& text = Edited({u"abc def"});
    constexpr int32_t kSpaceKerning = 5;
    // The kerning marks this one space, so that it can be told from a new space put in its place.
    text._Paragraph(0).GetCharacter(3).SetKerning(kSpaceKerning);
    Select(text, {0, 0}, {0, 4});
    ASSERT_TRUE(text.Replace(nullptr, Glb(u"xyz ").data(), false, CGlbLang()));
    EXPECT_EQ(CharsOf(text._Paragraph(0)), u"xyz def");
    EXPECT_EQ(Selected(text), Range(0, 0, 4));
    EXPECT_EQ(text._Character({0, 3}).GetKerning(), kSpaceKerning) << "the space that stood there stays";

    Select(text, {0, 4}, {0, 7});
    // Case keeping is asked for and the old word def is small, which would give haus; with a
    // language named, the capital stays.
    ASSERT_TRUE(text.Replace(nullptr, Glb(u"Haus").data(), true, CGlbLang("DEU")));
    EXPECT_EQ(CharsOf(text._Paragraph(0)), u"xyz Haus") << "no case keeping in another language";
    EXPECT_EQ(text._Character({0, 7}).GetGlbLang(), CGlbLang("DEU"));
    EXPECT_EQ(text._Character({0, 0}).GetGlbLang(), CGlbLang("ENU"));
}

TEST_F(FindReplace, AReplacementOfAWholeListItemGoesAfterItsBullet)
{
    TextImp& text = Edited({u"item", u"next"});
    MakeListItem(text._Paragraph(0));
    // Finding the paragraph by its style selects all of it: the bullet at index 0 and four
    // letters, hence 0 to 5.
    ASSERT_TRUE(text.FindParagraphWithStyle(nullptr, text._Paragraph(0).GetLegacyStyle(), true));
    ASSERT_EQ(Selected(text), Range(0, 0, 5)) << "the bullet is selected too";

    ASSERT_TRUE(text.Replace(nullptr, Glb(u"xyz").data(), false, CGlbLang()));
    ASSERT_TRUE(text._Paragraph(0).HasBullet());
    EXPECT_EQ(CharsOf(text._Paragraph(0)).substr(1), u"xyz");
    EXPECT_EQ(Selected(text), Range(0, 1, 4));

    // Covers the bullet and the x. Only the x gives way, so AB goes in before yz and the new
    // selection begins at 1, behind the bullet.
    Select(text, {0, 0}, {0, 2});
    ASSERT_TRUE(text.Replace(nullptr, Glb(u"AB").data(), false, CGlbLang("DEU")));
    EXPECT_EQ(CharsOf(text._Paragraph(0)).substr(1), u"AByz");
    EXPECT_EQ(Selected(text), Range(0, 1, 3));
}

TEST_F(FindReplace, AReplacementWithADeviceContextIsLaidOutAtOnce)
{
    HostControl::PageBitmap page(RECT{0, 0, 6 * kInch, -4 * kInch}, 60);
    TextImp& text = ParagraphText({u"short words here"}, kInch);
    ASSERT_TRUE(text.BeginEdit(EditMode::TextTool, nullptr, false));
    Formatted(text);
    Select(text, {0, 0}, {0, 5});
    ASSERT_TRUE(text.Replace(page.DC(), Glb(u"a good deal longer").data(), false, CGlbLang()));
    // The yardstick is a new text of the same width with the final words, laid out from scratch.
    // The edited text gets no layout call from the test after the replacement.
    const std::vector<std::u16string> expected =
        LinesOf(Formatted(ParagraphText({u"a good deal longer words here"}, kInch)));
    // If all the words fitted on one line, equal lines would say nothing about breaking them
    // again.
    ASSERT_GT(expected.size(), 1u);
    EXPECT_EQ(LinesOf(text), expected);
}

TEST_F(FindReplace, AReplacementStopsAtAFullParagraphAndSelectsWhatWentIn)
{
    const int32_t limit = CHARACTERARRAY::kMaxCharacters;
    TextImp& text = Edited({u"x"});
    // The paragraph now has limit - 2 characters. Taking out the x leaves room for three, so 123
    // goes in, 45 is dropped and the selection ends at 3.
    AppendChars(text._Paragraph(0), std::u16string(limit - 3, u'a'));
    Select(text, {0, 0}, {0, 1});
    ASSERT_TRUE(text.Replace(nullptr, Glb(u"12345").data(), false, CGlbLang()));
    EXPECT_EQ(text.NumCharacters(0), limit);
    EXPECT_EQ(CharsOf(text._Paragraph(0)).substr(0, 5), u"123aa");
    EXPECT_EQ(Selected(text), Range(0, 0, 3));
}

TEST_F(FindReplace, AnEmptyReplacementOverParagraphsDeletesTheSelection)
{
    TextImp& text = Edited({u"one", u"two", u"three"});
    // Keeps the o before the start and the ree from index 2 of the last paragraph; they join into
    // one paragraph, oree.
    Select(text, {0, 1}, {2, 2});
    ASSERT_TRUE(text.Replace(nullptr, Glb(u"").data(), false, CGlbLang()));
    EXPECT_THAT(ParagraphsOf(text), ElementsAre(u"oree"));

    Select(text, {0, 1}, {0, 1});
    ASSERT_TRUE(text.Replace(nullptr, Glb(u"n").data(), false, CGlbLang()));
    EXPECT_THAT(ParagraphsOf(text), ElementsAre(u"onree")) << "a caret takes the string typed";
}

TEST_F(FindReplace, ReplacingTheWholeTextLeavesANewParagraphWithTheFirstOnesFonts)
{
    // What the string brings is the import's; the old content goes in or out of an edit session alike.
    const int32_t serif = HostControl::TypeNumOf(u"Liberation Serif");
    for (const bool editing : {false, true}) {
        TextImp& text = editing ? Edited({u"first", u"second"}) : ParagraphText({u"first", u"second"});
        text._Paragraph(0).MergeAttributes(InFont(u"Liberation Serif"));
        // The selection lies within the second paragraph, yet this form of Replace takes the whole
        // text. The font comes from the first paragraph, not from the selected one.
        Select(text, {1, 2}, {1, 4});
        text.Replace(Glb(u"").data(), false);
        EXPECT_THAT(ParagraphsOf(text), ElementsAre(u"")) << editing;
        EXPECT_EQ(text._Paragraph(0).GetAttributes().GetTypeNum(CharacterStyle::Latin), serif) << editing;
        EXPECT_EQ(text.GetEditMode(), editing ? EditMode::TextTool : EditMode::None);
        EXPECT_EQ(Selected(text), Range(0, 0, 0)) << editing;
    }

    TextImp& artistic = ArtisticText(u"one\rtwo");
    artistic.Replace(Glb(u"").data(), true);
    EXPECT_THAT(ParagraphsOf(artistic), ElementsAre(u""));
}

TEST_F(FindReplace, FindParagraphWithStyleStepsThroughTheStyledParagraphs)
{
    TextImp& text = ParagraphText({u"a", u"b", u"c", u"d"});
    std::vector<int32_t> found;
    // The flag is true only in the first round, to begin at the top; later rounds go on from the
    // paragraph that the last one selected.
    for (int i = 0; i < 3 && text.FindParagraphWithStyle(nullptr, text._Paragraph(0).GetLegacyStyle(), i == 0); ++i)
        found.push_back(Selected(text).start.paragraph);
    EXPECT_THAT(found, ElementsAre(0, 1, 2));
    EXPECT_EQ(Selected(text), Range(2, 0, 1));
}

TEST_F(FindReplace, DeletingCharactersLeavesTheHostsEditOpen)
{
    // Deleting also works without an edit session and leaves none behind.
    TextImp& idle = ParagraphText({u"abcdef"});
    EXPECT_TRUE(idle.DeleteCharacters(Range(0, 1, 3)));
    EXPECT_EQ(CharsOf(idle._Paragraph(0)), u"adef");
    EXPECT_EQ(idle.GetEditMode(), EditMode::None);

    TextImp& edited = Edited({u"abcdef", u"gh"});
    Select(edited, {0, 0}, {0, 1});
    ASSERT_TRUE(edited.Replace(nullptr, Glb(u"A").data(), false, CGlbLang()));
    ASSERT_EQ(edited.ImpUndo().NumLocalUndo(nullptr, 0, 0), 1);
    // Runs from behind the d into the second paragraph, so the h left there joins the first. The
    // record of the earlier replacement stays and the deletion adds its own, which makes two.
    EXPECT_TRUE(edited.DeleteCharacters(CharRange({0, 4}, {1, 1})));
    EXPECT_THAT(ParagraphsOf(edited), ElementsAre(u"Abcdh"));
    EXPECT_EQ(edited.GetEditMode(), EditMode::TextTool);
    EXPECT_EQ(edited.ImpUndo().NumLocalUndo(nullptr, 0, 0), 2) << "the undo records stay";
}

TEST_F(FindReplace, AReplacementFromTheFirstCharacterKeepsTheDropCapThere)
{
    TextImp& text = Edited({u"Once upon"});
    TurnDropCapOn(text._Paragraph(0));
    text._Paragraph(0).ShapeAllRuns();
    ASSERT_TRUE(text._Character({0, 0}).IsDropCap());
    // All rounds work on the same text, so each starts from the last result: "Once upon" becomes
    // "Twice upon", then "Twiceice upon" through the second replacement. They cover a replacement
    // that is longer, one that is shorter, and one of the drop cap alone.
    for (const auto& [end, replacement] : {std::pair{4, u"Twice"}, std::pair{5, u"X"}, std::pair{1, u"Z"}}) {
        Select(text, {0, 0}, {0, end});
        ASSERT_TRUE(text.Replace(nullptr, Glb(replacement).data(), false, CGlbLang()));
        EXPECT_TRUE(text._Character({0, 0}).IsDropCap()) << testing::PrintToString(CharsOf(text._Paragraph(0)));
        // The drop cap must remain a single character and not spread over the rest of the
        // replacement.
        EXPECT_FALSE(text._Character({0, 1}).IsDropCap());
        EXPECT_TRUE(text._Paragraph(0).IsShaped());
        Select(text, {0, 0}, {0, 2});
        ASSERT_TRUE(text.Replace(nullptr, Glb(replacement).data(), false, CGlbLang("DEU")));
        EXPECT_TRUE(text._Character({0, 0}).IsDropCap());
        EXPECT_FALSE(text._Character({0, 1}).IsDropCap());
    }
}

} // namespace
