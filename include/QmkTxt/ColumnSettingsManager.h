#pragma once

#include <QmkTxt/Columns.h>
#include <QmkTxt/Export.h>

/// The model behind an editor of a frame's columns.
///
/// The editor derives from it and calls OnInit. For each change it writes the typed value into `editWidth` or
/// `editGutter`, calls the matching operation and reads the corrected values back. Values out of range are limited,
/// never refused. Columns are numbered from 1 as the user sees them, and the doubles are inches.
class QMKTXT_API WColumnSettingsManager
{
public:
    static constexpr int kNoColumn = -1;
    static constexpr double kMinColumnWidth = 0.25;
    static constexpr double kMaxFrameWidth = 1000.0;

    enum class Measure
    {
        Gutters,
        Widths,
    };

    WColumnSettingsManager() = default;
    WColumnSettingsManager(const WColumnSettingsManager&) = default;
    WColumnSettingsManager& operator=(const WColumnSettingsManager&) = default;
    virtual ~WColumnSettingsManager() = default;

    /// Tells the editor the count that was taken, which is below the one asked for when the columns do not fit.
    virtual void SetUiNumColumns(int /*count*/) {}
    /// Tells the editor to show the values again.
    virtual void ShowAllData() {}

    /// Starts editing. The count is limited to 1 to 8. Always true.
    bool OnInit(const TXT_Columns& initialColumns, char editorOption, bool keepFrameWidth);

    /// Takes `editWidth` as the width of the column, or of every column while they are equal.
    void OnChangeWidth(int column);
    /// Takes `editGutter` as the gutter after the column, or after every column while they are equal.
    void OnChangeGutter(int column);
    void OnChangeNumColumns(int count);
    /// Switching on evens the columns out around the first gutter.
    void SetEqualWidth(bool on, int column);

    /// Adds or removes the last column and scales the others, so that the frame keeps its width.
    void AddOneColumn();
    void DeleteOneColumn();

    /// Narrows the widths or gutters of the columns `first` to `last` (from 0) in turn, a thousandth of an inch at a
    /// time and not below `minimum`, and takes what it gains off `excess`. True when room is still missing.
    bool ProcessingInc(Measure measure, double& excess, double minimum, int first, int last);

    /// Writes the edited values into the columns, updates the frame width and the limits, and shows them.
    void RefreshAllData(int column);
    void SetMinMaxValue();

    /// The sum of the columns as they are now.
    double GetFrameWidth() const;
    static double DvxToInch(int32_t length);

    TXT_Columns columns;
    double editWidth = kMinColumnWidth;
    double editGutter = 0.0;
    char option = 1;             ///< The editor's own; only kept.
    bool fixedFrameWidth = true; ///< What one column gains, the others lose.
    double frameWidth = kMaxFrameWidth;
    double maxTotalWidth = kMaxFrameWidth;
    double maxColumnWidth = 0.0; ///< Kept up to date while the widths are equal.
    double maxGutter = 0.0;      ///< Likewise.

private:
    bool HasColumn(int column) const { return column >= 1 && column <= columns.count; }
    double EqualWidthFor(int count, double gutter) const;
    double LimitToFreeRoom(double value, double minimum, double present) const;
    void StoreKeepingFrameWidth(int32_t& length, double inches);

    void FitEqualColumnsToWidth();
    void FitEqualColumnsToGutter();
    void WidenColumn(int index, double growth);
    void NarrowColumn(int index, double loss);
    void WidenGutter(int index, double growth);
    void NarrowGutter(int index, double loss);

    void ChangeEqualColumnCount(int count);
    int SplitSingleColumn(int count);
    int FitEqualColumnCount(int count);
    void AppendNarrowColumns(int count);
};
