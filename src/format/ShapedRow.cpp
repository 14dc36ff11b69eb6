/*
 * Places one row of text in a frame of free shape, where the outline may split the row into
 * several pieces. Place estimates how far below the cursor the row's band must end, then FillRow
 * breaks text into the rooms found there. Each failed try makes m_depth larger, until a row is
 * filled or the band passes the frame's bottom. The cursor's curY stays put during the tries,
 * since depths are measured from it, and only StoreRow moves it. Here y grows upward, so a greater
 * depth means a smaller y.
 */
#include "format/ShapedRow.h"

#include <algorithm>
#include <array>

#include <BvnMath/Rounding.h>

#include "core/Paragraph.h"
#include "core/TextImp.h"

namespace QmkTxt {
namespace {

using BvnMath::ClampToInt32;
using Pose = FRAMEDATA::LegacyFirstLinePose;

// Limits the intervals kept for one band, and gives each of its edges room for two crossings per
// interval.
constexpr size_t kMaxPieces = 50;
/// Keeps a band that starts at the top of the outline inside it.
constexpr int32_t kBandInset = 5;
constexpr int32_t kStepsPerLine = 10;
/// For text too small to give a step of its own.
constexpr int32_t kStepsPerFrame = 1000;

// Pairs the crossings as entry and exit, so they must come from left to right. An unpaired last
// one is ignored: five crossings give two intervals.
std::vector<Interval> InsideAt(const QmkCrv::SimplePolypoly& outline, int32_t y)
{
    std::array<int32_t, 2 * kMaxPieces> xs;
    const size_t count = outline.IntersectWithHorLine(y, xs);
    std::vector<Interval> inside;
    for (size_t i = 0; i + 1 < count; i += 2)
        inside.push_back({xs[i], xs[i + 1]});
    return inside;
}

// {0, 100} and {200, 300} against {50, 250} give {50, 100} and {200, 250}. Intervals that merely
// touch give nothing. The result runs from left to right if both inputs do, which FillRow needs to
// tell the outer rooms.
std::vector<Interval> Overlaps(const std::vector<Interval>& as, const std::vector<Interval>& bs)
{
    std::vector<Interval> overlaps;
    for (const Interval a : as) {
        for (const Interval b : bs) {
            const Interval both{std::max(a.left, b.left), std::min(a.right, b.right)};
            if (both.left < both.right && overlaps.size() < kMaxPieces)
                overlaps.push_back(both);
        }
    }
    return overlaps;
}

} // namespace

// Room is what lies inside the outline at both edges of the band. With several columns it is also
// cut to the column: 300 to 1200 becomes 500 to 900 in a column 400 wide that starts at 500.
std::vector<Interval> FormatGetIntercepts(const WFrame& frame, int32_t top, int32_t bottom, int32_t column)
{
    const QmkCrv::SimplePolypoly& outline = *frame.GetPolygon().GetSimplePolypoly();
    std::vector<Interval> inside = Overlaps(InsideAt(outline, top), InsideAt(outline, bottom));
    if (inside.empty() || ColumnCountOf(frame) == 1)
        return inside;
    const int32_t left = ColumnLeft(frame, column);
    return Overlaps(inside, {{left, ClampToInt32(int64_t{left} + frame.GetColumnWidth(column))}});
}

ShapedRow::ShapedRow(LinePlacer& placer)
    : m_placer(placer),
      m_cursor(placer.m_cursor),
      m_paragraph(placer.m_paragraph),
      m_frame(placer.Frame()),
      m_opensWithCap(m_cursor.next.character == 0 && m_paragraph.HasDropCap())
{}

// On false no piece has been stored, though the frame's first line pose may already have been set.
bool ShapedRow::Place()
{
    if (m_placer.FollowsColumnBreak())
        return false;

    EstimateFirstDepth();
    while (m_cursor.curY - m_depth >= BottomOf(m_frame)) {
        const Outcome outcome = FillRow();
        if (outcome == Outcome::Filled) {
            StoreRow();
            return true;
        }
        // After TooHigh, CheckDepth has already increased the depth, and a further step could pass
        // over a place that fits.
        if (outcome == Outcome::Empty)
            m_depth += m_step;
    }
    return false;
}

/// Goes by the row's first character, since how much it will hold depends on where it lies.
void ShapedRow::EstimateFirstDepth()
{
    const int32_t first = m_cursor.next.character;
    const AscentDescent extent = m_paragraph.GetCharAscentDescent(first);
    WLine& estimate = m_placer.m_line;
    estimate.lastChar = first;
    estimate.SetAscentDescent(extent);

    int64_t height = int64_t{extent.ascent} + extent.descent;
    const bool firstLineRule = UsesFirstLineRule();
    if (firstLineRule) {
        const int32_t drop = m_placer.HeightOf(estimate);
        height = int64_t{drop} + extent.descent;
        m_frame.SetLegacyFirstLinePose(drop == extent.ascent && first == 0 ? Pose::None : Pose::Converted);
    }

    m_bandHeight = ClampToInt32(height - kBandInset);
    const int32_t gridSpacing = m_placer.m_formatter.GetBaselineGridSpacing(m_frame);
    m_step = gridSpacing > 0 ? gridSpacing : ClampToInt32(height / kStepsPerLine);
    // The step must be positive or the loop in Place would not end. A height of 8 gives 0 by the
    // division, so a frame 5000 high supplies 5 instead.
    if (m_step < 1)
        m_step = std::max(ClampToInt32((int64_t{TopOf(m_frame)} - BottomOf(m_frame)) / kStepsPerFrame), 1);

    // Only the depth goes by this height. The band and the step keep the character's own extent.
    if (first > 0 && !firstLineRule)
        height = m_placer.HeightOf(estimate);
    const bool startsColumn = FollowsNothingInColumn() || m_placer.m_previous->frameIndex != m_cursor.frame;
    const int64_t below = startsColumn ? extent.descent : 0;
    // The baseline is what gets snapped, so the descent is left out before and added back after.
    // From curY 0, height 1000 and descent 200 ask for -800. If that snaps to -900, the depth is
    // 1100.
    m_depth = below + m_cursor.curY - m_placer.Snapped(m_cursor.curY - (height - below));

    if (m_opensWithCap) {
        const AscentDescent text = m_paragraph.GetCharAscentDescent(m_paragraph.GetDropCapCharCount());
        // A cap of 2900 and 100 beside text with an ascent of 800 gives 2200. At a depth of 3000
        // the baseline then lies 800 below curY, level with the first line of text.
        m_capRise = int64_t{extent.ascent} + extent.descent - text.ascent;
    }
}

ShapedRow::Outcome ShapedRow::FillRow()
{
    m_pieces.clear();
    // An earlier try may have advanced this, so every try starts again from the cursor.
    m_nextChar = m_cursor.next.character;

    const int64_t bottom = m_cursor.curY - m_depth;
    const std::vector<Interval> rooms =
        FormatGetIntercepts(m_frame, ClampToInt32(bottom + m_bandHeight), ClampToInt32(bottom), m_cursor.column);
    const bool rightToLeft = m_paragraph.IsRTL();
    for (size_t taken = 0; taken < rooms.size(); ++taken) {
        const size_t place = rightToLeft ? rooms.size() - 1 - taken : taken;
        // Added before it is filled, because FillPiece tells from the count whether the piece
        // continues a row.
        WLine& piece = m_pieces.emplace_back();
        const Outcome outcome = FillPiece(piece, rooms[place], place == 0, place == rooms.size() - 1);
        // The pieces share one baseline, so one that does not fit in height spoils the whole row.
        if (outcome == Outcome::TooHigh)
            return outcome;
        if (outcome == Outcome::Empty)
            m_pieces.pop_back();
        else if (EndsRow(piece))
            break;
        else
            m_nextChar = piece.lastChar + 1;
    }
    return m_pieces.empty() ? Outcome::Empty : Outcome::Filled;
}

ShapedRow::Outcome ShapedRow::FillPiece(WLine& piece, Interval room, bool leftEdge, bool rightEdge)
{
    m_placer.Address(piece);
    piece.continuesRow = m_pieces.size() > 1;

    SegmentPlace place{.x = room.left, .width = ClampToInt32(int64_t{room.right} - room.left), .y = Baseline()};
    LINEFITDATA fit = m_placer.PrepareFit(place);
    const LineSegment segment{.width = place.width,
                              .leftEdge = leftEdge,
                              .rightEdge = rightEdge,
                              .fitted = m_frame.IsFittedToPath(),
                              .tabOrigin = ClampToInt32(int64_t{room.left} - ColumnLeft(m_frame, m_cursor.column))};
    if (segment.width <= 0 || !m_placer.Break(piece, m_nextChar, segment, fit))
        return Outcome::Empty;

    piece.SetOrigin({ClampToInt32(int64_t{room.left} + piece.leftOffset), Baseline()});
    if (m_opensWithCap && !IsolateDropCap(piece, room, segment))
        return Outcome::Empty;
    return CheckDepth(piece);
}

/// Cuts the piece back to the drop cap, which stays where the whole line had it.
bool ShapedRow::IsolateDropCap(WLine& piece, Interval room, const LineSegment& segment) const
{
    const auto capRect = [&] { return m_placer.m_formatter.GetDropCapRect(m_paragraph, piece, /*toLineEdge=*/false); };
    if (const int32_t capEnd = m_paragraph.GetDropCapCharCount() - 1; piece.lastChar > capEnd) {
        // Read before the second Break, which lays the piece out anew.
        const int32_t left = capRect().left;
        LINEFITDATA fit;
        fit.keepEnd = true;
        fit.lastChar = capEnd;
        if (!m_placer.Break(piece, 0, segment, fit))
            return false;
        piece.leftOffset = ClampToInt32(int64_t{left} - room.left);
        piece.SetOrigin({left, Baseline()});
    }

    // The cap's height is already in m_capRise, which CheckDepth adds to the height of this piece.
    const CHARACTER& end = m_paragraph.Characters().GetSentinel();
    piece.SetAscentDescent({end.GetFontMetric0(), end.GetFontMetric1()});
    piece.brokenWidth = ClampToInt32(m_paragraph.IsFirstCharRTL() ? int64_t{segment.width} - piece.leftOffset
                                                                  : int64_t{capRect().right} - room.left);
    return true;
}

/// The piece may hold taller characters than the first, and must not lie above its paragraph's drop cap.
ShapedRow::Outcome ShapedRow::CheckDepth(const WLine& piece)
{
    int64_t needed = m_placer.HeightOf(piece) + m_capRise;
    if (!m_opensWithCap && !piece.continuesRow && UsesFirstLineRule())
        needed += piece.descent;
    if (needed > m_depth) {
        // Exactly what this piece needs, so the same content passes at the next try.
        m_depth = needed;
        return Outcome::TooHigh;
    }

    const WLine* capLine = m_placer.DropCapLine();
    if (capLine && capLine->IsInSameColumn(piece) && capLine->GetPosition().y < Baseline()) {
        m_depth += m_step;
        return Outcome::TooHigh;
    }
    return Outcome::Filled;
}

bool ShapedRow::EndsRow(const WLine& piece) const
{
    return m_opensWithCap || piece.lastChar + 1 >= m_paragraph.NumCharacters() || EndsInEllipsis(m_paragraph) ||
           m_paragraph.GetGlbCharAt(piece.lastChar) == GLBCHAR_COLUMNBREAK;
}

void ShapedRow::StoreRow()
{
    // Taken before curY changes, since Baseline is worked out from it. A lone drop cap leaves curY
    // alone, so the text after it is measured from the same height.
    const int32_t baseline = ClampToInt32(int64_t{Baseline()} + FirstLineRise());
    if (!IsLoneDropCap(m_paragraph, m_pieces.back().lastChar))
        m_cursor.curY = baseline;
    for (WLine& piece : m_pieces) {
        piece.SetBaselineY(baseline);
        m_placer.Store(piece);
    }
}

/// A band is taken to end at the baseline, but that of a column's first row holds its descenders too.
int32_t ShapedRow::FirstLineRise()
{
    if (m_opensWithCap)
        return 0;
    if (!FollowsNothingInColumn()) {
        if (!UsesFirstLineRule())
            return 0;
        m_frame.SetLegacyFirstLinePose(Pose::Converted);
    }
    // With the band's bottom at -1000 and a descent of 200, the baseline rises to -800.
    return m_pieces.front().descent;
}

/// Nothing but its own drop cap. A line of an earlier frame counts when it has this column's number.
bool ShapedRow::FollowsNothingInColumn() const
{
    const WLine* previous = m_placer.m_previous;
    if (!previous || previous->columnIndex != m_cursor.column)
        return true;
    // The cap's line is at m_index - 1, so this is the line above it. It is negative when the
    // cap's line is the first of all.
    const int32_t aboveCap = m_placer.m_index - 2;
    return previous == m_placer.DropCapLine() &&
           (aboveCap < 0 || !m_placer.m_text._Line(aboveCap).IsInSameColumn(*previous));
}

bool ShapedRow::UsesFirstLineRule() const
{
    return m_frame.GetLegacyFirstLinePose() != Pose::Legacy && m_placer.StartsColumn();
}

int32_t ShapedRow::Baseline() const
{
    return ClampToInt32(m_cursor.curY - m_depth + m_capRise);
}

} // namespace QmkTxt
