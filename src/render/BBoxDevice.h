#pragma once

#include <deque>
#include <functional>
#include <memory>

#include <BvnMath/Rect.h>

#include "render/CollectingDevice.h"

namespace QmkTxt {

/// Draws nothing, and gathers the boxes of what it is given.
///
/// In line mode it measures one line as the line lies: no clip, no transform, every layer but the selection's and the
/// diagnostic boxes'. In page mode it measures a render on the page, with the frame's transform, skew and clip, and
/// tells a listener how the box grows.
class WRenderDevBBox final : public CollectingDevice
{
public:
    using Listener = std::function<void(const RECT&)>;

    WRenderDevBBox(bool pageMode, Listener listener);

    /// All that was collected: in page mode transformed and clipped.
    const RECT& GetTotalBox() const { return m_total; }
    /// Of the runs' cells, and of their cells as turned and shifted, as the runs report them.
    const RECT& GetCellBox() const { return m_cells; }
    const RECT& GetRotatedCellBox() const { return m_rotatedCells; }

    void SetRenderMgr(RenderMgr* manager) override;

    bool AddClipRect(const POINT corners[4]) override;
    bool RemoveClipRegion() override;
    RECT GetClipBox() override { return BvnMath::kEmptyRect; }

    bool BeginFrame(const FrameInfo* frame, const RECT& extent) override;
    bool DrawRunChars(const IBvnGlyphRun* const* runs, int16_t count) override;
    void DrawGCPRUN(GCP_RUN& run) override;

    bool DrawRectangle(const RECT& rect, const PLM_FILL* fill, const PLM_OUTLINE* outline,
                       const MATRIX* matrix) override;
    bool DrawPolygon(const QmkCrv::PolycurveT<POINT>& curve, const PLM_FILL* fill, const PLM_OUTLINE* outline,
                     const MATRIX* matrix, bool solid) override;
    bool DrawPoint(const POINT& point, const MATRIX* matrix) override;
    bool DrawImage(UDIIMG* image, const RECT* imageRect, const RECT* drawingRect, bool transparent) override;

    void LogToDev(int count, const POINT* in, POINT* out) override;
    void DevToLog(int count, const POINT* in, POINT* out) override;

private:
    RECT ToPage(const RECT& rect) const;
    void Collect(RECT rect);

    const FrameInfo* m_frame = nullptr;
    std::deque<RECT> m_clips;
    RECT m_total = BvnMath::kEmptyRect;
    RECT m_cells = BvnMath::kEmptyRect;
    RECT m_rotatedCells = BvnMath::kEmptyRect;
    Listener m_listener;
    bool m_pageMode;
};

/// Draws on another device, and tells a listener how the box of what was drawn grows.
class WRenderDevBBoxDecorator final : public IRenderDev
{
public:
    WRenderDevBBoxDecorator(std::shared_ptr<IRenderDev> wrapped, WRenderDevBBox::Listener listener);
    ~WRenderDevBBoxDecorator() override;

    const WRenderDevBBox& GetMeasure() const { return *m_measure; }

    void SetRenderMgr(RenderMgr* manager) override;
    RenderMgr* GetRenderMgr() override { return m_wrapped->GetRenderMgr(); }
    RenderPassType GetRenderPassType() override { return m_wrapped->GetRenderPassType(); }
    bool GetRenderInvisibleObject(EditMode mode) const override { return m_wrapped->GetRenderInvisibleObject(mode); }
    void SetRenderAsWireframe(bool on) override;
    void SetRenderAsMask(bool on) override;
    void SetMaskColor(const CLR_COLORSPEC& color) override;

    bool AddClipRect(const POINT corners[4]) override;
    bool RemoveClipRegion() override;
    RECT GetClipBox() override { return m_wrapped->GetClipBox(); }

    bool BeginFrame(const FrameInfo* frame, const RECT& extent) override;
    bool BeginFillOutlGroup(const IBvnGlyphRun* run, RenderType type) override;
    bool SetFontStyle(const IBvnGlyphRun* run) override;
    bool DrawRunChars(const IBvnGlyphRun* const* runs, int16_t count) override;
    void DrawGCPRUN(GCP_RUN& run) override;
    bool EndFillOutlGroup(const IBvnGlyphRun* run) override;
    bool EndFrame() override;

    bool DrawRectangle(const RECT& rect, const PLM_FILL* fill, const PLM_OUTLINE* outline,
                       const MATRIX* matrix) override;
    bool DrawPolygon(const QmkCrv::PolycurveT<POINT>& curve, const PLM_FILL* fill, const PLM_OUTLINE* outline,
                     const MATRIX* matrix, bool solid) override;
    bool DrawPoint(const POINT& point, const MATRIX* matrix) override;
    bool DrawImage(UDIIMG* image, const RECT* imageRect, const RECT* drawingRect, bool transparent) override;
    bool DrawFrameRectangle(const RECT& rect, const PLM_FILL* fill, const PLM_OUTLINE* outline,
                            const MATRIX* matrix) override;
    bool DrawFramePolygon(const QmkCrv::PolycurveT<POINT>& curve, const PLM_FILL* fill, const PLM_OUTLINE* outline,
                          const MATRIX* matrix) override;

    IBvnGlyphRun::ERenderDevType GetRenderDevType() override { return m_wrapped->GetRenderDevType(); }
    __DVXDC* GetDVXDC() override { return m_wrapped->GetDVXDC(); }
    void GetLogicalPixelSize(double& x, double& y) override { m_wrapped->GetLogicalPixelSize(x, y); }
    void LogToDev(int count, const POINT* in, POINT* out) override { m_wrapped->LogToDev(count, in, out); }
    void DevToLog(int count, const POINT* in, POINT* out) override { m_wrapped->DevToLog(count, in, out); }

    bool IsInterruptable() override { return m_wrapped->IsInterruptable(); }
    bool WasInterrupted() override { return m_wrapped->WasInterrupted(); }
    void SetInterrupted() override;
    bool IsAlphaSupported() override { return m_wrapped->IsAlphaSupported(); }
    bool GetShouldCombineRunsAccrossLines() override { return true; }

private:
    std::shared_ptr<WRenderDevBBox> m_measure;
    std::shared_ptr<IRenderDev> m_wrapped;
};

} // namespace QmkTxt
