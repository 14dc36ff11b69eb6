/*
 * Draws filled markers whose size is given in device pixels, so that they stay equally large
 * however the context maps logical units. Each shape takes its logical centre to device pixels,
 * lays out its corners or vertices there, converts these back, and only then selects its style and
 * draws. A null context or a failed conversion ends the drawing with false before anything is
 * selected.
 */
#include <Bvn2D/DeviceContext.h>
#include <BvnTransient/BaseObject.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <optional>

namespace Transient {

WBaseObject::~WBaseObject() = default;

bool WBaseObject::Draw(__DVXDC*)
{
    return true;
}

void WBaseObject::Show()
{
    m_shown = true;
    ++m_shows;
}

namespace {

constexpr int kEllipseEdges = 16;

/// Selects the marker's brush and pen for as long as it lives, then puts back what was there and frees the brush.
class StyleSelection
{
public:
    StyleSelection(__DVXDC* dc, SurfaceStyle style)
        : m_dc(dc), m_brush(DvxCreateSolidBrush(style.brush)), m_oldBrush(DvxSelectBrush(dc, m_brush)),
          m_oldPen(DvxSelectPen(dc, DvxGetStockPen(style.stockPen)))
    {
    }
    StyleSelection(const StyleSelection&) = delete;
    StyleSelection& operator=(const StyleSelection&) = delete;
    ~StyleSelection()
    {
        // The old brush goes back first, so that the new one is no longer selected in the context
        // when it is deleted.
        DvxSelectPen(m_dc, m_oldPen);
        DvxSelectBrush(m_dc, m_oldBrush);
        DvxDeleteBrush(m_brush);
    }

private:
    __DVXDC* m_dc;
    // Must stay declared ahead of the old brush: members are initialised in this order, and
    // selecting needs the created brush.
    HBRUSH m_brush;
    HBRUSH m_oldBrush;
    HPEN m_oldPen;
};

/// The marker's centre in device pixels, if the context can place it.
std::optional<POINT> DeviceCentre(__DVXDC* dc, POINT centre)
{
    POINT device{};
    if (!dc || !DvxLPtoDP(dc, 1, &centre, &device))
        return std::nullopt;
    return device;
}

} // namespace

bool Rectangle::Draw(__DVXDC* dc)
{
    const std::optional<POINT> centre = DeviceCentre(dc, m_centre);
    if (!centre)
        return false;
    // Halving truncates, so the far corner is the near one plus the whole size: a centre at 100
    // with a width of 5 gives 98 and 103, still 5 apart.
    const std::array<POINT, 2> device{POINT{centre->x - m_size.cx / 2, centre->y - m_size.cy / 2},
                                      POINT{centre->x - m_size.cx / 2 + m_size.cx, centre->y - m_size.cy / 2 + m_size.cy}};
    std::array<POINT, 2> logical{};
    if (!DvxDPtoLP(dc, 2, device.data(), logical.data()))
        return false;
    const StyleSelection selection(dc, m_style);
    // Converting back can swap the corners if an axis of the mapping runs the other way, hence the
    // sorting.
    return DvxRectangle(dc, std::min(logical[0].x, logical[1].x), std::min(logical[0].y, logical[1].y),
                        std::max(logical[0].x, logical[1].x), std::max(logical[0].y, logical[1].y));
}

bool Ellipse::Draw(__DVXDC* dc)
{
    const std::optional<POINT> centre = DeviceCentre(dc, m_centre);
    if (!centre)
        return false;
    std::array<POINT, kEllipseEdges> device{};
    for (int i = 0; i < kEllipseEdges; ++i) {
        // Steps of 22.5 degrees; at i = 4 the angle is a quarter turn, which puts the vertex half
        // the height from the centre.
        const double angle = 2 * std::numbers::pi * i / kEllipseEdges;
        device[i] = {centre->x + static_cast<int32_t>(std::lround(m_size.cx / 2.0 * std::cos(angle))),
                     centre->y + static_cast<int32_t>(std::lround(m_size.cy / 2.0 * std::sin(angle)))};
    }
    std::array<POINT, kEllipseEdges> logical{};
    if (!DvxDPtoLP(dc, kEllipseEdges, device.data(), logical.data()))
        return false;
    const StyleSelection selection(dc, m_style);
    const int count = kEllipseEdges;
    return DvxPolyPolygon(dc, logical.data(), &count, 1);
}

} // namespace Transient
