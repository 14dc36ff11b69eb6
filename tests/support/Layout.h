#pragma once

#include <string>
#include <vector>

#include "format/LineArray.h"
#include "support/TextTest.h"

/// A rectangular frame of equal columns, each that wide.
FRAMEDATA ColumnsFrame(int32_t count, int32_t width, int32_t gutter, int32_t height, uint64_t id = 1);
/// A frame of one column inside the outline.
FRAMEDATA ShapedFrame(const QmkCrv::Polycurve& outline, uint64_t id = 1);
/// A disc 4 inches across with a hole of 1 inch in its middle, which cuts the rows beside it in two.
FRAMEDATA RingFrame();
void AppendFrame(TextImp& text, const FRAMEDATA& frame);

/// That many words of varying length, with single spaces between them.
std::u16string Words(int count);

/// Formats all frames, and throws std::runtime_error when that fails.
TextImp& Formatted(TextImp& text);
/// The characters of each valid line.
std::vector<std::u16string> LinesOf(const TextImp& text);
std::vector<int32_t> BaselinesOf(const TextImp& text);
/// Characters, frame, column and origin of each valid line, for comparing two layouts.
std::vector<std::string> LayoutOf(const TextImp& text);
