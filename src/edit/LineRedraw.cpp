// Erasing the area of a line that was laid out anew, and drawing it there.

#include <algorithm>
#include <ranges>
#include <vector>

#include <BvnMath/Rect.h>
#include <BvnMath/Rounding.h>
#include <QmkTxt/RenderDev.h>

#include "core/Paragraph.h"
#include "core/TextImp.h"
#include "core/TextInfo.h"
#include "edit/BackgroundDC.h"
#include "edit/EraseAreas.h"
#include "edit/PartialBackup.h"
#include "format/FormatCursor.h"
#include "format/LineArray.h"

using BvnMath::ClampToInt32;
using QmkTxt::LineRange;

namespace {

/// Characters grow out of their cells by up to this part of their size, in italics and swashes.
constexpr int32_t kOverhangPerSize = 10;

/// What the caller gives of the area of a line.
struct LineBounds
{
    int32_t yTop = kNoBound;
    int32_t yBottom = kNoBound;
    /// The area reaches up to the top of the column.
    bool fromColumnTop = false;
};

bool StartsColumn(const TextImp& text, int32_t line)
{
    return line == 0 || !text._Line(line - 1).IsInSameColumn(text._Line(line));
}

/// The text's last line ends no column: what lies below it is cleared once the whole pass is done.
bool EndsColumn(const TextImp& text, int32_t line)
{
    return line + 1 < text._Lines().Count() && !text._Line(line + 1).IsInSameColumn(text._Line(line));
}

/// The column above a line that starts one may still show lines that have moved on.
void ClearBeforeLine(TextImp& text, __DVXDC* dc, const WPartialBackup& backup, int32_t line)
{
    if (line > 0) {
        text.ClearCurrentColumn(dc, backup, line - 1, false, false, kToColumnBottom);
        return;
    }
    const int32_t frame = text._Line(0).frameIndex;
    if (frame <= 0 || text.GetStreamInfo().lastRedrawVisible)
        return;
    for (int32_t earlier = 0; earlier < std::min(frame, text.NumFrames()); ++earlier) {
        if (!text.IsFrameVisible(earlier))
            continue;
        for (int32_t column = 0; column < QmkTxt::ColumnCountOf(text.Frame(earlier)); ++column)
            text.ClearColumn(dc, backup, earlier, column, QmkTxt::kNoIndex, true, true, kToColumnBottom);
    }
}

/// Where the line before ends downwards, with the drop cap of its paragraph when that is another one.
int32_t BottomAbove(const TextImp& text, int32_t line)
{
    const WLine& previous = text._Line(line - 1);
    int32_t bottom = QmkTxt::BottomOf(previous);
    if (previous.paragraphIndex != text._Line(line).paragraphIndex && previous._Paragraph().HasDropCap())
        bottom = std::min(bottom, text.GetDropcapRect(line - 1, false).bottom);
    return bottom;
}

/// The column with the gutter to its left, which the old layout may have used too.
ColumnSpan ColumnWithGutterBefore(const WFrame& frame, int32_t column)
{
    const int32_t count = QmkTxt::ColumnCountOf(frame);
    const int32_t toTheLeft = HasMirroredColumns(frame) ? column + 1 : column - 1;
    const int32_t gutter = toTheLeft >= 0 && toTheLeft < count ? frame.GetColumnGutter(toTheLeft) : 0;
    const int32_t left = QmkTxt::ColumnLeft(frame, column);
    return {ClampToInt32(int64_t{left} - gutter), ClampToInt32(int64_t{left} + frame.GetColumnWidth(column))};
}

/// A line beside its paragraph's drop cap leaves the drop cap's area alone, but for the first line, which takes it in.
void KeepBesideDropCap(const TextImp& text, int32_t line, RECT& area, SIZE pixel)
{
    PARAGRAPH& paragraph = text._Line(line)._Paragraph();
    LineRange lines;
    if (!paragraph.HasDropCap() || !paragraph.GetLineRange(lines) || line > paragraph.GetLastDropCapLine())
        return;
    RECT dropCap = text.GetDropcapRect(line, false);
    if (paragraph.IsFirstCharRTL())
        area.right = std::min(area.right, dropCap.left);
    else
        area.left = std::max(area.left, dropCap.right);
    if (line == lines.first) {
        BvnMath::InflateRect(dropCap, pixel.cx, pixel.cy);
        BvnMath::UnionRect(area, dropCap);
    }
}

/// The size of the line's first character, which tells how far its ink may reach out sideways.
int32_t FirstCharSize(const TextImp& text, int32_t line)
{
    const WLine& shown = text._Line(line);
    const PARAGRAPH& paragraph = shown._Paragraph();
    int32_t first = shown.GetFirstCharIndex();
    if (paragraph.IsCReturnAt(first))
        ++first;
    if (first > shown.lastChar || !paragraph.HasCharacter(first))
        return 0;
    return paragraph.GetCharTypeSize(first, first + 1);
}

bool IsOnlyLineWithShiftedChars(const TextImp& text, int32_t line)
{
    const WLine& shown = text._Line(line);
    return text._Lines().Count() == 1 && line == 0 && !shown._Paragraph().IsEmpty() &&
           shown._Paragraph().HasShiftedOrRotatedChars();
}

/// From the bottom of the line before, or the column's top, down to the line's bottom.
void SpanRows(const TextImp& text, __DVXDC* dc, int32_t line, bool fromColumnTop, RECT& area)
{
    const WLine& shown = text._Line(line);
    area.top = fromColumnTop ? 0 : ClampToInt32(int64_t{shown.GetPosition().y} + shown.ascent);
    if (line > 0)
        area.top = std::max(area.top, BottomAbove(text, line));
    area.bottom = QmkTxt::BottomOf(shown);
    if (text.IsArtisticText() || line == text._Lines().Count() - 1)
        area.bottom = ClampToInt32(int64_t{area.bottom} - GetLogicalSizeOfDevicePixel(dc).cy);
}

/// Across the line's column and the gutter before it, or across the ink of a line that is as long as its text. False
/// for a shaped frame without an outline.
bool SpanColumns(const TextImp& text, __DVXDC* dc, int32_t line, RECT& area)
{
    WLine& shown = text._Line(line);
    if (!IsLaidOutInColumns(text)) {
        const RECT extent = shown.GetExtents(Measure::IfNeeded);
        area.left = extent.left;
        area.right = extent.right;
        return true;
    }
    const WFrame& frame = shown._Frame();
    ColumnSpan span = ColumnWithGutterBefore(frame, shown.columnIndex);
    span.left = ClampToInt32(int64_t{span.left} + std::min(shown.GetPosition().x, 0));
    if (!frame.IsRectangular()) {
        const std::optional<RECT> outline = GetInterceptsBounds(frame);
        if (!outline)
            return false;
        ReachOutToOutline(span, frame, shown.columnIndex, *outline);
    }
    area.left = span.left;
    area.right = span.right;
    KeepBesideDropCap(text, line, area, GetLogicalSizeOfDevicePixel(dc));
    return true;
}

/// Some texts have the extents of their lines reach out by their ascent, on the side where the text's first paragraph
/// ends its lines.
void ReachOutByAscent(const TextImp& text, int32_t line, RECT& area)
{
    if (!text.GetSharedData().widenExtentsByAscent || text.NumParagraphs() == 0)
        return;
    const int32_t ascent = text._Line(line).ascent;
    if (text._Paragraph(0).IsRTL())
        area.left = ClampToInt32(int64_t{area.left} - ascent);
    else
        area.right = ClampToInt32(int64_t{area.right} + ascent);
}

/// Artistic text is erased across all that its editing has drawn on so far, which the area joins.
void SpanEditingBox(TextImp& text, int32_t line, const LineBounds& bounds, RECT& area)
{
    RECT& box = text.GetSharedData().editingBox;
    BvnMath::UnionRect(box, area);
    area.left = box.left;
    area.right = box.right;
    if (line != 0)
        return;
    area.top = bounds.yTop != kNoBound ? std::max(bounds.yTop, area.top) : std::max(area.top, box.top);
    if (bounds.yBottom != kNoBound)
        area.bottom = std::min(bounds.yBottom, area.bottom);
}

/// Nothing for a shaped frame without an outline.
std::optional<RECT> LineEraseArea(TextImp& text, __DVXDC* dc, int32_t line, const LineBounds& bounds)
{
    RECT area;
    SpanRows(text, dc, line, bounds.fromColumnTop, area);
    if (!SpanColumns(text, dc, line, area))
        return std::nullopt;
    ReachOutByAscent(text, line, area);
    const bool wholeExtents = IsOnlyLineWithShiftedChars(text, line);
    if (wholeExtents) {
        // What it covered before, and all its ink now, measured where that is not known yet.
        WLine& shown = text._Line(line);
        BvnMath::UnionRect(area, shown.GetFullExtents());
        BvnMath::UnionRect(area, shown.GetExtents(Measure::IfNeeded));
    }
    const int32_t reach = FirstCharSize(text, line) / kOverhangPerSize;
    area.left = ClampToInt32(int64_t{area.left} - reach);
    area.right = ClampToInt32(int64_t{area.right} + reach);

    if (!IsLaidOutInColumns(text) || wholeExtents)
        SpanEditingBox(text, line, bounds, area);
    else
        BvnMath::UnionRect(text.GetSharedData().editingBox, area);
    return area;
}

/// The lines of a column among lines of a frame, which go column by column; nothing for a column without lines.
std::optional<LineRange> LinesOfColumn(const TextImp& text, LineRange lines, int32_t column)
{
    const auto before = [&](int32_t line, int32_t of) { return text._Line(line).columnIndex < of; };
    const auto first = std::ranges::partition_point(std::views::iota(lines.first, lines.last + 1),
                                                    [&](int32_t line) { return before(line, column); });
    const auto stop = std::ranges::partition_point(std::views::iota(lines.first, lines.last + 1),
                                                   [&](int32_t line) { return before(line, column + 1); });
    if (*first >= *stop)
        return std::nullopt;
    return LineRange(*first, *stop - 1);
}

/// The lines to draw on an area that was painted over: the row, and the laid-out lines of its frame whose ink reaches
/// into the area, with those between them. Painting took that ink away: the line above loses its descenders, the line
/// below what its raised characters reach up, and a line of a column beside loses its end where the area takes in the
/// gutter or the lean of the frame. They are drawn in one go, so that none is drawn twice over the painted area, where
/// its smoothed edges would darken; what lies outside the area is clipped away.
LineRange LinesToDrawOver(TextImp& text, LineRange row, const RECT& area, SIZE pixel)
{
    const WLine& shown = text._Line(row.first);
    const Corners widened = WidenRectBySkew(area, Skew::Of(shown._Frame()));
    RECT painted = BvnMath::GetPointsBBox(widened);
    // Painting took a pixel more on every side, and smoothing takes ink a pixel further.
    BvnMath::InflateRect(painted, 2 * pixel.cx, 2 * pixel.cy);

    std::vector<int32_t> candidates;
    std::optional<LineRange> frame =
        text._Lines().GetFirstAndLastLinesInFrame(shown.frameIndex, QmkTxt::LineScope::Valid);
    if (frame)
        frame->last = std::min(frame->last, text.GetStreamInfo().lastValidLine);
    if (frame && frame->first <= frame->last) {
        // The rows above and below, with every piece of them where a hole in the frame cuts them.
        if (row.first > frame->first && text._Line(row.first - 1).IsInSameColumn(shown)) {
            int32_t above = row.first - 1;
            candidates.push_back(above);
            while (above > frame->first && text._Line(above).continuesRow)
                candidates.push_back(--above);
        }
        if (row.last < frame->last && text._Line(row.last + 1).IsInSameColumn(shown)) {
            candidates.push_back(row.last + 1);
            for (int32_t below = row.last + 2; below <= frame->last && text._Line(below).continuesRow; ++below)
                candidates.push_back(below);
        }
        for (const int32_t beside : {shown.columnIndex - 1, shown.columnIndex + 1}) {
            if (const std::optional<LineRange> column = LinesOfColumn(text, *frame, beside))
                for (int32_t line = column->first; line <= column->last; ++line)
                    candidates.push_back(line);
        }
    }
    LineRange lines = row;
    for (const int32_t line : candidates) {
        RECT ink = text._Line(line).GetExtents(Measure::IfNeeded);
        if (BvnMath::IsValidRect(ink) && BvnMath::IntersectRect(ink, painted))
            lines.Combine(LineRange(line, line));
    }
    return lines;
}

/// The line, and those that go on its row, on the background painted for them, with the ink of other lines that the
/// painting took away.
void DrawLine(TextImp& text, __DVXDC* dc, int32_t line, RECT area)
{
    const WFrame& frame = text._Line(line)._Frame();
    if (!dc || !text.IsRectVisibleInApp(area, frame))
        return;
    const RECT erased = area;
    CBkGrndDC& background = *text.GetBackgroundDC();
    const BackgroundScope painted(background, background.Begin(dc, area, frame, text.IsArtisticText()));
    __DVXDC* target = painted.Began() ? background.dc : dc;

    const std::shared_ptr<QmkTxt::IRenderDev> device = text.CreateRenderDevForEditing(target, false);
    if (!device)
        return;
    const int32_t count = text._Lines().Count();
    LineRange row(line, line);
    while (row.last + 1 < count && text._Line(row.last + 1).continuesRow)
        ++row.last;
    if (!painted.Began()) {
        text.RenderTextLines(device, row, false, false);
        return;
    }
    text.RenderTextLines(device, LinesToDrawOver(text, row, erased, GetLogicalSizeOfDevicePixel(dc)), false, false);
}

} // namespace

