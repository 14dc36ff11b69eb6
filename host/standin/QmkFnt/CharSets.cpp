/*
 * Tells which character sets a character belongs to, and translates between the platform's charset
 * numbers and the indexes used here. OfChar tries ASCII, then certain blocks, then the Unicode
 * script, and yields a bit set. Pick and Take choose one member from such a set, favouring the
 * caller's wish and then the enum's order. The WUnicodeRangesFontID methods build on these to
 * answer for a single character, and treat glyph indexes apart, as those have no code point to
 * look up.
 */
#include "CharSets.h"

#include <QmkFnt/FontManager.h>

#include <unicode/uscript.h>

#include <bit>

namespace QmkFnt {
namespace {

using enum CGlbLang::LangCat;

// We go by what a font defines, not by what its tables claim, and need not open its file for that.
constexpr CharSetInfo kCharSetInfos[kCharSetCount] = {
    {ANSI_CHARSET, 1252, Latin, U"AZaz"},
    {EASTEUROPE_CHARSET, 1250, Latin, U"ČŁŐ"},
    {TURKISH_CHARSET, 1254, Latin, U"ĞİŞ"},
    {BALTIC_CHARSET, 1257, Latin, U"ĀĖŲ"},
    {VIETNAMESE_CHARSET, 1258, Latin, U"ƠƯ₫"},
    {GREEK_CHARSET, 1253, Latin, U"Ωαά"},
    {RUSSIAN_CHARSET, 1251, Latin, U"Жяё"},
    {THAI_CHARSET, 874, Latin, U"กฮ"},
    {ARABIC_CHARSET, 1256, RTL, U"\u0627\u0628\u064A"},
    {HEBREW_CHARSET, 1255, RTL, U"\u05D0\u05EA"},
    {SHIFTJIS_CHARSET, 932, FarEast, U"あア亜"},
    {GB2312_CHARSET, 936, FarEast, U"们这汉"},
    {CHINESEBIG5_CHARSET, 950, FarEast, U"ㄅ們體"},
    {HANGUL_CHARSET, 949, FarEast, U"가한"},
    {SYMBOL_CHARSET, 42, Latin, U""},
};

constexpr CharSets kLatinScriptSets{kAnsi, kEastEurope, kTurkish, kBaltic, kVietnamese};
constexpr CharSets kFarEastSets{kJapanese, kSimplifiedChinese, kTraditionalChinese, kKorean};
// Everything but the symbol set, for characters that say nothing about the language, such as
// digits.
constexpr CharSets kTextSets = [] {
    CharSets sets;
    for (CharSet charSet : kAllCharSets) {
        if (charSet != kSymbol)
            sets.Add(charSet);
    }
    return sets;
}();

/// By block, since the punctuation and the wide forms in these blocks belong to no script of their own.
std::optional<CharSets> SetsOfBlock(char32_t c)
{
    if (c >= 0x0600 && c <= 0x06FF)
        return CharSets{kArabic};
    if ((c >= 0x3040 && c <= 0x30FF) || (c >= 0xFF61 && c <= 0xFF9F))
        return CharSets{kJapanese};
    // The halfwidth katakana at FF61 to FF9F lie within FF00 to FFEF, so the Japanese test above
    // has to come first.
    if ((c >= 0x3000 && c <= 0x303F) || (c >= 0x3200 && c <= 0x33FF) || (c >= 0xFE30 && c <= 0xFE4F) ||
        (c >= 0xFF00 && c <= 0xFFEF))
        return kFarEastSets;
    return std::nullopt;
}

} // namespace

const CharSetInfo& InfoOf(CharSet charSet)
{
    // The enum value is the index, so the rows of the table must stay in the order of CharSet.
    return kCharSetInfos[charSet];
}

CharSet CharSetFromValue(uint8_t value)
{
    for (CharSet charSet : kAllCharSets) {
        if (InfoOf(charSet).value == value)
            return charSet;
    }
    // Johab has no row of its own and is served as Korean.
    return value == JOHAB_CHARSET ? kKorean : kAnsi;
}

// The Latin category takes in more than Latin script: by the table, Greek, Cyrillic, Thai and the
// symbol set are in it too.
CharSets CharSets::OfCategory(CGlbLang::LangCat category)
{
    CharSets sets;
    for (CharSet charSet : kAllCharSets) {
        if (InfoOf(charSet).category == category)
            sets.Add(charSet);
    }
    return sets;
}

CharSets CharSets::OfChar(char32_t codePoint)
{
    if (codePoint < 0x80)
        return kTextSets;
    // Blocks go before scripts, so that ideographic punctuation at U+3001 gets the Far East sets
    // and not all text sets.
    if (const std::optional<CharSets> sets = SetsOfBlock(codePoint))
        return *sets;

    UErrorCode status = U_ZERO_ERROR;
    switch (uscript_getScript(static_cast<UChar32>(codePoint), &status)) {
    case USCRIPT_COMMON:
    case USCRIPT_INHERITED:
    case USCRIPT_UNKNOWN: return kTextSets;
    case USCRIPT_LATIN: return kLatinScriptSets;
    case USCRIPT_GREEK: return {kGreek};
    case USCRIPT_CYRILLIC: return {kCyrillic};
    case USCRIPT_THAI: return {kThai};
    case USCRIPT_ARABIC: return {kArabic};
    case USCRIPT_HEBREW: return {kHebrew};
    case USCRIPT_HAN: return kFarEastSets;
    case USCRIPT_HIRAGANA:
    case USCRIPT_KATAKANA: return {kJapanese};
    case USCRIPT_BOPOMOFO: return {kSimplifiedChinese, kTraditionalChinese};
    case USCRIPT_HANGUL: return {kKorean};
    // The languages of the remaining scripts have no code page, and go with ANSI.
    default: return {kAnsi};
    }
}

std::optional<CharSet> CharSets::Pick(CharSet preferred) const
{
    if (IsEmpty())
        return std::nullopt;
    // The lowest set bit is the earliest member: with Greek (5) and Cyrillic (6) the bits are
    // 1100000 and the count of trailing zeros is 5, so Greek is picked.
    return Has(preferred) ? preferred : static_cast<CharSet>(std::countr_zero(m_bits));
}

// Repeated calls hand out each member once, then give nullopt when the set is empty.
std::optional<CharSet> CharSets::Take(CharSet preferred)
{
    const std::optional<CharSet> picked = Pick(preferred);
    if (picked)
        m_bits &= ~(1u << *picked);
    return picked;
}

} // namespace QmkFnt

using namespace QmkFnt;

const WUnicodeRangesFontID& WUnicodeRangesFontID::Instance()
{
    static constexpr WUnicodeRangesFontID instance;
    return instance;
}

bool WUnicodeRangesFontID::IsCharValidForLang(CGlbChar ch, CGlbLang language) const
{
    // A glyph index is accepted for every language.
    return ch.IsGlyphIndex() || CharSets::OfChar(ch.CodePoint()).Has(CharSetOf(language));
}

std::optional<uint8_t> WUnicodeRangesFontID::FindCharsetForChar(CGlbChar ch, uint8_t preferred) const
{
    if (ch.IsGlyphIndex())
        return std::nullopt;
    // Dereferencing without a test holds because OfChar returns at least one set on each path. For
    // the letter Ж with ANSI preferred, the only member is Cyrillic, so the result is
    // RUSSIAN_CHARSET.
    return InfoOf(*CharSets::OfChar(ch.CodePoint()).Pick(CharSetFromValue(preferred))).value;
}
