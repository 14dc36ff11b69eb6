// Where a text's lines and frames lie, and stretching a frame by its edges, columns and gutters.

#include <BvnMath/Matrix.h>
#include <BvnMath/Rect.h>
#include <BvnMath/Rounding.h>

#include <algorithm>
#include <cmath>

#include "core/Paragraph.h"
#include "core/TextImp.h"
#include "format/LineArray.h"
#include "format/ThreadFormatFlag.h"

using namespace QmkTxt;
using BvnMath::ClampToInt32;

namespace {

/// No column may be dragged narrower than this: a quarter of an inch.
constexpr int32_t kMinColumnWidth = 63500;

// The line is taken by non-const reference because asking for an extent may first measure it.
RECT ExtentOf(WLine& line, TextExtent extent)
{
    switch (extent) {
    case TextExtent::Cells: return line.GetExtent2(Measure::IfNeeded);
    case TextExtent::RotatedCells: return line.GetExtent3(Measure::IfNeeded);
    case TextExtent::Ink: break;
    }
    return line.GetExtents(Measure::IfNeeded);
}

/// Without formatting, the lines after the frame's last may still hold the frame's text, as far as they are laid out
/// and fit the paragraphs as they now are.
int32_t LastLineAsItLies(const TextImp& text, int32_t last)
{
    // Capping at the last existing line keeps the index last + 1 below within the array.
    const int32_t lastValid = std::min(text.GetStreamInfo().lastValidLine, text._Lines().Count() - 1);
    while (last < lastValid) {
        const WLine& next = text._Line(last + 1);
        // The paragraph index is tested first, because the character count is asked of that very
        // paragraph. A line that ends at character 40 of a paragraph now holding 25 is stale and
        // ends the walk, so no line after it is taken either.
        if (next.paragraphIndex >= text.NumParagraphs() ||
            next.GetLastCharIndex() > text.NumCharacters(next.paragraphIndex))
            break;
        ++last;
    }
    return last;
}

// Edges count as inside. The y axis points up here, so bottom is the smaller value.
bool Contains(const RECT& box, POINT point)
{
    return box.left <= point.x && point.x <= box.right && box.bottom <= point.y && point.y <= box.top;
}

/// The drag, turned with the frame so that its x axis is the frame's.
struct Drag
{
    double angle = 0;
    double dx = 0;
    double dy = 0;
};

// Rotates the page drag by minus the frame's angle. In a frame turned by 90 degrees, a drag of (0,
// 100) on the page becomes dx = 100, dy = 0, so it changes column widths and not the height.
Drag DragInFrame(const MATRIX& transform, const STRETCHINFO& request)
{
    const double angle = std::atan2(transform.yx, transform.xx);
    const double x = static_cast<double>(request.end.x) - request.start.x;
    const double y = static_cast<double>(request.end.y) - request.start.y;
    return {angle, std::cos(angle) * x + std::sin(angle) * y, -std::sin(angle) * x + std::cos(angle) * y};
}

void MoveOrigin(MATRIX& transform, double dx, double dy)
{
    transform.tx += dx;
    transform.ty += dy;
}

int32_t AtLeastMinimum(double width)
{
    return std::max(kMinColumnWidth, BvnMath::RoundToInt32(width));
}

/// The edges and gutters of a frame's columns, as the text tool drags them.
class ColumnStretch
{
public:
    // The column index is only stored here, so it may be out of range until a column is really
    // dragged. Callers must ask IsColumn before DragSide and IsInnerGutter before DragGutter, as
    // those index the array unchecked.
    ColumnStretch(FRAMEDATA& frame, int32_t column, int32_t drag)
        : m_frame(frame), m_columns(frame.GetColumns()), m_column(column), m_drag(drag)
    {}

    bool IsColumn() const { return m_column >= 0 && m_column < m_columns.count; }
    /// Gutter c lies between columns c and c + 1.
    bool IsInnerGutter() const { return m_column >= 0 && m_column + 1 < m_columns.count; }

