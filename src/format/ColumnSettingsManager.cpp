/*
 * Keeps a row of text columns consistent while their number, widths and gutters are edited, in a
 * frame that either keeps its width or may grow to a maximum. OnInit comes first, because the
 * later calls rely on the columns, the frame width and the limits it sets. Edited values are held
 * in inches in editWidth and editGutter, while the columns hold whole units. A change handler
 * first bends the edited values to what fits, and RefreshAllData then measures the frame again,
 * renews the limits and shows the result. Unequal columns in a fixed frame are written by the
 * helpers that move room between them.
 */
#include <QmkTxt/ColumnSettingsManager.h>

#include <BvnMath/Rounding.h>

namespace {

constexpr double kUnitsPerInch = 254000.0;
constexpr double kMaxTypedGutter = 200.0;
constexpr double kNewGutter = 0.5;
constexpr double kStep = 0.001;
constexpr int32_t kNewGutterStep = 2540; // a hundredth of an inch

// Truncates, so each conversion can lose up to one unit.
int32_t InchToDvx(double inches)
{
    return BvnMath::TruncateToInt32(inches * kUnitsPerInch);
}

// Gives every column an equal part of the inches, added to its width or its gutter as the member
// pointer says. An empty span is left alone, and no division takes place.
void Spread(double inches, std::span<TXT_Column> columns, int32_t TXT_Column::*measure)
{
    for (TXT_Column& column : columns) {
        const double share = inches / static_cast<double>(columns.size());
        column.*measure = InchToDvx(WColumnSettingsManager::DvxToInch(column.*measure) + share);
    }
}

void Scale(std::span<TXT_Column> columns, double factor)
{
    for (TXT_Column& column : columns) {
        column.width = InchToDvx(WColumnSettingsManager::DvxToInch(column.width) * factor);
        column.gutter = InchToDvx(WColumnSettingsManager::DvxToInch(column.gutter) * factor);
    }
}

/// What the last of two or more columns adds to the frame: its width and the gutter before it.
double LastColumnExtent(const TXT_Columns& columns)
{
    // Reads the column before the last one, so the count must be at least 2.
    return WColumnSettingsManager::DvxToInch(columns.column[columns.count - 1].width) +
           WColumnSettingsManager::DvxToInch(columns.column[columns.count - 2].gutter);
}

} // namespace

double WColumnSettingsManager::DvxToInch(int32_t length)
{
    return length / kUnitsPerInch;
}

double WColumnSettingsManager::GetFrameWidth() const
{
    return static_cast<double>(columns.TotalWidth()) / kUnitsPerInch;
}

bool WColumnSettingsManager::OnInit(const TXT_Columns& initialColumns, char editorOption, bool keepFrameWidth)
{
    columns = initialColumns;
    // The count is used as an index and a divisor below, so it must lie in range before anything
    // is measured.
    columns.count = std::clamp(columns.count, 1, TXT_Columns::kMaxColumns);
    option = editorOption;
    fixedFrameWidth = keepFrameWidth;
    // The width is measured before SetMinMaxValue, which takes it as the limit for a fixed frame.
    frameWidth = GetFrameWidth();
    SetMinMaxValue();
    return true;
}

void WColumnSettingsManager::SetMinMaxValue()
{
    maxTotalWidth = fixedFrameWidth ? frameWidth : kMaxFrameWidth;
    // The limits below are renewed for equal columns only. After a switch from unequal columns
    // they must be worked out again before use.
    if (!columns.equalWidth)
        return;
    const int count = columns.count;
    maxColumnWidth = maxTotalWidth / count;
    // The widest gutter is what remains when every column is at its minimum, shared among count -
    // 1 gutters. A single column has none, which also avoids a division by zero.
    maxGutter = count > 1 ? (maxTotalWidth - count * kMinColumnWidth) / (count - 1) : 0.0;
}

