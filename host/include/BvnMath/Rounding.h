#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

namespace BvnMath {

/// The nearest value that a coordinate can hold.
constexpr int32_t ClampToInt32(int64_t value)
{
    using Limits = std::numeric_limits<int32_t>;
    return static_cast<int32_t>(std::clamp<int64_t>(value, Limits::min(), Limits::max()));
}

/// Drops the fraction. Values out of range saturate, and NaN gives 0.
inline int32_t TruncateToInt32(double value)
{
    using Limits = std::numeric_limits<int32_t>;
    return std::isnan(value) ? 0 : static_cast<int32_t>(std::clamp<double>(value, Limits::min(), Limits::max()));
}

/// Rounds halves away from zero, and saturates like TruncateToInt32.
inline int32_t RoundToInt32(double value)
{
    return TruncateToInt32(value + std::copysign(0.5, value));
}

} // namespace BvnMath
