/*
 * Checks one character type through the forms it can take: UTF-16 units, code page bytes, the
 * stored file form and a 16-bit legacy value. Conversions are run out and back, so a loss on
 * either side shows as an unequal character. Equality covers the code point, the right-to-left
 * flag and whether the number is a glyph index. The tests are independent and share just a smiley,
 * which needs two UTF-16 units, and a helper that sets the flag.
 */
#include <BvnCharacter/GlbChar.h>
#include <Windows/CodePages.h>

#include <gtest/gtest.h>

#include <set>

namespace {

constexpr CGlbChar kSmiley{U'\U0001F600'};

CGlbChar RightToLeft(CGlbChar c)
{
    // The parameter is a copy, so the constant or variable passed in keeps its own flag.
    c.ExtraData().SetRTLFlag(true);
    return c;
}

TEST(GlbChar, HoldsEveryCodePoint)
{
    // The odd step varies the low bits and also lands on lone surrogates, such as 907 * 61 =
    // 0xD81F, which must survive as one unit.
    for (char32_t codePoint = 0; codePoint <= 0x10FFFF; codePoint += 61) {
        const CGlbChar c(codePoint);
        CGlbChar fromUnits;
        CGlbChar fromFile;
        ASSERT_EQ(fromUnits.SetFromUnicode(c.GetUnicode().View()), codePoint > 0xFFFF ? 2u : 1u);
        // Written for 932 and read for 1251 on purpose: a complete stored form must not depend on
        // the code page.
        fromFile.InputFromFileIO(c.OutputToFileIO(932), 1251);
        ASSERT_TRUE(fromUnits == c && fromFile == c && RightToLeft(c).CodePoint() == codePoint) << +codePoint;
    }
    EXPECT_EQ(kSmiley.GetUnicode().View(), u"\U0001F600");
}

TEST(GlbChar, TextsKeepLoneSurrogatesAndStopAtTheirLimit)
{
    // The two surrogate halves are separated by a letter, so they form no pair and must count as
    // three characters.
    const std::u16string torn{0xD83D, u'a', 0xDE00};
    EXPECT_EQ(CGlbChar::WStrToGlbStr(torn).size(), 3u);
    EXPECT_EQ(CGlbChar::GlbStrToWStr(CGlbChar::WStrToGlbStr(torn)), torn);
    // The limit counts characters, not UTF-16 units: the smiley uses two units but one place,
    // which leaves room for the space.
    EXPECT_EQ(CGlbChar::WStrToGlbStr(u"\U0001F600 b", 2), (GlbString{kSmiley, SPACE}));

    const CGlbChar terminated[] = {kSmiley, SPACE, GLBCHAR_NULL, SPACE};
    EXPECT_EQ(CGlbChar::GlbStrToWStr(terminated), u"\U0001F600 ");
    EXPECT_EQ(CGlbChar::strlen(terminated), 2u);
}

TEST(GlbChar, EqualitySeesFlagsAndGlyphIndexesOrderLast)
{
    EXPECT_LT(CGlbChar(U'\uFFFF'), CGlbChar::FromGlyphIndex(1));
    EXPECT_NE(CGlbChar::FromGlyphIndex(0x20), SPACE);
    EXPECT_NE(RightToLeft(SPACE), SPACE);
    // A flagged and a plain space are unequal yet unordered, so code that sorts must not take
    // "neither less nor greater" to mean equal.
    EXPECT_FALSE(RightToLeft(SPACE) < SPACE || RightToLeft(SPACE) > SPACE || RightToLeft(SPACE) >= SPACE);
    // These two share their trail surrogate.
    EXPECT_EQ((std::set{kSmiley, CGlbChar(U'\U00020200')}.size()), 2u);
}

TEST(GlbChar, TextsCompareWithAndWithoutCase)
{
    const auto text = [](std::u16string_view wide) { return CGlbChar::WStrToGlbStr(wide); };
    // By code, B (0x42) comes before a (0x61); with case ignored, b follows a and the sign turns
    // round.
    EXPECT_LT(CGlbChar::strcmp(text(u"B"), text(u"a")), 0);
    EXPECT_GT(CGlbChar::stricmp(text(u"B"), text(u"a")), 0);
    EXPECT_LT(CGlbChar::strcmp(text(u"a"), text(u"ab")), 0);
    EXPECT_EQ(CGlbChar::stricmp(text(u"\u00C9t\u00E9"), text(u"\u00E9T\u00C9")), 0);
    EXPECT_NE(CGlbChar::strcmp(GlbString{SPACE}, GlbString{RightToLeft(SPACE)}), 0);
}

TEST(GlbChar, KnowsFormattingCodes)
{
    const struct
    {
        CGlbChar c;
        bool symbolFont, specialSpace, nonPrintable, formatting;
        // Expected plain substitute, empty when there is none. The flagged em space must give an
        // unflagged SPACE, as equality would see a flag carried over.
        std::optional<CGlbChar> simple;
    } cases[] = {
        {SPACE, false, false, false, false, {}},
        {CGlbChar(U'a'), false, false, false, false, {}},
        {GLBCHAR_NONBREAKSPACE, false, true, false, true, SPACE},
        {GLBCHAR_NONBREAKSPACE, true, false, false, false, {}},
        {RightToLeft(GLBCHAR_EMSPACE), true, true, false, true, SPACE},
        {GLBCHAR_OPTIONALHYPHEN, false, false, true, true, {}},
        {GLBCHAR_OPTIONALHYPHEN, true, false, false, false, {}},
        {GLBCHAR_COLUMNBREAK, true, false, true, true, SPACE},
        {GLBCHAR_NONBREAKHYPHEN, false, false, false, true, GLBCHAR_NORM_DASH},
        {CGlbChar::FromGlyphIndex(0xA0), false, false, false, false, {}},
    };
    for (const auto& [c, symbolFont, specialSpace, nonPrintable, formatting, simple] : cases) {
        SCOPED_TRACE(c.ToRaw());
        EXPECT_EQ(c.IsSpecialSpaceChar(symbolFont), specialSpace);
        EXPECT_EQ(c.IsNonPrintableFomattingCode(symbolFont), nonPrintable);
        EXPECT_EQ(c.IsFormattingCodeChar(symbolFont), formatting);
        EXPECT_EQ(c.GetSimpleFormatingChar(symbolFont), simple);
    }
    EXPECT_TRUE(DBYTE_SPACE.IsDBSpace(CGlbLang("JPN")));
    EXPECT_FALSE(DBYTE_SPACE.IsDBSpace(CGlbLang("ENU")) || DBYTE_SPACE.IsPrintableChar());
    EXPECT_TRUE(kSmiley.IsPrintableChar() && CGlbChar::FromGlyphIndex(3).IsPrintableChar());
}

TEST(GlbChar, CaseFollowsTheLanguageAndKeepsTheFlags)
{
    // Turkish pairs dotted i with U+0130 and dotless U+0131 with I, so the result depends on the
    // language given.
    EXPECT_EQ(CGlbChar(U'i').CharUpperLinguistic(CGlbLang("TRK")), CGlbChar(U'\u0130'));
    EXPECT_EQ(CGlbChar(U'I').CharLowerLinguistic(CGlbLang("TRK")), CGlbChar(U'\u0131'));
    EXPECT_EQ(CGlbChar(U'i').CharUpperLinguistic(CGlbLang("ENU")), CGlbChar(U'I'));
    // The micro sign stays as it is, although Unicode's upper case for it is the Greek capital
    // U+039C.
    EXPECT_EQ(CGlbChar(U'\u00B5').CharUpperW(), CGlbChar(U'\u00B5'));
    EXPECT_EQ(RightToLeft(CGlbChar(U'\U00010428')).CharUpperW(), RightToLeft(CGlbChar(U'\U00010400')));
    EXPECT_EQ(CGlbChar::FromGlyphIndex('i').CharUpperLinguistic(CGlbLang("TRK")), CGlbChar::FromGlyphIndex('i'));
}

TEST(GlbChar, HasBytesAndALegacyValueInEachCodePage)
{
    const struct
    {
        char32_t codePoint;
        uint32_t codePage;
        std::string_view bytes;
        // Where the code page has no bytes for the character, the 16-bit code itself is expected:
        // U+0416 under 1252 gives 0x0416, not a question mark.
        uint16_t legacy;
    } cases[] = {
        {U'\u20AC', CP_ACP, "\x80", 0x80}, {U'\u0416', 1251, "\xC6", 0xC6},      {U'\u3042', 932, "\x82\xA0", 0x82A0},
        {U'\uFF71', 932, "\xB1", 0xB1},    {U'\uF0B7', CP_SYMBOL, "\xB7", 0xB7}, {U'\u2022', CP_SYMBOL, "?", 0x2022},
        {U'\u0416', 1252, "?", 0x0416},
    };
    for (const auto& [codePoint, codePage, bytes, legacy] : cases) {
        SCOPED_TRACE(+codePoint);
        const CGlbChar c(codePoint);
        CGlbChar read;
        EXPECT_EQ(c.GetMultiByte(codePage), bytes);
        // The extra x shows that reading stops after one character and returns the bytes used, for
        // example 2 for the pair 82 A0.
        EXPECT_EQ(read.SetFromMultiByte(std::string(bytes) + "x", codePage), bytes.size());
        EXPECT_EQ(read == c, bytes != "?");
        EXPECT_EQ(c.ExportLegacyWCHAR_FileIO(codePage), legacy);
        // Unlike the bytes, the legacy value brings back the character even in the rows whose
        // bytes are a question mark.
        read.ImportLegacyWCHAR_FileIO(legacy, codePage);
        EXPECT_EQ(read, c);
    }
    // U+1F600 does not fit in 16 bits, so the fallback to the code itself cannot apply here.
    EXPECT_EQ(kSmiley.ExportLegacyWCHAR_FileIO(1252), '?');
}

TEST(GlbChar, BrokenBytesCostOneCharacter)
{
    constexpr CGlbChar kReplacement{U'\uFFFD'};
    CGlbChar c;
    // 0x82 is a lead byte in 932. Without a valid trail byte it uses up one byte, which leaves the
    // carriage return to be read next.
    for (const std::string_view bytes : {"\x82", "\x82\r"}) {
        EXPECT_EQ(c.SetFromMultiByte(bytes, 932), 1u);
        EXPECT_EQ(c, kReplacement);
    }
    for (const std::string_view bytes : {"abc", "abcd"}) {
        c.InputFromFileIO(bytes, 1252);
        EXPECT_EQ(c, kReplacement);
    }
    // Empty input uses no bytes and must also clear the replacement character left by the loop
    // above.
    EXPECT_EQ(c.SetFromMultiByte({}, 932), 0u);
    EXPECT_TRUE(c.IsNull());
}

TEST(GlbChar, FirstFileByteOfASymbolIsEnough)
{
    CGlbChar c;
    // Cuts the stored form to one byte; the symbol code page must then be enough to restore
    // U+F0B7.
    c.InputFromFileIO(CGlbChar(U'\uF0B7').OutputToFileIO(CP_SYMBOL).substr(0, 1), CP_SYMBOL);
    EXPECT_EQ(c, CGlbChar(U'\uF0B7'));
}

} // namespace

TEST(GlbCharUrl, TakesLettersOfAnyScriptAndTheMarksOfAddressesButNoSpaces)
{
    for (const char32_t c : {U'a', U'Z', U'7', U'.', U'@', U'/', U':', U'-', U'_', U'~', U'%', U'é', U'ß', U'я', U'中'})
        EXPECT_TRUE(CGlbChar(c).IsValidUrlChar()) << static_cast<uint32_t>(c);
    for (const char32_t c : {U' ', U'\t', U'\u00A0', U'\u3000', U'<', U'>', U'"', U'\u201C'})
        EXPECT_FALSE(CGlbChar(c).IsValidUrlChar()) << static_cast<uint32_t>(c);
    // The number equals the letter a, but as a glyph index it names no letter.
    EXPECT_FALSE(CGlbChar::FromGlyphIndex('a').IsValidUrlChar());
}
