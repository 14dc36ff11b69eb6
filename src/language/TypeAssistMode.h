#pragma once

#include <cstdint>

/// What type assist looks at.
enum class TypeAssistMode : int32_t
{
    /// The word at the end of an edit; no hyperlinks are made.
    EndOfEdit = 0,
    /// Every word up to a position, after a paste or an import.
    UpToPosition = 1,
    /// The word just typed.
    WordJustTyped = 2,
};
