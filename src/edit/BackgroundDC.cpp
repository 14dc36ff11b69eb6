// Painting the background of an area that lines are drawn again over, and the geometry of such areas.

#include "edit/BackgroundDC.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include <Bvn2D/DeviceContext.h>
#include <Bvn2D/Region.h>
#include <BvnMath/Rect.h>
#include <BvnMath/Rounding.h>
#include <QmkTxt/RenderDev.h>

#include "core/Rounding.h"
#include "core/TextImp.h"
#include "render/RenderMgr.h"

namespace {

/// How far the skew moves the frame's edge at a height.
int32_t ShiftAt(int32_t y, Skew skew)
{
    // An offset of 50 over a height of 200 moves a point at y 100 by 25. The product is formed in
    // double, as it could overflow 32 bits. The height must not be 0, which the callers rule out
    // with Leans().
    return RoundHalfUp(static_cast<double>(y) * skew.offset / skew.height);
}

/// The rectangle's corners, each moved sideways by its own distance.
Corners ShiftCorners(const RECT& rect, const std::array<int32_t, 4>& shifts)
{
    Corners corners = BvnMath::GetRectCorners(rect);
    // The shifts are in the order of the corners, clockwise from the top left. The sum is taken in
    // 64 bits and clamped, so a far-off corner stops at the limit instead of wrapping.
    for (size_t i = 0; i < corners.size(); ++i)
        corners[i].x = BvnMath::ClampToInt32(int64_t{corners[i].x} + shifts[i]);
    return corners;
}

} // namespace

Skew Skew::Of(const FRAMEDATA& frame)
{
    if (!frame.IsRectangular())
        return {};
    return {frame.GetRectangleSkew(), frame.GetRectangleHeight()};
}

SIZE GetLogicalSizeOfDevicePixel(__DVXDC* dc)
{
    const POINT pixels[2] = {{0, 0}, {1, 1}};
    POINT logical[2];
    if (!dc || !DvxDPtoLP(dc, 2, pixels, logical))
        return {0, 0};
    // The distance between two neighbouring pixels cancels the origin, and the absolute values
    // cancel axes that run against the device's.
    return {std::abs(logical[1].x - logical[0].x), std::abs(logical[1].y - logical[0].y)};
}

Corners WidenRectBySkew(const RECT& rect, Skew skew)
{
    if (!skew.Leans())
        return BvnMath::GetRectCorners(rect);
    const int32_t atTop = ShiftAt(rect.top, skew);
    const int32_t atBottom = ShiftAt(rect.bottom, skew);
    const int32_t least = std::min(atTop, atBottom);
    const int32_t most = std::max(atTop, atBottom);
    // Shifts of 10 at the top and 30 at the bottom turn a rectangle from 0 to 100 into one from 10
    // to 130.
    return ShiftCorners(rect, {least, most, most, least});
}

Corners LeanRectBySkew(const RECT& rect, Skew skew)
{
    if (!skew.Leans())
        return BvnMath::GetRectCorners(rect);
    const int32_t atTop = ShiftAt(rect.top, skew);
    const int32_t atBottom = ShiftAt(rect.bottom, skew);
    return ShiftCorners(rect, {atTop, atTop, atBottom, atBottom});
}

void PixelSnapper::operator()(Corners& corners)
{
    constexpr int kCount = static_cast<int>(std::tuple_size_v<Corners>);
    // Without a context, or when the conversion fails, the corners stay unsnapped.
    if (!m_dc || !DvxLPtoDP(m_dc, kCount, corners.data(), m_device.data()))
        return;
    DvxDPtoLP(m_dc, kCount, m_device.data(), corners.data());
}

RECT CornersBounds(const Corners& corners, bool keepAxis)
{
    constexpr size_t kTopLeft = 0;
    constexpr size_t kBottomRight = 2;
    if (!keepAxis)
        return BvnMath::GetPointsBBox(corners);
    RECT rect{corners[kTopLeft].x, corners[kTopLeft].y, corners[kBottomRight].x, corners[kBottomRight].y};
    // A transform that mirrors can swap the two corners, so the edges are put in order again.
    BvnMath::NormalizeRect(rect);
    return rect;
}

Corners GetSkewedTransformedBounds(RECT& rect, const MATRIX& matrix, PixelSnapper* snap, Skew skew, bool keepAxis)
{
    Corners corners = WidenRectBySkew(rect, skew);
    matrix.TransformPoints(corners);
    if (snap)
        (*snap)(corners);
    // Taken after the snapping, so the box fits the corners that are returned.
    rect = CornersBounds(corners, keepAxis);
    return corners;
}

