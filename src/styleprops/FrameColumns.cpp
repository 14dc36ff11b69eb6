/*
 * Keeps the proportions of a frame's columns in its style and turns them into lengths for the
 * current frame width. Readers such as GetColumnWidth scale a stored value by frame width over
 * stored total. SetColumn and SetNumberOfColumnsWithSideEffects work the other way: they
 * recalculate lengths, change them and store the result, whose total is then the new base.
 * StoreAndFitRectangle ends that path by having the rectangle recalculated. SetNumberOfColumns,
 * AdjustColumnWidth and SetColumnsEqual change the stored numbers directly and skip that step.
 */
#include <QmkTxt/FrameStyle.h>

#include <BvnMath/Rounding.h>
#include <QmkTxt/ColumnSettingsManager.h>

#include <algorithm>

namespace {

// GetFrameWidth returns this here, so lengths come out as millionths of the stored total: a
// quarter of the total reads as 250000.
constexpr int32_t kWidthWithoutAFrame = 1000000;

/// Turns stored proportions into lengths.
class ColumnScale
{
public:
    // Takes the total once, so that RecalculateColumns can overwrite the very columns the scale
    // was built from while it is still scaling them.
    ColumnScale(const TXT_Columns& stored, int32_t frameWidth)
        : m_styleWidth(static_cast<double>(stored.TotalWidth())), m_frameWidth(frameWidth)
    {}

    int32_t operator()(int32_t stored) const
    {
        // A total of zero gives zero for every value instead of a division by zero. Otherwise a
        // stored 300 out of 1200 in a frame 6000 wide gives 6000 * 0.25 = 1500.
        return m_styleWidth == 0 ? 0 : BvnMath::RoundToInt32(m_frameWidth * (stored / m_styleWidth));
    }

    /// From the left edge of a column to that of the next.
    int64_t Pitch(TXT_Column stored) const { return int64_t{(*this)(stored.width)} + (*this)(stored.gutter); }

private:
    // Held as a double so that the quotient keeps its fraction; in whole numbers 300 / 1200 would
    // be 0.
    double m_styleWidth;
    double m_frameWidth;
};

// Serves const and changeable columns alike. A negative index becomes a huge size_t, so at()
// rejects it just like one past the end.
template <typename Columns>
auto& ColumnAt(Columns& columns, int index)
{
    return columns.column.at(static_cast<size_t>(index));
}

} // namespace

// The columns come by value, so the limit on the count changes what is stored and not the caller's
// copy.
void SetColumnsStyleProperty(Styles::Style& style, TXT_Columns columns)
{
    columns.count = TXT_Columns::LimitCount(columns.count);
    QmkTxt::SetValue(style, Frame_Columns, columns);
}

void FrameStyle::SetRectangleWidth(int32_t /*width*/) {}

int32_t FrameStyle::GetFrameWidth() const
{
    return kWidthWithoutAFrame;
}

int32_t FrameStyle::GetStyleWidth() const
{
    return BvnMath::ClampToInt32(Get(Frame_Columns).TotalWidth());
}

// Returns a copy that holds lengths; the style itself keeps its proportions.
TXT_Columns FrameStyle::RecalculateColumns() const
{
    TXT_Columns columns = Get(Frame_Columns);
    columns.count = TXT_Columns::LimitCount(columns.count);
    // Both flags are properties of their own, and these override whatever the stored columns
    // carry.
    columns.equalWidth = GetColumnsEqualWidth();
    columns.rightToLeft = GetRTLColumns();

    const ColumnScale scale(columns, GetFrameWidth());
    const std::span<TXT_Column> used = columns.Used();
    for (TXT_Column& column : used) {
        column.width = scale(column.width);
        // Nothing follows the last column, so its gutter is not scaled. An empty span never gets
        // as far as back().
        if (&column != &used.back())
            column.gutter = scale(column.gutter);
    }
    return columns;
}

TXT_Column FrameStyle::GetColumn(int index) const
{
    const TXT_Columns columns = RecalculateColumns();
    return ColumnAt(columns, index);
}

int32_t FrameStyle::GetColumnWidth(int index) const
{
    const TXT_Columns& stored = Get(Frame_Columns);
    return ColumnScale(stored, GetFrameWidth())(ColumnAt(stored, index).width);
}

int32_t FrameStyle::GetColumnGutter(int index) const
{
    const TXT_Columns& stored = Get(Frame_Columns);
    return ColumnScale(stored, GetFrameWidth())(ColumnAt(stored, index).gutter);
}

