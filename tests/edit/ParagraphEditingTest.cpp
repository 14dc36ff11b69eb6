/*
 * Checks what inserting, deleting, splitting and joining do to a paragraph's characters and to
 * what hangs on them: drop cap, spelling state, list number and shaping. The tests call the
 * paragraph objects directly and send no window messages. Most build a small text, make one edit,
 * then compare the characters or the numbered list with literal values. Splits and joins go
 * through fixture helpers that also update the paragraph array, since the paragraph's own call
 * handles only the characters.
 */
#include <gmock/gmock.h>

#include <control/Messages.h>

#include "support/Paragraphs.h"
#include "support/TextTest.h"

namespace {

using testing::ElementsAre;
using testing::ElementsAreArray;

const CGlbLang kEnglish("ENU");

class ParagraphEditing : public TextTest
{
protected:
    // A list item's bullet is a character at index 0, so indices into these paragraphs are one
    // higher than in the visible text: in "ab", 'a' is at 1 and the end is at 3.
    TextImp& List(Paragraphs items)
    {
        TextImp& text = ParagraphText(items);
        for (PARAGRAPH& paragraph : text._Paragraphs().All())
            MakeListItem(paragraph);
        return text;
    }

    // The paragraph's Split hands back the second half, which belongs to no array until InsertAt
    // puts it right after the first. The returned reference is to that second half.
    static PARAGRAPH& Split(TextImp& text, int32_t paragraph, int32_t index, SplitOptions options = {})
    {
        return text._Paragraphs().InsertAt(paragraph + 1, text._Paragraph(paragraph).Split(index, options));
    }

    static bool JoinWithNext(TextImp& text, int32_t paragraph)
    {
        // The append reads the next paragraph, so it must come before the removal. The removal
        // happens whatever the append returns.
        const bool joined = text._Paragraph(paragraph).AppendParagraph(text._Paragraph(paragraph + 1));
        text._Paragraphs().RemoveAt(paragraph + 1);
        return joined;
    }