    void DragSide(StretchKind kind)
    {
        // Dragging a left side to the left is a negative drag but widens the column, hence the
        // change of sign.
        const int32_t signedDrag = kind == StretchKind::ColumnLeft ? -m_drag : m_drag;
        if (!m_frame.GetColumnsEqualWidth()) {
            TXT_Column& column = m_columns.column[m_column];
            column.width = AtLeastMinimum(static_cast<double>(column.width) + signedDrag);
        } else {
            // With equal widths the drag applies to the whole frame, and every column and gutter
            // is scaled alike. Three columns of 120000 with gutters of 20000 span 400000; a drag
            // of 100000 gives the factor 1.25, so 150000 and 25000, spanning 500000. A total of
            // zero keeps the factor at 1 instead of dividing by it.
            const double total = static_cast<double>(m_columns.TotalWidth());
            const double factor = total != 0 ? (total + signedDrag) / total : 1;
            // This must be a copy: the loop overwrites the dragged column too, and a reference
            // would scale later columns from changed values.
            const TXT_Column model = m_columns.column[m_column];
            for (TXT_Column& column : m_columns.Used())
                column = {AtLeastMinimum(model.width * factor), BvnMath::RoundToInt32(model.gutter * factor)};
        }
        m_frame.SetColumns(m_columns);
    }

    void DragGutter(StretchKind kind)
    {
        if (m_frame.GetColumnsEqualWidth())
            DragEqualGutters(kind);
        else
            DragOneGutter(kind);
        m_frame.SetColumns(m_columns);
    }

private:
    // The column beside the dragged side and the gutter share what they had between them.
    void DragOneGutter(StretchKind kind)
    {
        // The start of gutter c is the right side of column c, and its end is the left side of
        // column c + 1. Column c stores the gutter in both cases.
        const bool start = kind == StretchKind::GutterStart;
        TXT_Column& gutterOwner = m_columns.column[m_column];
        int32_t& width = m_columns.column[start ? m_column : m_column + 1].width;
        const int64_t shared = int64_t{width} + gutterOwner.gutter;
        const int64_t wanted = int64_t{width} + (start ? m_drag : -int64_t{m_drag});
        // The inner max keeps the upper bound from falling below the lower one, which std::clamp
        // requires. With a width of 200000 and a gutter of 50000, a start drag of 80000 wants
        // 280000 but gets 250000 and leaves no gutter; a drag of -180000 stops at 63500 and leaves
        // 186500.
        const int64_t fitted = std::clamp<int64_t>(wanted, kMinColumnWidth, std::max<int64_t>(shared, kMinColumnWidth));
        width = ClampToInt32(fitted);
        gutterOwner.gutter = ClampToInt32(std::max<int64_t>(shared - fitted, 0));
    }

    // Every column and gutter changes alike, so that the frame keeps its width.
    void DragEqualGutters(StretchKind kind)
    {
        const int64_t count = m_columns.count;
        const int64_t total = m_columns.TotalWidth();
        const int64_t widest = total / count;
        const int64_t widestGutter = (total - count * kMinColumnWidth) / (count - 1);
        const bool start = kind == StretchKind::GutterStart;
        // The divisor makes the dragged edge itself follow the pointer, as all columns before it
        // change too. With three columns and the start of gutter 1 dragged by 30000, the step is
        // 30000: two widths gain 60000 each, the gutter between them loses 90000, and the edge
        // moves by 30000. Integer division drops any remainder.
        const int64_t step = m_drag / (start ? count - m_column - 1 : int64_t{m_column} + 1);
        const int64_t sign = start ? 1 : -1;

        const TXT_Column model = m_columns.column[m_column];
        int64_t width = model.width + sign * step * (count - 1);
        int64_t gutter = model.gutter - sign * step * count;
        // At either limit the gutter is computed from the total again, so that width and gutter
        // still fill the frame. For a total of 1000000 and three columns, the limits are 63500
        // with gutters of 404750, and 333333 with none.
        if (width < kMinColumnWidth) {
            width = kMinColumnWidth;
            gutter = widestGutter;
        } else if (width > widest) {
            width = widest;
            gutter = 0;
        }
        for (TXT_Column& column : m_columns.Used())
            column = {ClampToInt32(width), ClampToInt32(gutter)};
    }

    FRAMEDATA& m_frame;
    TXT_Columns m_columns;
    int32_t m_column;
    int32_t m_drag;
};

} // namespace

bool TextImp::GetTextBBox(FrameID frame, RECT& box, const TextBoxOptions& options)
{
    return GetTextBBox(m_frames.GetIndex(frame), box, options);
}

