/*
 * Checks how a character works out its look from three layers: the shared attributes while they
 * are in force, its own table entry, and the paragraph attributes in m_attrs. Stored leaves the
 * shared layer out and Shown takes it in. A test types characters, gives some of them entries of
 * their own, sets values on the layers and reads them back through the character. The remaining
 * tests cover measurements, highlights, reading attributes back and character classes, which draw
 * on the same entries and shared data.
 */
#include "support/BareParagraphTest.h"

#include "chars/ShownLook.h"
#include "core/SharedData.h"

#include <control/Fonts.h>

namespace {

using HostControl::TypeNumOf;
using enum LookMode;

class CharacterLookTest : public BareParagraphTest
{
protected:
    // Installs a fresh set of shared attributes and puts it in force. The shared data owns it, so
    // the reference lasts until editingOverride is replaced. A value set on it takes effect only
    // once the matching SetUse call has been made.
    TXT_Attributes& ShareAttributes()
    {
        SHAREDDATA& shared = m_paragraph.GetSharedData();
        shared.editingOverride = std::make_unique<TXT_Attributes>();
        shared.overrideInForce = true;
        return *shared.editingOverride;
    }
};

TEST_F(CharacterLookTest, SharedAttributesComeBeforeTheEntryAndThatBeforeTheParagraph)
{
    CHARACTER& plain = Type(U'a');
    CHARACTER& styled = Type(U'b');
    m_attrs.SetWeight(kEnglish, kWeightLight);
    m_chars.GetCharInfo(0).SetWeight(kEnglish, kWeightThin);
    GiveOwnEntry(styled).SetWeight(kEnglish, kWeightMedium);
    TXT_Attributes& shared = ShareAttributes();
    shared.SetWeight(kEnglish, kWeightBlack);
    shared.SetTypeSize(kEnglish, 777);
    EXPECT_EQ(styled.GetWeight(Shown), kWeightMedium) << "not in use yet";

    shared.SetUseWeight(kEnglish, true);
    shared.SetUseTypeSize(kEnglish, true);
    EXPECT_EQ(styled.GetWeight(Shown), kWeightBlack);
    EXPECT_EQ(styled.GetWeight(Stored), kWeightMedium);
    // A character on entry 0 is answered by the paragraph, so it gets Light and not the Thin
    // written into that entry.
    EXPECT_EQ(plain.GetWeight(Stored), kWeightLight);

    styled.SetKind(CharKind::Bullet);
    EXPECT_EQ(styled.GetWeight(Shown), kWeightMedium);
    // A bullet ignores the shared weight but still takes the shared size, so the exemption works
    // property by property.
    EXPECT_EQ(styled.GetTypeSize(Shown), 777);
}

TEST_F(CharacterLookTest, TheCacheTellsEntriesAndBulletsApart)
{
    const CHARACTER& bullet = Type(U'*');
    const CHARACTER& plain = Type(U'a');
    CHARACTER& styled = Type(U'b');
    m_chars.GetAt(0).SetKind(CharKind::Bullet);
    GiveOwnEntry(styled).SetTypeSize(kEnglish, 777);
    TXT_Attributes& shared = ShareAttributes();
    shared.SetUnderline(kEnglish, UNDERLINE::Thin);
    shared.SetUseUnderline(kEnglish, true);

    ShownLookCache looks;
    // The bullet and the plain letter share entry 0, so a cache that went by the entry alone would
    // hand the bullet's look to the letter asked for next.
    EXPECT_EQ(UNDERLINE{looks.Of(bullet).fontStyle.underline}, UNDERLINE::None);
    EXPECT_EQ(UNDERLINE{looks.Of(plain).fontStyle.underline}, UNDERLINE::Thin);
    EXPECT_EQ(looks.Of(styled).typeSize, 777);
}

TEST_F(CharacterLookTest, AnEntryAnswersForItsOwnLanguageWhicheverIsAsked)
{
    CHARACTER& character = Type(U'a');
    CHARINFO& entry = GiveOwnEntry(character, kJapanese);
    entry.SetTypeSize(kEnglish, 111);
    m_attrs.SetTypeSize(kEnglish, 222);
    m_attrs.SetTypeSize(kJapanese, 333);
    // The entry is Japanese and has no Japanese size, so the paragraph's 333 answers. When English
    // is asked for, the paragraph's 222 does. The 111 belongs to a category that the entry does
    // not use and never shows up.
    EXPECT_EQ(character.GetTypeSize(Stored), 333);
    EXPECT_EQ(character.GetTypeSize(Stored, kEnglish), 222);

    entry.SetTypeSize(kJapanese, 444);
    // Once the entry has a size for its own language, that size answers even a question about
    // English.
    EXPECT_EQ(character.GetTypeSize(Stored, kEnglish), 444);

    Styles::SetSubstyleProperty(entry.GetCharacterStyle(), GetFontStyleCategoryName(), Character_FarEast, Font_TypeSize,
                                true);
    // The style now holds a bool where a size is expected, and reading it must throw instead of
    // converting.
    EXPECT_THROW(character.GetTypeSize(Stored), std::bad_cast);
}

TEST_F(CharacterLookTest, TheStyleIsValidatedOnlyWhenTheSharedAttributesHaveASay)
{
    CHARACTER& character = Type(U'a');
    CHARINFO& entry = GiveOwnEntry(character);
    entry.SetTypeNum(kEnglish, TypeNumOf(u"Liberation Serif"));
    entry.SetWeight(kEnglish, kWeightBlack);
    entry.SetItalic(kEnglish, true);
    TXT_Attributes& shared = ShareAttributes();

    FONTSTYLE style;
    EXPECT_FALSE(character.BuildFontStyle(style, Shown));
    // No shared attribute is in use yet, so the stored Black is passed on as it is.
    EXPECT_EQ(style, FONTSTYLE(kWeightBlack * 2));

    shared.SetTypeNum(kEnglish, TypeNumOf(u"Liberation Mono"));
    shared.SetUseTypeNum(kEnglish, true);
    EXPECT_FALSE(character.BuildFontStyle(style, Shown));
    // With the shared font in use, the style is fitted to that font and Black comes down to Bold.
    // The return value stays false here and turns true only when a shared underline joins in.
    EXPECT_EQ(style, FONTSTYLE(kWeightBold * 2));

    shared.SetUnderline(kEnglish, UNDERLINE::Thick);
    shared.SetUseUnderline(kEnglish, true);
    EXPECT_TRUE(character.BuildFontStyle(style, Shown));
    EXPECT_EQ(UNDERLINE{style.underline}, UNDERLINE::Thick);
}

TEST_F(CharacterLookTest, TheLeaderWidthAndTheRightToLeftEndReadTheOtherMeasurements)
{
    const CHARACTER& character = Type(U'a');
    m_chars.GetCharInfo(0).metrics = {1, 2, 3, 4, 5};
    m_chars.GetCharInfo(0).ownMetrics = {10, 20, 30, 40, 50};
    const auto metricsOf = [](const CHARACTER& c) {
        return std::array{c.GetFontMetric0(), c.GetFontMetric1(), c.GetFontMetric2(), c.GetFontMetric3(),
                          c.GetFontMetric4()};
    };
    m_chars.GetSentinel().SetRTL(true);

    // The first four measurements come from one set and the fifth from the other. The
    // right-to-left sentinel reads the same entry with the two sets swapped, which gives 10, 20,
    // 30, 40 and 5.
    EXPECT_EQ(metricsOf(character), (std::array{1, 2, 3, 4, 50}));
    EXPECT_EQ(metricsOf(m_chars.GetSentinel()), (std::array{10, 20, 30, 40, 5}));
}

TEST_F(CharacterLookTest, AGraphicIsAsHighAsACapitalOrElseSevenTenthsOfTheSize)
{
    const CHARACTER& character = Type(U'a');
    m_attrs.SetTypeNum(kEnglish, TypeNumOf(u"Liberation Sans"));
    m_attrs.SetTypeSize(kEnglish, kInch);

    // The font's capitals are 1409 of 2048 units high.
    EXPECT_NEAR(character.GetExactExtents(Shown).cy, kInch * 1409 / 2048, 2);
    EXPECT_EQ(character.GetExactExtents(Shown).cx, 0);

    // Refuses fonts until the end of the scope, so the height has to come from the type size
    // alone.
    const HostControl::ScopedFontSettings noFonts({.refuseFonts = true});
    EXPECT_EQ(character.GetExactExtents(Shown).cy, 177800);
}

TEST_F(CharacterLookTest, AHotLinkIsHighlightedBeforeAnAnchor)
{
    CHARACTER& character = Type(U'a');
    SHAREDDATA& shared = m_paragraph.GetSharedData();
    EXPECT_EQ(character.GetHighlightFill(), nullptr);

    CHARINFO& entry = GiveOwnEntry(character);
    entry.SetAnchor(u"top");
    entry.SetUseAnchor(true);
    entry.SetHotLink(u"there");
    entry.SetUseHotLink(true);
    EXPECT_EQ(character.GetHighlightFill(), shared.hotLinkHighlight->fill.get());

    // The link itself is still there; with its fill switched off the anchor on the same entry gets
    // its turn.
    shared.hotLinkHighlight->useFill = false;
    EXPECT_EQ(character.GetHighlightFill(), shared.anchorHighlight->fill.get());
}

TEST_F(CharacterLookTest, ReadingBackKeepsWhatANamedStyleGivesInherited)
{
    Styles::Style named(nullptr, GetCharacterStyleCategoryName());
    QmkTxt::SetValue(named, GetFontStyleCategoryName(), Character_Latin, Font_TypeSize, 5000);
    CHARACTER& character = Type(U'a');
    character.SetKerning(4);
    CHARINFO& entry = GiveOwnEntry(character, CGlbLang("DEU"));
    entry.SetAppliedCharacterStyle(&named);
    entry.SetUnderline(kEnglish, UNDERLINE::Thin);
    entry.SetCharVShift(30);

    TXT_Attributes read;
    // Leaves a value in the record beforehand, to show that GetAttributes clears what the
    // character does not have.
    read.SetAnchor(u"left over");
    read.SetUseAnchor(true);
    character.GetAttributes(read, false);

    EXPECT_EQ(read.GetAppliedCharacterStyle(), &named);
    EXPECT_EQ(read.GetTypeSize(kEnglish), 5000);
    // The size is readable through the named style but must not count as an override, or applying
    // the record elsewhere would fix 5000 there.
    EXPECT_FALSE(read.OverrideTypeSize(kEnglish));
    EXPECT_EQ(read.GetUnderline(kEnglish), UNDERLINE::Thin);
    EXPECT_EQ(read.GetCharVShift(), 30);
    // The 4 stored units come back as 4 * 5 = 20 percent.
    EXPECT_EQ(read.GetRangeKern(), 20);
    EXPECT_EQ(read.GetGlbLang(), CGlbLang("DEU"));
    EXPECT_FALSE(read.UseAnchor());
}

TEST_F(CharacterLookTest, ClassesFollowTheLanguageAndTheFont)
{
    // Types an x and swaps the code afterwards, so that the insertion cannot pick another language
    // or font because of the code being tested.
    const auto inLanguage = [this](char32_t code, CGlbLang language) -> CHARACTER& {
        CHARACTER& character = Type(U'x');
        character.SetGlbChar(CGlbChar(code));
        GiveOwnEntry(character, language);
        return character;
    };
    EXPECT_TRUE(inLanguage(U',', kArabic).IsRTLByClass());
    EXPECT_FALSE(inLanguage(U'1', kArabic).IsRTLByClass());
    // The language decides first: an Arabic letter marked as English does not count, and within
    // Arabic the comma counts while the digit does not.
    EXPECT_FALSE(inLanguage(U'\u0628', kEnglish).IsRTLByClass());
    EXPECT_TRUE(inLanguage(U'\u3042', kJapanese).IsFarEast());
    EXPECT_FALSE(inLanguage(U'a', kJapanese).IsFarEast());
    EXPECT_EQ(inLanguage(U'i', CGlbLang("TRK")).GetUpperCase(), CGlbChar(U'\u0130'));

    CHARACTER& noBreak = inLanguage(U'\u00A0', kEnglish);
    EXPECT_FALSE(noBreak.IsWhiteSpace());
    noBreak.GetOwnEntry().SetTypeNum(kEnglish, TypeNumOf(u"Wingdings", SYMBOL_CHARSET));
    // The same code counts as white space once its font has the symbol character set.
    EXPECT_TRUE(noBreak.IsWhiteSpace());
}

} // namespace
