/*
 * Checks what a text reports when asked for the attributes of a range, a caret, a selection, a
 * frame or one character. The helpers give chosen characters a size or a fill, and the tests read
 * the text back and look at the use flags: a flag stays on where what was read agrees and goes off
 * where it is mixed. Which characters are read depends on the shared edit mode and the selection,
 * so tests that change the mode set it back to none at the end.
 */
#include <gmock/gmock.h>

#include <QmkFnt/FontManager.h>

#include "support/Layout.h"
#include "support/Paints.h"
#include "support/Paragraphs.h"
#include "support/TextTest.h"

namespace {

using namespace QmkTxt;

const CGlbLang kEnglish("ENU");

class RangeReading : public TextTest
{
protected:
    /// Gives the characters from `from` to `to`, both included, the size.
    static void Resize(TextImp& text, CharIndex from, CharIndex to, int32_t size)
    {
        TXT_Attributes record;
        record.SetTypeSize(kEnglish, size);
        record.SetUseTypeSize(kEnglish, true);
        ApplyToEach(text, from, to, record);
    }

    static void Paint(TextImp& text, CharIndex from, CharIndex to, const CLR_COLORSPEC& color)
    {
        TXT_Attributes record;
        record.SetCharFill(UniformFill(color), nullptr);
        ApplyToEach(text, from, to, record);
    }

    // Both ends are included. From {0, 4} to {2, 3}, paragraph 0 is covered from index 4 to its
    // end, paragraph 1 in full and paragraph 2 from 0 to 3.
    static void ApplyToEach(TextImp& text, CharIndex from, CharIndex to, const TXT_Attributes& record)
    {
        for (int32_t p = from.paragraph; p <= to.paragraph; ++p) {
            PARAGRAPH& paragraph = text._Paragraph(p);
            ApplyToChars(paragraph, p == from.paragraph ? from.character : 0,
                         p == to.paragraph ? to.character : paragraph.NumCharacters() - 1, record);
        }
    }

    static TXT_Attributes Read(TextImp& text, const CharRange& range)
    {
        TXT_Attributes result;
        EXPECT_TRUE(text.GetTextAttributes(result, range));
        return result;
    }