int32_t FrameStyle::GetColumnOrigin(int index) const
{
    const TXT_Columns& stored = Get(Frame_Columns);
    const ColumnScale scale(stored, GetFrameWidth());
    const int count = TXT_Columns::LimitCount(stored.count);
    const bool rightToLeft = GetRTLColumns();

    if (GetColumnsEqualWidth()) {
        // Right to left, column 0 is the rightmost. With 3 columns and a pitch of 120 it has 3 - 0
        // - 1 = 2 columns to its left and starts at 240; left to right it starts at 0.
        const int64_t columnsToTheLeft = rightToLeft ? int64_t{count} - index - 1 : index;
        return BvnMath::ClampToInt32(scale.Pitch(stored.column[0]) * columnsToTheLeft);
    }
    // Each column counts with its own gutter in both directions; documents were laid out that way.
    int64_t origin = 0;
    for (int other = 0; other < count; ++other) {
        // For index 1 of three columns this adds column 0 when running left to right, and column 2
        // when running right to left.
        if (rightToLeft ? other > index : other < index)
            origin += scale.Pitch(ColumnAt(stored, other));
    }
    return BvnMath::ClampToInt32(origin);
}

void FrameStyle::StoreAndFitRectangle(const TXT_Columns& columns)
{
    SetColumnsStyleProperty(GetFrameStyle(), columns);
    RecalculateRectangleWidth();
}

// The flags have to go through their own setters, because RecalculateColumns reads them from
// there.
void FrameStyle::SetColumns(const TXT_Columns& columns)
{
    SetColumnsEqualWidth(columns.equalWidth);
    SetRTLColumns(columns.rightToLeft);
    StoreAndFitRectangle(columns);
}

// Takes a length, so the other columns are turned into lengths first. Two stored widths of 1
// without gutters read as 500 each in a frame 1000 wide; setting the first to 800 stores 800 and
// 500.
void FrameStyle::SetColumn(int index, TXT_Column column)
{
    TXT_Columns columns = RecalculateColumns();
    ColumnAt(columns, index) = column;
    StoreAndFitRectangle(columns);
}

void FrameStyle::SetColumnWidth(int index, int32_t width)
{
    SetColumn(index, {width, GetColumn(index).gutter});
}

void FrameStyle::SetColumnGutter(int index, int32_t gutter)
{
    SetColumn(index, {GetColumn(index).width, gutter});
}

void FrameStyle::SetNumberOfColumnsWithSideEffects(int count)
{
    TXT_Columns columns = RecalculateColumns();
    // No columns stand for one that fills the frame; taken as they are, they would leave it without a width.
    if (columns.count == 0) {
        columns.count = 1;
        columns.column[0] = {GetFrameWidth(), 0};
    }
    // The manager must be given the present lengths before it is told the new count, since it
    // works the new columns out from them.
    WColumnSettingsManager manager;
    manager.OnInit(columns, manager.option, /*keepFrameWidth=*/false);
    manager.OnChangeNumColumns(count);
    SetColumns(manager.columns);
}

// Changes only the count; the stored widths and gutters stay as they are, and no new layout is
// worked out.
void FrameStyle::SetNumberOfColumns(int count)
{
    TXT_Columns stored = Get(Frame_Columns);
    stored.count = count;
    SetColumnsStyleProperty(GetFrameStyle(), stored);
}

void FrameStyle::AdjustColumnWidth(int index, int32_t delta)
{
    TXT_Columns stored = Get(Frame_Columns);
    int32_t& width = ColumnAt(stored, index).width;
    // The delta applies to the stored proportion, not to a length in the frame. Adding in 64 bits
    // keeps 2147483647 + 1 from overflowing before the clamp.
    width = BvnMath::ClampToInt32(int64_t{width} + delta);
    Set(Frame_Columns, stored);
}

void FrameStyle::SetColumnsEqual()
{
    TXT_Columns equal = Get(Frame_Columns);
    const std::span<TXT_Column> used = equal.Used();
    if (used.size() < 2)
        return;
    // Width and gutter pairs of {100, 20}, {80, 10}, {60, 0} become {100, 20}, {100, 20}, {100,
    // 0}.
    std::ranges::fill(used.subspan(1), used.front());
    used.back().gutter = 0;
    // Columns that are equal already stay inherited.
    if (equal != Get(Frame_Columns))
        Set(Frame_Columns, equal);
}

// True as well when no columns are in use. Gutters do not count.
bool FrameStyle::IsEmpty(const TXT_Columns& columns)
{
    return std::ranges::all_of(columns.Used(), [](const TXT_Column& column) { return column.width == 0; });
}

// Compares stored proportions, not lengths, so widths stored as 1 and 1 differ from 2 and 2
// although they look the same in a frame.
bool FrameStyle::IsColumnsEqual(const FrameStyle& other) const
{
    return GetColumnsEqualWidth() == other.GetColumnsEqualWidth() && GetRTLColumns() == other.GetRTLColumns() &&
           std::ranges::equal(Get(Frame_Columns).Used(), other.Get(Frame_Columns).Used());
}

// A count of 0 is treated as 1, as no columns mean a single one that fills the frame.
bool FrameStyle::IsColumnCountEqual(const FrameStyle& other) const
{
    return std::max(GetNumberOfColumns(), 1) == std::max(other.GetNumberOfColumns(), 1);
}
