// Where a run lies, and what it covers.

#include <BvnMath/Rounding.h>

#include <algorithm>
#include <limits>

#include "chars/Character.h"
#include "core/Paragraph.h"
#include "glyphs/GlyphCluster.h"
#include "glyphs/GlyphRun.h"

using BvnMath::ClampToInt32;

namespace {

/// A character's shifts are in percent of its type size.
constexpr double kPercent = 100;

// Marked inline, as each is called a few times for every cluster of every line laid out.

inline POINT Moved(POINT point, int64_t dx, int64_t dy = 0)
{
    return {ClampToInt32(point.x + dx), ClampToInt32(point.y + dy)};
}

RECT MovedTo(RECT rect, POINT origin)
{
    BvnMath::TranslateValidRect(rect, origin.x, origin.y);
    return rect;
}

// The extents grow by a few rectangles for every cluster that a line takes in. These two give what
// BvnMath::TranslateValidRect and BvnMath::UnionRect give, to the bit, without a call into the host library for each.

inline RECT PlacedAt(const RECT& rect, POINT origin)
{
    if (!BvnMath::IsValidRect(rect))
        return rect;
    return {ClampToInt32(int64_t{rect.left} + origin.x), ClampToInt32(int64_t{rect.top} + origin.y),
            ClampToInt32(int64_t{rect.right} + origin.x), ClampToInt32(int64_t{rect.bottom} + origin.y)};
}

/// `other` is set.
inline void Grow(RECT& rect, const RECT& other)
{
    if (BvnMath::IsUnsetRect(rect)) {
        rect = other;
        return;
    }
    rect = {std::min(rect.left, other.left), std::max(rect.top, other.top), std::max(rect.right, other.right),
            std::min(rect.bottom, other.bottom)};
}

inline void Cover(RECT& rect, const RECT& other)
{
    if (!BvnMath::IsUnsetRect(other))
        Grow(rect, other);
}

/// The same as covering each in turn, with `other` looked at once.
inline void CoverBoth(RECT& first, RECT& second, const RECT& other)
{
    if (BvnMath::IsUnsetRect(other))
        return;
    Grow(first, other);
    Grow(second, other);
}

/// A coordinate worked out in 64 bits that needs no clamping.
inline bool Holds(int64_t value)
{
    return value == static_cast<int32_t>(value);
}

/// Rectangles covered one after another, worked out in 64 bits.
struct WideCover
{
    int64_t left = std::numeric_limits<int64_t>::max();
    int64_t top = std::numeric_limits<int64_t>::min();
    int64_t right = std::numeric_limits<int64_t>::min();
    int64_t bottom = std::numeric_limits<int64_t>::max();
    bool covered = false;

    /// A valid `rect`, moved; all zeros is no rectangle, as for Cover.
    void Add(const RECT& rect, int64_t x, int64_t y)
    {
        const int64_t movedLeft = rect.left + x;
        const int64_t movedTop = rect.top + y;
        const int64_t movedRight = rect.right + x;
        const int64_t movedBottom = rect.bottom + y;
        if (movedLeft == 0 && movedTop == 0 && movedRight == 0 && movedBottom == 0)
            return;
        left = std::min(left, movedLeft);
        top = std::max(top, movedTop);
        right = std::max(right, movedRight);
        bottom = std::min(bottom, movedBottom);
        covered = true;
    }

    /// What covering with the rectangles of both gives.
    WideCover JoinedWith(const WideCover& other) const
    {
        return {std::min(left, other.left), std::max(top, other.top), std::max(right, other.right),
                std::min(bottom, other.bottom), covered || other.covered};
    }

    /// Each rectangle added is valid, so its edges fit wherever the outermost do.
    bool Fits() const { return !covered || (Holds(left) && Holds(top) && Holds(right) && Holds(bottom)); }