    // Has to differ from the size the text is made with, or a range that is partly resized would
    // not be mixed.
    static constexpr int32_t kLarge = kInch / 2;
};

TEST_F(RangeReading, AValueIsInUseOnlyWhereTheWholeRangeHasIt)
{
    TextImp& text = ParagraphText({u"one two", u"three four", u"five six"});
    Resize(text, {0, 4}, {2, 3}, kLarge);

    const TXT_Attributes inside = Read(text, {0, 4, 2, 3});
    EXPECT_TRUE(inside.UseTypeSize(kEnglish));
    EXPECT_EQ(inside.GetTypeSize(kEnglish), kLarge);

    // Each range takes in one more character at one end, {0, 3} or {2, 4}, that still has the old
    // size. The size is then mixed, while font and weight still agree.
    for (const CharRange& wider : {CharRange(0, 3, 2, 3), CharRange(0, 4, 2, 4)}) {
        const TXT_Attributes mixed = Read(text, wider);
        EXPECT_FALSE(mixed.UseTypeSize(kEnglish));
        EXPECT_TRUE(mixed.UseTypeNum(kEnglish));
        EXPECT_TRUE(mixed.UseWeight(kEnglish));
    }

    TXT_Attributes whole;
    ASSERT_TRUE(text.GetTextAttributes(whole, /*markFresh=*/false));
    EXPECT_FALSE(whole.UseColumns()) << "nothing is laid out yet";
    // Columns are reported once the text is laid out, so the same call gives another answer after
    // formatting.
    ASSERT_TRUE(Formatted(text).GetTextAttributes(whole, /*markFresh=*/false));
    EXPECT_FALSE(whole.UseTypeSize(kEnglish));
    EXPECT_TRUE(whole.UseTypeNum(kEnglish));
    EXPECT_TRUE(whole.UseFormatter());
    EXPECT_TRUE(whole.UseColumns());
}

TEST_F(RangeReading, OneFamilyInTwoCharacterSetsIsOneFont)
{
    TextImp& text = ParagraphText({u"abc"});
    const auto withFont = [](int typeNum) {
        TXT_Attributes record;
        record.SetTypeNum(kEnglish, typeNum);
        record.SetUseTypeNum(kEnglish, true);
        return record;
    };
    ApplyToChars(text._Paragraph(0), 0, 1, withFont(NVKGetFaceFromFamily(u"Arial", ANSI_CHARSET)->typeNum));
    TXT_Attributes hebrew = withFont(NVKGetFaceFromFamily(u"Arial", HEBREW_CHARSET)->typeNum);
    // keepFont lets the Hebrew face stay on a Latin letter. The assertion below makes sure that
    // the numbers differ, because otherwise the read would prove nothing about families.
    ASSERT_TRUE(text._Paragraph(0).Characters().ApplyAttributes(2, hebrew, text._Paragraph(0).GetAttributes(),
                                                                {.keepFont = true}));
    ASSERT_NE(text._Character({0, 2}).GetTypeNum(LookMode::Stored), text._Character({0, 0}).GetTypeNum(LookMode::Stored));
    EXPECT_TRUE(Read(text, {0, 0, 0, 2}).UseTypeNum(kEnglish));

    // Another family, in contrast to another character set of the same one, does make the font
    // mixed.
    ApplyToChars(text._Paragraph(0), 2, 2, withFont(NVKGetFaceFromFamily(u"Courier New", ANSI_CHARSET)->typeNum));
    EXPECT_FALSE(Read(text, {0, 0, 0, 2}).UseTypeNum(kEnglish));
}

TEST_F(RangeReading, EachScriptOfTheRangeReportsTheFontItsCharactersAreIn)
{
    const CGlbLang kJapanese("JPN");
    const int gothic = NVKGetFaceFromFamily(u"IPAGothic", SHIFTJIS_CHARSET)->typeNum;
    const int proportional = NVKGetFaceFromFamily(u"IPAPGothic", SHIFTJIS_CHARSET)->typeNum;
    TextImp& text = ParagraphText({u"ab"});
    AppendChars(text._Paragraph(0), u"日本", kJapanese);
    TXT_Attributes record;
    record.SetTypeNum(kJapanese, gothic);
    record.SetUseTypeNum(kJapanese, true);
    ApplyToChars(text._Paragraph(0), 2, 3, record);
    ASSERT_NE(text._Paragraph(0).GetAttributes().GetTypeNum(kJapanese), gothic) << "the Latin letters' own";

    // The Japanese slot is answered by characters 2 and 3, not by the paragraph's font, and the
    // Latin letters beside them do not make it mixed.
    const TXT_Attributes both = Read(text, {0, 0, 0, 3});
    EXPECT_TRUE(both.UseTypeNum(kJapanese));
    EXPECT_EQ(both.GetTypeNum(kJapanese), gothic);
    EXPECT_TRUE(both.UseTypeNum(kEnglish));

    record.SetTypeNum(kJapanese, proportional);
    ApplyToChars(text._Paragraph(0), 3, 3, record);
    EXPECT_FALSE(Read(text, {0, 0, 0, 3}).UseTypeNum(kJapanese));
}

TEST_F(RangeReading, MixedFillsAreDroppedAcrossParagraphsAndLeftOutWithinOne)
{
    TextImp& text = ParagraphText({u"red", u"blue"});
    Paint(text, {0, 0}, {0, 2}, CLR_COLORSPEC::MakeRGB(255, 0, 0));
    Paint(text, {1, 0}, {1, 3}, CLR_COLORSPEC::MakeRGB(0, 0, 255));

    const TXT_Attributes same = Read(text, {1, 0, 1, 3});
    EXPECT_TRUE(same.UseCharFill());
    EXPECT_TRUE(Paints(same.GetCharFill(), CLR_COLORSPEC::MakeRGB(0, 0, 255)));

    // Across paragraphs the fill itself is dropped from the record as well as its flag.
    const TXT_Attributes across = Read(text, {0, 0, 1, 3});
    EXPECT_FALSE(across.UseCharFill());
    EXPECT_EQ(across.GetCharFill(), nullptr);

    Paint(text, {1, 0}, {1, 0}, CLR_COLORSPEC::MakeRGB(255, 0, 0));
    const TXT_Attributes within = Read(text, {1, 0, 1, 3});
    EXPECT_FALSE(within.UseCharFill());
}

TEST_F(RangeReading, ALeadingBulletCountsOnlyWhenItIsAllThatIsRead)
{
    TextImp& text = ParagraphText({u"", u"item"});
    MakeListItem(text._Paragraph(1));
    ASSERT_TRUE(text._Paragraph(1).HasBullet());
    // The bullet is character 0, so the letters of the item are 1 to 4 and the bullet keeps the
    // old size.
    Resize(text, {1, 1}, {1, 4}, kLarge);

    const TXT_Attributes withText = Read(text, {1, 0, 1, 4});
    EXPECT_TRUE(withText.UseTypeSize(kEnglish));
    EXPECT_EQ(withText.GetTypeSize(kEnglish), kLarge);

    const TXT_Attributes bulletOnly = Read(text, {1, 0, 1, 0});
    // Read alone, the bullet answers with the paragraph's size and the language of the paragraph's
    // end.
    EXPECT_EQ(bulletOnly.GetTypeSize(kEnglish), text._Paragraph(1).GetAttributes().GetTypeSize(kEnglish));
    EXPECT_EQ(bulletOnly.GetGlbLang(), text._Paragraph(1).Characters().GetSentinel().GetGlbLang());
    EXPECT_TRUE(bulletOnly.UseJustify());

    // At a caret before the bullet, what follows the bullet is what will be typed.
    text.GetSharedData().editMode = EditMode::TextTool;
    text.GetStreamInfo().selection.SetSelection({1, 0});
    TXT_Attributes caret;
    ASSERT_TRUE(text.GetTextAttributes(caret, /*markFresh=*/true));
    EXPECT_EQ(caret.GetTypeSize(kEnglish), kLarge);
    EXPECT_FALSE(text.AreTextAttributesStale());
    text.GetSharedData().editMode = EditMode::None;
}

TEST_F(RangeReading, OneSelectedCharacterIsReadAsARangeAndNotAsACaret)
{
    TextImp& text = ParagraphText({u"abc", u"item"});
    MakeListItem(text._Paragraph(1));
    Resize(text, {1, 1}, {1, 4}, kLarge);
    STREAMINFO& stream = text.GetStreamInfo();
    // Pending attributes in bold are put in on purpose: they belong to a caret, so a read of
    // selected characters must not show them.
    stream.insertAttributes.SetWeight(kEnglish, kWeightBold);
    stream.insertAttributes.SetUseWeight(kEnglish, true);
    stream.insertAttributesPending = true;
    text.GetSharedData().editMode = EditMode::TextTool;

    // The end of a selection is not included, so this one covers just the bullet, unlike the
    // ranges passed to Read, whose last index counts.
    stream.selection.SetSelection(1, 0, 1, 1);
    TXT_Attributes bullet;
    ASSERT_TRUE(text.GetTextAttributes(bullet, /*markFresh=*/false));
    EXPECT_EQ(bullet.GetTypeSize(kEnglish), text._Paragraph(1).GetAttributes().GetTypeSize(kEnglish))
        << "the bullet itself, not the text after it";

    stream.selection.SetSelection(0, 1, 0, 2);
    TXT_Attributes letter;
    ASSERT_TRUE(text.GetTextAttributes(letter, /*markFresh=*/false));
    EXPECT_NE(letter.GetWeight(kEnglish), kWeightBold) << "what is typed next replaces the letter, and has no say";
    text.GetSharedData().editMode = EditMode::None;
}

TEST_F(RangeReading, InsertAttributesPendingAtTheCaretCount)
{
    TextImp& text = ParagraphText({u"abc"});
    text.GetSharedData().editMode = EditMode::TextTool;
    text.GetStreamInfo().selection.SetSelection({0, 1});
    STREAMINFO& stream = text.GetStreamInfo();
    stream.insertAttributes.SetWeight(kEnglish, kWeightBold);
    stream.insertAttributes.SetUseWeight(kEnglish, true);
    stream.insertAttributesPending = true;

    TXT_Attributes caret;
    ASSERT_TRUE(text.GetTextAttributes(caret, /*markFresh=*/false));
    EXPECT_TRUE(caret.UseWeight(kEnglish));
    EXPECT_EQ(caret.GetWeight(kEnglish), kWeightBold);
    // The pending weight appears in the answer without having been written to the character at the
    // caret.
    EXPECT_NE(text._Character({0, 1}).GetWeight(LookMode::Stored), kWeightBold);
    text.GetSharedData().editMode = EditMode::None;
}

TEST_F(RangeReading, WhileNodesAreEditedTheNodeSelectionIsRead)
{
    TextImp& text = ParagraphText({u"abcd"});
    Resize(text, {0, 2}, {0, 3}, kLarge);
    text._Character({0, 2}).SetNodeSelected(true);
    text._Character({0, 3}).SetNodeSelected(true);

    text.GetSharedData().editMode = EditMode::CharacterNodes;
    // The range covers all four characters, but in this mode the two with selected nodes are read,
    // so the size is not mixed with that of the first two.
    const TXT_Attributes nodes = Read(text, {0, 0, 0, 3});
    text.GetSharedData().editMode = EditMode::None;
    EXPECT_TRUE(nodes.UseTypeSize(kEnglish));
    EXPECT_EQ(nodes.GetTypeSize(kEnglish), kLarge);
}

TEST_F(RangeReading, OneCharacterAndTheParagraphQueries)
{
    TextImp& text = ParagraphText({u"ab", u""});
    Resize(text, {0, 1}, {0, 1}, kLarge);

    TXT_Attributes one;
    ASSERT_TRUE(text.GetTextAttributesAtChar(one, {0, 1}));
    EXPECT_EQ(one.GetTypeSize(kEnglish), kLarge);
    // Reading one character does not put the paragraph's alignment in use.
    EXPECT_FALSE(one.UseJustify());

    const PARAGRAPH& empty = text._Paragraph(1);
    // Past the end, the two queries differ. An empty paragraph has a language at 0, that of its
    // end, and none at 1, while in "ab" index 2 takes the last letter's. The font query still
    // answers for 5 and 9, with the paragraph's font or the last character's.
    EXPECT_EQ(empty.GetLanguageAt(0), empty.Characters().GetSentinel().GetGlbLang());
    EXPECT_EQ(empty.GetLanguageAt(1), std::nullopt);
    EXPECT_EQ(text._Paragraph(0).GetLanguageAt(2), text._Character({0, 1}).GetGlbLang());
    EXPECT_EQ(empty.GetTypeNumAt(5), empty.GetAttributes().GetTypeNum(kEnglish));
    EXPECT_EQ(text._Paragraph(0).GetTypeNumAt(9), text._Character({0, 1}).GetTypeNum(LookMode::Stored));
    EXPECT_EQ(text.GetStyleAttributes().GetTypeSize(kEnglish),
              text._Paragraph(0).GetAttributes().GetTypeSize(kEnglish));
}

TEST_F(RangeReading, AFrameWithoutLinesReadsTheLastCharacterShownBeforeIt)
{
    TextImp& text = ParagraphText({u"abc"}, 6 * kInch, kInch);
    // The short text fits in the first frame, so the frames added here have no lines. Frame 2 then
    // reports the last character, the one that was made large, while frame 1 reads all three and
    // finds the sizes mixed.
    AppendFrame(text, RectangleFrame(6 * kInch, kInch, 2));
    AppendFrame(text, RectangleFrame(6 * kInch, kInch, 3));
    Resize(text, {0, 2}, {0, 2}, kLarge);

    TXT_Attributes empty;
    ASSERT_TRUE(text.GetTextAttributes(FrameID(2), empty));
    EXPECT_TRUE(empty.UseTypeSize(kEnglish));
    EXPECT_EQ(empty.GetTypeSize(kEnglish), kLarge);

    TXT_Attributes first;
    ASSERT_TRUE(text.GetTextAttributes(FrameID(1), first));
    EXPECT_FALSE(first.UseTypeSize(kEnglish));
}

} // namespace
