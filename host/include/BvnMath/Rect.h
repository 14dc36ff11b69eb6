#pragma once

#include <BvnPlatform/Export.h>
#include <Windows/Types.h>

#include <array>
#include <cstdint>
#include <limits>
#include <span>

struct MATRIX;

// Rectangles of a drawing: y points up, so top >= bottom. Edges belong to the rectangle, and coordinates saturate.

namespace BvnMath {

/// The rectangle that holds no point.
inline constexpr RECT kEmptyRect{std::numeric_limits<int32_t>::max(), std::numeric_limits<int32_t>::min(),
                                 std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()};

constexpr void InitializeEmpty(RECT& rect)
{
    rect = kEmptyRect;
}

/// Whether the edges are in order. A valid rectangle may be as thin as a line or a point.
constexpr bool IsValidRect(const RECT& rect)
{
    return rect.left <= rect.right && rect.bottom <= rect.top;
}

/// Whether the rectangle is invalid or all zeros, the two ways of saying that there is none.
constexpr bool IsUnsetRect(const RECT& rect)
{
    return !IsValidRect(rect) || rect == RECT{};
}

constexpr bool HasArea(const RECT& rect)
{
    return rect.left < rect.right && rect.bottom < rect.top;
}

constexpr bool EqualRect(const RECT& a, const RECT& b)
{
    return a == b;
}

constexpr bool IsPointInRect(POINT point, const RECT& rect)
{
    return rect.left <= point.x && point.x <= rect.right && rect.bottom <= point.y && point.y <= rect.top;
}

/// Puts the edges in order. kEmptyRect stays empty.
QMKHOST_API void NormalizeRect(RECT& rect);
/// Moves a valid rectangle, and leaves an invalid one as it is.
QMKHOST_API void TranslateValidRect(RECT& rect, int32_t dx, int32_t dy);
/// Moves every edge of a valid rectangle outwards.
QMKHOST_API void InflateRect(RECT& rect, int32_t dx, int32_t dy);
/// Grows `rect` to hold `other`. An unset rectangle, on either side, adds nothing.
QMKHOST_API void UnionRect(RECT& rect, const RECT& other);
/// Grows `rect` to hold the point. Start from kEmptyRect: here all zeros is the point (0, 0).
QMKHOST_API void UnionPointWithRect(RECT& rect, POINT point);
/// Shrinks `rect` to what it shares with `other`. False, and kEmptyRect, when they share no point.
QMKHOST_API bool IntersectRect(RECT& rect, const RECT& other);

/// Top left, top right, bottom right, bottom left.
constexpr std::array<POINT, 4> GetRectCorners(const RECT& rect)
{
    return {{{rect.left, rect.top}, {rect.right, rect.top}, {rect.right, rect.bottom}, {rect.left, rect.bottom}}};
}

/// kEmptyRect for no points.
QMKHOST_API RECT GetPointsBBox(std::span<const POINT> points);
/// The box around the transformed corners. An invalid rectangle stays as it is.
QMKHOST_API RECT GetTransformedBBox(const RECT& rect, const MATRIX& matrix);

} // namespace BvnMath
