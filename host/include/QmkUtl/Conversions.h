#pragma once

#include <BvnPlatform/Export.h>
#include <QmkFnt/FontStyle.h>

#include <array>
#include <cstdint>

// The forms of lengths and font styles in documents of the 16-bit releases.

/// A length in thousandths of an inch: units / 254, toward zero, held to the range of 16 bits.
QMKHOST_API int16_t CNVCoord32To16(int32_t units);

/// The 16-bit releases kept a font style in six bytes: the weight bits in the first three (low byte first), then
/// underline with overline (bits 0-2 and 3-5), strike-out with script and effect (bits 0-2, 3-4 and 5-6), and the
/// reserved bit. The two conversions undo each other for every style.
using FONTSTYLE16 = std::array<uint8_t, 6>;

QMKHOST_API FONTSTYLE16 CNVFontStyle32To16(FONTSTYLE style);
/// Bits that the form leaves unused are ignored.
QMKHOST_API FONTSTYLE CNVFontStyle16To32(const FONTSTYLE16& style);
