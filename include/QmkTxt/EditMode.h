#pragma once

#include <cstdint>

enum class EditMode : int32_t
{
    None = 0,
    TextTool = 1,
    Uniform = 2,        ///< In one plain editing format. Every frame is drawn, visible or not.
    CharacterNodes = 3, ///< Characters are selected and moved by their nodes.
};
