// Erasing what lies below the last laid-out line of a column: old lines that moved on or went.

#include <algorithm>

#include <BvnMath/Rect.h>
#include <BvnMath/Rounding.h>
#include <QmkTxt/ParagraphRecords.h>
#include <QmkTxt/RenderDev.h>

#include "core/Paragraph.h"
#include "core/TextImp.h"
#include "edit/BackgroundDC.h"
#include "edit/EraseAreas.h"
#include "edit/PartialBackup.h"
#include "format/FormatCursor.h"
#include "format/LineArray.h"

using BvnMath::ClampToInt32;
using QmkTxt::LineRange;

namespace {

/// Where the part of a column below a line lies: the column's whole width, down to its bottom.
struct ColumnArea
{
    // Heights grow upwards: the top is the larger number, and what lies lower has a smaller one.
    RECT rect;
    /// Before the margins of a device pixel: where the erased part starts, which an automatic height follows.
    int32_t top = 0;
};

/// Of an old line in the column: the first that ends as low as the line, or lower. For a backup of references, the
/// line itself.
std::optional<int32_t> FirstOldLineToErase(const TextImp& text, const WPartialBackup& backup, int32_t frame,
                                           int32_t column, int32_t fromLine)
{
    if (fromLine < 0)
        return std::nullopt;
    if (!backup.owned)
        return fromLine;
    const std::optional<LineRange> old = backup.LinesOfFrame(frame);
    if (!old)
        return std::nullopt;
    const int32_t bottom = QmkTxt::BottomOf(text._Line(fromLine));
    for (int32_t i = old->first; i <= old->last; ++i) {
        const _IFormattedLineBackup line = backup.Line(i);
        // With the line's bottom at -200, an old line that ends at -180 is passed over and one
        // that ends at -210 is taken. Lines of other columns do not count.
        if (line.info.columnIndex == column && line.Bottom() <= bottom)
            return i;
    }
    return std::nullopt;
}

/// Unwrapped artistic text starts its lines at the column's origin, before it or in its middle, as it is justified.
int32_t ArtisticLeft(const WPartialBackup& backup, const std::optional<int32_t>& firstOld, int32_t left, int32_t width)
{
    if (backup.NumParagraphs() == 0)
        return left;
    const _IParagraphBackup paragraph = backup.Paragraph(0);
    const auto justify = static_cast<TXT_Justify>(paragraph.justification);
    // Right-to-left text takes its left edge from where the old line really stood instead of
    // working it out from the width. Without an old line the column's origin has to do.
    if (paragraph.rightToLeft && justify != TXT_Justify::Left)
        return firstOld ? backup.Line(*firstOld).origin.x : left;
    // With the origin at 100 and a width of 60, centred text starts at 70 and right-justified text
    // at 40.
    switch (justify) {
    case TXT_Justify::Centre: return ClampToInt32(int64_t{left} - width / 2);
    case TXT_Justify::Right: return ClampToInt32(int64_t{left} - width);
    default: return left;
    }
}

/// The ink of old lines may have reached out of the column, and in some texts their extents reach out by their ascent
/// where their lines end.
void WidenByOldOverhangs(const TextImp& text, const WPartialBackup& backup, int32_t frame, int32_t column, RECT& area)
{
    const std::optional<LineRange> old = backup.LinesOfFrame(frame);
    if (!old)
        return;
    const bool byAscent = text.GetSharedData().widenExtentsByAscent;
    // The farthest reach among the column's old lines counts. Starting from 0, a negative overhang
    // cannot make the area narrower.
    int32_t left = 0;
    int32_t right = 0;
    int32_t ascentLeft = 0;
    int32_t ascentRight = 0;
    for (int32_t i = old->first; i <= old->last; ++i) {
        const _IFormattedLineBackup line = backup.Line(i);
        if (line.info.columnIndex != column)
            continue;
        const bool rightToLeft = line.info.paragraphIndex >= 0 && line.info.paragraphIndex < backup.NumParagraphs() &&
                                 backup.Paragraph(line.info.paragraphIndex).rightToLeft;
        // Leading and trailing follow the reading direction, so they change sides for a
        // right-to-left paragraph. The ascent below goes to the side where the line ends.
        left = std::max(left, rightToLeft ? line.info.trailingOverhang : line.info.leadingOverhang);
        right = std::max(right, rightToLeft ? line.info.leadingOverhang : line.info.trailingOverhang);
        if (byAscent) {
            int32_t& reach = rightToLeft ? ascentLeft : ascentRight;
            reach = std::max(reach, line.info.ascent);
        }
    }
    area.left = ClampToInt32(int64_t{area.left} - left - ascentLeft);
    area.right = ClampToInt32(int64_t{area.right} + right + ascentRight);
}

/// Nothing for a shaped frame without an outline.
std::optional<ColumnArea> AreaBelow(const TextImp& text, const WPartialBackup& backup, int32_t frameIndex,
                                    int32_t column, int32_t fromLine, const std::optional<int32_t>& firstOld,
                                    int32_t bottom)
{
    const WFrame& frame = text.Frame(frameIndex);
    const std::optional<RECT> outline = frame.IsRectangular() ? std::nullopt : GetInterceptsBounds(frame);
    if (!frame.IsRectangular() && !outline && IsLaidOutInColumns(text))
        return std::nullopt;

    const int32_t width = frame.GetColumnWidth(column);
    // With mirrored columns the next column lies to the left, so no gutter is added on the right.
    const int32_t gutterAfter = HasMirroredColumns(frame) ? 0 : frame.GetColumnGutter(column);
    ColumnSpan span;
    span.left = QmkTxt::ColumnLeft(frame, column);
    if (!IsLaidOutInColumns(text))
        span.left = ArtisticLeft(backup, firstOld, span.left, width);
    span.right = ClampToInt32(int64_t{span.left} + width + gutterAfter);
    if (outline && IsLaidOutInColumns(text))
        ReachOutToOutline(span, frame, column, *outline);

    ColumnArea area;
    area.rect.left = span.left;
    area.rect.right = span.right;
    WidenByOldOverhangs(text, backup, frameIndex, column, area.rect);
    // Without a line the area starts at the outline's top, or at 0, the top of a rectangular
    // frame.
    area.top = fromLine >= 0 ? QmkTxt::BottomOf(text._Line(fromLine)) : (outline ? outline->top : 0);
    area.rect.top = area.top;
    // A bottom that the caller gives wins over the frame's own. The rectangle's height serves
    // directly as a y coordinate, since the rectangle starts at 0.
    area.rect.bottom = bottom != kToColumnBottom ? bottom : outline ? outline->bottom : frame.GetRectangleHeight();
    return area;
}

/// A device pixel more on every side, and below a line one less at the top, so that the line keeps its last row.
void AddPixelMargins(__DVXDC* dc, RECT& area, bool belowLine)
{
    const SIZE pixel = GetLogicalSizeOfDevicePixel(dc);
    area.left = ClampToInt32(int64_t{area.left} - pixel.cx);
    area.right = ClampToInt32(int64_t{area.right} + pixel.cx);
    area.bottom = ClampToInt32(int64_t{area.bottom} - 2 * int64_t{pixel.cy});
    area.top = ClampToInt32(int64_t{area.top} + (belowLine ? -pixel.cy : pixel.cy));
}

bool IsVerticallyJustified(const WFrame& frame)
{
    const TXT_VJustify justify = frame.GetVJustify();
    return justify != TXT_VJustify::Top && justify != TXT_VJustify::Full;
}

bool IsBesideDropCap(const TextImp& text, int32_t line)
{
    const PARAGRAPH& paragraph = text._Line(line)._Paragraph();
    // Only the upper end needs a test: the paragraph is the line's own, so the line cannot lie
    // before it.
    return paragraph.HasDropCap() && line <= paragraph.GetLastDropCapLine();
}

/// Erases parts of a column of a frame on the device context, the frame's skew taken into account.
struct ColumnErase
{
    TextImp& text;
    __DVXDC* dc;
    const WFrame& frame;
    Skew skew;

