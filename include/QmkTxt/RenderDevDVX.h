#pragma once

#include <Bvn2D/Region.h>
#include <BvnClr/ColorContext.h>
#include <QmkRip/Display.h>
#include <QmkTxt/Export.h>
#include <QmkTxt/RenderDev.h>

#include <deque>
#include <memory>
#include <utility>

/// Draws on a host device context: glyphs through the font engine's device fonts, rectangles and polygons with
/// brushes. It draws only uniform fills, and polygons in straight edges. The host makes it for its own drawing, and
/// the editor for its caret, of which only the mapping and the pixel size count.
class QMKTXT_API WRenderDevDVX : public WRenderDevBase
{
public:
    WRenderDevDVX(__DVXDC* dc, const PXRV_TE_PaletteDisplayData& display, const ColorSystem::ColorContext& colors);
    WRenderDevDVX(const WRenderDevDVX&) = default;
    WRenderDevDVX(WRenderDevDVX&&) = default;
    WRenderDevDVX& operator=(const WRenderDevDVX&) = default;
    WRenderDevDVX& operator=(WRenderDevDVX&&) = default;
    ~WRenderDevDVX() override;

    void SetRenderMgr(RenderMgr* manager) override { m_manager = manager; }
    RenderMgr* GetRenderMgr() override { return m_manager; }
    RenderPassType GetRenderPassType() override { return RenderPassType::ThreePasses; }
    bool GetRenderInvisibleObject(EditMode) const override { return false; }
    void SetRenderAsWireframe(bool) override {}
    void SetRenderAsMask(bool) override {}
    void SetMaskColor(const CLR_COLORSPEC&) override {}

    /// The clip replaces the device context's; RemoveClipRegion puts the one before back.
    bool AddClipRect(const POINT corners[4]) override;
    bool RemoveClipRegion() override;
    RECT GetClipBox() override;

    bool BeginFrame(const FrameInfo* frame, const RECT& extent) override;
    bool BeginFillOutlGroup(const IBvnGlyphRun*, RenderType) override { return true; }
    /// The chain's size and type number hold for the runs after it, which keep their own font style.
    bool SetFontStyle(const IBvnGlyphRun* run) override;
    bool DrawRunChars(const IBvnGlyphRun* const* runs, int16_t count) override;
    void DrawGCPRUN(GCP_RUN& run) override;
    bool EndFillOutlGroup(const IBvnGlyphRun*) override { return true; }
    /// Draws the inline graphics met since the frame began.
    bool EndFrame() override;

    bool DrawRectangle(const RECT& rect, const PLM_FILL* fill, const PLM_OUTLINE* outline,
                       const MATRIX* matrix) override;
    bool DrawPolygon(const QmkCrv::PolycurveT<POINT>& curve, const PLM_FILL* fill, const PLM_OUTLINE* outline,
                     const MATRIX* matrix, bool solid) override;
    bool DrawPoint(const POINT&, const MATRIX*) override { return true; }
    /// Draws what of the image lies in the drawing rectangle and the clip box, the whole image standing on the image
    /// rectangle; in the device's colours when asked, else in the display's.
    bool DrawImage(UDIIMG* image, const RECT* imageRect, const RECT* drawingRect, bool ownColors) override;

    IBvnGlyphRun::ERenderDevType GetRenderDevType() override { return IBvnGlyphRun::DisplayDevice; }
    __DVXDC* GetDVXDC() override { return m_dc; }
    void GetLogicalPixelSize(double& x, double& y) override;
    void LogToDev(int count, const POINT* in, POINT* out) override;
    void DevToLog(int count, const POINT* in, POINT* out) override;

    bool IsInterruptable() override { return false; }
    bool WasInterrupted() override { return false; }
    void SetInterrupted() override {}
    bool IsAlphaSupported() override { return false; }
    bool GetShouldCombineRunsAccrossLines() override { return true; }

protected:
    /// What was selected before; nothing when the fill is not uniform or no brush could be made for it.
    using BrushAndPen = std::pair<HBRUSH, HPEN>;

    /// Selects a brush of a uniform fill's colour, and no pen.
    BrushAndPen SetBrushAndPen(const PLM_FILL* fill, const PLM_OUTLINE* outline);
    /// Selects them back and deletes the brush that SetBrushAndPen made.
    void RestoreBrushAndPen(BrushAndPen previous);

    /// The frame's transform, or the identity outside a frame.
    MATRIX GetFrameTransform() const;
    const ColorSystem::ColorContext& GetColorContext() const { return m_colors; }

private:
    bool DrawRun(const IBvnGlyphRun& run, const MATRIX& transform);

    RenderMgr* m_manager = nullptr;
    __DVXDC* m_dc;
    RIPDISPLAY* m_display;
    ColorSystem::ColorContext m_colors;
    POINT m_pixelSize;
    RECT m_frameBox{};
    const FrameInfo* m_frame = nullptr;
    FontRecord m_font{};
    /// The clip regions that AddClipRect replaced.
    std::deque<std::shared_ptr<Bvn2D::Region>> m_clips;
};

/// A device-context device that fills rectangles and polygons on the device context's Skia canvas, with soft edges
/// and curves. Fills that are not uniform show in light grey.
class QMKTXT_API WRenderDevSkia : public WRenderDevDVX
{
public:
    using WRenderDevDVX::WRenderDevDVX;

    bool DrawRectangle(const RECT& rect, const PLM_FILL* fill, const PLM_OUTLINE* outline,
                       const MATRIX* matrix) override;
    bool DrawPolygon(const QmkCrv::PolycurveT<POINT>& curve, const PLM_FILL* fill, const PLM_OUTLINE* outline,
                     const MATRIX* matrix, bool solid) override;
};
