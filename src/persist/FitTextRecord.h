#pragma once

#include <array>
#include <cstdint>

/// The 32-byte fit-to-path record of streams before the 40-byte form, which adds the two flags.
struct FITTEXTDATA32
{
    static constexpr int kBytes = 32;

    int32_t sideSelector = 0;
    int32_t orientationMode = 0;
    std::array<int32_t, 2> carried{};
    int32_t distanceFromStart = 0;
    int32_t verticalPlacement = 0;
    int32_t explicitDistance = 0;
    int32_t alignment = 0;
};