// Takes a column number that starts at 1. Equal columns ignore it and all receive the edited
// values, with the last gutter set to 0.
void WColumnSettingsManager::RefreshAllData(int column)
{
    const TXT_Column edited{InchToDvx(editWidth), InchToDvx(editGutter)};
    if (columns.equalWidth) {
        const std::span<TXT_Column> used = columns.Used();
        std::ranges::fill(used, edited);
        if (!used.empty())
            used.back().gutter = 0;
    } else if (!HasColumn(column)) {
        return;
    } else if (!fixedFrameWidth) {
        // In a fixed frame nothing is written here, because WidenColumn, NarrowColumn and their
        // gutter counterparts have already stored the lengths.
        columns.column[column - 1] = edited;
    }
    frameWidth = GetFrameWidth();
    SetMinMaxValue();
    ShowAllData();
}

// Switching on takes the first column's gutter for all and lets OnChangeGutter find the width that
// goes with it. Switching off leaves the lengths as they are.
void WColumnSettingsManager::SetEqualWidth(bool on, int column)
{
    if (columns.equalWidth == on)
        return;
    columns.equalWidth = on;
    if (!on)
        return;
    SetMinMaxValue();
    editGutter = DvxToInch(columns.column[0].gutter);
    OnChangeGutter(column);
}

bool WColumnSettingsManager::ProcessingInc(Measure measure, double& excess, double minimum, int first, int last)
{
    first = std::max(first, 0);
    last = std::min(last, TXT_Columns::kMaxColumns - 1);
    for (bool canShrink = true; canShrink;) {
        canShrink = false;
        for (int i = first; i <= last && excess >= kStep; ++i) {
            int32_t& length = measure == Measure::Widths ? columns.column[i].width : columns.column[i].gutter;
            if (DvxToInch(length) <= minimum)
                continue;
            // A full step is deducted even when the minimum allows less. StoreKeepingFrameWidth
            // later evens out the difference.
            excess -= kStep;
            length = InchToDvx(std::max(DvxToInch(length) - kStep, minimum));
            canShrink |= DvxToInch(length) > minimum;
        }
    }
    return excess >= kStep;
}

double WColumnSettingsManager::EqualWidthFor(int count, double gutter) const
{
    // The columns and the gutters between them fill the whole width: 6 inches, three columns and
    // gutters of 0.5 give (6 - 1) / 3, about 1.67 inches.
    return (maxTotalWidth - (count - 1) * gutter) / count;
}

double WColumnSettingsManager::LimitToFreeRoom(double value, double minimum, double present) const
{
    // The room the length already occupies counts as free. If the frame is 1 inch below its
    // maximum and the length is 2, it may grow to 3. The minimum wins when even that does not fit.
    return std::max(minimum, std::min(value, kMaxFrameWidth - GetFrameWidth() + present));
}

// Every step of taking room drops a fraction of a unit; the edited length makes up for them.
void WColumnSettingsManager::StoreKeepingFrameWidth(int32_t& length, double inches)
{
    // The length must belong to the columns, since it has to be stored before GetFrameWidth can
    // show how far the frame is from its former width. frameWidth must still hold that former
    // width here.
    length = InchToDvx(inches);
    length = BvnMath::RoundToInt32(length + (frameWidth - GetFrameWidth()) * kUnitsPerInch);
    frameWidth = GetFrameWidth();
}

void WColumnSettingsManager::OnChangeWidth(int column)
{
    if (columns.equalWidth) {
        FitEqualColumnsToWidth();
    } else if (HasColumn(column)) {
        const int index = column - 1;
        const double present = DvxToInch(columns.column[index].width);
        editWidth = std::clamp(editWidth, kMinColumnWidth, kMaxFrameWidth);
        if (!fixedFrameWidth) {
            // RefreshAllData will write both edited values to this column, so the gutter is loaded
            // with its present value as well.
            editWidth = LimitToFreeRoom(editWidth, kMinColumnWidth, present);
            editGutter = DvxToInch(columns.column[index].gutter);
        } else if (editWidth > present) {
            WidenColumn(index, editWidth - present);
        } else if (editWidth < present) {
            NarrowColumn(index, present - editWidth);
        }
    }
    RefreshAllData(column);
}

