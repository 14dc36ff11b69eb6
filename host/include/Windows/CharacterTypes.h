#pragma once

#include <BvnPlatform/Export.h>

#include <cstdint>

inline constexpr uint32_t CT_CTYPE1 = 1;
inline constexpr uint32_t CT_CTYPE2 = 2;

// The bits of CT_CTYPE1.
inline constexpr uint16_t C1_UPPER = 0x001;
inline constexpr uint16_t C1_LOWER = 0x002;
inline constexpr uint16_t C1_DIGIT = 0x004;
inline constexpr uint16_t C1_SPACE = 0x008;
inline constexpr uint16_t C1_PUNCT = 0x010;
inline constexpr uint16_t C1_CNTRL = 0x020;
inline constexpr uint16_t C1_BLANK = 0x040;
inline constexpr uint16_t C1_XDIGIT = 0x080;
inline constexpr uint16_t C1_ALPHA = 0x100;
inline constexpr uint16_t C1_DEFINED = 0x200;

// The values of CT_CTYPE2, a character's class in bidirectional text.
inline constexpr uint16_t C2_NOTAPPLICABLE = 0;
inline constexpr uint16_t C2_LEFTTORIGHT = 1;
inline constexpr uint16_t C2_RIGHTTOLEFT = 2;
inline constexpr uint16_t C2_EUROPENUMBER = 3;
inline constexpr uint16_t C2_EUROPESEPARATOR = 4;
inline constexpr uint16_t C2_EUROPETERMINATOR = 5;
inline constexpr uint16_t C2_ARABICNUMBER = 6;
inline constexpr uint16_t C2_COMMONSEPARATOR = 7;
inline constexpr uint16_t C2_BLOCKSEPARATOR = 8;
inline constexpr uint16_t C2_SEGMENTSEPARATOR = 9;
inline constexpr uint16_t C2_WHITESPACE = 10;
inline constexpr uint16_t C2_OTHERNEUTRAL = 11;

/// The type of one character; 0 for an unknown kind of information.
QMKHOST_API uint16_t GetStringTypeW(uint32_t infoType, char32_t c);

/// The C runtime's character classes and case, the same in every C locale.
namespace Crt {

inline bool HasType(char32_t c, uint16_t bits)
{
    return (GetStringTypeW(CT_CTYPE1, c) & bits) != 0;
}

inline bool iswalpha(char32_t c)
{
    return HasType(c, C1_ALPHA);
}
inline bool iswdigit(char32_t c)
{
    return HasType(c, C1_DIGIT);
}
inline bool iswalnum(char32_t c)
{
    return HasType(c, C1_ALPHA | C1_DIGIT);
}
inline bool iswspace(char32_t c)
{
    return HasType(c, C1_SPACE);
}
inline bool iswpunct(char32_t c)
{
    return HasType(c, C1_PUNCT);
}

QMKHOST_API char32_t towupper(char32_t c);
QMKHOST_API char32_t towlower(char32_t c);

} // namespace Crt
