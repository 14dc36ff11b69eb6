// Lines are always laid from the top down. To put them anywhere else, a frame is measured and laid out again.

#include "format/VerticalLayout.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <optional>

#include <BvnMath/Rounding.h>

#include "core/Paragraph.h"
#include "core/TextImp.h"
#include "format/FormatCursor.h"
#include "format/LineArray.h"

namespace QmkTxt {
namespace {

using BvnMath::ClampToInt32;

int64_t ExtentOf(const WLine& line)
{
    return int64_t{line.ascent} + line.descent;
}

/// The text of one column, as it lies.
struct TXT_VJustifyColumnInfo
{
    LineRange lines;
    CharIndex lastChar;
    int64_t textTop = 0;
    int64_t textBottom = 0;
    int64_t tallestLine = 0;

    bool HoldsSameTextAs(const TXT_VJustifyColumnInfo& other) const
    {
        return lines.first == other.lines.first && lines.last == other.lines.last && lastChar == other.lastChar;
    }
};

/// The room that a frame gives its text, and where the text of each column lies. A column without lines has none.
struct TXT_VJustifyFrameInfo
{
    int64_t top = 0;
    int64_t bottom = 0;
    std::array<std::optional<TXT_VJustifyColumnInfo>, TXT_Columns::kMaxColumns> columns;

    int64_t Height() const { return top - bottom; }

    /// The bottom of the deepest column's text.
    std::optional<int64_t> DeepestText() const
    {
        std::optional<int64_t> deepest;
        for (const std::optional<TXT_VJustifyColumnInfo>& column : columns) {
            if (column)
                deepest = std::min(deepest.value_or(INT64_MAX), column->textBottom);
        }
        return deepest;
    }

    bool HoldsSameTextAs(const TXT_VJustifyFrameInfo& other) const
    {
        return std::ranges::equal(columns, other.columns, [](const auto& a, const auto& b) {
            return a.has_value() == b.has_value() && (!a || a->HoldsSameTextAs(*b));
        });
    }
};

/// A frame that can be laid out again and again from the same line on.
class FrameRelayout
{
public:
    FrameRelayout(TextImp& text, int32_t frame)
        : m_text(text), m_index(frame), m_firstLine(Lines().value_or(LineRange()).first)
    {}

    bool HasLines() const { return m_firstLine >= 0; }
    WFrame& Frame() const { return m_text._Frame(m_index); }
    /// Of the last layout.
    bool MissedBreak() const { return m_missedBreak; }

    bool LayOut(const ColumnAdjusts& adjusts, bool autoHeight = false)
    {
        MarkLines();
        std::optional<FORMATDATA> cursor = m_text.StartFormat();
        if (!cursor)
            return false;
        cursor->frame = m_index;
        cursor->column = 0;
        cursor->columnAdjust = adjusts;
        const bool formatted =
            m_text.FormatUpTo(*cursor, m_index, {.stopAtFrameEnd = true, .fitToCurve = true, .autoHeight = autoHeight});
        m_missedBreak = cursor->missedBreak;
        return formatted;
    }

    std::optional<LineRange> Lines() const
    {
        return m_text._Lines().GetFirstAndLastLinesInFrame(m_index, LineScope::Valid);
    }

    /// Empty when the frame has no lines.
    std::optional<TXT_VJustifyFrameInfo> GetVJustifyFrameInfo() const
    {
        const std::optional<LineRange> lines = Lines();
        if (!lines)
            return std::nullopt;
        TXT_VJustifyFrameInfo info{.top = TopOf(Frame()), .bottom = BottomOf(Frame())};
        for (int32_t column = 0; column < ColumnCountOf(Frame()); ++column) {
            if (const std::optional<LineRange> inColumn = m_text.GetFirstAndLastLinesInColumn(column, *lines))
                info.columns[column] = GetVJustifyColumnInfo(*inColumn);
        }
        return info;
    }

private:
    TXT_VJustifyColumnInfo GetVJustifyColumnInfo(const LineRange& lines) const
    {
        const WLine& first = m_text._Line(lines.first);
        const WLine& last = m_text._Line(lines.last);
        TXT_VJustifyColumnInfo info{.lines = lines,
                                    .lastChar = {last.paragraphIndex, last.lastChar},
                                    .textTop = int64_t{first.GetPosition().y} + first.ascent,
                                    .textBottom = BottomWithDropCap(last)};
        for (int32_t line = lines.first; line <= lines.last; ++line)
            info.tallestLine = std::max(info.tallestLine, ExtentOf(m_text._Line(line)));
        return info;
    }

    /// Lines that the frame once held may still follow one that has spilled over.
    void MarkLines() const
    {
        for (int32_t index = m_firstLine; index < m_text._Lines().Count(); ++index) {
            const WLine& line = m_text._Line(index);
            if (line.frameIndex <= m_index)
                m_text.SetRebreak(index, REBREAKTYPE::Reposition);
            else if (m_text._Line(std::max(index - 1, 0)).frameIndex > m_index && !line.continuesRow)
                break;
        }
        m_text.SetRebreak(m_firstLine, REBREAKTYPE::Reposition);
    }

