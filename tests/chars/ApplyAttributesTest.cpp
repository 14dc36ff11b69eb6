/*
 * Checks what becomes of a character's formatting when a record is applied to it, by index or
 * through the selection. Characters refer to entries in a table that their array shares, and entry
 * 0 stands for the paragraph's own look. Applying a record therefore means finding or making an
 * entry for the result and moving the character's count to it. The tests look at the stored
 * values, the entry indexes and the counts, and also cover links to a named style, a full table,
 * re-encoding and copied fonts.
 */
#include "support/FormattingTest.h"

using HostControl::TypeNumOf;
using testing::ElementsAre;

namespace {

class ApplyingAttributes : public FormattingTest
{
protected:
    // Leaves the characters selected, so a second call works on the same selection.
    bool ApplyToAll(const TXT_Attributes& record)
    {
        for (CHARACTER& character : m_chars)
            character.SetSelected(true);
        return m_chars.ApplyAttributesToSelected(record, m_attrs);
    }

    // Writes into the style itself and tells the paragraph nothing, so a changed size shows up
    // just in characters that still read from the style.
    void SetNamedSize(int32_t size)
    {
        QmkTxt::SetValue(m_named, GetFontStyleCategoryName(), GetLanguageCategory(kEnglish), Font_TypeSize, size);
    }