void ClipRegionRestorer::Save(__DVXDC* dc)
{
    // A clip still owed from an earlier Save goes back first; otherwise the new one would take its
    // place and it would be lost.
    Restore();
    if (!dc)
        return;
    m_dc = dc;
    m_saved = std::make_unique<Bvn2D::Region>();
    m_state = DvxGetClipRegion(dc, *m_saved) > 0 ? ClipState::Saved : ClipState::None;
}

void ClipRegionRestorer::Restore()
{
    if (m_state == ClipState::Saved)
        DvxSelectClipRgn(m_dc, m_saved.get());
    else if (m_state == ClipState::None)
        DvxSelectClipRgn(m_dc, nullptr);
    // From here a second Restore, such as the destructor's, does nothing.
    m_state = ClipState::Polygon;
    m_saved.reset();
    m_dc = nullptr;
}

int CBkGrndDC::Begin(__DVXDC* onDC, RECT& area, const WFrame& of, bool artistic, SkewCover cover)
{
    // A context that is still set means a background is running already; its state must not be
    // overwritten before End.
    if (!callback || !hostObject || !onDC || dc)
        return 0;
    dc = setUpFor = onDC;
    // Copied while `area` is still in the frame's space, because ClipToRect turns it into the box
    // on the page. ClipToRect also reads the transform, the skew and `upright`, so these are set
    // before it is called.
    rect = area;
    transform = of.GetTransfo();
    skew = Skew::Of(of);
    upright = of.IsUpright();

    ClipToRect(area, cover);
    const SIZE pixel = GetLogicalSizeOfDevicePixel(dc);
    BvnMath::InflateRect(area, pixel.cx, pixel.cy);
    RECT box{};
    const int kind = DvxGetClipBox(dc, box);
    // With an empty or failed clip box, the area stays as inflated.
    if (kind == Bvn2D::kSimpleRegion || kind == Bvn2D::kComplexRegion) {
        // The left and top then come from the clip box alone, even where it reaches beyond the
        // area.
        if (artistic && !upright) {
            area.left = box.left;
            area.top = box.top;
        }
        // The intersection of both, with y growing upwards: tops of 100 and 80 and bottoms of 0
        // and 20 leave 80 to 20.
        area = {std::max(area.left, box.left), std::min(area.top, box.top), std::min(area.right, box.right),
                std::max(area.bottom, box.bottom)};
    }
    PaintBackground(of, area);
    return 1;
}

void CBkGrndDC::End()
{
    clip.Restore();
    dc = setUpFor = nullptr;
}

void CBkGrndDC::ClipToRect(RECT& area, SkewCover cover)
{
    if (!dc)
        return;
    clip.Save(dc);
    // Leant before the next call but one overwrites `area` with its box on the page.
    Corners leaning = LeanRectBySkew(area, skew);
    transform.TransformPoints(leaning);
    PixelSnapper snap(dc);
    GetSkewedTransformedBounds(area, transform, &snap, skew, upright);
    // A row clips to the widened corners as snapped. For a column these are only a start, replaced
    // below by the device points of the leaning corners.
    Corners pixels = snap.DevicePoints();
    const bool placed =
        cover == SkewCover::Row || DvxLPtoDP(dc, static_cast<int>(leaning.size()), leaning.data(), pixels.data());
    Bvn2D::Region polygon;
    if (placed && polygon.CreatePolygonRgn(pixels.data(), static_cast<int>(pixels.size()), Bvn2D::kWinding))
        DvxSelectClipRgn(dc, &polygon);
}

void CBkGrndDC::PaintBackground(const WFrame& frame, const RECT& page) const
{
    const std::shared_ptr<QmkTxt::IRenderDev> device = frame._GetText().CreateRenderDevForEditing(dc, false);
    if (!device)
        return;
    RenderMgr manager(*device, nullptr);
    TXT_EraseBackgroundRequest request{.document = hostObject, .device = device.get(), .rect = page};
    // The host paints first and the frame's fill goes over it. Begin has made sure that there is a
    // callback and has already set the clip that bounds both.
    callback(nullptr, kHostRequestMessage, TXT_HostRequest::EraseBackground, &request);
    manager.RenderFrameFill(frame, nullptr);
}
