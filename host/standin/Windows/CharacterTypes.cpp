/*
 * Answers Windows character-type queries and maps case from ICU's Unicode data. A query selects
 * either a set of class bits, gathered from the general category and two properties, or a single
 * bidirectional class. Class bits for Latin-1 come from a table filled on first use; those of
 * other characters are worked out on each call.
 */
#include <Windows/CharacterTypes.h>

#include <unicode/uchar.h>

#include <array>

namespace {

constexpr UChar32 kNextLine = 0x85;

/// Windows has no class for symbols. Those of Latin-1 count as punctuation; the rest are merely defined.
constexpr UChar32 kLatin1End = 0x100;

uint16_t ClassBits(UChar32 c)
{
    // The category comes as a mask with one bit set, so a single AND tests it against several
    // categories.
    const uint32_t category = U_GET_GC_MASK(c);
    // Unassigned code points and lone surrogates get no bits at all, not even the defined one.
    if (category & (U_GC_CN_MASK | U_GC_CS_MASK))
        return 0;

    uint16_t bits = C1_DEFINED;
    const auto add = [&bits](uint16_t bit, bool on) { bits |= on ? bit : 0; };
    add(C1_UPPER, category & (U_GC_LU_MASK | U_GC_LT_MASK));
    add(C1_LOWER, category & U_GC_LL_MASK);
    add(C1_DIGIT, category & U_GC_ND_MASK);
    // Tab to carriage return and the next-line character are controls by category, so the
    // separator test misses them and they are added by value.
    add(C1_SPACE, (category & U_GC_Z_MASK) || (c >= '\t' && c <= '\r') || c == kNextLine);
    // So '+' counts as punctuation, and so does superscript two, but the euro sign at U+20AC does
    // not.
    add(C1_PUNCT, (category & U_GC_P_MASK) || (c < kLatin1End && (category & (U_GC_S_MASK | U_GC_NO_MASK))));
    add(C1_CNTRL, category & (U_GC_CC_MASK | U_GC_CF_MASK));
    add(C1_BLANK, (category & U_GC_ZS_MASK) || c == '\t');
    add(C1_XDIGIT, u_hasBinaryProperty(c, UCHAR_HEX_DIGIT));
    add(C1_ALPHA, u_isUAlphabetic(c));
    return bits;
}

uint16_t CachedClassBits(UChar32 c)
{
    static const auto kLatin1 = [] {
        std::array<uint16_t, kLatin1End> table{};
        for (UChar32 i = 0; i < kLatin1End; ++i)
            table[i] = ClassBits(i);
        return table;
    }();
    // A value above 0x7FFFFFFF turns negative in the cast to UChar32; the lower bound keeps it
    // from indexing before the table.
    return c >= 0 && c < kLatin1End ? kLatin1[c] : ClassBits(c);
}

uint16_t BidiClass(UChar32 c)
{
    switch (u_charDirection(c)) {
    case U_LEFT_TO_RIGHT: return C2_LEFTTORIGHT;
    case U_RIGHT_TO_LEFT:
    case U_RIGHT_TO_LEFT_ARABIC: return C2_RIGHTTOLEFT;
    case U_EUROPEAN_NUMBER: return C2_EUROPENUMBER;
    case U_EUROPEAN_NUMBER_SEPARATOR: return C2_EUROPESEPARATOR;
    case U_EUROPEAN_NUMBER_TERMINATOR: return C2_EUROPETERMINATOR;
    case U_ARABIC_NUMBER: return C2_ARABICNUMBER;
    case U_COMMON_NUMBER_SEPARATOR: return C2_COMMONSEPARATOR;
    case U_BLOCK_SEPARATOR: return C2_BLOCKSEPARATOR;
    case U_SEGMENT_SEPARATOR: return C2_SEGMENTSEPARATOR;
    case U_WHITE_SPACE_NEUTRAL: return C2_WHITESPACE;
    case U_OTHER_NEUTRAL: return C2_OTHERNEUTRAL;
    default: return C2_NOTAPPLICABLE;
    }
}

} // namespace

uint16_t GetStringTypeW(uint32_t infoType, char32_t c)
{
    switch (infoType) {
    case CT_CTYPE1: return CachedClassBits(static_cast<UChar32>(c));
    case CT_CTYPE2: return BidiClass(static_cast<UChar32>(c));
    default: return 0;
    }
}

char32_t Crt::towupper(char32_t c)
{
    return static_cast<char32_t>(u_toupper(static_cast<UChar32>(c)));
}

char32_t Crt::towlower(char32_t c)
{
    return static_cast<char32_t>(u_tolower(static_cast<UChar32>(c)));
}
