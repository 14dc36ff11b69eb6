#pragma once

#include <QmkTxt/Export.h>

#include <algorithm>
#include <array>
#include <compare>
#include <cstdint>
#include <span>

/// Where the lines of a column go when they do not fill it.
enum class TXT_VJustify : int32_t
{
    Top = 0,
    Centre = 1,
    Bottom = 2,
    Full = 3, ///< The free space is spread between the lines.
};

/// One column of a frame and the gap that follows it.
struct TXT_Column
{
    int32_t width = 0;
    int32_t gutter = 0;

    friend auto operator<=>(const TXT_Column&, const TXT_Column&) = default;
};

/// The columns of a frame. A style keeps them as proportions in any unit; FrameStyle answers with lengths.
struct QMKTXT_API TXT_Columns
{
    static constexpr int kMaxColumns = 8;

    int32_t count = 0; ///< 0 to kMaxColumns. A frame without columns is laid out as one.
    bool equalWidth = false;
    bool rightToLeft = false;
    std::array<TXT_Column, kMaxColumns> column{}; ///< Entries from `count` on describe nothing.

    /// The columns that count. Stays inside the array whatever `count` holds.
    std::span<TXT_Column> Used() { return std::span(column).first(LimitCount(count)); }
    std::span<const TXT_Column> Used() const { return std::span(column).first(LimitCount(count)); }

    /// All widths and the gutters between them: the gutter after the last column is outside the frame.
    int64_t TotalWidth() const
    {
        const std::span<const TXT_Column> used = Used();
        int64_t total = 0;
        for (const TXT_Column& each : used)
            total += int64_t{each.width} + each.gutter;
        return used.empty() ? 0 : total - used.back().gutter;
    }

    static constexpr int LimitCount(int count) { return std::clamp(count, 0, kMaxColumns); }

    friend auto operator<=>(const TXT_Columns&, const TXT_Columns&) = default;
};
