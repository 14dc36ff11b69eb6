#pragma once

#include <cstdint>

class TextImp;

namespace QmkTxt {

// Both take a frame whose lines are all valid, and may leave lines of later frames owed. False when formatting failed.

/// Makes the text's last frame as high as its lines, which are spread over its columns.
bool FitFrameHeightToText(TextImp& text, int32_t frame);
/// Moves the lines of each column to its centre or bottom, or spreads them, as the frame asks.
bool JustifyFrameVertically(TextImp& text, int32_t frame);

} // namespace QmkTxt