    void Rect(const RECT& rect) const
    {
        text.DisplayBackgroundRect(dc, rect, frame, frame.IsUpright(), skew.offset, skew.height);
    }

    /// Beside the drop cap, and under it; the drop cap itself is drawn with the first line. Answers where the erased
    /// part starts under the drop cap.
    int32_t AroundDropCap(const RECT& area, int32_t line, const WPartialBackup& backup) const
    {
        const RECT dropCap = text.GetDropcapRect(line, false);
        const bool rightToLeft = backup.StartsRightToLeft(text._Line(line).paragraphIndex);
        // The drop cap's edge that faces the text divides the area. In a left-to-right column from
        // 0 to 500 with a drop cap from 0 to 80, the part beside it runs from 80 to 500 and the
        // part under it from 0 to 80.
        const int32_t inner = rightToLeft ? dropCap.left : dropCap.right;
        RECT beside = area;
        RECT under = area;
        (rightToLeft ? beside.right : beside.left) = inner;
        (rightToLeft ? under.left : under.right) = inner;
        under.top =
            rightToLeft ? dropCap.bottom : ClampToInt32(int64_t{dropCap.bottom} - GetLogicalSizeOfDevicePixel(dc).cy);
        Rect(beside);
        Rect(under);
        return dropCap.bottom;
    }

