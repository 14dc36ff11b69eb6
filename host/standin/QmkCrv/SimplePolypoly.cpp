/*
 * Flattens a curve to straight edges and answers horizontal scan-line and point-inside questions
 * about it. The constructor stores each edge with its lower end first, Crossings turns the edges
 * into sorted x values for one y, and IntersectWithHorLine and Contains read those values in pairs
 * of entry and exit. The free functions wrap the class for callers. CURVEDATA builds the form on
 * first use and drops it whenever its curve changes.
 */
#include <QmkCrv/SimplePolypoly.h>

#include <BvnMath/Rect.h>
#include <BvnMath/Rounding.h>

#include <algorithm>

namespace QmkCrv {

SimplePolypoly::SimplePolypoly(const Polycurve& outline)
{
    const Polycurve polyline = outline.GetPolyline();
    for (const Polycurve& subpath : polyline.GetSubpaths()) {
        // Starting from the last point makes the first edge the one that closes the subpath.
        POINT previous = subpath.GetPoints().back();
        for (const POINT point : subpath.GetPoints())
            AddEdge(std::exchange(previous, point), point);
    }
    if (!polyline.IsEmpty()) {
        const RECT box = polyline.GetLooseBBox();
        m_top = box.top;
        m_bottom = box.bottom;
    }
}

void SimplePolypoly::AddEdge(POINT a, POINT b)
{
    // Horizontal edges are left out, since Crossings divides by the difference in y.
    if (a.y != b.y)
        m_edges.push_back(a.y < b.y ? Edge{a, b} : Edge{b, a});
}

// An edge counts at only one of its two ends, so a line through a vertex still enters as often as it leaves.
std::vector<int32_t> SimplePolypoly::Crossings(int32_t y, Side side) const
{
    std::vector<int32_t> xs;
    for (const auto& [low, high] : m_edges) {
        if (y < low.y || y > high.y || y == (side == Side::Below ? low.y : high.y))
            continue;
        // For an edge from (0,0) to (10,4), y = 2 gives a share of 0.5 and a crossing at x = 5.
        // The conversion to double comes before the subtraction, so distant ends cannot overflow
        // int32_t.
        const double share = (static_cast<double>(y) - low.y) / (static_cast<double>(high.y) - low.y);
        xs.push_back(BvnMath::RoundToInt32(low.x + (static_cast<double>(high.x) - low.x) * share));
    }
    std::ranges::sort(xs);
    return xs;
}

size_t SimplePolypoly::IntersectWithHorLine(int32_t y, std::span<int32_t> xs) const
{
    // At m_bottom the Below rule would skip the edges that start there, so the line takes those
    // that rise from it.
    const std::vector<int32_t> crossings = Crossings(y, y == m_bottom ? Side::Above : Side::Below);
    // Room is rounded down to whole pairs: a span of 5 takes at most 4 values, the leftmost ones.
    const size_t count = std::min(crossings.size(), xs.size() / 2 * 2);
    std::copy_n(crossings.begin(), count, xs.begin());
    return count;
}

bool SimplePolypoly::Contains(POINT point) const
{
    const auto insideOn = [&](Side side) {
        const std::vector<int32_t> xs = Crossings(point.y, side);
        // An odd number of crossings to the left means inside. With crossings 0 and 10, x = 5
        // finds index 1 and is inside, while x = 12 finds the end and is outside. A point on a
        // crossing counts as inside.
        const auto next = std::ranges::lower_bound(xs, point.x);
        return next != xs.end() && (*next == point.x || (next - xs.begin()) % 2 == 1);
    };
    // Both sides are tried so that points on the lowest and highest edges count too.
    return insideOn(Side::Below) || insideOn(Side::Above);
}

} // namespace QmkCrv

std::unique_ptr<const QmkCrv::SimplePolypoly>
CRV_SimplePolypolyConstructFromCurveForHorIntersect(const QmkCrv::Polycurve& outline)
{
    if (outline.IsEmpty())
        return nullptr;
    return std::make_unique<const QmkCrv::SimplePolypoly>(outline);
}

int32_t CRV_SimplePolypolyGetTop(const QmkCrv::SimplePolypoly& form)
{
    return form.GetTop();
}

int32_t CRV_SimplePolypolyGetBottom(const QmkCrv::SimplePolypoly& form)
{
    return form.GetBottom();
}

size_t CRV_SimplePolypolyIntersectWithHorLine(const QmkCrv::SimplePolypoly& form, int32_t y, std::span<int32_t> xs)
{
    return form.IntersectWithHorLine(y, xs);
}

CURVEDATA& CURVEDATA::operator=(const CURVEDATA& other)
{
    SetCurve(other.m_curve);
    return *this;
}

// The curve comes in by value, so assigning a CURVEDATA to itself moves from a copy and keeps its
// contents.
void CURVEDATA::SetCurve(QmkCrv::Polycurve curve)
{
    m_curve = std::move(curve);
    m_simplePolypoly.reset();
}

// The pointer stays valid until the next SetCurve. An empty curve gives null, and is tried again
// at each call.
const QmkCrv::SimplePolypoly* CURVEDATA::GetSimplePolypoly() const
{
    if (!m_simplePolypoly)
        m_simplePolypoly = CRV_SimplePolypolyConstructFromCurveForHorIntersect(m_curve);
    return m_simplePolypoly.get();
}
