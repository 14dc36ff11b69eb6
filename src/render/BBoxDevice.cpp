// Devices that measure what a render would draw.

#include "render/BBoxDevice.h"

#include <BvnMath/Rounding.h>
#include <QmkCrv/Polycurve.h>
#include <QmkFnt/DeviceText.h>
#include <QmkGfx/Paint.h>

#include <algorithm>
#include <cmath>

#include "core/Rounding.h"
#include "render/RenderMgr.h"

namespace QmkTxt {

namespace {

/// How far a pen along the edge reaches out of the shape.
int32_t OutlineReach(const PLM_OUTLINE* outline)
{
    if (!outline || outline->GetType() == PlmOutlineType::None)
        return 0;
    // A width of 100 reaches out 50 when the pen is centred on the edge and 100 when it lies
    // outside; any other alignment adds nothing to the box.
    switch (outline->alignment) {
    case PlmOutlineAlignment::Centre:
        return outline->width / 2;
    case PlmOutlineAlignment::Outside:
        return outline->width;
    default:
        return 0;
    }
}

RECT GrownBy(RECT rect, const PLM_OUTLINE* outline)
{
    if (const int32_t reach = OutlineReach(outline); reach != 0)
        BvnMath::InflateRect(rect, reach, reach);
    return rect;
}

// The sideways shift at a height y, growing evenly from 0 to the full skew: with skew 20 and
// height 100, y = 50 gives 10. The product is formed in double, so it cannot overflow an int32_t.
// The height must not be 0; ToPage tests that.
int32_t SkewAt(int32_t y, int32_t skew, int32_t height)
{
    return RoundHalfUp(static_cast<double>(y) * skew / height);
}

} // namespace

WRenderDevBBox::WRenderDevBBox(bool pageMode, Listener listener)
    : m_listener(std::move(listener)), m_pageMode(pageMode)
{
}

void WRenderDevBBox::SetRenderMgr(RenderMgr* manager)
{
    // The base class gets the manager in every case, null included; only the settings below depend
    // on the mode.
    CollectingDevice::SetRenderMgr(manager);
    if (m_pageMode || !manager)
        return;
    // Everything is switched on first and the two exceptions off afterwards; the other order would
    // bring them back.
    manager->SetAllLayersEnabled(true);
    manager->SetLayerEnabled(RenderLayer::Selection, false);
    manager->SetLayerEnabled(RenderLayer::BoundingBoxes, false);
    manager->SetCollectOnly(true);
    manager->SetFullRender(true);
}

bool WRenderDevBBox::AddClipRect(const POINT corners[4])
{
    // Clips count in page mode only. Otherwise adding and removing both answer true and keep
    // nothing.
    if (!m_pageMode)
        return true;
    RECT clip = BvnMath::GetPointsBBox(std::span(corners, 4));
    // Nested clips widen each other: what either lets through is measured.
    if (!m_clips.empty())
        BvnMath::UnionRect(clip, m_clips.back());
    // Each entry already covers the ones below it, so testing the last is enough and removing it
    // restores the state before. Clips from 0 to 10 and then from 20 to 30 leave 0 to 30 on top.
    m_clips.push_back(clip);
    return true;
}

bool WRenderDevBBox::RemoveClipRegion()
{
    if (!m_pageMode)
        return true;
    if (m_clips.empty())
        return false;
    m_clips.pop_back();
    return true;
}

bool WRenderDevBBox::BeginFrame(const FrameInfo* frame, const RECT&)
{
    // The pointer is kept, not the frame, and ToPage reads through it: the frame must live as long
    // as drawing goes on. The boxes start again with each frame, while the clips stay.
    m_frame = frame;
    m_total = m_cells = m_rotatedCells = BvnMath::kEmptyRect;
    return true;
}

RECT WRenderDevBBox::ToPage(const RECT& rect) const
{
    // An invalid rectangle goes back as it came, since normalizing it at the end could make it
    // look like a real one.
    if (!m_pageMode || !m_frame || !BvnMath::IsValidRect(rect))
        return rect;

    std::array<POINT, 4> corners = BvnMath::GetRectCorners(rect);
    if (m_frame->skew != 0 && m_frame->height != 0) {
        // Widened so that it covers the rectangle once it is skewed with the frame.
        const int32_t top = SkewAt(corners[0].y, m_frame->skew, m_frame->height);
        const int32_t bottom = SkewAt(corners[2].y, m_frame->skew, m_frame->height);
        // The left side moves by the smaller shift and the right side by the larger, whichever
        // edge they come from. With skew 20, height 100 and y from 0 to 50, the shifts are 0 and
        // 10, so only the right side moves, by 10. With skew -20 they are 0 and -10, and the left
        // side moves out instead.
        const int32_t least = std::min(top, bottom);
        const int32_t most = std::max(top, bottom);
        // Added in 64 bits and then clamped, because the sum of two int32_t values can overflow.
        corners[0].x = BvnMath::ClampToInt32(int64_t{corners[0].x} + least);
        corners[3].x = BvnMath::ClampToInt32(int64_t{corners[3].x} + least);
        corners[1].x = BvnMath::ClampToInt32(int64_t{corners[1].x} + most);
        corners[2].x = BvnMath::ClampToInt32(int64_t{corners[2].x} + most);
    }
    // The skew belongs to the frame's own coordinates, so it has to be applied before this.
    m_frame->transform.TransformPoints(corners);

    // Two opposite corners are enough for an upright frame; otherwise all four are needed to find
    // the box.
    RECT page = m_frame->upright ? RECT{corners[0].x, corners[0].y, corners[2].x, corners[2].y}
                                 : BvnMath::GetPointsBBox(corners);
    BvnMath::NormalizeRect(page);
    return page;
}

// Takes the rectangle by value because the clip trims it. One that lies wholly outside the clip
// changes nothing and the listener is not called; otherwise the listener gets the whole box so
// far, not just the new part.
void WRenderDevBBox::Collect(RECT rect)
{
    if (!m_clips.empty() && !BvnMath::IntersectRect(rect, m_clips.back()))
        return;
    BvnMath::UnionRect(m_total, rect);
    if (m_listener)
        m_listener(m_total);
}

bool WRenderDevBBox::DrawRunChars(const IBvnGlyphRun* const* runs, int16_t count)
{
    if (!runs || count < 1)
        return false;
    for (const IBvnGlyphRun* run : std::span(runs, count)) {
        if (!run)
            continue;
        // Held in a local so that the outline taken from it stays valid while the extent is grown.
        const std::shared_ptr<IBvnGlyphRunAttributes> attributes = run->GetAttributes();
        Collect(ToPage(GrownBy(run->GetExtent1(), attributes ? attributes->GetOutline() : nullptr)));
        // The cell boxes take the run's extents as they are: not grown by the outline, not moved
        // to the page and not clipped.
        BvnMath::UnionRect(m_cells, run->GetExtent2());
        BvnMath::UnionRect(m_rotatedCells, run->GetExtent3());
    }
    return true;
}

void WRenderDevBBox::DrawGCPRUN(GCP_RUN& run)
{
    // The two corners may come in any order, hence the normalizing. The same bounds serve all
    // three boxes, and only the total is moved to the page and clipped.
    RECT bounds{run.boxCorners[0].x, run.boxCorners[0].y, run.boxCorners[1].x, run.boxCorners[1].y};
    BvnMath::NormalizeRect(bounds);
    Collect(ToPage(bounds));
    BvnMath::UnionRect(m_cells, bounds);
    BvnMath::UnionRect(m_rotatedCells, bounds);
}

bool WRenderDevBBox::DrawRectangle(const RECT& rect, const PLM_FILL*, const PLM_OUTLINE* outline,
                                   const MATRIX* matrix)
{
    // Grown before the matrix is applied, so the pen's reach is scaled and turned together with
    // the shape. ToPage is not used here: the matrix alone brings the shape to the page, and
    // without one the shape counts as it stands.
    RECT shape = GrownBy(rect, outline);
    // All four corners: in a turned or mirrored frame two of them say nothing of the box.
    if (m_pageMode && matrix && BvnMath::IsValidRect(shape))
        shape = BvnMath::GetTransformedBBox(shape, *matrix);
    Collect(shape);
    return true;
}

bool WRenderDevBBox::DrawPolygon(const QmkCrv::PolycurveT<POINT>& curve, const PLM_FILL* fill,
                                 const PLM_OUTLINE* outline, const MATRIX* matrix, bool)
{
    return DrawRectangle(curve.GetLooseBBox(), fill, outline, matrix);
}

bool WRenderDevBBox::DrawPoint(const POINT& point, const MATRIX* matrix)
{
    const POINT at = m_pageMode && matrix ? matrix->Transform(point) : point;
    // A point outside the clip is no failure; it is just not measured.
    if (!m_clips.empty() && !BvnMath::IsPointInRect(at, m_clips.back()))
        return true;
    BvnMath::UnionPointWithRect(m_total, at);
    if (m_listener)
        m_listener(m_total);
    return true;
}

bool WRenderDevBBox::DrawImage(UDIIMG*, const RECT*, const RECT* drawingRect, bool)
{
    // The test comes first because the rectangle is dereferenced. With no outline and no matrix,
    // it is measured exactly as given.
    return drawingRect && DrawRectangle(*drawingRect, nullptr, nullptr, nullptr);
}

void WRenderDevBBox::LogToDev(int count, const POINT* in, POINT* out)
{
    // Logical and device units are the same here, so points are copied unchanged; a count of 0 or
    // less copies nothing.
    std::copy_n(in, std::max(count, 0), out);
}

void WRenderDevBBox::DevToLog(int count, const POINT* in, POINT* out)
{
    std::copy_n(in, std::max(count, 0), out);
}

// ---- The decorator: the measure sees every call first, and the wrapped device answers.

WRenderDevBBoxDecorator::WRenderDevBBoxDecorator(std::shared_ptr<IRenderDev> wrapped,
                                                 WRenderDevBBox::Listener listener)
    : m_measure(std::make_shared<WRenderDevBBox>(true, std::move(listener))), m_wrapped(std::move(wrapped))
{
}

WRenderDevBBoxDecorator::~WRenderDevBBoxDecorator()
{
    // The explicit resets fix the order of release, whatever the order in which the members are
    // declared.
    m_wrapped.reset();
    m_measure.reset();
}

void WRenderDevBBoxDecorator::SetRenderMgr(RenderMgr* manager)
{
    // The measure runs in page mode and so leaves the manager's layers and flags alone. The
    // wrapped device is called without a test here and below, so it must not be null.
    m_measure->SetRenderMgr(manager);
    m_wrapped->SetRenderMgr(manager);
}

void WRenderDevBBoxDecorator::SetRenderAsWireframe(bool on)
{
    m_measure->SetRenderAsWireframe(on);
    m_wrapped->SetRenderAsWireframe(on);
}

void WRenderDevBBoxDecorator::SetRenderAsMask(bool on)
{
    m_measure->SetRenderAsMask(on);
    m_wrapped->SetRenderAsMask(on);
}

void WRenderDevBBoxDecorator::SetMaskColor(const CLR_COLORSPEC& color)
{
    m_measure->SetMaskColor(color);
    m_wrapped->SetMaskColor(color);
}

bool WRenderDevBBoxDecorator::AddClipRect(const POINT corners[4])
{
    m_measure->AddClipRect(corners);
    return m_wrapped->AddClipRect(corners);
}

bool WRenderDevBBoxDecorator::RemoveClipRegion()
{
    // The measure's answer is dropped, so an empty clip stack there does not turn into a failure
    // for the caller.
    m_measure->RemoveClipRegion();
    return m_wrapped->RemoveClipRegion();
}

bool WRenderDevBBoxDecorator::BeginFrame(const FrameInfo* frame, const RECT& extent)
{
    m_measure->BeginFrame(frame, extent);
    return m_wrapped->BeginFrame(frame, extent);
}

bool WRenderDevBBoxDecorator::BeginFillOutlGroup(const IBvnGlyphRun* run, RenderType type)
{
    m_measure->BeginFillOutlGroup(run, type);
    return m_wrapped->BeginFillOutlGroup(run, type);
}

bool WRenderDevBBoxDecorator::SetFontStyle(const IBvnGlyphRun* run)
{
    m_measure->SetFontStyle(run);
    return m_wrapped->SetFontStyle(run);
}

bool WRenderDevBBoxDecorator::DrawRunChars(const IBvnGlyphRun* const* runs, int16_t count)
{
    // The listener is called from in here, so it hears of the new box before the wrapped device
    // draws into it.
    m_measure->DrawRunChars(runs, count);
    return m_wrapped->DrawRunChars(runs, count);
}

void WRenderDevBBoxDecorator::DrawGCPRUN(GCP_RUN& run)
{
    // The run is not const, but the measure only reads it, so the wrapped device gets it
    // unchanged.
    m_measure->DrawGCPRUN(run);
    m_wrapped->DrawGCPRUN(run);
}

bool WRenderDevBBoxDecorator::EndFillOutlGroup(const IBvnGlyphRun* run)
{
    m_measure->EndFillOutlGroup(run);
    return m_wrapped->EndFillOutlGroup(run);
}

bool WRenderDevBBoxDecorator::EndFrame()
{
    m_measure->EndFrame();
    return m_wrapped->EndFrame();
}

bool WRenderDevBBoxDecorator::DrawRectangle(const RECT& rect, const PLM_FILL* fill, const PLM_OUTLINE* outline,
                                            const MATRIX* matrix)
{
    m_measure->DrawRectangle(rect, fill, outline, matrix);
    return m_wrapped->DrawRectangle(rect, fill, outline, matrix);
}

bool WRenderDevBBoxDecorator::DrawPolygon(const QmkCrv::PolycurveT<POINT>& curve, const PLM_FILL* fill,
                                          const PLM_OUTLINE* outline, const MATRIX* matrix, bool solid)
{
    m_measure->DrawPolygon(curve, fill, outline, matrix, solid);
    return m_wrapped->DrawPolygon(curve, fill, outline, matrix, solid);
}

bool WRenderDevBBoxDecorator::DrawPoint(const POINT& point, const MATRIX* matrix)
{
    m_measure->DrawPoint(point, matrix);
    return m_wrapped->DrawPoint(point, matrix);
}

bool WRenderDevBBoxDecorator::DrawImage(UDIIMG* image, const RECT* imageRect, const RECT* drawingRect, bool transparent)
{
    // Without a drawing rectangle the measure adds nothing, and the wrapped device still decides
    // the answer.
    m_measure->DrawImage(image, imageRect, drawingRect, transparent);
    return m_wrapped->DrawImage(image, imageRect, drawingRect, transparent);
}

bool WRenderDevBBoxDecorator::DrawFrameRectangle(const RECT& rect, const PLM_FILL* fill, const PLM_OUTLINE* outline,
                                                 const MATRIX* matrix)
{
    // Passed on as a frame call rather than as DrawRectangle, so that the wrapped device can still
    // tell the two apart.
    m_measure->DrawFrameRectangle(rect, fill, outline, matrix);
    return m_wrapped->DrawFrameRectangle(rect, fill, outline, matrix);
}

bool WRenderDevBBoxDecorator::DrawFramePolygon(const QmkCrv::PolycurveT<POINT>& curve, const PLM_FILL* fill,
                                               const PLM_OUTLINE* outline, const MATRIX* matrix)
{
    m_measure->DrawFramePolygon(curve, fill, outline, matrix);
    return m_wrapped->DrawFramePolygon(curve, fill, outline, matrix);
}

void WRenderDevBBoxDecorator::SetInterrupted()
{
    m_measure->SetInterrupted();
    m_wrapped->SetInterrupted();
}

} // namespace QmkTxt