void WColumnSettingsManager::FitEqualColumnsToWidth()
{
    // The order of the cases matters: both limits are applied first, then the width is matched
    // with a gutter.
    const int count = columns.count;
    const double firstGutter = DvxToInch(columns.column[0].gutter);
    if (editWidth < kMinColumnWidth) {
        editWidth = kMinColumnWidth;
        editGutter = fixedFrameWidth ? maxGutter : firstGutter;
    } else if (editWidth > maxColumnWidth) {
        editWidth = maxColumnWidth;
        editGutter = 0.0;
    } else if (!fixedFrameWidth) {
        editGutter = firstGutter;
        // In a frame that may grow, the gutter is kept and the width gives way at the maximum.
        editWidth = std::min(editWidth, (kMaxFrameWidth - (count - 1) * editGutter) / count);
    } else if (count == 1) {
        editWidth = maxTotalWidth;
        editGutter = 0.0;
    } else {
        // The gutters take what the columns leave: in a 6-inch frame, three columns of 1.5 inches
        // leave 1.5, which makes two gutters of 0.75.
        editGutter = (maxTotalWidth - count * editWidth) / (count - 1);
    }
}

void WColumnSettingsManager::WidenColumn(int index, double growth)
{
    if (columns.count == 1) {
        // A sole column already fills the fixed frame, so the typed width is replaced by the
        // present one.
        editWidth = DvxToInch(columns.column[0].width);
        editGutter = 0.0;
        return;
    }
    const int last = columns.count - 1;
    double missing = growth;
    // Room comes first from the columns after this one, then from the gutters, and last from the
    // columns before it. Each call lowers missing by what it obtained, so the next asks only for
    // the rest.
    ProcessingInc(Measure::Widths, missing, kMinColumnWidth, index + 1, last);
    ProcessingInc(Measure::Gutters, missing, 0.0, 0, last);
    ProcessingInc(Measure::Widths, missing, kMinColumnWidth, 0, index - 1);
    // What could not be found is taken off the wish.
    editWidth -= missing;
    StoreKeepingFrameWidth(columns.column[index].width, editWidth);
}

void WColumnSettingsManager::NarrowColumn(int index, double loss)
{
    const std::span<TXT_Column> used = columns.Used();
    if (used.size() == 1) {
        editWidth = DvxToInch(used[0].width);
        return;
    }
    // The freed room goes to the widths of the later columns or, for the last column, to the
    // gutters before it. Of three columns, narrowing the first by 0.3 inches widens the other two
    // by 0.15 each; narrowing the third widens both gutters by 0.15.
    if (index + 1 < columns.count)
        Spread(loss, used.subspan(index + 1), &TXT_Column::width);
    else
        Spread(loss, used.first(index), &TXT_Column::gutter);
    used[index].width = InchToDvx(editWidth);
}

void WColumnSettingsManager::OnChangeGutter(int column)
{
    if (columns.equalWidth) {
        FitEqualColumnsToGutter();
    } else if (HasColumn(column)) {
        const int index = column - 1;
        const double present = DvxToInch(columns.column[index].gutter);
        editGutter = std::clamp(editGutter, 0.0, kMaxTypedGutter);
        if (!fixedFrameWidth) {
            editGutter = LimitToFreeRoom(editGutter, 0.0, present);
            editWidth = DvxToInch(columns.column[index].width);
        } else if (editGutter > present) {
            WidenGutter(index, editGutter - present);
        } else if (editGutter < present) {
            NarrowGutter(index, present - editGutter);
        }
    }
    RefreshAllData(column);
}