    /// Vertical justification may have moved the column's first line down.
    void AboveText(const RECT& area, int32_t column) const
    {
        const std::optional<LineRange> lines =
            text._Lines().GetFirstAndLastLinesInFrame(frame.Index(), QmkTxt::LineScope::All);
        if (!lines)
            return;
        int32_t first = lines->first;
        while (first < lines->last && text._Line(first).columnIndex != column)
            ++first;
        const WLine& top = text._Line(first);
        // Only the top and the bottom are replaced: the strip keeps the width of the erased area
        // and ends where the first line's ascent begins.
        RECT above = area;
        above.top = frame.IsRectangular() ? 0 : GetInterceptsBounds(frame).value_or(RECT{}).top;
        above.bottom = ClampToInt32(int64_t{top.GetPosition().y} + top.ascent);
        Rect(above);
    }
};

/// How a frame's columns are erased.
struct ColumnEraseOptions
{
    bool checkVJustify = false;
    bool updateAutoHeight = false;
    int32_t bottom = QmkTxt::kNoIndex;
};

/// Erases a frame after the one where the text ends: one fitted to a curve by the box of the line it showed, any
/// other column by column.
void ClearLaterFrame(TextImp& text, __DVXDC* dc, const WPartialBackup& backup, int32_t frame, ColumnEraseOptions erase)
{
    const WFrame& shown = text.Frame(frame);
    const bool usableOld = backup.NumParagraphs() > 0 && backup.Paragraph(0).usable;
    // A fitted frame whose old paragraph is not usable goes on to the columns below, where
    // ClearColumn turns it away unless the edit mode is Uniform.
    if (text.IsFrameFittedToACurve(frame) && usableOld) {
        if (const std::optional<LineRange> old = backup.LinesOfFrame(frame))
            text.DisplayBackgroundRect(dc, backup.Line(old->first).info.extents.ink, shown, true, 0, 0);
        return;
    }
    const bool justifies = shown.GetVJustify() != TXT_VJustify::Top && erase.checkVJustify;
    for (int32_t column = 0; column < QmkTxt::ColumnCountOf(shown); ++column)
        text.ClearColumn(dc, backup, frame, column, QmkTxt::kNoIndex, justifies, erase.updateAutoHeight, erase.bottom);
}

} // namespace

std::optional<RECT> GetInterceptsBounds(const FRAMEDATA& frame)
{
    const std::span<const POINT> points = frame.GetPolygon().GetCurve().GetPoints();
    // What stands in for a missing outline is up to the caller: AreaBelow gives up on text in
    // columns, while AboveText takes 0 as the top.
    if (points.empty())
        return std::nullopt;
    return BvnMath::GetPointsBBox(points);
}

bool IsLaidOutInColumns(const TextImp& text)
{
    return !text.GetSharedData().IsUnwrappedArtistic();
}

bool HasMirroredColumns(const WFrame& frame)
{
    return frame.GetRTLColumns() && frame._GetText().IsRTLControlsEnabled();
}