    /// What covering `rect` with each in turn gives, when they fit.
    void CoverOnto(RECT& rect) const
    {
        if (covered)
            Cover(rect, {static_cast<int32_t>(left), static_cast<int32_t>(top), static_cast<int32_t>(right),
                         static_cast<int32_t>(bottom)});
    }
};

RECT Turned(const RECT& rect, int32_t angle)
{
    if (angle == 0)
        return rect;
    MATRIX turn;
    UTLRotateMatrix(turn, angle);
    return BvnMath::GetTransformedBBox(rect, turn);
}

} // namespace

void WGlyphRun::SetOrigin(POINT origin)
{
    if (origin == m_place.origin)
        return;
    const POINT step = Moved(origin, -int64_t{m_place.origin.x}, -int64_t{m_place.origin.y});
    m_place.origin = origin;
    for (RECT* extent : {&m_extents.ink, &m_extents.cells, &m_extents.rotatedCells})
        *extent = MovedTo(*extent, step);
    UnionBBoxWithExtent1();
}

inline bool WGlyphRun::FrontMovesPen() const
{
    return Clusters().front()->GetAdvance() != 0;
}

inline POINT WGlyphRun::GlyphOriginFrom(POINT placed) const
{
    return m_dropCap ? Moved(placed, Clusters().front()->GetGlyphOffsetX(), Clusters().front()->GetGlyphOffsetY())
                     : placed;
}

POINT WGlyphRun::GetStartPoint() const
{
    // Nearly every run begins with a cluster that moves the pen, and starts where the run stands.
    if (m_count == 0 || FrontMovesPen())
        return m_place.origin;
    POINT start = m_place.origin;
    for (const std::shared_ptr<WGlyphCluster>& cluster : Clusters()) {
        if (cluster->GetAdvance() != 0)
            return start;
        start = Moved(start, -int64_t{cluster->GetWidth()});
    }
    return m_place.index == 0 ? start : m_place.origin;
}

POINT WGlyphRun::GetStartPointWithOffset() const
{
    return Moved(GetStartPoint(), m_place.offset);
}

POINT WGlyphRun::GetGlyphOrigin() const
{
    return GlyphOriginFrom(Moved(m_place.origin, m_place.offset));
}

void WGlyphRun::ExtendExtents(const WGlyphCluster& cluster, int32_t angle)
{
    const int32_t width = cluster.GetWidth();
    const int32_t advance = cluster.GetAdvance();

    // Where the run stands, moved by the line's earlier clusters: the start of its ink too, unless it begins with
    // clusters that do not move the pen.
    const POINT placed = Moved(m_place.origin, m_place.offset);
    const POINT start = FrontMovesPen() ? placed : GetStartPointWithOffset();

    // The glyph box has the glyph offsets in it already.
    const POINT shift{cluster.GetX(), cluster.GetY()};
    const RECT ink = PlacedAt(Turned(cluster.GetGlyphBBox(), angle), Moved(start, m_extents.width + shift.x, shift.y));
    CoverBoth(m_extents.ink, m_updateBox, ink);

    RECT cell{0, 0, advance, 0};
    cluster.GetAscentDescent(cell.top, cell.bottom);
    cell.bottom = -cell.bottom;
    const POINT place = Moved(GlyphOriginFrom(placed), m_extents.advance);
    const RECT placedCell = PlacedAt(cell, place);
    if (angle != 0 || shift != POINT{}) {
        Cover(m_extents.cells, placedCell);
        Cover(m_extents.rotatedCells, PlacedAt(Turned(cell, angle), Moved(place, shift.x, shift.y)));
    } else {
        CoverBoth(m_extents.cells, m_extents.rotatedCells, placedCell);
    }

    m_extents.width += width;
    m_extents.advance += advance;
}

