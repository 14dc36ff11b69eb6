/*
 * Converts lengths and font styles between their 32-bit forms and the compact 16-bit ones. A font
 * style becomes six bytes, three for the weight and three for packed flags, and the two font
 * functions must agree on every bit position.
 */
#include <QmkUtl/Conversions.h>

#include <algorithm>
#include <limits>

namespace {

/// Lengths are in 254000ths of an inch.
constexpr int32_t kUnitsPerThousandth = 254;

constexpr uint32_t kWeightBytes = 3;
constexpr uint8_t kThreeBits = 0x7;
constexpr uint8_t kTwoBits = 0x3;

} // namespace

int16_t CNVCoord32To16(int32_t units)
{
    // Division drops the fraction toward zero: 254000 gives 1000, 253 gives 0. Clamping comes
    // before the cast, so a long length stops at 32767 and does not wrap.
    const int32_t thousandths = units / kUnitsPerThousandth;
    return static_cast<int16_t>(std::clamp<int32_t>(thousandths, std::numeric_limits<int16_t>::min(),
                                                     std::numeric_limits<int16_t>::max()));
}

FONTSTYLE16 CNVFontStyle32To16(FONTSTYLE style)
{
    FONTSTYLE16 bytes{};
    // Lowest byte first: 700 is stored as BC 02 00. Bits above the 24th are not kept.
    for (uint32_t i = 0; i < kWeightBytes; ++i)
        bytes[i] = static_cast<uint8_t>(style.weight >> (8 * i));
    // Underline 1 and overline 2 give 1 | 16 = 17; each value must fit its three bits.
    bytes[3] = static_cast<uint8_t>(static_cast<uint32_t>(style.underline) | static_cast<uint32_t>(style.overline) << 3);
    bytes[4] = static_cast<uint8_t>(static_cast<uint32_t>(style.strikeOut) | static_cast<uint32_t>(style.script) << 3 |
                                    static_cast<uint32_t>(style.effect) << 5);
    bytes[5] = static_cast<uint8_t>(style.reserved);
    return bytes;
}

FONTSTYLE CNVFontStyle16To32(const FONTSTYLE16& bytes)
{
    uint32_t weight = 0;
    for (uint32_t i = 0; i < kWeightBytes; ++i)
        weight |= static_cast<uint32_t>(bytes[i]) << (8 * i);

    FONTSTYLE style(weight);
    style.underline = UNDERLINE{static_cast<uint32_t>(bytes[3] & kThreeBits)};
    style.overline = OVERLINE{static_cast<uint32_t>(bytes[3] >> 3 & kThreeBits)};
    style.strikeOut = STRIKEOUT{static_cast<uint32_t>(bytes[4] & kThreeBits)};
    style.script = SCRIPT{static_cast<uint32_t>(bytes[4] >> 3 & kTwoBits)};
    style.effect = EFFECT{static_cast<uint32_t>(bytes[4] >> 5 & kTwoBits)};
    style.reserved = bytes[5] & 1;
    return style;
}
