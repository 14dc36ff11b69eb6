#pragma once

#include <BvnMath/Rounding.h>

#include <cmath>
#include <cstdint>

/// Rounds halves upward, toward positive infinity, also below zero: the rule of kerning, shifts, spacing, skews and
/// line metrics. Values out of range saturate, and NaN gives 0.
inline int32_t RoundHalfUp(double value)
{
    return BvnMath::TruncateToInt32(std::floor(value + 0.5));
}