bool WGlyphRun::SumExtents()
{
    // What extending by each cluster in turn gives, for unturned clusters behind one that moves the pen, with the
    // clamping left out: so only while no coordinate needs it.
    const POINT placed = Moved(m_place.origin, m_place.offset);
    WideCover ink;
    // The cells of clusters without a shift go into both kinds of cell extent. A shifted cluster's cell stands
    // where the pen leaves it in one, and shifted in the other.
    WideCover unshiftedCells;
    WideCover penCells;
    WideCover shiftedCells;
    int64_t width = m_extents.width;
    int64_t advance = m_extents.advance;
    bool fits = true;
    for (const std::shared_ptr<WGlyphCluster>& entry : Clusters()) {
        const WGlyphCluster& cluster = *entry;
        // Read before the calls below, which would have the width worked out a second time.
        const int32_t clusterWidth = cluster.GetWidth();
        const int32_t clusterAdvance = cluster.GetAdvance();
        const POINT shift{cluster.GetX(), cluster.GetY()};
        const int64_t inkX = placed.x + width + shift.x;
        const int64_t inkY = int64_t{placed.y} + shift.y;
        const int64_t cellX = placed.x + advance;
        fits = fits && Holds(inkX) && Holds(inkY) && Holds(cellX) && Holds(cellX + shift.x);

        if (const RECT box = cluster.GetGlyphBBox(); BvnMath::IsValidRect(box))
            ink.Add(box, inkX, inkY);
        RECT cell{0, 0, clusterAdvance, 0};
        cluster.GetAscentDescent(cell.top, cell.bottom);
        cell.bottom = -cell.bottom;
        if (BvnMath::IsValidRect(cell) && shift == POINT{}) {
            unshiftedCells.Add(cell, cellX, placed.y);
        } else if (BvnMath::IsValidRect(cell)) {
            penCells.Add(cell, cellX, placed.y);
            shiftedCells.Add(cell, cellX + shift.x, inkY);
        }
        width += clusterWidth;
        advance += clusterAdvance;
    }
    const WideCover cells = unshiftedCells.JoinedWith(penCells);
    const WideCover rotatedCells = unshiftedCells.JoinedWith(shiftedCells);
    if (!(fits && ink.Fits() && cells.Fits() && rotatedCells.Fits()))
        return false;

    ink.CoverOnto(m_extents.ink);
    ink.CoverOnto(m_updateBox);
    cells.CoverOnto(m_extents.cells);
    rotatedCells.CoverOnto(m_extents.rotatedCells);
    m_extents.width = width;
    m_extents.advance = advance;
    return true;
}

void WGlyphRun::ComputeExtents()
{
    m_extents = {};
    m_extentsOwed = false;
    for (const std::shared_ptr<WGlyphCluster>& cluster : Clusters())
        ExtendExtents(*cluster, cluster->GetFirstCharacter() ? cluster->GetAngle() : 0);
}

bool WGlyphRun::IsVisibleIn(RECT redrawn) const
{
    return BvnMath::IsValidRect(m_updateBox) || BvnMath::IntersectRect(redrawn, m_extents.ink);
}

bool WGlyphRun::HitTestCluster(POINT point, bool reversed, QmkTxt::CharHit& nearest) const
{
    bool hit = false;
    POINT pen = GetStartPointWithOffset();
    for (const std::shared_ptr<WGlyphCluster>& cluster : Clusters()) {
        const POINT origin = Moved(pen, int64_t{cluster->GetX()} + cluster->GetLeadingSpacing(), cluster->GetY());
        hit |= cluster->HitTest(origin, point, reversed, nearest);
        pen = Moved(pen, cluster->GetWidth());
    }
    return hit;
}

std::optional<PlacedGraphic> WGlyphRun::GetEmbeddedGraphic() const
{
    const CHARACTER* character = IsEmbeddedGraphic() ? GetFirstCharacter() : nullptr;
    const EmbeddedGraphic* graphic = character ? character->GetGraphic() : nullptr;
    if (!graphic || !*graphic)
        return std::nullopt;

    const double percent = character->GetTypeSize(LookMode::Shown) / kPercent;
    const POINT shift = BvnMath::RoundToPoint({character->GetCharHShift(ShiftPart::Total, LookMode::Shown) * percent,
                                               character->GetCharVShift(ShiftPart::Total, LookMode::Shown) * percent});
    return PlacedGraphic{*graphic, m_paragraph->GetFitTxtScaleData(), character->GetExactExtents(LookMode::Shown),
                         Moved(GetStartPointWithOffset(), shift.x, shift.y)};
}
