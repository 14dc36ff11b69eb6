/*
 * Works out where a formatting pass resumes, and supplies the small measurements of lines, columns
 * and frames that this needs. StartFormat with a line first asks for that line to be broken again
 * and moves the last valid line in front of it, then continues like the plain StartFormat.
 * FormatRecalc places the cursor after the valid lines and shapes the paragraph found there,
 * starting over until that paragraph is already shaped. Heights grow upwards, so a bottom edge is
 * found by subtracting a descent.
 */
#include "format/FormatCursor.h"

#include <algorithm>

#include <BvnMath/Rounding.h>

#include "core/Paragraph.h"
#include "core/TextImp.h"
#include "format/LineArray.h"

using namespace QmkTxt;
using BvnMath::ClampToInt32;

namespace QmkTxt {

bool EndsInEllipsis(const PARAGRAPH& paragraph)
{
    return paragraph.GetAttributes().UseEllipsis() && paragraph.GetAttributes().GetEllipsis();
}

// In a paragraph of 20 characters, a line ending at character 9 is followed by character 10 of the
// same paragraph. One ending at 19 gives character 0 of the next paragraph, and so does any line
// of a paragraph that ends in an ellipsis.
CharIndex StartAfter(const TextImp& text, const WLine* line)
{
    if (!line)
        return {0, 0};
    if (line->paragraphIndex < text.NumParagraphs()) {
        const PARAGRAPH& paragraph = text._Paragraph(line->paragraphIndex);
        if (line->lastChar + 1 < paragraph.NumCharacters() && !EndsInEllipsis(paragraph))
            return {line->paragraphIndex, line->lastChar + 1};
    }
    return {line->paragraphIndex + 1, 0};
}

// A paragraph that consists of nothing but its drop cap does not count, since no rest of a row
// follows.
bool IsLoneDropCap(const PARAGRAPH& paragraph, int32_t lastChar)
{
    return paragraph.HasDropCap() && lastChar + 1 < paragraph.NumCharacters() &&
           lastChar + 1 == paragraph.GetDropCapCharCount();
}

// The cap's top is level with the top of the line. With a baseline of 0, an ascent of 700 and a
// cap of 2000 above and 300 below its baseline, the result is 0 + 700 - 2000 - 300 = -1600. The
// sum is made in 64 bits so that it is clamped and cannot overflow.
int32_t DropCapBottom(PARAGRAPH& paragraph, int32_t baseline, int32_t ascent)
{
    const AscentDescent cap = paragraph.GetCharAscentDescent(0);
    return ClampToInt32(int64_t{baseline} + ascent - cap.ascent - cap.descent);
}

int32_t BottomOf(const WLine& line)
{
    return ClampToInt32(int64_t{line.GetPosition().y} - line.descent);
}

int32_t ColumnCountOf(const FRAMEDATA& frame)
{
    return std::max(frame.GetNumberOfColumns(), 1);
}

int32_t ColumnLeft(const WFrame& frame, int32_t column)
{
    if (!frame.GetRTLColumns() || frame._GetText().IsRTLControlsEnabled())
        return frame.GetColumnOrigin(column);

    // Right-to-left columns without right-to-left controls are placed by adding up widths and
    // gutters: with columns of 100 and gutters of 10, column 2 starts at 220.
    int64_t left = 0;
    for (int32_t earlier = 0; earlier < column; ++earlier)
        left += int64_t{frame.GetColumnWidth(earlier)} + frame.GetColumnGutter(earlier);
    return ClampToInt32(left);
}

int32_t TopOf(const FRAMEDATA& frame)
{
    const QmkCrv::SimplePolypoly* outline = frame.IsRectangular() ? nullptr : frame.GetPolygon().GetSimplePolypoly();
    return outline ? outline->GetTop() : 0;
}

// A rectangle has its top at 0, so its stored height serves directly as the position of its
// bottom.
int32_t BottomOf(const FRAMEDATA& frame)
{
    if (frame.IsRectangular())
        return frame.GetRectangleHeight();
    const QmkCrv::SimplePolypoly* outline = frame.GetPolygon().GetSimplePolypoly();
    return outline ? outline->GetBottom() : 0;
}

void SetBottomKeepingSlant(FRAMEDATA& frame, int32_t bottom)
{
    // The skew grows in proportion: 50 at a height of -1000 becomes 100 at -2000. The old height
    // must be read before it is replaced, and a height of 0 gives no ratio, so the skew is then
    // kept.
    if (const int32_t old = frame.GetRectangleHeight(); old != 0)
        frame.SetRectangleSkew(BvnMath::TruncateToInt32(static_cast<double>(frame.GetRectangleSkew()) * bottom / old));
    frame.SetRectangleHeight(bottom);
}

} // namespace QmkTxt