    static void ExpectAllShaped(const PARAGRAPH& paragraph)
    {
        EXPECT_TRUE(paragraph.IsShaped());
        for (int32_t i = 0; i < paragraph.NumCharacters(); ++i)
            EXPECT_NE(paragraph.GetCharacter(i).GetGlyphCluster(), nullptr) << i;
    }
};

TEST_F(ParagraphEditing, AFullParagraphRefusesMore)
{
    // One character short of 32000, so the first insert fits and returns its index, while the
    // second returns -1 and leaves the count alone.
    PARAGRAPH& paragraph = ParagraphText({std::u16string(31999, u'a')})._Paragraph(0);
    EXPECT_EQ(paragraph.InsertChar(5, {.code = SPACE}, Reshape::Later), 5);
    EXPECT_EQ(paragraph.InsertChar(5, {.code = SPACE}, Reshape::Later), -1);
    EXPECT_EQ(paragraph.NumCharacters(), 32000);
}

TEST_F(ParagraphEditing, TheDropCapStaysOnTheFirstCharacter)
{
    PARAGRAPH& paragraph = ParagraphText({u"bcd"})._Paragraph(0);
    TurnDropCapOn(paragraph);
    paragraph.ShapeAllRuns();

    EXPECT_EQ(paragraph.InsertChar(0, {.code = CGlbChar(U'a')}), 0);
    EXPECT_TRUE(paragraph.HasDropCap());
    EXPECT_FALSE(paragraph.GetCharacter(1).IsDropCap());
    ExpectAllShaped(paragraph);

    // The end index is exclusive: "abcd" loses 'a' and 'b', and the drop cap moves on to 'c'.
    paragraph.DeleteChars(0, 2);
    EXPECT_EQ(CharsOf(paragraph), u"cd");
    EXPECT_EQ(paragraph.GetDropCapCharCount(), 1);
}

TEST_F(ParagraphEditing, AnEditHasTheWordBeforeItCheckedAgain)
{
    for (const bool inserting : {true, false}) {
        PARAGRAPH& paragraph = ParagraphText({u"one the then"})._Paragraph(0);
        // Starting from Accepted everywhere means that an Unchecked state can only come from the
        // edit.
        for (int32_t i = 0; i < paragraph.NumCharacters(); ++i)
            paragraph.GetCharacter(i).SetSpellState(SpellState::Accepted);
        if (inserting)
            paragraph.InsertChar(11, {.code = CGlbChar(U'x')});
        else
            paragraph.DeleteChars(11, 12);
        // Index 6 ends "the", the word before the edited "then"; index 2 ends "one", which is too
        // far back to be affected.
        EXPECT_EQ(paragraph.GetCharacter(6).GetSpellState(), SpellState::Unchecked);
        EXPECT_EQ(paragraph.GetCharacter(2).GetSpellState(), SpellState::Accepted);
    }
}

TEST_F(ParagraphEditing, WhileNodesAreEditedOnlySelectedOnesAreMarkedAndDeleted)
{
    PARAGRAPH& paragraph = ParagraphText({u"abcdef"})._Paragraph(0);
    // A range reaching past both ends is accepted and marks everything. The later call must
    // replace these marks, or 'b' and 'e' would be deleted too.
    EXPECT_TRUE(paragraph.MarkCharsInRange(-4, 99));
    for (int32_t i : {0, 2, 3, 5})
        paragraph.GetCharacter(i).SetNodeSelected(true);
    EXPECT_FALSE(paragraph.MarkCharsInRange(0, 5, EditMode::CharacterNodes));
    paragraph.DeleteMarkedChars(Reshape::Now);
    EXPECT_EQ(CharsOf(paragraph), u"be");
    ExpectAllShaped(paragraph);
}

TEST_F(ParagraphEditing, AJoinedParagraphHasOneBulletAndKeepsTheItemsNumber)
{
    TextImp& items = List({u"a", u"b", u"c"});
    EXPECT_TRUE(JoinWithNext(items, 0));
    EXPECT_THAT(NumberedParagraphsOf(items), ElementsAre(u"1. ab", u"2. c"));

    TextImp& mixed = ParagraphText({u"plain", u"a", u"b"});
    MakeListItem(mixed._Paragraph(1));
    MakeListItem(mixed._Paragraph(2));
    EXPECT_TRUE(JoinWithNext(mixed, 0));
    EXPECT_THAT(NumberedParagraphsOf(mixed), ElementsAre(u"1. plaina", u"2. b"));
    // The number came from the item that the join removed, so its level must now point to the
    // surviving paragraph.
    EXPECT_EQ(mixed._Paragraph(0).Level()->GetParagraph(), &mixed._Paragraph(0));
}

TEST_F(ParagraphEditing, TheBulletThatAJoinDropsDoesNotCountAgainstTheLimit)
{
    const HostControl::MessageRecorder recorder;
    // A bullet and 31997 letters make 31998 characters, and "yz" fills the paragraph to exactly
    // 32000. Counting the second bullet as well would give 32001.
    TextImp& text = List({std::u16string(31997, u'a'), u"yz"});
    EXPECT_TRUE(JoinWithNext(text, 0));
    EXPECT_EQ(text._Paragraph(0).GetGlbCharAt(31999), CGlbChar(U'z'));
    EXPECT_THAT(recorder.Messages(), testing::IsEmpty());
}

TEST_F(ParagraphEditing, OnlyTheKeyboardsSplitDropsLineBreaks)
{
    for (const bool asItStands : {false, true}) {
        TextImp& text = ParagraphText({u"ab\r\rcd"});
        ExpectAllShaped(Split(text, 0, 2, {.asItStands = asItStands}));
        EXPECT_THAT(ParagraphsOf(text), ElementsAre(u"ab", asItStands ? u"\r\rcd" : u"cd"));
    }
}

TEST_F(ParagraphEditing, SplittingAnItemContinuesOrEndsTheList)
{
    const struct
    {
        std::u16string_view item;
        // Counts the bullet: 0 is before it, 1 just after it. Splitting at 1 takes the first
        // paragraph out of the list too, unless asItStands is set.
        int32_t index;
        SplitOptions options;
        std::vector<std::u16string> result;
    } cases[] = {
        {u"ab", 0, {}, {u"1. ", u"2. ab", u"3. z"}},
        {u"ab", 1, {}, {u"", u"ab", u"1. z"}},
        {u"ab", 2, {}, {u"1. a", u"2. b", u"3. z"}},
        {u"ab", 3, {}, {u"1. ab", u"2. ", u"3. z"}},
        {u"ab", 3, {.continueList = false}, {u"1. ab", u"", u"2. z"}},
        {u"", 1, {}, {u"", u"", u"1. z"}},
        {u"", 1, {.asItStands = true}, {u"1. ", u"2. ", u"3. z"}},
    };
    for (const auto& c : cases) {
        TextImp& text = List({c.item, u"z"});
        Split(text, 0, c.index, c.options);
        EXPECT_THAT(NumberedParagraphsOf(text), ElementsAreArray(c.result)) << &c - cases;
    }
}

TEST_F(ParagraphEditing, TheDropCapStaysWithTheFirstHalf)
{
    // Index 2 leaves "c" for the tail and 3 leaves it empty, so the appended 'x' also tests a tail
    // whose first character arrives later.
    for (const int32_t index : {2, 3}) {
        TextImp& text = ParagraphText({u"abc"});
        TurnDropCapOn(text._Paragraph(0));
        PARAGRAPH& tail = Split(text, 0, index);
        AppendChars(tail, u"x");
        EXPECT_TRUE(text._Paragraph(0).HasDropCap());
        EXPECT_FALSE(tail.HasDropCap());
    }
}

TEST_F(ParagraphEditing, AParagraphAfterTheEndLooksLikeTheLastCharacter)
{
    TextImp& text = ParagraphText({u"ab"});
    PARAGRAPH& head = text._Paragraph(0);
    head.GetAttributes().SetJustify(TXT_Justify::Right);
    TXT_Attributes large;
    large.SetTypeSize(kEnglish, kInch);
    large.SetUseTypeSize(kEnglish, true);
    // Only this last character is large, so the empty tail's size shows which character it was
    // taken from.
    head.InsertChar(2, {.code = CGlbChar(U'c'), .attributes = &large});

    PARAGRAPH& tail = Split(text, 0, 3);
    EXPECT_EQ(tail.GetCharTypeSize(), kInch);
    EXPECT_EQ(tail.GetAttributes().GetJustify(), TXT_Justify::Right);
}

} // namespace
