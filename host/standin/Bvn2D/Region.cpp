/*
 * Wraps a Skia region and uses such regions as the clip of a drawing context. Regions are in
 * pixels, and a context without a clip shows its whole surface. Selecting a clip stores a copy in
 * the context's state and then puts it on the canvas. The visible area reported to callers is the
 * clip cut to the context's bounds.
 */
#include <Bvn2D/Region.h>

#include "DeviceContext.h"

#include <SkPath.h>

using namespace Bvn2D;

namespace Bvn2D {

Region::Region() : m_region(std::make_unique<SkRegion>()) {}

// Each Region owns its own SkRegion, so a later change to the copy does not reach the original.
Region::Region(const Region& other) : m_region(std::make_unique<SkRegion>(*other.m_region)), m_made(other.m_made) {}

Region& Region::operator=(const Region& other)
{
    *m_region = *other.m_region;
    m_made = other.m_made;
    return *this;
}

Region::~Region() = default;

bool Region::CreateRectRgn(int32_t left, int32_t top, int32_t right, int32_t bottom)
{
    SkIRect box = SkIRect::MakeLTRB(left, top, right, bottom);
    // The corners may come in any order.
    box.sort();
    m_region->setRect(box);
    m_made = true;
    return true;
}

bool Region::CreatePolygonRgn(const POINT* points, int count, int fillMode)
{
    // Fewer than three points enclose no area; the region keeps what it had.
    if (!points || count < 3)
        return false;
    SkPath polygon;
    polygon.setFillType(fillMode == kWinding ? SkPath::kWinding_FillType : SkPath::kEvenOdd_FillType);
    polygon.moveTo(points[0].x, points[0].y);
    for (int i = 1; i < count; ++i)
        polygon.lineTo(points[i].x, points[i].y);
    polygon.close();

    const SkIRect bounds = polygon.getBounds().roundOut();
    // setPath keeps only what lies within the region passed along, so the bounds are rounded
    // outwards to cover the whole polygon.
    m_region->setPath(polygon, SkRegion(bounds));
    m_made = true;
    return true;
}

// An empty region is reported in the same way as one that was never made.
int Region::GetType() const
{
    if (!m_made || m_region->isEmpty())
        return kErrorRegion;
    return m_region->isRect() ? kSimpleRegion : kComplexRegion;
}

RECT Region::GetBox() const
{
    if (m_region->isEmpty())
        return {};
    const SkIRect box = m_region->getBounds();
    return {box.left(), box.top(), box.right(), box.bottom()};
}

bool Region::Contains(POINT pixel) const
{
    return m_region->contains(pixel.x, pixel.y);
}

void Region::SetSkRegion(const SkRegion& region)
{
    *m_region = region;
    m_made = true;
}

} // namespace Bvn2D

// Gives -1 without a context, 0 when no clip is set, with region left untouched, and 1 when the
// clip was copied.
int DvxGetClipRegion(__DVXDC* dc, Region& region)
{
    if (!dc)
        return -1;
    const std::optional<SkRegion>& clip = DeviceContext::From(dc)->State().clip;
    if (!clip)
        return 0;
    region.SetSkRegion(*clip);
    return 1;
}

int DvxSelectClipRgn(__DVXDC* dc, const Region* region)
{
    if (!dc)
        return kErrorRegion;
    DeviceContext& context = *DeviceContext::From(dc);
    if (region)
        context.State().clip = region->GetSkRegion();
    else
        context.State().clip.reset();
    // Changing the state alone does not reach the canvas.
    context.ApplyClip();

    SkRegion visible(context.Bounds());
    if (context.State().clip)
        visible.op(*context.State().clip, SkRegion::kIntersect_Op);
    // The type describes the visible area, not the region passed in: a rectangle wholly outside
    // the surface gives kNullRegion.
    return visible.isEmpty() ? kNullRegion : visible.isRect() ? kSimpleRegion : kComplexRegion;
}

int DvxGetClipBox(__DVXDC* dc, RECT& box)
{
    box = {};
    if (!dc)
        return kErrorRegion;
    DeviceContext& context = *DeviceContext::From(dc);
    SkRegion visible(context.Bounds());
    if (context.State().clip)
        visible.op(*context.State().clip, SkRegion::kIntersect_Op);
    if (visible.isEmpty())
        return kNullRegion;

    const SkIRect pixels = visible.getBounds();
    const POINT corners[2] = {{pixels.left(), pixels.top()}, {pixels.right(), pixels.bottom()}};
    POINT logical[2];
    DvxDPtoLP(dc, 2, corners, logical);
    // The larger logical y becomes the top: values of 0 and -50 give top 0 and bottom -50.
    box = {std::min(logical[0].x, logical[1].x), std::max(logical[0].y, logical[1].y),
           std::max(logical[0].x, logical[1].x), std::min(logical[0].y, logical[1].y)};
    return visible.isRect() ? kSimpleRegion : kComplexRegion;
}