void WColumnSettingsManager::FitEqualColumnsToGutter()
{
    const int count = columns.count;
    if (editGutter > maxGutter) {
        // The widest gutter is the one that leaves each column its minimum, so the two values
        // belong together.
        editGutter = maxGutter;
        editWidth = kMinColumnWidth;
    } else if (fixedFrameWidth) {
        editWidth = EqualWidthFor(count, editGutter);
    } else {
        editWidth = DvxToInch(columns.column[0].width);
        editGutter = count > 1 ? std::min(editGutter, (kMaxFrameWidth - count * editWidth) / (count - 1)) : 0.0;
    }
}

void WColumnSettingsManager::WidenGutter(int index, double growth)
{
    const int last = columns.count - 1;
    // The last gutter lies outside the frame: room taken for it would only make the frame narrower.
    if (index == last) {
        editWidth = DvxToInch(columns.column[index].width);
        editGutter = 0.0;
        return;
    }
    double missing = growth;
    // Widths give way before other gutters do, and the columns after the gutter before those up to
    // and including its own.
    ProcessingInc(Measure::Widths, missing, kMinColumnWidth, index + 1, last);
    ProcessingInc(Measure::Widths, missing, kMinColumnWidth, 0, index);
    ProcessingInc(Measure::Gutters, missing, 0.0, 0, index - 1);
    ProcessingInc(Measure::Gutters, missing, 0.0, index + 1, last);
    editGutter -= missing;
    StoreKeepingFrameWidth(columns.column[index].gutter, editGutter);
}

void WColumnSettingsManager::NarrowGutter(int index, double loss)
{
    // The last column has none after it. The span is then empty, Spread does nothing and the
    // gutter becomes 0.
    const std::span<TXT_Column> following = columns.Used().subspan(index + 1);
    if (following.empty())
        editGutter = 0.0;
    Spread(loss, following, &TXT_Column::width);
    columns.column[index].gutter = InchToDvx(editGutter);
}

void WColumnSettingsManager::OnChangeNumColumns(int count)
{
    count = std::clamp(count, 1, TXT_Columns::kMaxColumns);
    if (columns.equalWidth) {
        ChangeEqualColumnCount(count);
    } else if (fixedFrameWidth) {
        // Columns are added or removed one at a time, because each step rescales the others to
        // fill the same frame.
        while (columns.count < count)
            AddOneColumn();
        while (columns.count > count)
            DeleteOneColumn();
    } else {
        if (count < columns.count) {
            columns.count = count;
            // The column that is now last has nothing to be separated from.
            columns.column[count - 1].gutter = 0;
        } else if (count > columns.count) {
            AppendNarrowColumns(count);
        }
        frameWidth = GetFrameWidth();
        ShowAllData();
    }
}

void WColumnSettingsManager::ChangeEqualColumnCount(int count)
{
    if (!fixedFrameWidth) {
        // In a frame that may grow, the columns keep their width. A single column gets a gutter
        // here because FitEqualColumnsToWidth copies the first column's gutter to all.
        editWidth = DvxToInch(columns.column[columns.count - 1].width);
        if (columns.count == 1)
            columns.column[0].gutter = InchToDvx(kNewGutter);
    } else if (columns.count > 1 || count > 1) {
        count = columns.count == 1 ? SplitSingleColumn(count) : FitEqualColumnCount(count);
        SetUiNumColumns(count);
    }
    // The count must be stored before the limits are renewed, and the limits before OnChangeWidth
    // checks the width against them.
    columns.count = count;
    SetMinMaxValue();
    OnChangeWidth(kNoColumn);
    RefreshAllData(kNoColumn);
}

// Sets editWidth for as many of the columns as fit with the usual gutter, and returns their number.
int WColumnSettingsManager::SplitSingleColumn(int count)
{
    // At a count of 1 no gutter enters the sum, so the loop needs to go no further.
    while (count > 1 && EqualWidthFor(count, kNewGutter) < kMinColumnWidth)
        --count;
    editWidth = EqualWidthFor(count, kNewGutter);
    if (editWidth < kMinColumnWidth)
        editWidth = 0.0;
    return count;
}

