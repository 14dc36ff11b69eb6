#pragma once

#include <cstdint>

/// What the user's own optional hyphens are put into.
enum class CustomHyphenMode : int32_t
{
    /// Every word before a position, after a paste or an import.
    WordsBefore = 1,
    /// The one word at a position.
    Word = 2,
};