void ReachOutToOutline(ColumnSpan& span, const WFrame& frame, int32_t column, const RECT& outline)
{
    const int32_t last = QmkTxt::ColumnCountOf(frame) - 1;
    const bool mirrored = HasMirroredColumns(frame);
    // Column numbers follow the reading order: of three mirrored columns, number 2 is the leftmost
    // and number 0 the rightmost. A single column is both and gets both edges.
    const int32_t leftmost = mirrored ? last : 0;
    const int32_t rightmost = mirrored ? 0 : last;
    if (column == leftmost)
        span.left = outline.left;
    if (column == rightmost)
        span.right = outline.right;
}

// Works out the area below the line with the help of the old layout, paints the background over
// it, then lets an automatic frame height follow. A negative line stands for the whole column from
// its top. Whether the frame is visible is not asked here; ClearCurrentColumn and
// ClearRemainingColumns do that before they call.
void TextImp::ClearColumn(__DVXDC* dc, const WPartialBackup& backup, int32_t frame, int32_t column, int32_t fromLine,
                          bool checkVJustify, bool updateAutoHeight, int32_t bottom)
{
    if (fromLine >= m_lines->Count() || frame < 0 || frame >= NumFrames())
        return;
    // A column's rectangle does not tell where a line on a curve lies. ClearLaterFrame and
    // EraseAndRenderFittedLine erase such lines by their ink boxes instead.
    if (GetEditMode() != EditMode::Uniform && IsFrameFittedToACurve(frame))
        return;
    const std::optional<int32_t> firstOld = FirstOldLineToErase(*this, backup, frame, column, fromLine);
    // No old line reached as low as this one, so nothing is left over below it.
    if (fromLine >= 0 && !firstOld)
        return;
    std::optional<ColumnArea> area = AreaBelow(*this, backup, frame, column, fromLine, firstOld, bottom);
    if (!area)
        return;

    // A bottom above the line leaves nothing below it to erase; the line itself stays as it was drawn.
    const bool erases = area->rect.bottom <= area->rect.top;
    // The comparison above has to come before this: the margins pull the bottom down and could
    // make an area out of nothing.
    AddPixelMargins(dc, area->rect, fromLine >= 0);
    // The editing box of unwrapped artistic text takes in the area even when nothing is erased.
    if (!IsLaidOutInColumns(*this))
        BvnMath::UnionRect(m_shared->editingBox, area->rect);
    WFrame& shown = _Frame(frame);
    // The frame's skew is taken into account only for an area that goes down to the column's own
    // bottom; one cut off at a given bottom is painted without it.
    const ColumnErase erase{*this, dc, shown, bottom == kToColumnBottom ? Skew::Of(shown) : Skew{}};
    if (erases) {
        const bool besideDropCap = fromLine >= 0 && IsBesideDropCap(*this, fromLine);
        // The drop cap may reach lower than the line beside it, so its bottom becomes the place
        // that the automatic height follows.
        if (besideDropCap)
            area->top = erase.AroundDropCap(area->rect, fromLine, backup);
        else
            erase.Rect(area->rect);
        if (checkVJustify && fromLine >= 0 && IsVerticallyJustified(shown))
            erase.AboveText(area->rect, column);
    }

    // Text in an earlier column or frame can run on into the next, so only the very last column
    // decides the height.
    const bool lastColumn = frame == NumFrames() - 1 && column == QmkTxt::ColumnCountOf(shown) - 1;
    if (updateAutoHeight && IsLaidOutInColumns(*this) && lastColumn && shown.IsRectangular() &&
        shown.IsAutoFrameHeight())
        QmkTxt::SetBottomKeepingSlant(shown, area->top);
}

void TextImp::ClearCurrentColumn(__DVXDC* dc, const WPartialBackup& backup, int32_t line, bool checkVJustify,
                                 bool updateAutoHeight, int32_t bottom)
{
    if (line < 0 || line >= m_lines->Count())
        return;
    const WLine& shown = _Line(line);
    if (shown.frameIndex < 0 || shown.frameIndex >= NumFrames() || !IsFrameVisible(shown.frameIndex))
        return;
    ClearColumn(dc, backup, shown.frameIndex, shown.columnIndex, line, checkVJustify, updateAutoHeight, bottom);
}

