/*
 * Checks how a font is found when the current one can't show a character or serve a language.
 * Searches start from a character, from a language with a type number, or from a table with one
 * font per script category, and they return a type number that stands for a family together with a
 * character set. The tests look at which family and character set win, and at what stays untouched
 * when nothing is found.
 */
#include <QmkFnt/Font.h>
#include <QmkFnt/FontManager.h>
#include <control/Fonts.h>

#include <gtest/gtest.h>

using HostControl::TypeNumOf;
using LangCat = CGlbLang::LangCat;

namespace {

constexpr CGlbChar kAlef(U'\u0627');
constexpr CGlbChar kHebrewAlef(U'\u05D0');

// The array parameter admits exactly three letters and the terminator. An unknown language makes
// value() throw, while an empty result means that the search found no font.
std::optional<int> FontFor(const char (&language)[4], int typeNum, FontSearch search)
{
    return NVKFindFontForLanguageID(CGlbLang(language).GetWinLangID().value(), typeNum, search);
}

TEST(FontFallback, ACharacterFindsAFontThatReallyDefinesIt)
{
    // The language is a preference, not a condition. It settles the character set where several
    // would do, as with Big5 for a Chinese ideograph, but a Hebrew letter asked for under Arabic
    // still gets a Hebrew font. Devanagari and the playing card end up with ANSI faces.
    const struct
    {
        CGlbChar ch;
        CGlbLang language;
        uint8_t charSet;
    } cases[] = {
        {CGlbChar(U'あ'), CGlbLang("ENU"), SHIFTJIS_CHARSET},
        {CGlbChar(U'語'), CGlbLang("CHT"), CHINESEBIG5_CHARSET},
        {CGlbChar(U'们'), CGlbLang("JPN"), SHIFTJIS_CHARSET},
        {CGlbChar(U'한'), CGlbLang("JPN"), HANGUL_CHARSET},
        {kAlef, CGlbLang("ENU"), ARABIC_CHARSET},
        {kHebrewAlef, CGlbLang("ARA"), HEBREW_CHARSET},
        {CGlbChar(U'ก'), CGlbLang("ENU"), THAI_CHARSET},
        {CGlbChar(U'क'), CGlbLang("ENU"), ANSI_CHARSET},
        {CGlbChar(U'\U0001F0A1'), CGlbLang("ENU"), ANSI_CHARSET},
        {CGlbChar(U'\uF09F'), CGlbLang("ENU"), SYMBOL_CHARSET},
    };
    for (const auto& [ch, language, charSet] : cases) {
        SCOPED_TRACE(static_cast<uint32_t>(ch.CodePoint()));
        // Zero is no face, so a failed search fails the checks below instead of throwing here.
        const int typeNum = NVKFindFontForChar(ch, language).value_or(0);
        EXPECT_EQ(NVKGetCharSet(typeNum), charSet);
        EXPECT_TRUE(NVKIsCharDefined(ScopedFont({typeNum}), ch));
    }
    EXPECT_FALSE(NVKFindFontForChar(CGlbChar(U'\u1200'), CGlbLang("ENU")));
    // A character made from a glyph index has no code point to search by, even when the index
    // equals the code of a letter.
    EXPECT_FALSE(NVKFindFontForChar(CGlbChar::FromGlyphIndex('A'), CGlbLang("ENU")));
}

TEST(FontFallback, ALanguageStaysInTheFamilyUnlessItMayLeave)
{
    const int arial = TypeNumOf(u"Arial");
    const int ansiOnly = TypeNumOf(u"Noto Sans Devanagari");
    const int japanese = TypeNumOf(u"IPAGothic", SHIFTJIS_CHARSET);

    // With default options the search only swaps the character set inside the family, as from
    // Arial ANSI to Arial Russian. A symbol font stays as it is for English.
    EXPECT_EQ(FontFor("RUS", arial, {}), TypeNumOf(u"Arial", RUSSIAN_CHARSET));
    EXPECT_EQ(FontFor("ENU", japanese, {}), TypeNumOf(u"IPAGothic"));
    EXPECT_EQ(FontFor("ENU", TypeNumOf(u"Wingdings", SYMBOL_CHARSET), {}), TypeNumOf(u"Wingdings", SYMBOL_CHARSET));
    EXPECT_EQ(FontFor("KOR", japanese, {}), std::nullopt);
    // Dropping the exact match lets a Japanese face serve Korean. ansiWillDo lets an ANSI face
    // stand in for Russian, but not for Japanese.
    EXPECT_EQ(FontFor("KOR", japanese, {.exactCharSet = false}), japanese);
    EXPECT_EQ(FontFor("RUS", ansiOnly, {}), std::nullopt);
    EXPECT_EQ(FontFor("RUS", ansiOnly, {.ansiWillDo = true}), ansiOnly);
    EXPECT_EQ(FontFor("JPN", arial, {.ansiWillDo = true}), std::nullopt);
    // Leaving the family keeps the orientation: a vertical Japanese face leads to the vertical
    // form of the Korean one.
    EXPECT_EQ(FontFor("KOR", NVKGetAlternateFarEastFont(japanese, true), {.mayChangeFamily = true}),
              NVKGetAlternateFarEastFont(TypeNumOf(u"굴림", HANGUL_CHARSET), true));
}

TEST(FontFallback, TheDefaultFontOfTheCategoryIsTriedFirst)
{
    // Has to exist before the default is changed, so that later tests find the settings as they
    // were.
    const HostControl::ScopedFontSettings restore;
    const int proportional = TypeNumOf(u"IPAPGothic", SHIFTJIS_CHARSET);
    ASSERT_TRUE(NVKSetDefaultFarEastFont(proportional, {}));
    EXPECT_EQ(FontFor("JPN", TypeNumOf(u"Arial"), {.mayChangeFamily = true}), proportional);
    EXPECT_EQ(NVKFindFontForChar(CGlbChar(U'あ'), CGlbLang("ENU")), proportional);
}

TEST(FontFallback, ChangingScriptFindsTheFamilysFaceForACharacter)
{
    const struct
    {
        CGlbChar ch;
        ScriptChange change;
        uint8_t charSet;
        CGlbLang language;
    } cases[] = {
        {CGlbChar(U'é'), ScriptChange::Kept, ANSI_CHARSET, CGlbLang("DEU")},
        {CGlbChar(U'ж'), ScriptChange::Changed, RUSSIAN_CHARSET, CGlbLang("RUS")},
        {kAlef, ScriptChange::Changed, ARABIC_CHARSET, CGlbLang("ARA")},
        {CGlbChar(U'あ'), ScriptChange::NotFound, ANSI_CHARSET, CGlbLang()},
    };
    // The type number and the language are both input and output. é stays with the ANSI face and
    // takes the preferred German, ж moves both to Russian, and あ, which Arial can't offer, leaves
    // both as they were.
    for (const auto& [ch, change, charSet, expected] : cases) {
        int typeNum = TypeNumOf(u"Arial");
        CGlbLang language;
        EXPECT_EQ(NVKChangeScriptForChar(ch, typeNum, language, CGlbLang("DEU")), change);
        EXPECT_EQ(typeNum, TypeNumOf(u"Arial", charSet));
        EXPECT_EQ(language, expected);
    }
}

TEST(FontFallback, ATableOfFontsChangesOnlyWhereItLacksTheCharacter)
{
    const int garamond = TypeNumOf(u"EB Garamond");
    const int japanese = TypeNumOf(u"IPAPGothic", SHIFTJIS_CHARSET);
    const FontsByCategory before{TypeNumOf(u"Noto Naskh Arabic", ARABIC_CHARSET), japanese, garamond};

    FontsByCategory fonts = before;
    EXPECT_EQ(NVKGetValidFontAndLangFromChar(CGlbChar(U'1'), fonts), CGlbLang("ENU"));
    EXPECT_EQ(NVKGetValidFontAndLangFromChar(CGlbChar(U'一'), fonts), CGlbLang("JPN"));
    EXPECT_EQ(NVKGetValidFontAndLangFromChar(CGlbChar(U'\u1200'), fonts), std::nullopt);
    // The digit, the ideograph and the unsupported character each leave the table alone: the first
    // two are covered by fonts in it, and for the third there is no replacement.
    EXPECT_EQ(fonts, before);

    EXPECT_EQ(NVKGetValidFontAndLangFromChar(kHebrewAlef, fonts), CGlbLang("HEB"));
    // Only the first entry changes, since its Arabic font lacks the Hebrew letter; the Japanese
    // and Latin entries keep their numbers.
    EXPECT_EQ(fonts, (FontsByCategory{TypeNumOf(u"Arial", HEBREW_CHARSET), japanese, garamond}));
}

TEST(FontFallback, CharactersBelongToTheCharacterSetsOfTheirScripts)
{
    const WUnicodeRangesFontID& ranges = WUnicodeRangesFontID::Instance();
    EXPECT_TRUE(ranges.IsCharValidForLang(CGlbChar(U'a'), CGlbLang("ARA")));
    EXPECT_TRUE(ranges.IsCharValidForLang(CGlbChar(U'€'), CGlbLang("RUS")));
    EXPECT_FALSE(ranges.IsCharValidForLang(CGlbChar(U'é'), CGlbLang("RUS")));
    EXPECT_FALSE(ranges.IsCharValidForLang(CGlbChar(U'。'), CGlbLang("ENU")));
    // The second argument is the preferred set. It is kept when it contains the character, as
    // Hangul does for this ideograph, and otherwise gives way, here to Shift-JIS for the Japanese
    // length mark.
    EXPECT_EQ(ranges.FindCharsetForChar(CGlbChar(U'語'), HANGUL_CHARSET), HANGUL_CHARSET);
    EXPECT_EQ(ranges.FindCharsetForChar(CGlbChar(U'ー'), HANGUL_CHARSET), SHIFTJIS_CHARSET);
}

} // namespace
