#pragma once

#include <QmkTxt/RenderDev.h>

namespace QmkTxt {

/// What the devices that only gather (boxes, outlines) answer alike: they draw everything in one pass, take every
/// line, never stop, and have no pixels of their own.
class CollectingDevice : public IRenderDev
{
public:
    void SetRenderMgr(RenderMgr* manager) override { m_manager = manager; }
    RenderMgr* GetRenderMgr() override { return m_manager; }
    RenderPassType GetRenderPassType() override { return RenderPassType::OnePass; }
    bool GetRenderInvisibleObject(EditMode) const override { return true; }
    void SetRenderAsWireframe(bool) override {}
    void SetRenderAsMask(bool) override {}
    void SetMaskColor(const CLR_COLORSPEC&) override {}

    bool BeginFillOutlGroup(const IBvnGlyphRun*, RenderType) override { return true; }
    bool SetFontStyle(const IBvnGlyphRun*) override { return true; }
    bool EndFillOutlGroup(const IBvnGlyphRun*) override { return true; }
    bool EndFrame() override { return true; }

    /// A frame's fill is gathered as any other shape.
    bool DrawFrameRectangle(const RECT& rect, const PLM_FILL* fill, const PLM_OUTLINE* outline,
                            const MATRIX* matrix) override
    {
        return DrawRectangle(rect, fill, outline, matrix);
    }
    bool DrawFramePolygon(const QmkCrv::PolycurveT<POINT>& curve, const PLM_FILL* fill, const PLM_OUTLINE* outline,
                          const MATRIX* matrix) override
    {
        return DrawPolygon(curve, fill, outline, matrix, false);
    }

    IBvnGlyphRun::ERenderDevType GetRenderDevType() override { return IBvnGlyphRun::OtherDevice; }
    __DVXDC* GetDVXDC() override { return nullptr; }
    void GetLogicalPixelSize(double& x, double& y) override { x = y = 1.0; }

    bool IsInterruptable() override { return false; }
    bool WasInterrupted() override { return false; }
    void SetInterrupted() override {}
    bool IsAlphaSupported() override { return false; }
    bool GetShouldCombineRunsAccrossLines() override { return true; }

private:
    RenderMgr* m_manager = nullptr;
};

} // namespace QmkTxt