// The same for a frame that has gutters already, which give way before any column is refused.
int WColumnSettingsManager::FitEqualColumnCount(int count)
{
    double gutter = DvxToInch(columns.column[0].gutter);
    // Captures by reference, so each call sees the gutter and count as the loops have changed
    // them.
    const auto tooNarrow = [&] { return EqualWidthFor(count, gutter) < kMinColumnWidth; };
    while (tooNarrow() && gutter - kStep > 0.0)
        gutter -= kStep;
    while (tooNarrow() && count > columns.count)
        --count;
    // Nothing fits even with narrow gutters: the present number and width stay.
    if (tooNarrow()) {
        editWidth = DvxToInch(columns.column[0].width);
        return columns.count;
    }
    // The reduced gutter is not stored. FitEqualColumnsToWidth derives it again from this width.
    editWidth = EqualWidthFor(count, gutter);
    return count;
}

void WColumnSettingsManager::AppendNarrowColumns(int count)
{
    const double room = kMaxFrameWidth - GetFrameWidth();
    int32_t gutter = InchToDvx(kNewGutter);
    // Each new column brings its minimum width and one gutter.
    const auto tooWide = [&] { return (count - columns.count) * (DvxToInch(gutter) + kMinColumnWidth) > room; };
    // The gutter starts at 127000 units and falls by 2540, so it reaches exactly 0 after 50 steps
    // and never goes below.
    while (tooWide() && gutter > 0)
        gutter -= kNewGutterStep;
    while (tooWide() && count > columns.count)
        --count;
    SetUiNumColumns(count);

    for (; columns.count < count; ++columns.count) {
        // The column that was last so far needs a gutter now that another follows it.
        columns.column[columns.count - 1].gutter = gutter;
        columns.column[columns.count] = {InchToDvx(kMinColumnWidth), 0};
    }
}

void WColumnSettingsManager::AddOneColumn()
{
    const int count = columns.count;
    if (count >= TXT_Columns::kMaxColumns)
        return;
    auto& column = columns.column;
    if (count <= 1) {
        const double width = DvxToInch(column[0].width);
        const double gutter = width > kNewGutter ? kNewGutter : 0.0;
        // A single column of 6 inches becomes two of 2.75 with a gutter of 0.5. One no wider than
        // the usual gutter is halved without any.
        column[0] = {InchToDvx((width - gutter) / 2), InchToDvx(gutter)};
        column[1] = {column[0].width, 0};
        columns.count = 2;
        return;
    }
    const double total = GetFrameWidth();
    // Shrinks the columns just enough for a copy of the last one to fit. Two columns of 2.75 with
    // a gutter of 0.5 fill 6 inches; a third would add 3.25, so all are scaled by 6 / 9.25.
    Scale(columns.Used(), total / (total + LastColumnExtent(columns)));
    column[count - 1].gutter = column[count - 2].gutter;
    column[count] = {column[count - 1].width, 0};
    ++columns.count;
}

void WColumnSettingsManager::DeleteOneColumn()
{
    if (columns.count <= 2) {
        columns.column[0] = {BvnMath::ClampToInt32(columns.TotalWidth()), 0};
        columns.count = 1;
        return;
    }
    const double total = GetFrameWidth();
    // Measured before the count drops, while the last column is still there. Three columns of 1.5
    // with gutters of 0.75 fill 6 inches; without the last 2.25 the rest grows by 6 / 3.75 = 1.6
    // to two columns of 2.4 and a gutter of 1.2.
    const double factor = total / (total - LastColumnExtent(columns));
    --columns.count;
    Scale(columns.Used(), factor);
    columns.Used().back().gutter = 0;
}