// The box is in the frame's own coordinates unless options.transformed is set. True with an
// all-zero box means that there is nothing to enclose; false means that formatting failed.
bool TextImp::GetTextBBox(int32_t frame, RECT& box, const TextBoxOptions& options)
{
    box = BvnMath::kEmptyRect;
    // The order matters: with asItLies set, FormatFrame is not called at all. Otherwise its
    // failure is tolerated while the thread format flag is set, and the lines are used as they
    // stand.
    if (!options.asItLies && !FormatFrame(frame) && !GetThreadFormatFlag())
        return false;

    const std::optional<LineRange> lines = m_lines->GetFirstAndLastLinesInFrame(frame, LineScope::All);
    if (!lines) {
        box = {};
        return true;
    }
    const int32_t last = options.asItLies ? LastLineAsItLies(*this, lines->last) : lines->last;
    // Lines beyond the last valid one, and those still marked for rebreaking, add nothing to the
    // box.
    for (int32_t index = lines->first; index <= last && index <= m_stream->lastValidLine; ++index) {
        if (WLine& line = _Line(index); line.GetRebreakType() == REBREAKTYPE::Valid)
            BvnMath::UnionRect(box, ExtentOf(line, options.extent));
    }
    if (m_shared->showNonPrinting && options.extent == TextExtent::Ink && BvnMath::IsValidRect(m_shared->editingBox))
        BvnMath::UnionRect(box, m_shared->editingBox);

    // A box without width or height is zeroed as well, so callers need not tell it from one that
    // no line has entered.
    if (!BvnMath::IsValidRect(box) || box.left == box.right || box.bottom == box.top) {
        box = {};
    } else if (options.transformed) {
        // All four corners are needed, as any of them may be outermost after a turn. A square of
        // 100 turned by 45 degrees gets an upright box about 141 wide.
        std::array<POINT, 4> corners = BvnMath::GetRectCorners(box);
        _Frame(frame).GetTransfo().TransformPoints(corners);
        box = BvnMath::GetPointsBBox(corners);
    }
    return true;
}

// Positions are in the frame's coordinates. A baseline at 1000 with a descent of 200 and an ascent
// of 800 gives a bottom of 800 and a top of 1800.
bool TextImp::GetLinePosData(int32_t index, TXT_LinePosData& data) const
{
    if (index < 0 || index >= m_lines->Count())
        return false;
    WLine& line = _Line(index);
    const WFrame& frame = _Frame(line.frameIndex);
    const RECT extent = line.GetExtent3(Measure::IfNeeded);

    data.left = extent.left;
    data.right = extent.right;
    // A column of a later one starts further right than the first.
    if (frame.IsRectangular() && !IsArtisticText()) {
        data.right = ClampToInt32(int64_t{frame.GetColumnOrigin(line.columnIndex)} +
                                  frame.GetColumnWidth(line.columnIndex));
    }
    data.baseline = line.GetPosition().y;
    data.bottom = ClampToInt32(int64_t{data.baseline} - line.descent);
    data.top = ClampToInt32(int64_t{data.baseline} + line.ascent);

    // Character indexes count from 0 within a paragraph. If the previous line ends at 9 and this
    // one at 24, it has 15 characters, or 14 in artistic text. A paragraph's first line ending at
    // 9 has 10.
    const WLine* previous = index > 0 ? &_Line(index - 1) : nullptr;
    if (previous && previous->paragraphIndex == line.paragraphIndex)
        data.characters = line.GetLastCharIndex() - previous->GetLastCharIndex() - (IsArtisticText() ? 1 : 0);
    else
        data.characters = line.GetLastCharIndex() + 1;
    data.frame = frame.GetID();
    return true;
}

// An invalid range leaves the output untouched, but a failure midway leaves it partly filled, so
// use it only after true.
bool TextImp::GetLinePosData(const LineRange& lines, std::vector<TXT_LinePosData>& out) const
{
    if (lines.IsInvalid() || lines.first > lines.last)
        return false;
    out.clear();
    out.reserve(static_cast<size_t>(lines.GetSize()));
    for (int32_t index = lines.first; index <= lines.last; ++index) {
        if (!GetLinePosData(index, out.emplace_back()))
            return false;
    }
    return true;
}

// A frame without lines is a success with an empty list; only failed formatting returns false.
bool TextImp::GetLinePosData(FrameID id, std::vector<TXT_LinePosData>& out)
{
    const int32_t frame = m_frames.GetIndex(id);
    if (!FormatFrame(frame))
        return false;
    const std::optional<LineRange> lines = m_lines->GetFirstAndLastLinesInFrame(frame, LineScope::All);
    if (!lines) {
        out.clear();
        return true;
    }
    return GetLinePosData(*lines, out);
}