    int32_t BottomWithDropCap(const WLine& line) const
    {
        PARAGRAPH& paragraph = line._Paragraph();
        LineRange lines;
        if (!paragraph.HasDropCap() || !paragraph.GetLineRange(lines))
            return BottomOf(line);
        const WLine& capLine = m_text._Line(lines.first);
        if (!capLine.IsInSameColumn(line))
            return BottomOf(line);
        return std::min(BottomOf(line), DropCapBottom(paragraph, capLine.GetPosition().y, capLine.ascent));
    }

    TextImp& m_text;
    int32_t m_index;
    int32_t m_firstLine;
    bool m_missedBreak = false;
};

// Vertical justification

/// The shift or the line gap that a column asks for, going by its unjustified text.
int32_t GetVShift(const TXT_VJustifyFrameInfo& frame, TXT_VJustify mode, int32_t column)
{
    const TXT_VJustifyColumnInfo& text = *frame.columns[column];
    const int64_t free = std::max<int64_t>(frame.Height() - std::abs(text.textTop - text.textBottom), 0);
    // Wide line spacing leaves some of the free space above the first line, and no line may be pushed out for that.
    const int64_t below = std::max<int64_t>(text.textBottom - frame.bottom, 0);
    switch (mode) {
    case TXT_VJustify::Centre: return ClampToInt32(std::min(free / 2, below));
    case TXT_VJustify::Bottom: return ClampToInt32(std::min(free, below));
    case TXT_VJustify::Full: return ClampToInt32(std::min(free, below) / std::max(text.lines.GetSize() - 1, 1));
    default: return 0;
    }
}

ColumnAdjust AsAdjust(TXT_VJustify mode, int32_t amount)
{
    return mode == TXT_VJustify::Full ? ColumnAdjust{.lineGap = amount} : ColumnAdjust{.shift = amount};
}

/// Negative while the text lies too high.
int64_t PlacementError(const TXT_VJustifyFrameInfo& frame, TXT_VJustify mode, const TXT_VJustifyColumnInfo& column)
{
    const int64_t above = std::abs(frame.top - column.textTop);
    const int64_t below = std::abs(column.textBottom - frame.bottom);
    const int32_t gaps = column.lines.GetSize() - 1;
    switch (mode) {
    case TXT_VJustify::Centre: return above - below;
    case TXT_VJustify::Bottom: return -below;
    default: return gaps > 0 ? -(below / gaps) : 0;
    }
}

/// The search ends once its interval, or outside spreading its error, is below that part of the column's tallest line.
int64_t SearchTolerance(TXT_VJustify mode, const TXT_VJustifyColumnInfo& column)
{
    constexpr int64_t kSpreadParts = 4;
    constexpr int64_t kShiftParts = 2;
    return column.tallestLine / (mode == TXT_VJustify::Full ? kSpreadParts : kShiftParts);
}

/// In a shaped frame, moving text changes how it wraps. Bisects for the amount that places the column best while it
/// keeps all its text, and leaves the frame laid out with that.
bool SearchColumnAdjust(FrameRelayout& layout, int32_t column, const TXT_VJustifyFrameInfo& unjustified,
                        ColumnAdjusts& adjusts)
{
    const TXT_VJustify mode = layout.Frame().GetVJustify();
    const TXT_VJustifyColumnInfo& text = *unjustified.columns[column];
    const int64_t tolerance = SearchTolerance(mode, text);

    int64_t low = 0;
    int64_t high = unjustified.Height();
    for (int64_t trial = GetVShift(unjustified, mode, column);;) {
        adjusts[column] = AsAdjust(mode, ClampToInt32(trial));
        if (!layout.LayOut(adjusts))
            return false;

        const std::optional<TXT_VJustifyFrameInfo> moved = layout.GetVJustifyFrameInfo();
        const TXT_VJustifyColumnInfo* movedText = moved && moved->columns[column] ? &*moved->columns[column] : nullptr;
        const bool keepsText = movedText && movedText->lastChar == text.lastChar;
        const int64_t error = keepsText ? PlacementError(*moved, mode, *movedText) : 0;
        (keepsText && error <= 0 ? low : high) = trial;
        low = std::min(low, high);

        const int64_t next = (low + high) / 2;
        const bool closeEnough =
            next == low || high - low < tolerance || (mode != TXT_VJustify::Full && std::abs(error) < tolerance);
        if (keepsText ? closeEnough : trial == 0)
            return true;
        // An amount that has lost the text it kept before can bound nothing.
        if (next == trial)
            low = 0;
        trial = (low + high) / 2;
    }
}

// Automatic height

/// The least that lets one more line in: that of a column's first line, or of the line that was left out.
int64_t SmallestUsefulStep(const TextImp& text, const TXT_VJustifyFrameInfo& frame, int64_t fallback)
{
    std::optional<int64_t> step;
    const auto consider = [&](int32_t line) { step = std::min(step.value_or(INT64_MAX), ExtentOf(text._Line(line))); };
    for (const std::optional<TXT_VJustifyColumnInfo>& column : frame.columns) {
        if (column)
            consider(column->lines.first);
    }
    if (text.NumLines() < text._Lines().Count())
        consider(text.NumLines());
    return step > 0 ? *step : fallback;
}

/// Deepening by whole lines overshoots: the frame would reach below every column by up to a line that none of them
/// holds. It ends where the deepest column's text does, unless the text would then fall into the columns otherwise.
bool EndAtDeepestColumn(TextImp& text, FrameRelayout& layout, const TXT_VJustifyFrameInfo& fits)
{
    WFrame& frame = layout.Frame();
    const int32_t found = BottomOf(frame);
    const std::optional<int64_t> deepest = fits.DeepestText();
    if (!frame.IsRectangular() || !deepest || *deepest <= found)
        return true;

    SetBottomKeepingSlant(frame, ClampToInt32(*deepest));
    if (!layout.LayOut({}))
        return false;
    const std::optional<TXT_VJustifyFrameInfo> trimmed = layout.GetVJustifyFrameInfo();
    if (text.TextIsFullyContained(false) && !layout.MissedBreak() && trimmed && trimmed->HoldsSameTextAs(fits))
        return true;
    SetBottomKeepingSlant(frame, found);
    return layout.LayOut({});
}

/// Starts from an even share of the depth that the text has in one column, and deepens the frame until all of it fits.
bool AdjustLastFormatedFrameForAutoColumnHeight(TextImp& text, FrameRelayout& layout)
{
    const std::optional<TXT_VJustifyFrameInfo> unbalanced = layout.GetVJustifyFrameInfo();
    if (!unbalanced || !unbalanced->columns[0])
        return true;
    const TXT_VJustifyColumnInfo& inOneColumn = *unbalanced->columns[0];
    WFrame& frame = layout.Frame();
    const int64_t fullDepth = BottomOf(text._Line(inOneColumn.lines.last));

    int64_t bottom = std::min(fullDepth / ColumnCountOf(frame), -inOneColumn.tallestLine);
    for (int32_t placedBefore = -1;;) {
        SetBottomKeepingSlant(frame, ClampToInt32(bottom));
        if (!layout.LayOut({}))
            return false;

        // Column breaks can leave text out of a frame of any depth.
        const bool stuck = bottom < inOneColumn.textBottom && text.NumLines() <= placedBefore;
        const TXT_VJustifyFrameInfo balanced = layout.GetVJustifyFrameInfo().value_or(TXT_VJustifyFrameInfo());
        const int64_t step = SmallestUsefulStep(text, balanced, inOneColumn.tallestLine);
        if (text.TextIsFullyContained(false))
            return layout.MissedBreak() || EndAtDeepestColumn(text, layout, balanced);
        if (layout.MissedBreak() || stuck || step <= 0)
            return true;
        placedBefore = text.NumLines();
        bottom -= step;
    }
}

} // namespace

bool FitFrameHeightToText(TextImp& text, int32_t frame)
{
    FrameRelayout layout(text, frame);
    if (!layout.HasLines())
        return true;
    if (ColumnCountOf(layout.Frame()) == 1) {
        SetBottomKeepingSlant(layout.Frame(), BottomOf(text._Line(layout.Lines()->last)));
        return true;
    }
    // A frame that grows keeps all its lines in the first column, wherever an earlier balancing had put them.
    return layout.LayOut({}, /*autoHeight=*/true) && AdjustLastFormatedFrameForAutoColumnHeight(text, layout);
}

bool JustifyFrameVertically(TextImp& text, int32_t frame)
{
    FrameRelayout layout(text, frame);
    if (!layout.HasLines())
        return true;
    // Several columns have been balanced in their height; a single one may still need room for a drop cap.
    const bool mayGrow = ColumnCountOf(layout.Frame()) == 1;
    // Lines that were valid still lie where the last justification put them.
    if (!layout.LayOut({}, mayGrow))
        return false;

    const std::optional<TXT_VJustifyFrameInfo> unjustified = layout.GetVJustifyFrameInfo();
    if (!unjustified)
        return true;
    const TXT_VJustify mode = layout.Frame().GetVJustify();
    const bool rectangular = layout.Frame().IsRectangular();
    ColumnAdjusts adjusts{};
    for (int32_t column = 0; column < ColumnCountOf(layout.Frame()); ++column) {
        if (!unjustified->columns[column])
            continue;
        if (rectangular)
            adjusts[column] = AsAdjust(mode, GetVShift(*unjustified, mode, column));
        else if (!SearchColumnAdjust(layout, column, *unjustified, adjusts))
            return false;
    }
    return !rectangular || layout.LayOut(adjusts, mayGrow);
}

} // namespace QmkTxt
