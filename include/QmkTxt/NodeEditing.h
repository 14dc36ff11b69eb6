#pragma once

#include <cstdint>

/// What a selection of character nodes does to the nodes it reaches.
enum class EnableType : int32_t
{
    Select = 0,
    Deselect = 1,
    Toggle = 2,
    /// Only tells what was hit.
    Unchanged = 3,
};
