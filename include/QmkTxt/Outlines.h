#pragma once

#include <cstdint>

class WFillHandle;
class WOutlineHandle;

/// How one outline of a text is painted, in the array that a text's outlines come with. The array ends with an entry
/// that holds minus the number of all points, or -1 when there are none, and no paint.
struct TXT_CharColors
{
    static constexpr int32_t kGlyph = 1 << 1;
    static constexpr int32_t kShape = 1 << 2;
    static constexpr int kPointIndexShift = 3;

    /// The two kinds above and, from bit 3 up, signed, where the outline's points start among all of them.
    int32_t flags = 0;
    /// Made for the receiver, who deletes them; null when none was asked for or the outline has no paint of the kind.
    WFillHandle* fill = nullptr;
    WOutlineHandle* outline = nullptr;

    int32_t PointIndex() const { return flags >> kPointIndexShift; }
    bool IsGlyph() const { return (flags & kGlyph) != 0; }
    bool IsShape() const { return (flags & kShape) != 0; }
};

/// Where one outline of a text stands.
struct TXT_CharOrigins
{
    int32_t x = 0;
    int32_t y = 0;
    /// In millionths of a degree.
    int32_t angle = 0;
};
