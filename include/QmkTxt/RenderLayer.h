#pragma once

#include <cstdint>

namespace QmkTxt {

/// The kinds of things that a frame draws. A device may leave any of them out.
enum class RenderLayer : int32_t
{
    Glyphs = 0,
    Strokes = 1, ///< Overlines and strike-throughs.
    Selection = 2,
    CharacterBackground = 3,
    FrameFill = 4,
    Underlines = 5,
    Squiggles = 6,
    OpenTypePrompt = 7,
    FrameBackground = 8,
    BoundingBoxes = 9,
};

} // namespace QmkTxt