void TextImp::ClearRemainingColumns(__DVXDC* dc, const WPartialBackup& backup, bool checkVJustify, int32_t lastLine,
                                    bool updateAutoHeight, int32_t bottom, bool drawBorders)
{
    if (NumFrames() == 0)
        return;
    if (lastLine < 0 || lastLine >= m_lines->Count()) {
        // Without a valid line there is no place where the text ends: the first frame's columns
        // are erased from their tops, and the method is done.
        if (m_stream->lastValidLine < 0 || m_lines->Count() == 0) {
            if (IsFrameVisible(0)) {
                for (int32_t column = 0; column < QmkTxt::ColumnCountOf(Frame(0)); ++column)
                    ClearColumn(dc, backup, 0, column, QmkTxt::kNoIndex, checkVJustify, updateAutoHeight, bottom);
            }
            return;
        }
        // The last valid line may lie past the lines that exist, so it is cut to the last index:
        // 12 with 10 lines gives 9.
        lastLine = std::min(m_stream->lastValidLine, m_lines->Count() - 1);
    }

    const WLine& last = _Line(lastLine);
    const int32_t frame = last.frameIndex;
    if (frame < 0 || frame >= NumFrames())
        return;
    if (IsFrameVisible(frame)) {
        // The column where the text ends is erased only below its last line; the columns after it
        // are erased from their tops.
        ClearCurrentColumn(dc, backup, lastLine, checkVJustify, updateAutoHeight, bottom);
        for (int32_t column = last.columnIndex + 1; column < QmkTxt::ColumnCountOf(Frame(frame)); ++column)
            ClearColumn(dc, backup, frame, column, QmkTxt::kNoIndex, checkVJustify, updateAutoHeight, bottom);
        // The borders come after the erasing, which may have painted over them.
        if (drawBorders)
            RenderFrameBorders(dc, Frame(frame).GetID(), false, nullptr, true);
    }

    for (int32_t later = frame + 1; later < NumFrames(); ++later) {
        if (!IsFrameVisible(later))
            continue;
        ClearLaterFrame(*this, dc, backup, later, {checkVJustify, updateAutoHeight, bottom});
        if (drawBorders)
            RenderFrameBorders(dc, Frame(later).GetID(), false, nullptr, true);
    }
}

// Repaints the first line of a frame over its old and new boxes together, so that what the old
// text covered and the new one does not is erased too. Both old records may be null.
void TextImp::EraseAndRenderFittedLine(__DVXDC* dc, int32_t frame, const _IParagraphBackup* oldParagraph,
                                       const _IFormattedLineBackup* oldLine)
{
    if (!dc || frame < 0 || frame >= NumFrames())
        return;
    const std::optional<QmkTxt::FrameContent> content = m_lines->GetCharRangeOfFrame(frame, QmkTxt::LineScope::All);
    if (!content)
        return;
    const int32_t line = content->lines.first;
    WLine& shown = _Line(line);
    const bool holdsCharacters = !shown._Paragraph().IsEmpty();
    const bool oldHoldsCharacters = oldParagraph && oldParagraph->usable && oldParagraph->numCharacters > 0;
    // A paragraph that is empty now and was empty before has nothing to erase or draw.
    if (!holdsCharacters && !(oldParagraph && oldParagraph->numCharacters > 0))
        return;

    // The box starts empty and takes in only what is there: the new line if it has characters, the
    // old ink if its paragraph is usable.
    RECT area = BvnMath::kEmptyRect;
    if (holdsCharacters)
        area = shown.GetFullExtents();
    if (oldHoldsCharacters && oldLine)
        BvnMath::UnionRect(area, oldLine->info.extents.ink);
    if (!BvnMath::IsValidRect(area))
        return;

    const WFrame& fitted = Frame(frame);
    CBkGrndDC& background = *GetBackgroundDC();
    // Begin is handed a copy, so that the area stays as measured for erasing directly on the
    // device context if the background cannot begin.
    RECT painted = area;
    // The scope has to last until the line is rendered, because the rendering below goes to the
    // background's device context while the scope has begun.
    const BackgroundScope scope(background, background.Begin(dc, painted, fitted, IsArtisticText()));
    if (!scope.Began())
        DisplayBackgroundRect(dc, area, fitted, true, 0, 0);
    if (const std::shared_ptr<QmkTxt::IRenderDev> device =
            CreateRenderDevForEditing(scope.Began() ? background.dc : dc, false))
        RenderTextLines(device, LineRange(line, line), false, false);
}