void TextImp::EraseAndRenderLine(__DVXDC* dc, int32_t line, const WPartialBackup& backup, bool draw, int32_t yTop,
                                 int32_t yBottom, bool clearToColumnEnd)
{
    if (line < 0 || line >= m_lines->Count())
        return;
    const bool startsColumn = StartsColumn(*this, line);
    const bool clearing =
        ((m_stream->lastRedrawVisible || line == 0) && startsColumn) || (clearToColumnEnd && EndsColumn(*this, line));
    const int32_t frame = _Line(line).frameIndex;
    const bool visible = draw && frame >= 0 && frame < NumFrames() && IsFrameVisible(frame);

    if (clearing)
        ClearBeforeLine(*this, dc, backup, line);
    if (visible) {
        const LineBounds bounds{yTop, yBottom, clearToColumnEnd && startsColumn};
        const std::optional<RECT> area = LineEraseArea(*this, dc, line, bounds);
        if (!area)
            return;
        DrawLine(*this, dc, line, *area);
        m_stream->lastRedrawVisible = true;
    } else if (clearing) {
        m_stream->lastRedrawVisible = false;
    }
}

bool TextImp::IsRectVisibleInApp(const RECT& rect, const FRAMEDATA& frame) const
{
    constexpr double kTolerance = 0.001;
    const MATRIX& transform = frame.GetTransfo();
    RECT page;
    if (transform.IsSkewedOrRotated(kTolerance)) {
        page = BvnMath::GetTransformedBBox(rect, transform);
    } else {
        const POINT topLeft = transform.Transform(POINT{rect.left, rect.top});
        const POINT bottomRight = transform.Transform(POINT{rect.right, rect.bottom});
        page = {topLeft.x, topLeft.y, bottomRight.x, bottomRight.y};
        BvnMath::NormalizeRect(page);
    }
    TXT_RectVisibleRequest request{.document = m_info->initData.document, .rect = page};
    return !m_info->AskHost(TXT_HostRequest::IsRectVisible, &request) || request.visible;
}

bool PARAGRAPH::HasShiftedOrRotatedChars() const
{
    if (m_chars.HasFittedKernInfo())
        return true;
    const bool vertical = m_shared->IsVerticalText();
    for (int32_t i = 0; i < m_chars.GetCharInfoCount(); ++i) {
        const CHARINFO& entry = m_chars.GetCharInfo(i);
        if (entry.IsFree())
            continue;
        if ((entry.UseCharHShift() && entry.GetCharHShift() != 0) ||
            (entry.UseCharVShift() && entry.GetCharVShift() != 0) ||
            (vertical && entry.UseCharAngle() && entry.GetCharAngle() != 0))
            return true;
    }
    return false;
}
