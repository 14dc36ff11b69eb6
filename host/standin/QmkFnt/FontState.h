#pragma once

#include <atomic>
#include <cstdint>

namespace QmkFnt {

/// What <control/Fonts.h> sets and reads back.
struct FontState
{
    std::atomic<bool> refuseFonts = false;
    std::atomic<bool> refusePlacement = false;
    std::atomic<bool> randomizeAlternates = false;
    std::atomic<bool> familiesMissing = false;
    std::atomic<bool> refuseDefaults = false;
    /// Added to the id of a name in every type number.
    std::atomic<int> numberShift = 0;
    std::atomic<bool> failMapping = false;

    std::atomic<int64_t> enumerations = 0;
    std::atomic<int64_t> fontsMade = 0;
    std::atomic<int64_t> fontsReleased = 0;
};

inline constinit FontState g_fontState;

} // namespace QmkFnt
