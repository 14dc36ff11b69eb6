/*
 * Checks single paragraphs and the array that holds the paragraphs of a text. Most tests build a
 * small text, change characters or attributes of a paragraph and read back what follows for
 * bullets, drop caps, tabs, selection, shaping or direction. The array tests move paragraphs in,
 * out and between texts, and check their order, index, owning text and list entry.
 */
#include <gmock/gmock.h>

#include <control/UserSettings.h>

#include "support/Paragraphs.h"
#include "support/TextTest.h"

namespace {

using namespace QmkTxt;
using testing::ElementsAre;

const CGlbLang kEnglish("ENU");

class Paragraph : public TextTest
{
protected:
    PARAGRAPH& Make(std::u16string_view chars) { return ParagraphText({chars})._Paragraph(0); }
};

TEST_F(Paragraph, CopiesOutItsTextWithoutBulletsOrFields)
{
    PARAGRAPH paragraph(ParagraphText({u""}), kEnglish, {.initialText = u"*D{x"});
    // The kinds are set by hand: the star is the bullet, D the drop cap and the brace a field
    // marker, which leaves x as plain text.
    paragraph.GetCharacter(0).SetKind(CharKind::Bullet);
    paragraph.GetCharacter(1).SetKind(CharKind::DropCap);
    paragraph.GetCharacter(2).SetKind(CharKind::FieldMarker);

    std::vector<CGlbChar> chars;
    paragraph.GetChars(chars);
    // GetChars appends to the vector. The first call gives "Dx"; the second starts at 2, skips the
    // marker and adds another x, and its 99 may reach past the last character.
    paragraph.GetChars(chars, 2, 99);
    EXPECT_EQ(CGlbChar::GlbStrToWStr(chars), u"Dxx");

    // With room for a single character the copy stops after D. The bullet before it is skipped and
    // takes up no room.
    std::array<CGlbChar, 1> room;
    EXPECT_EQ(paragraph.CopyTextChars(room), 1);
    EXPECT_EQ(room[0], CGlbChar(U'D'));
}

TEST_F(Paragraph, ABulletComesFirstAndRulesOutTheDropCap)
{
    PARAGRAPH& paragraph = Make(u"bc");
    MakeListItem(paragraph);
    // Place 0 belongs to the bullet, so a letter inserted there lands at 1, and a second bullet is
    // refused with -1.
    EXPECT_EQ(paragraph.InsertChar(0, {.code = CGlbChar(U'a')}), 1);
    EXPECT_EQ(paragraph.InsertChar(0, {.code = CGlbChar(U'*'), .kind = CharKind::Bullet}), -1);

    paragraph.GetAttributes().SetDropCapOn(true);
    EXPECT_FALSE(paragraph.UpdateDropCapChar());
    EXPECT_TRUE(paragraph.HasBullet());

    paragraph.GetAttributes().SetLevelOn(false);
    // Once the bullet is out, the drop cap that was turned on earlier takes hold on the a, without
    // another call to UpdateDropCapChar.
    paragraph.UpdateBulletCharacter();
    EXPECT_EQ(CharsOf(paragraph), u"abc");
    EXPECT_TRUE(paragraph.HasDropCap());
}

TEST_F(Paragraph, ArtisticTextAndSuperscriptsHaveNoDropCap)
{
    PARAGRAPH& artistic = ArtisticText(u"abc")._Paragraph(0);
    TurnDropCapOn(artistic);
    EXPECT_FALSE(artistic.HasDropCap());

    PARAGRAPH& raised = Make(u"abc");
    TurnDropCapOn(raised);
    raised.GetAttributes().SetScript(kEnglish, SCRIPT::Superscript);
    // The call returns true here because the superscript takes an existing drop cap away; in the
    // paragraph with a bullet it had nothing to change and returned false.
    EXPECT_TRUE(raised.UpdateDropCapChar());
    EXPECT_FALSE(raised.HasDropCap());
}

TEST_F(Paragraph, TheDropCapsSizeCanBeWrittenIntoItsCharacterAndTakenBack)
{
    PARAGRAPH& paragraph = Make(u"Habc");
    const CHARACTER& cap = paragraph.GetCharacter(0);
    const int32_t size = cap.GetTypeSize(LookMode::Stored);
    paragraph.GetAttributes().SetDropCap({.dropCapOn = true, .linesToDrop = 3});

    int32_t saved = 0;
    // FollowStyle writes the enlarged size into the character and hands the original one out in
    // saved. The call with Off needs that same value to restore the character, so saved must be
    // kept between the two.
    ASSERT_TRUE(paragraph.ApplyDropCapAttributes(DropCapMode::FollowStyle, saved));
    EXPECT_EQ(saved, size);
    EXPECT_GT(cap.GetTypeSize(LookMode::Stored), 3 * size);
    // Two lines down is less than the enlarged letter's own size.
    EXPECT_THAT(cap.GetCharVShift(ShiftPart::Style, LookMode::Stored),
                testing::AllOf(testing::Lt(0), testing::Gt(-100)));
    // The paragraph still answers with the original size while its first character is enlarged.
    EXPECT_EQ(paragraph.GetCharTypeSize(), size);

    ASSERT_TRUE(paragraph.ApplyDropCapAttributes(DropCapMode::Off, saved));
    EXPECT_EQ(cap.GetTypeSize(LookMode::Stored), size);
    EXPECT_EQ(cap.GetCharVShift(ShiftPart::Style, LookMode::Stored), 0);
}

TEST_F(Paragraph, FindsTheNextTabAmongItsOwnOrTheSharedStops)
{
    PARAGRAPH& paragraph = Make(u"");
    paragraph.GetAttributes().SetTabs(
        {.count = 2, .tab = {TXT_Tab{.position = 100}, TXT_Tab{true, TXT_TabAlign::Right, 200}}});
    // A stop at the very position asked for does not count as the next one, so 100 leads to the
    // stop at 200. From 250, past the last stop, the answer is a plain tab at 250 itself.
    EXPECT_EQ(paragraph.GetTab(100), (TXT_Tab{true, TXT_TabAlign::Right, 200}));
    EXPECT_EQ(paragraph.GetTab(100).index, 1);
    EXPECT_EQ(paragraph.GetTab(250), TXT_Tab{.position = 250});

    // The shared stops win over the paragraph's own once the override exists, has its use flag set
    // and is in force: from 0 the next stop is 70 and not 100. With ownTabs the paragraph's stops
    // are searched regardless.
    SHAREDDATA& shared = paragraph.GetSharedData();
    shared.editingOverride = std::make_unique<TXT_Attributes>();
    shared.editingOverride->SetTabs({.count = 1, .tab = {TXT_Tab{.position = 70}}});
    shared.editingOverride->SetUseTabs(true);
    shared.overrideInForce = true;
    EXPECT_EQ(paragraph.GetTab(0).position, 70);
    EXPECT_EQ(paragraph.GetTab(0, /*ownTabs=*/true).position, 100);
}

TEST_F(Paragraph, KnowsItsPartOfTheSelection)
{
    TextImp& text = ParagraphText({u"aa", u"bbb", u"cccc", u"ddd", u"ee"});
    // The selection runs backwards, from {3, 2} to {1, 1}. Where it goes on into the next
    // paragraph, the interval ends one past the paragraph's length: 4 for bbb, 5 for cccc. Outside
    // it the intervals hold no characters, {2, 3} before and {0, 0} after.
    text.GetStreamInfo().selection.SetSelection(3, 2, 1, 1);
    const CharInterval expected[] = {{2, 3}, {1, 4}, {0, 5}, {0, 2}, {0, 0}};
    for (int32_t i = 0; i < 5; ++i)
        EXPECT_EQ(text._Paragraph(i).GetSelectedRange(), expected[i]) << i;
}

TEST_F(Paragraph, CountsAsShapedOnlyOnceAllOfItIs)
{
    PARAGRAPH& paragraph = Make(u"abcd");
    paragraph.SetShaped(false);
    // Shaping 1 to 2 leaves the first and last character undone, so the paragraph does not count
    // as shaped. Shaping 0 to 3 covers all four, and a partial call after that does not take the
    // state back.
    EXPECT_TRUE(paragraph.ShapeRange(1, 2));
    EXPECT_FALSE(paragraph.IsShaped());
    EXPECT_TRUE(paragraph.ShapeRange(0, 3));
    EXPECT_TRUE(paragraph.ShapeRange(1, 2));
    EXPECT_TRUE(paragraph.IsShaped());
}

TEST_F(Paragraph, RunsRightToLeftOnlyWhereThatIsEnabled)
{
    // The settings hold while this object lives, so it has to outlast both rounds of the loop.
    const HostControl::ScopedUserSettings settings({.currentKeyboard = CGlbLang("ARA")});
    for (const bool enabled : {false, true}) {
        PARAGRAPH& paragraph = Make(u"");
        paragraph.Characters().SetRTLEnabled(enabled);
        paragraph.SetParaRTL(true);
        EXPECT_EQ(paragraph.IsRTL(), enabled);
        EXPECT_EQ(paragraph.IsRTLCharAt(0), enabled);

        AppendChars(paragraph, u"a");
        AppendChars(paragraph, u"\u0628", CGlbLang("ARA"));
        paragraph.Characters().SetRTLEnabled(enabled);
        // The Latin letter runs left to right even if the paragraph does not. Index 9 lies past
        // both characters and still gets an answer.
        EXPECT_FALSE(paragraph.IsRTLCharAt(0));
        EXPECT_EQ(paragraph.IsRTLCharAt(9), enabled);
    }
}

TEST_F(Paragraph, ABackupCopyHasTheAttributesAlone)
{
    PARAGRAPH& source = Make(u"abc");
    source.GetAttributes().SetJustify(TXT_Justify::Centre);
    DuplicationContext context(source._GetText(), nullptr, {.noCharsForBackup = ENoCharsForBackup::Yes});
    const PARAGRAPH copy(source, context);
    EXPECT_TRUE(copy.IsEmpty());
    // With this option the characters are missing from both places, the paragraph itself and its
    // backup.
    EXPECT_FALSE(copy.HasBackupCharacters());
    EXPECT_EQ(copy.GetAttributes().GetJustify(), TXT_Justify::Centre);
}

using ParagraphArray = TextTest;

TEST_F(ParagraphArray, TakesCopiesInTheirOrderAndFindsEveryParagraph)
{
    TextImp& source = ParagraphText({u"p1", u"p2"});
    TextImp& text = ParagraphText({u"a"});
    PARAGRAPHARRAY& array = text._Paragraphs();
    DuplicationContext context(source, &text);
    ASSERT_TRUE(array.InsertDuplicatesAtFront(source._Paragraphs(), context));

    EXPECT_THAT(ParagraphsOf(text), ElementsAre(u"p1", u"p2", u"a"));
    // The lookups jump back from 2 to 0 as well as forward, so that an index cannot come out right
    // just because the array is read in order.
    for (int32_t i : {2, 0, 1})
        EXPECT_EQ(array[i].Index(), i);
    EXPECT_EQ(array.IndexOf(source._Paragraph(1)), -1);
    // Passing true turns the answer -1 for a paragraph of another text into an exception.
    EXPECT_THROW(array.IndexOf(source._Paragraph(1), true), std::runtime_error);
}

TEST_F(ParagraphArray, SwappedParagraphsBelongToTheirNewTexts)
{
    TextImp& first = ParagraphText({u"a", u"b"});
    TextImp& second = ParagraphText({u"x", u"y", u"z"});
    first._Paragraphs().SwapContents(second._Paragraphs());
    EXPECT_THAT(ParagraphsOf(first), ElementsAre(u"x", u"y", u"z"));
    EXPECT_THAT(ParagraphsOf(second), ElementsAre(u"a", u"b"));
    // Swapping has to point each paragraph at its new text as well; otherwise it would go on
    // referring to the one it came from.
    EXPECT_EQ(&first._Paragraph(2)._GetText(), &first);
    EXPECT_EQ(&second._Paragraph(0)._GetText(), &second);
}

TEST_F(ParagraphArray, AnExchangedParagraphStaysInItsListAndAReplacedOneLeavesIt)
{
    TextImp& text = ParagraphText({u"a", u"b", u"c"});
    for (PARAGRAPH& paragraph : text._Paragraphs().All())
        MakeListItem(paragraph);
    // The exchanged paragraph is handed back with its list entry, so it still counts as 1. The
    // replaced one takes its entry with it, and c moves up from 3 to 2. The new paragraphs are in
    // no list and show no number.
    const auto old = text._Paragraphs().ExchangeAt(0, std::make_unique<PARAGRAPH>(text, kEnglish));
    text._Paragraphs().ReplaceAt(1, std::make_unique<PARAGRAPH>(text, kEnglish));
    EXPECT_EQ(old->Level()->GetLevelString(), u"1.");
    EXPECT_THAT(NumberedParagraphsOf(text), ElementsAre(u"", u"", u"2. c"));
}

} // namespace