namespace {

/// The baseline that the line after a valid one is measured from.
int32_t BaselineAfter(const TextImp& text, int32_t index)
{
    const WLine& line = text._Line(index);
    if (line._Frame().IsRectangular() || !IsLoneDropCap(line._Paragraph(), line.lastChar))
        return line.GetPosition().y;

    // The rest of the row stands beside the lone drop cap, not under it, so it is measured from
    // where the cap's row was: the line above in the same column, or else the top of the frame.
    const WLine* above = index > 0 ? &text._Line(index - 1) : nullptr;
    return above && above->IsInSameColumn(line) ? above->GetPosition().y : TopOf(line._Frame());
}

void PlaceAfterValidLines(const TextImp& text, FORMATDATA& cursor)
{
    const int32_t index = text.NumLines() - 1;
    const WLine* last = index >= 0 ? &text._Line(index) : nullptr;
    cursor.next = StartAfter(text, last);
    cursor.frame = last ? last->frameIndex : 0;
    cursor.column = last ? last->columnIndex : 0;

    // A curve takes one line.
    if (last && text.IsFrameFittedToACurve(cursor.frame) && text.GetEditMode() != EditMode::Uniform) {
        ++cursor.frame;
        cursor.column = 0;
    }
    // Must follow the step past a curve, which may have used up the last frame.
    cursor.done = cursor.frame >= text.NumFrames() || cursor.next.paragraph >= text.NumParagraphs();
    cursor.curY = last && !cursor.done ? BaselineAfter(text, index) : 0;
}

} // namespace

std::optional<FORMATDATA> TextImp::StartFormat()
{
    FORMATDATA cursor;
    return FormatRecalc(cursor) ? std::optional(cursor) : std::nullopt;
}

std::optional<FORMATDATA> TextImp::StartFormat(int32_t line)
{
    // Only raises a weaker request; one that is already as strong or stronger stays.
    if (line >= 0 && line < m_lines->Count() && _Line(line).GetRebreakType() < REBREAKTYPE::Rebreak)
        _Line(line).SetRebreakType(REBREAKTYPE::Rebreak);
    const int32_t before = std::clamp(line, 0, NumLines()) - 1;
    m_stream->lastValidLine = before;

    std::optional<FORMATDATA> cursor = StartFormat();
    // FormatRecalc may have given up further lines, so the pass can start earlier than the caller
    // asked.
    if (cursor)
        cursor->restartMoved = m_stream->lastValidLine != before;
    return cursor;
}

bool TextImp::FormatRecalc(FORMATDATA& cursor)
{
    cursor.recalc = false;
    for (;;) {
        // The pieces of a row are laid out together.
        m_stream->lastValidLine = NumLines() - 1;
        // Has to come before the cursor is placed, because the request can change how many lines
        // still count as valid.
        if (const int32_t next = NumLines(); next < m_lines->Count() && _Line(next).continuesRow)
            SetRebreak(CurLine(next), REBREAKTYPE::Reposition);

        PlaceAfterValidLines(*this, cursor);
        // Once done, the frame or paragraph index may be one past the last, so neither may be
        // looked up below.
        if (cursor.done)
            return true;

        // Shaping may take clusters from lines that were valid.
        PARAGRAPH& paragraph = _Paragraph(cursor.next.paragraph);
        if (paragraph.IsShaped())
            break;
        if (!paragraph.ShapeAllRuns())
            return false;
    }
    // An outlined frame without a polygon to lay out in fails here, and StartFormat then returns
    // nullopt.
    const WFrame& frame = Frame(cursor.frame);
    return frame.IsRectangular() || frame.GetPolygon().GetSimplePolypoly();
}
