/*
 * Rectangle arithmetic with y growing upwards, so top is the larger edge. Moving and inflating
 * pass through MoveValidEdges, and both unions through Hull. Rectangles that are not valid are
 * left alone or replaced by kEmptyRect, the start value from which GetPointsBBox grows a box point
 * by point.
 */
#include <BvnMath/Rect.h>

#include <BvnMath/Matrix.h>
#include <BvnMath/Rounding.h>

#include <algorithm>

namespace BvnMath {

namespace {

RECT Hull(const RECT& a, const RECT& b)
{
    return {std::min(a.left, b.left), std::max(a.top, b.top), std::max(a.right, b.right), std::min(a.bottom, b.bottom)};
}

// Adds in 64 bits and clamps, so an edge near the 32-bit limit stops there instead of wrapping
// round.
void MoveValidEdges(RECT& rect, int64_t left, int64_t top, int64_t right, int64_t bottom)
{
    if (IsValidRect(rect))
        rect = {ClampToInt32(rect.left + left), ClampToInt32(rect.top + top), ClampToInt32(rect.right + right),
                ClampToInt32(rect.bottom + bottom)};
}

} // namespace

void NormalizeRect(RECT& rect)
{
    // Swapping its edges could turn the empty mark into an ordinary rectangle.
    if (rect == kEmptyRect)
        return;
    if (rect.left > rect.right)
        std::swap(rect.left, rect.right);
    if (rect.bottom > rect.top)
        std::swap(rect.bottom, rect.top);
}

void TranslateValidRect(RECT& rect, int32_t dx, int32_t dy)
{
    MoveValidEdges(rect, dx, dy, dx, dy);
}

void InflateRect(RECT& rect, int32_t dx, int32_t dy)
{
    // Negated in 64 bits, because the negative of INT32_MIN does not fit 32.
    MoveValidEdges(rect, -int64_t{dx}, dy, dx, -int64_t{dy});
}

void UnionRect(RECT& rect, const RECT& other)
{
    if (!IsUnsetRect(other))
        rect = IsUnsetRect(rect) ? other : Hull(rect, other);
}

void UnionPointWithRect(RECT& rect, POINT point)
{
    // The edges of an invalid rectangle must not stretch the result, so kEmptyRect takes its
    // place.
    rect = Hull(IsValidRect(rect) ? rect : kEmptyRect, {point.x, point.y, point.x, point.y});
}

bool IntersectRect(RECT& rect, const RECT& other)
{
    const RECT common{std::max(rect.left, other.left), std::min(rect.top, other.top), std::min(rect.right, other.right),
                      std::max(rect.bottom, other.bottom)};
    // Ranges 0 to 10 and 20 to 30 give left 20 and right 10, which is no rectangle.
    rect = IsValidRect(common) ? common : kEmptyRect;
    return IsValidRect(rect);
}

RECT GetPointsBBox(std::span<const POINT> points)
{
    RECT box = kEmptyRect;
    for (const POINT point : points)
        UnionPointWithRect(box, point);
    return box;
}

RECT GetTransformedBBox(const RECT& rect, const MATRIX& matrix)
{
    if (!IsValidRect(rect))
        return rect;
    // All four corners are needed, since after a turn any of them may be the outermost.
    std::array<POINT, 4> corners = GetRectCorners(rect);
    matrix.TransformPoints(corners);
    return GetPointsBBox(corners);
}

} // namespace BvnMath
