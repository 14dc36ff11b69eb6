#pragma once

#include <cstddef>

namespace BvnPlatform {

/// Folds more values into a hash. Their order counts.
constexpr size_t MixHash(size_t hash, auto... values)
{
    constexpr size_t kGoldenRatio = 0x9E3779B97F4A7C15;
    ((hash ^= static_cast<size_t>(values) + kGoldenRatio + (hash << 6) + (hash >> 2)), ...);
    return hash;
}

} // namespace BvnPlatform
