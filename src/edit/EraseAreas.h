#pragma once

#include <cstdint>
#include <optional>

#include <Windows/Types.h>

class FRAMEDATA;
class TextImp;
class WFrame;

/// For the bottom of a column that is cleared: none given, the column's own.
inline constexpr int32_t kToColumnBottom = -1;

/// The box of a shaped frame's outline, which the areas of its first and last columns reach out to; nothing without
/// an outline.
std::optional<RECT> GetInterceptsBounds(const FRAMEDATA& frame);

/// Artistic text whose lines are as long as their text; all other text is laid out in columns.
bool IsLaidOutInColumns(const TextImp& text);

/// The frame's columns run from the right, which it asks for and the text allows.
bool HasMirroredColumns(const WFrame& frame);

/// The left and right edge of a column of a frame, as erasing sees it.
struct ColumnSpan
{
    int32_t left = 0;
    int32_t right = 0;
};

/// Grows the span of a first or last column of a shaped frame out to its outline, mirrored for right-to-left columns.
void ReachOutToOutline(ColumnSpan& span, const WFrame& frame, int32_t column, const RECT& outline);
