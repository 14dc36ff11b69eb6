/*
 * Pauses an object manager's updates for a scope, describes a pixel buffer without copying it, and
 * computes clipping rectangles, which hold an origin and a size.
 */
#include <BvnTransient/ObjectMgr.h>
#include <BvnTransient/TransientBitmap.h>

#include <algorithm>

namespace Transient {

IObjectMgr::~IObjectMgr() = default;

WObjectMgrUpdateSuspender::WObjectMgrUpdateSuspender(std::shared_ptr<IObjectMgr> manager)
    : m_manager(std::move(manager))
{
    if (!m_manager)
        return;
    // Remembered so that suspenders can nest: the inner one puts back false, and the outer one the
    // original setting.
    m_wereEnabled = m_manager->GetUpdatesEnabled();
    m_manager->SetUpdatesEnabled(false);
}

WObjectMgrUpdateSuspender::~WObjectMgrUpdateSuspender()
{
    if (m_manager)
        m_manager->SetUpdatesEnabled(m_wereEnabled);
}

CTransientBitmapData CTransientBitmapData::WrapBuffer(int32_t width, int32_t height, int32_t stride, uint8_t* bits,
                                                      int)
{
    CTransientBitmapData data;
    data.m_width = width;
    data.m_height = height;
    data.m_stride = stride;
    data.m_bits = bits;
    return data;
}

ClippingRect CSurfaceBitmap::UnionClippingRects(const ClippingRect& a, const ClippingRect& b)
{
    const int64_t left = std::min(a.x, b.x), top = std::min(a.y, b.y);
    // Widened to 64 bits because an origin plus a size may exceed 32.
    const int64_t right = std::max(int64_t{a.x} + a.width, int64_t{b.x} + b.width);
    const int64_t bottom = std::max(int64_t{a.y} + a.height, int64_t{b.y} + b.height);
    return {static_cast<int32_t>(left), static_cast<int32_t>(top), static_cast<int32_t>(right - left),
            static_cast<int32_t>(bottom - top)};
}

ClippingRect CSurfaceBitmap::DPRectToClippingRect(const RECT& pixels)
{
    // The right and bottom pixels belong to the rectangle: left 2 and right 5 make a width of 4.
    // Reversed edges give 0.
    const int64_t width = int64_t{pixels.right} - pixels.left + 1;
    const int64_t height = int64_t{pixels.bottom} - pixels.top + 1;
    return {pixels.left, pixels.top, static_cast<int32_t>(std::max<int64_t>(width, 0)),
            static_cast<int32_t>(std::max<int64_t>(height, 0))};
}

} // namespace Transient
