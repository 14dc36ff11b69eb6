#pragma once

#include <cstdint>

/// How a character or a bullet is moved and turned from its regular place.
struct TXT_KernInfo
{
    int32_t vShift = 0; ///< In percent of the type size.
    int32_t hShift = 0; ///< In percent of the type size.
    int32_t angle = 0;

    bool operator==(const TXT_KernInfo&) const = default;
};