RECT TextImp::GetQuickLineBBox(int32_t line) const
{
    TXT_LinePosData data;
    GetLinePosData(line, data);
    return {data.left, data.top, data.right, data.bottom};
}

// The point is brought into the frame's coordinates once, instead of turning every line's box onto
// the page. In rectangular frames of non-artistic text a line's box reaches the column's right
// edge, so the blank rest of a short line counts as text.
bool TextImp::IsPointOverText(int32_t frame, const POINT* point)
{
    if (!point || !FormatFrame(frame))
        return false;
    const std::optional<LineRange> lines = m_lines->GetFirstAndLastLinesInFrame(frame, LineScope::All);
    if (!lines)
        return false;

    MATRIX toFrame = _Frame(frame).GetTransfo();
    // A transform that cannot be inverted, such as one scaled to nothing, has no point to compare.
    if (!toFrame.Invert(MATRIX::kEpsilon))
        return false;
    const POINT inFrame = toFrame.Transform(*point);
    for (int32_t line = lines->first; line <= lines->last; ++line) {
        if (Contains(GetQuickLineBBox(line), inFrame))
            return true;
    }
    return false;
}

bool TextImp::IsPointOverText(FrameID frame, const POINT* point)
{
    return IsPointOverText(m_frames.GetIndex(frame), point);
}

// Changes are made on a local record and reach the frame only through SetFrameData at the end. The
// early returns therefore leave the frame as it was, and still report Done.
TXT_RESULT TextImp::StretchTextFrame(const STRETCHINFO& request)
{
    FRAMEDATA data;
    if (!GetFrameData(request.frame, data))
        return TXT_RESULT::Done;

    MATRIX& transform = data.GetTransfo();
    const Drag drag = DragInFrame(transform, request);
    const int32_t height = data.GetRectangleHeight();
    ColumnStretch columns(data, request.column, BvnMath::RoundToInt32(drag.dx));

    switch (request.kind) {
    case StretchKind::Top: {
        // The frame's y axis is (-sin, cos) on the page, so the origin follows the dragged top
        // edge.
        MoveOrigin(transform, -std::sin(drag.angle) * drag.dy, std::cos(drag.angle) * drag.dy);
        // Heights are negative, running down from the origin. With a height of -100, a drag of 30
        // upwards gives -130, and the bottom edge stays where it was.
        data.SetRectangleHeight(BvnMath::RoundToInt32(height - std::max(drag.dy, static_cast<double>(height) + 1)));
        break;
    }
    case StretchKind::Bottom:
        // The limit keeps the height at -1 or below: from -100, a drag of -10 gives -110, while
        // one of 300 is cut to 99 and gives -1.
        data.SetRectangleHeight(BvnMath::RoundToInt32(height + std::min(drag.dy, -static_cast<double>(height) - 1)));
        break;
    case StretchKind::ColumnLeft:
    case StretchKind::ColumnRight:
        if (!columns.IsColumn())
            return TXT_RESULT::Done;
        columns.DragSide(request.kind);
        // Columns run rightwards from the origin, so a dragged left side has to take the origin
        // along; otherwise the added width would appear on the right.
        if (request.kind == StretchKind::ColumnLeft)
            MoveOrigin(transform, std::cos(drag.angle) * drag.dx, std::sin(drag.angle) * drag.dx);
        break;
    case StretchKind::GutterStart:
    case StretchKind::GutterEnd:
        // There is nothing to drag beside the last column, nor in a frame of one.
        if (!columns.IsInnerGutter())
            return TXT_RESULT::Done;
        columns.DragGutter(request.kind);
        break;
    }
    SetFrameData(request.frame, data, {.checkShape = false, .force = true, .keepVJustify = true});
    return TXT_RESULT::Done;
}

bool TextImp::IsLinked() const
{
    return NumFrames() >= 2;
}

// Puts an empty selection at the first character of the frame's content, with a negative character
// index raised to 0. A frame without content leaves the selection alone.
void TextImp::InitFrameForTemporaryDuplication(FrameID id)
{
    const std::optional<FrameContent> content = m_lines->GetCharRangeOfFrame(m_frames.GetIndex(id), LineScope::All);
    if (content) {
        const CharIndex first = content->characters.start;
        m_stream->selection = SELECTION(CharIndex(first.paragraph, std::max(first.character, 0)));
    }
}
