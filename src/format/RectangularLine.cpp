// A line across the column of a rectangular frame.

#include <algorithm>

#include <BvnMath/Rounding.h>

#include "core/Paragraph.h"
#include "core/TextImp.h"
#include "format/LineArray.h"
#include "format/LinePlacer.h"

namespace QmkTxt {
namespace {

using BvnMath::ClampToInt32;
using Pose = FRAMEDATA::LegacyFirstLinePose;

int32_t SlantAt(const FRAMEDATA& frame, int32_t y)
{
    const int32_t height = frame.GetRectangleHeight();
    return height == 0 ? 0 : BvnMath::RoundToInt32(static_cast<double>(y) / height * frame.GetRectangleSkew());
}

int32_t WidestLineOf(const LINEARRAY& lines, int32_t frame)
{
    int32_t widest = 0;
    for (const WLine& line : lines) {
        if (line.frameIndex == frame)
            widest = std::max(widest, line.brokenWidth);
    }
    return widest;
}

} // namespace

bool LinePlacer::PlaceInRectangle()
{
    const int32_t width = Frame().GetColumnWidth(m_cursor.column);
    m_work = WorkOwed(width);
    if (m_work == REBREAKTYPE::Reposition) {
        m_line.CopyLineState(*Existing());
        Address(m_line);
    } else if (m_broken = BreakAcrossColumn(width); !m_broken) {
        m_cursor.missedBreak = true;
        return false;
    }

    DescendToBaseline();
    if (!MakeRoom())
        return false;

    const int32_t y = m_line.GetPosition().y;
    const int64_t x = int64_t{ColumnLeft(Frame(), m_cursor.column)} + m_line.leftOffset + SlantAt(Frame(), y);
    m_cursor.missedBreak = false;
    if (m_broken) {
        m_line.SetOrigin({ClampToInt32(x), y});
        Store(m_line);
    } else {
        WLine& kept = *Existing();
        Address(kept);
        kept.SetOrigin({ClampToInt32(x), y});
        kept.SetRebreakType(REBREAKTYPE::Valid);
        m_text.GetStreamInfo().lastValidLine = m_index;
        kept.BuildRunsAndDecorators();
    }
    return true;
}

/// Reposition only for a stored line that is sure to come out the same if it were broken here.
REBREAKTYPE LinePlacer::WorkOwed(int32_t width) const
{
    if (m_text.GetAndUpdateLineDoWhat(m_index, width) >= REBREAKTYPE::Rebreak)
        return REBREAKTYPE::Rebreak;

    const bool startsHere = StillShowsCharsFrom(m_text, *Existing(), m_cursor.next);
    const bool leavesCurve = m_paragraph.Characters().HasFittedKernInfo() && !Frame().IsFittedToPath();
    return startsHere && !leavesCurve && !DropCapLine() ? REBREAKTYPE::Reposition : REBREAKTYPE::Rebreak;
}

bool LinePlacer::BreakAcrossColumn(int32_t width)
{
    const bool unwrapped = m_text.GetSharedData().IsUnwrappedArtistic();
    const bool onCurve = Frame().IsFittedToPath();
    const bool indented = m_text.GetEditMode() != EditMode::Uniform;

    SegmentPlace place{.x = ColumnLeft(Frame(), m_cursor.column), .width = width};
    LINEFITDATA fit = PrepareFit(place);
    if (unwrapped && m_paragraph.IsRTL())
        place.width = std::max(place.width, WidestLineOf(m_text._Lines(), m_cursor.frame));

    const LineSegment segment{
        .width = place.width, .leftEdge = indented, .rightEdge = indented, .fitted = onCurve && m_options.fitToCurve};
    if (!Break(m_line, m_cursor.next.character, segment, fit))
        return false;

    if (unwrapped || onCurve) {
        m_line.brokenWidth = fit.coreWidth;
        WidenColumn(segment.width, fit.coreWidth);
    }
    return true;
}

/// Text that does not wrap makes its column as wide as it needs.
void LinePlacer::WidenColumn(int32_t offered, int32_t needed)
{
    const int32_t width = Frame().GetColumnWidth(0);
    if (needed > offered)
        Frame().SetColumnWidth(0, needed);
    else if (m_paragraph.IsRTL() && width < offered)
        Frame().SetColumnWidth(0, offered);
    m_changedFrame |= Frame().GetColumnWidth(0) != width;
}

void LinePlacer::DescendToBaseline()
{
    const bool legacy = Frame().GetLegacyFirstLinePose() == Pose::Legacy;
    const int32_t height = HeightOf(m_line, legacy);
    m_cursor.curY = Snapped(int64_t{m_cursor.curY} - height);
    m_line.SetBaselineY(m_cursor.curY);

    // Older versions must be told when their rule would put the first line elsewhere.
    if (!legacy && StartsColumn())
        Frame().SetLegacyFirstLinePose(HeightOf(m_line, true) == height ? Pose::None : Pose::Converted);
}

/// Whether the line may stay in this column. A frame that follows its text is made to end below it.
bool LinePlacer::MakeRoom()
{
    WFrame& frame = Frame();
    const bool opensWithCap = m_cursor.next.character == 0 && m_paragraph.HasDropCap();
    const int32_t bottom = opensWithCap ? DropCapBottom(m_paragraph, m_cursor.curY, m_line.ascent) : BottomOf(m_line);
    const bool fits = bottom >= frame.GetRectangleHeight() && bottom <= 0 && !FollowsColumnBreak();

    if (m_text.GetSharedData().IsUnwrappedArtistic()) {
        if (!fits && bottom <= 0)
            frame.SetRectangleHeight(bottom);
        if (bottom <= 0)
            return true;
    } else {
        const bool mayFollow = m_options.autoHeight && m_cursor.frame == m_text.NumFrames() - 1;
        const bool grows = frame.IsFittedToPath() || (mayFollow && frame.IsAutoFrameHeight());
        // While its one column is being edited, the frame does not shrink under the caret.
        const bool shrinks = grows && mayFollow && (m_text.GetEditMode() == EditMode::None || ColumnCountOf(frame) > 1);
        if (shrinks || (grows && !fits))
            SetBottomKeepingSlant(frame, bottom);
        if (fits || grows)
            return true;
    }

    // The plain editing format shows a line in every frame, however small.
    if (m_text.GetEditMode() != EditMode::Uniform || (m_previous && m_previous->frameIndex == m_cursor.frame))
        return false;
    m_cursor.curY = frame.GetRectangleHeight();
    m_line.SetBaselineY(ClampToInt32(int64_t{m_cursor.curY} + m_line.descent));
    return true;
}

} // namespace QmkTxt
