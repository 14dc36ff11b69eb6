#pragma once

#include "chars/Character.h"
#include "core/Rounding.h"

#include <BvnMath/Rounding.h>

#include <algorithm>
#include <cmath>
#include <cstdint>

/// A character's kerning for a range kerning in percent. Kerning can take away no more than a whole space.
inline int32_t KerningOfPercent(int32_t percent)
{
    constexpr int32_t kMinKerning = -20;
    constexpr int32_t kMaxKerning = 2047;
    const double steps = static_cast<double>(percent) / CHARACTER::kPercentPerKerningStep;
    return std::clamp(BvnMath::RoundToInt32(steps), kMinKerning, kMaxKerning);
}

/// A length as a shift, which is in percent of the type size. Halves round upward, and without a size it is 0.
inline int32_t ShiftOfLength(int32_t length, int32_t typeSize)
{
    return typeSize != 0 ? RoundHalfUp(length * 100.0 / typeSize) : 0;
}

/// A shift as the length that shaping moves a character by. Halves round away from zero.
inline int32_t LengthOfShift(int32_t percent, int32_t typeSize)
{
    return percent == 0 ? 0 : BvnMath::RoundToInt32(percent / 100.0 * typeSize);
}