    Styles::Style m_named{nullptr, GetCharacterStyleCategoryName()};
};

TEST_F(ApplyingAttributes, EqualFormattingSharesAnEntryAndTheParagraphsOwnNeedsNone)
{
    Append(std::u16string(CHARACTERARRAY::kMaxCharacters, u'a'));
    const TXT_Attributes formats[] = {Bold(), Sized(1000), Filled(kRed)};
    for (int32_t i = 0; i < m_chars.GetCount(); ++i)
        Apply(formats[i % 3], {i});
    // The 32000 characters are dealt out in turn, and 32000 is 3 * 10666 + 2, so the first two
    // formats get one more. Entry 0 has a count of 1 without any character.
    EXPECT_THAT(Counts(), ElementsAre(1, 10667, 10667, 10666));

    TXT_Attributes own = m_attrs;
    own.EnableAllCharAttrs(true);
    Apply(own, {0, 1, 2});
    // Spelling out the paragraph's own values brings the three characters back to entry 0: 1 + 3
    // is 4, and each format loses one.
    EXPECT_THAT(Counts(), ElementsAre(4, 10666, 10666, 10665));

    TXT_Attributes forParagraph = Bold();
    forParagraph.SetApplyOnlyToParagraphStyleNotToCharacters(true);
    Apply(forParagraph, {0});
    EXPECT_EQ(At(0).GetStyleIndex(), 0);
}

TEST_F(ApplyingAttributes, AnIncrementStaysWithinTheLimitsOfATypeSize)
{
    Append(u"a");
    // The increment loses its fraction towards zero before it is added: 1000 - 2 is 998, not 997.
    // 3 + 0 is then raised to the lower limit 4, and 10584000 is cut to the upper limit 10583333.
    const std::tuple<int32_t, double, int32_t> cases[] = {{3, 0.9, 4}, {10583000, 1000, 10583333}, {1000, -2.7, 998}};
    for (const auto& [size, increment, expected] : cases) {
        Apply(Sized(size), {0});
        TXT_Attributes record = Sized(0);
        record.SetUseIncrementFontSize(true);
        record.SetIncrementFontSize(increment);
        Apply(record, {0});
        EXPECT_EQ(At(0).GetTypeSize(kStored), expected);
    }
}

TEST_F(ApplyingAttributes, AbsoluteShiftsBecomePercentagesAndAddedOnesStartFromTheParagraph)
{
    Append(u"ab");
    // The length becomes a percentage of the size, with halves rounded upwards: 45 of 1000 is 4.5
    // and gives 5, -4.5 gives -4. A size of 0 gives 0 instead of a division by zero, and a result
    // too large for 32 bits stops at INT32_MAX.
    const std::array<int32_t, 3> cases[] = {{1000, 45, 5}, {1000, -45, -4}, {0, 45, 0}, {1, INT32_MAX, INT32_MAX}};
    for (const auto& [size, length, expected] : cases) {
        TXT_Attributes record = Sized(size);
        record.SetKernIsAbsolute(true);
        record.SetUseCharHShift(true);
        record.SetCharHShift(length);
        Apply(record, {0});
        EXPECT_EQ(At(0).GetCharHShift(ShiftPart::Style, kStored), expected);
    }

    m_attrs.SetCharAngle(30);
    TXT_Attributes turn;
    turn.SetAddKern(true);
    turn.SetKernIsAbsolute(true);
    turn.SetUseCharAngle(true);
    turn.SetCharAngle(10);
    // The index is listed twice, so the turn is added twice: 30 from the paragraph, then 10 and
    // 10. The second pass must start from the character's 40 and not from the paragraph again.
    Apply(turn, {1, 1});
    EXPECT_EQ(At(1).GetCharAngle(ShiftPart::Style, kStored), 50);
}

TEST_F(ApplyingAttributes, AWeightIsOneThatTheFaceOffers)
{
    Append(u"ab");
    Apply(InFont(u"IPAGothic"), {0});
    Apply(Bold(), {0, 1});
    // IPAGothic has no bold face, so this character stays at normal weight, while its neighbour in
    // the paragraph's font turns bold.
    EXPECT_EQ(At(0).GetWeight(kStored), kWeightNormal);
    EXPECT_EQ(At(1).GetWeight(kStored), kWeightBold);
}

TEST_F(ApplyingAttributes, OnlyTheCategoryOfTheCharactersLanguageCounts)
{
    Append(u"a");
    Append(u"あ", kJapanese);
    // Read before the records are applied, since the first two must leave both sizes as they are.
    const int32_t farEastSize = At(1).GetTypeSize(kStored);
    Apply(Sized(777), {1});
    Apply(Sized(999, kJapanese), {0});
    EXPECT_THAT(Sizes(), ElementsAre(m_baseSize, farEastSize));
    Apply(Sized(999, kJapanese), {1});
    EXPECT_THAT(Sizes(), ElementsAre(m_baseSize, 999));
}

TEST_F(ApplyingAttributes, TheFallbackFontServesACharacterThatTheFontLacks)
{
    Append(u"a\u4E2D");
    Apply(InLanguage(kEnglish), {1});
    const int gothic = TypeNumOf(u"IPAGothic");
    // The fallback is weighed for each character: the serif font has the letter a but not the
    // ideograph, so the same call gives two different fonts.
    for (const int32_t index : {0, 1})
        m_chars.ApplyAttributes(index, InFont(u"Liberation Serif"), m_attrs, {.fallbackFont = gothic});
    EXPECT_EQ(At(0).GetTypeNum(kStored), TypeNumOf(u"Liberation Serif"));
    EXPECT_EQ(At(1).GetTypeNum(kStored), gothic);
}

TEST_F(ApplyingAttributes, ACharacterFollowsItsNamedStyleUntilItIsUnlinked)
{
    Append(u"abc");
    SetNamedSize(5000);
    TXT_Attributes named;
    named.SetUseAppliedCharacterStyle(true);
    named.SetAppliedCharacterStyle(&m_named);
    Apply(named, {0, 1, 2});
    // The style is edited after it was applied, and the characters show 6000 without being
    // formatted again.
    SetNamedSize(6000);
    EXPECT_THAT(Sizes(), ElementsAre(6000, 6000, 6000));

    TXT_Attributes unlink, deletion, revert;
    unlink.SetUseUnlinkCharacterStyles(true);
    deletion.SetDeletedNamedStyles({&m_named});
    revert.SetRevertToStyle(true);
    // Unlinking and deleting both freeze the 6000 in the character. The third character loses its
    // own 100 by reverting and stays linked, so it alone moves on to 7000.
    Apply(unlink, {0});
    Apply(deletion, {1});
    Apply(Sized(100), {2});
    Apply(revert, {2});
    SetNamedSize(7000);
    EXPECT_THAT(Sizes(), ElementsAre(6000, 6000, 7000));
}

TEST_F(ApplyingAttributes, AWholeStyleLeavesLanguageAndGraphic)
{
    Append(u"a", CGlbLang("DEU"));
    MakeGraphics({0});
    SetNamedSize(5000);
    TXT_Attributes record;
    record.SetUseCharacterStyle(true);
    record.SetAppliedCharacterStyle(&m_named);
    Apply(record, {0});
    EXPECT_EQ(At(0).GetTypeSize(kStored), 5000);
    EXPECT_EQ(At(0).GetGlbLang(), CGlbLang("DEU"));
    EXPECT_TRUE(At(0).GetGraphic());
}

TEST_F(ApplyingAttributes, AnEmptyLinkRemovesTheLink)
{
    Append(u"a");
    TXT_Attributes link;
    link.SetUseHotLink(true);
    link.SetHotLink(u"7");
    Apply(link, {0});
    EXPECT_EQ(std::u16string_view(At(0).GetHotLink(kStored)), u"7");
    link.SetHotLink(u"");
    Apply(link, {0});
    // Without the link the character has nothing of its own left, so it goes back to the
    // paragraph's entry.
    EXPECT_EQ(At(0).GetStyleIndex(), 0);
}

TEST_F(ApplyingAttributes, ASelectionSparesGlyphIndexesTheirFontAndArabicItsLanguage)
{
    Append(u"a");
    // A glyph index has a meaning in one font alone, so another font would show a different glyph.
    Insert(1, {.code = CGlbChar::FromGlyphIndex(40), .language = kEnglish});
    Append(u"b");
    Append(u"\u0628", kArabic);
    const int before = At(1).GetTypeNum(kStored);
    const int serif = TypeNumOf(u"Liberation Serif");
    // If both fonts had the same number, the check that the glyph keeps its font would prove
    // nothing.
    ASSERT_NE(before, serif);

    EXPECT_TRUE(ApplyToAll(InFont(u"Liberation Serif")));
    EXPECT_EQ(At(1).GetTypeNum(kStored), before);
    EXPECT_EQ(At(2).GetTypeNum(kStored), serif);
    // An English character's entry takes the font for Japanese as well, so the selection's font is
    // not limited to the language in use.
    EXPECT_EQ(At(2).GetOwnEntry().GetTypeNum(kJapanese), serif);

    EXPECT_TRUE(ApplyToAll(InLanguage(CGlbLang("FRA"))));
    EXPECT_EQ(At(0).GetGlbLang(), CGlbLang("FRA"));
    EXPECT_EQ(At(3).GetGlbLang(), kArabic);
}

TEST_F(ApplyingAttributes, ASelectionIsIncrementedOnceWhereverItsEntriesRecur)
{
    Append(u"abcde");
    // The sizes are chosen so that 100 grows to 200, the size that characters 1 and 3 have before
    // their turn. A pass that took equal entries for the same one could grow them twice. Character
    // 4 shares the first entry but is not selected, so that entry cannot simply be changed in
    // place.
    Apply(Sized(100), {0, 2, 4});
    Apply(Sized(200), {1, 3});
    TXT_Attributes grow = Sized(0);
    grow.SetUseIncrementFontSize(true);
    grow.SetIncrementFontSize(100);
    for (const int32_t index : {0, 1, 2, 3})
        At(index).SetSelected(true);
    EXPECT_TRUE(m_chars.ApplyAttributesToSelected(grow, m_attrs));
    EXPECT_THAT(Sizes(), ElementsAre(200, 300, 200, 300, 100));
}

TEST_F(ApplyingAttributes, AFullTableFailsTheSelectionEvenWhenItsLastCharacterFits)
{
    Append(std::u16string(CHARACTERARRAY::kMaxCharInfos, u'a'));
    FillTable();
    TXT_Attributes record;
    record.SetAddKern(true);
    record.SetUseCharAngle(true);
    record.SetCharAngle(1);
    const int32_t last = m_chars.GetCount() - 1;
    At(last - 1).SetSelected(true);
    At(last).SetSelected(true);

    EXPECT_FALSE(m_chars.ApplyAttributesToSelected(record, m_attrs));
    // The larger angle would need a new entry and the table has none, so the character keeps the
    // angle it had. The last one ends with the look of the first, whose entry exists already, and
    // that success must not hide the failure before it.
    EXPECT_EQ(At(last - 1).GetCharAngle(ShiftPart::Style, kStored), last);
    EXPECT_TRUE(At(last).HasSameStyle(At(0)));
}

TEST_F(ApplyingAttributes, ReEncodingReadsTheBytesInAnotherCodePage)
{
    Append(u"\u00E0b\u0141");
    TXT_Attributes record = InFont(u"Liberation Serif");
    record.SetForceCharSet(true);
    Apply(InLanguage(kEnglish), {2});
    m_chars.ApplyAttributes(2, record, m_attrs, {.keepFont = true});
    record.SetReEncodeTxt({RENCODETXT::kReEncode, 1251});
    ApplyToAll(record);
    // In Windows-1252 the first character is byte E0, which code page 1251 reads as U+0430. The b
    // is the same byte in both. U+0141 has no byte in Windows-1252, so there is nothing to read
    // again and it stays.
    EXPECT_EQ(CharsOf(m_paragraph), u"\u0430b\u0141");
}

TEST_F(ApplyingAttributes, CopyingFontsResetsTheLookButKeepsWhatACharacterCannotDoWithout)
{
    Append(u"ab");
    Append(u"あ", kJapanese);
    Apply(Sized(1000), {0, 1});
    MakeGraphics({1});
    const int japaneseFont = At(2).GetTypeNum(kStored);

    // Characters of an unrelated text change nothing here, as the size of 1000 shows. Those of a
    // text created from this one do reset the look.
    m_chars.CopyFontsFrom(ParagraphText({u"x"})._Paragraph(0).Characters());
    EXPECT_EQ(At(0).GetTypeSize(kStored), 1000);

    TextImp& copy = Keep(CreateTEXT(m_text, false));
    m_chars.CopyFontsFrom(copy._Paragraph(0).Characters());
    EXPECT_EQ(At(0).GetStyleIndex(), 0);
    EXPECT_TRUE(At(1).GetGraphic());
    EXPECT_EQ(At(2).GetGlbLang(), kJapanese);
    // The Japanese character keeps its font along with its language, although the size that was
    // set on the first character is dropped.
    EXPECT_EQ(At(2).GetTypeNum(kStored), japaneseFont);
}

} // namespace
