/*
 * Checks three questions put to a font by its type number: its bold and normal weights, whether it
 * defines a character, and whether it counts as ANSI only for a language. The tables include a
 * type number that is unknown, because each function has a defined answer for it. Fonts opened
 * along the way must be given back.
 */
#include "attributes/FontTests.h"

#include <QmkTxt/FontWeights.h>

#include <control/Fonts.h>

#include <gtest/gtest.h>

using HostControl::kUnknownTypeNum;
using HostControl::TypeNumOf;

namespace {

TEST(FontTests, BoldIsTheHeaviestWeightAndNormalTheNearestToRegular)
{
    const struct
    {
        int typeNum;
        // The return value tells whether the font was found. Both weights are filled in even when
        // it was not, as the last row shows.
        bool found;
        uint32_t bold, normal;
    } cases[] = {
        {TypeNumOf(u"Arial"), true, 0x1000, 0x40},
        {TypeNumOf(u"Inter"), true, 0x10000, 0x40},
        {TypeNumOf(u"WenQuanYi Zen Hei"), true, 0x100, 0x100},
        {kUnknownTypeNum, false, 0x40, 0x40},
    };
    for (const auto& expected : cases) {
        // Zero is not an expected weight in any row, so an output that was left untouched would be
        // noticed.
        uint32_t bold = 0;
        uint32_t normal = 0;
        // Either output may be null, so each weight is asked for separately.
        EXPECT_EQ(TXTUTL_GetBoldAndNormalWeights(expected.typeNum, &bold, nullptr), expected.found);
        EXPECT_EQ(TXTUTL_GetBoldAndNormalWeights(expected.typeNum, nullptr, &normal), expected.found);
        EXPECT_EQ(bold, expected.bold);
        EXPECT_EQ(normal, expected.normal);
    }
}

TEST(FontTests, ACharacterIsDefinedWhenItHasAGlyphOrNeedsNone)
{
    const int arabic = TypeNumOf(u"Noto Sans Arabic", ARABIC_CHARSET);
    const int symbol = TypeNumOf(u"Wingdings", SYMBOL_CHARSET);
    const struct
    {
        int typeNum;
        CGlbChar ch;
        // An empty value means that the font could not be asked, which differs from false, where
        // it has no glyph. A space needs no glyph and is true even for an unknown font, whereas
        // the nonbreaking hyphen does need one: IPAGothic has it and Wingdings does not.
        std::optional<bool> defined;
    } cases[] = {
        {arabic, CGlbChar(U'\u0627'), true},
        {arabic, CGlbChar(U'A'), false},
        {symbol, HTABCHAR, true},
        {symbol, CRETURN, true},
        {TypeNumOf(u"IPAGothic"), GLBCHAR_NONBREAKHYPHEN, true},
        {arabic, GLBCHAR_QUARTERSPACE, true},
        {symbol, GLBCHAR_NONBREAKHYPHEN, false},
        // As a character this code would be a space.
        {arabic, CGlbChar::FromGlyphIndex(0x3000), false},
        {arabic, CGlbChar::FromGlyphIndex(5), true},
        {kUnknownTypeNum, SPACE, true},
        {kUnknownTypeNum, CGlbChar(U'A'), std::nullopt},
    };
    // Fonts may already be held at this point, so the count is compared with its earlier value and
    // not with zero.
    const int64_t held = HostControl::GetFontActivity().fontsHeld;
    for (const auto& [typeNum, ch, defined] : cases)
        EXPECT_EQ(TXTUTL_IsCharDefinedInFont(typeNum, ch), defined) << std::hex << ch.ToRaw();
    EXPECT_EQ(HostControl::GetFontActivity().fontsHeld, held);

    // This letter was found in the same font above. Once fonts are refused the result is empty,
    // neither that earlier true nor false.
    const HostControl::ScopedFontSettings noFonts({.refuseFonts = true});
    EXPECT_EQ(TXTUTL_IsCharDefinedInFont(arabic, CGlbChar(U'\u0627')), std::nullopt);
}

TEST(FontTests, AFontIsAnsiOnlyForLatinLanguagesOfOtherCharacterSets)
{
    const int ansiOnly = TypeNumOf(u"Noto Sans Devanagari");
    // Russian with this font is the one pair that answers true. The loops below change the
    // language or the font, one at a time, and each change makes it false.
    EXPECT_TRUE(TXTUTL_IsAnsiOnlyFontForLanguage(CGlbLang("RUS"), ansiOnly));
    for (CGlbLang language : {CGlbLang("ENU"), CGlbLang("JPN"), CGlbLang("ARA"), CGlbLang()})
        EXPECT_FALSE(TXTUTL_IsAnsiOnlyFontForLanguage(language, ansiOnly));
    for (int typeNum : {TypeNumOf(u"Arial"), TypeNumOf(u"Noto Sans Thai", THAI_CHARSET), kUnknownTypeNum})
        EXPECT_FALSE(TXTUTL_IsAnsiOnlyFontForLanguage(CGlbLang("RUS"), typeNum));
}

} // namespace
