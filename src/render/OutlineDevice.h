#pragma once

#include <vector>

#include <BvnMath/Rect.h>
#include <QmkTxt/CharOutlineInfo.h>
#include <QmkTxt/RenderDev.h>

struct TXT_CharColors;

namespace QmkTxt {

/// Draws nothing, and keeps the outline of every glyph cluster, inline graphic and shape it is given, in order.
class WRenderDevOutlines final : public IRenderDev
{
public:
    /// `transformed` puts the outlines on the page; `markedOnly` keeps only the glyphs of marked characters.
    WRenderDevOutlines(bool transformed, bool markedOnly) : m_transformed(transformed), m_markedOnly(markedOnly) {}

    const std::vector<CharOutlineInfo>& GetRecords() const { return m_records; }
    /// For each inline graphic, the number of records before its own.
    const std::vector<uint32_t>& GetGraphicStarts() const { return m_graphicStarts; }
    /// Shapes are cut in x to the clip.
    void SetClip(const RECT& clip) { m_clip = clip; }

    /// A `malloc` array for the receiver: one entry per record and the closing one. False, and null, when there is no
    /// memory. The handles are made only when asked for.
    bool MakeOutlineArray(TXT_CharColors** array, bool withHandles) const;

    void SetRenderMgr(RenderMgr* manager) override { m_manager = manager; }
    RenderMgr* GetRenderMgr() override { return m_manager; }
    RenderPassType GetRenderPassType() override { return RenderPassType::OnePass; }
    bool GetRenderInvisibleObject(EditMode) const override { return true; }
    void SetRenderAsWireframe(bool) override {}
    void SetRenderAsMask(bool) override {}
    void SetMaskColor(const CLR_COLORSPEC&) override {}

    /// The last clip replaces the one before.
    bool AddClipRect(const POINT corners[4]) override;
    bool RemoveClipRegion() override;
    RECT GetClipBox() override { return BvnMath::HasArea(m_clip) ? m_clip : BvnMath::kEmptyRect; }

    bool BeginFrame(const FrameInfo* frame, const RECT& extent) override;
    bool BeginFillOutlGroup(const IBvnGlyphRun*, RenderType) override { return true; }
    bool SetFontStyle(const IBvnGlyphRun*) override { return true; }
    bool DrawRunChars(const IBvnGlyphRun* const* runs, int16_t count) override;
    void DrawGCPRUN(GCP_RUN&) override {}
    bool EndFillOutlGroup(const IBvnGlyphRun*) override { return true; }
    bool EndFrame() override { return true; }

    bool DrawRectangle(const RECT& rect, const PLM_FILL* fill, const PLM_OUTLINE* outline,
                       const MATRIX* matrix) override;
    bool DrawPolygon(const QmkCrv::PolycurveT<POINT>& curve, const PLM_FILL* fill, const PLM_OUTLINE* outline,
                     const MATRIX* matrix, bool solid) override;
    bool DrawPoint(const POINT&, const MATRIX*) override { return true; }
    bool DrawImage(UDIIMG*, const RECT*, const RECT*, bool) override { return true; }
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
    void LogToDev(int, const POINT*, POINT*) override {}
    void DevToLog(int, const POINT*, POINT*) override {}

    bool IsInterruptable() override { return false; }
    bool WasInterrupted() override { return false; }
    void SetInterrupted() override {}
    bool IsAlphaSupported() override { return false; }
    bool GetShouldCombineRunsAccrossLines() override { return true; }

private:
    RenderMgr* m_manager = nullptr;
    std::vector<CharOutlineInfo> m_records;
    std::vector<uint32_t> m_graphicStarts;
    bool m_transformed;
    bool m_markedOnly;
    RECT m_clip = BvnMath::kEmptyRect;
};

} // namespace QmkTxt
