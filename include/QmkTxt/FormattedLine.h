#pragma once

#include <cstdint>

/// What the next formatting pass owes a line.
enum class REBREAKTYPE : int32_t
{
    Valid = 0,
    Reposition = 1, ///< It keeps its characters.
    Rebreak = 2,
    RebreakAll = 3, ///< Every later line is broken again too.
};
