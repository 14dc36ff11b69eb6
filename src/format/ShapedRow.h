#pragma once

#include <deque>
#include <vector>

#include "format/LinePlacer.h"

namespace QmkTxt {

/// A stretch of a horizontal line.
struct Interval
{
    int32_t left = 0;
    int32_t right = 0;
};

/// Where both edges of a band lie inside the frame's outline and the column, from left to right.
std::vector<Interval> FormatGetIntercepts(const WFrame& frame, int32_t top, int32_t bottom, int32_t column);

/// Moves a band down a shaped frame until the outline leaves room for text in it, and fills what it leaves.
class ShapedRow
{
public:
    explicit ShapedRow(LinePlacer& placer);

    /// False when the column has no room left.
    bool Place();

private:
    enum class Outcome
    {
        /// Too little fits.
        Empty,
        Filled,
        /// The row must lie deeper; `m_depth` says where.
        TooHigh,
    };

    void EstimateFirstDepth();
    Outcome FillRow();
    Outcome FillPiece(WLine& piece, Interval room, bool leftEdge, bool rightEdge);
    bool IsolateDropCap(WLine& piece, Interval room, const LineSegment& segment) const;
    Outcome CheckDepth(const WLine& piece);
    bool EndsRow(const WLine& piece) const;
    void StoreRow();
    int32_t FirstLineRise();

    bool FollowsNothingInColumn() const;
    bool UsesFirstLineRule() const;
    int32_t Baseline() const;

    LinePlacer& m_placer;
    FORMATDATA& m_cursor;
    PARAGRAPH& m_paragraph;
    WFrame& m_frame;
    const bool m_opensWithCap;

    /// From the cursor down to the band's lower edge.
    int64_t m_depth = 0;
    int32_t m_bandHeight = 0;
    int32_t m_step = 0;
    /// How far the first baseline beside a drop cap lies above the band that holds the cap.
    int64_t m_capRise = 0;

    std::deque<WLine> m_pieces;
    int32_t m_nextChar = 0;
};

} // namespace QmkTxt
