#pragma once

#include <BvnClr/Color.h>
#include <QmkFnt/FontStyle.h>
#include <QmkGfx/Port.h>
#include <QmkTxt/RenderDev.h>

#include <memory>

class WGlyphRun;

/// Draws on a host drawing port. A frame becomes one text object, a group of runs one text group, and a chain of runs
/// a font-style message followed by its glyphs; shapes become curves of their own paint.
///
/// It also carries the wireframe and mask modes of the renders that the host asks for, and the interruption flag of
/// an interruptible render.
class WRenderDevUDI : public WRenderDevBase
{
public:
    /// What the host's render call brings to each frame.
    struct FrameInfoUDI : QmkTxt::IRenderDev::FrameInfo
    {
        DISPATTRIB attributes;
        NVK_RasterOverRide rasterOverride = NVK_RasterOverRide::None;
    };

    /// The port may be null, and every drawing then fails. The device context is only reported.
    WRenderDevUDI(UDIPort* port, __DVXDC* dc, bool interruptible, bool ownsPort);
    WRenderDevUDI(const WRenderDevUDI&) = delete;
    WRenderDevUDI& operator=(const WRenderDevUDI&) = delete;
    ~WRenderDevUDI() override;

    void SetRenderMgr(RenderMgr* manager) override;
    RenderMgr* GetRenderMgr() override { return m_manager; }

    RenderPassType GetRenderPassType() override;
    bool GetRenderInvisibleObject(EditMode mode) const override { return mode == EditMode::TextTool; }
    void SetRenderAsWireframe(bool on) override;
    void SetRenderAsMask(bool on) override;
    void SetMaskColor(const CLR_COLORSPEC& color) override;

    bool AddClipRect(const POINT corners[4]) override;
    bool RemoveClipRegion() override;
    RECT GetClipBox() override;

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
    bool DrawPoint(const POINT&, const MATRIX*) override { return true; }
    bool DrawImage(UDIIMG* image, const RECT* imageRect, const RECT* drawingRect, bool transparent) override;

    IBvnGlyphRun::ERenderDevType GetRenderDevType() override;
    __DVXDC* GetDVXDC() override { return m_dc; }
    void GetLogicalPixelSize(double& x, double& y) override;
    void LogToDev(int count, const POINT* in, POINT* out) override;
    void DevToLog(int count, const POINT* in, POINT* out) override;

    bool IsInterruptable() override { return m_interruptible; }
    bool WasInterrupted() override { return m_interrupted; }
    void SetInterrupted() override { m_interrupted = m_interrupted || m_interruptible; }
    bool IsAlphaSupported() override { return false; }
    bool GetShouldCombineRunsAccrossLines() override;

protected:
    UDIPort* GetPort() const { return m_port; }
    /// Destroys the port now, when the device owns it, and draws nothing more.
    void DestroyOwnedPort();

private:
    /// What a group's run has, for choosing its paint.
    struct RunPaint;

    void ResetFrameState();
    void RebuildDisplayAttributes();
    void PrepareGroup(const IBvnGlyphRun& run, RenderType type);
    PLM_FILL ChooseGroupFill(const RunPaint& paint) const;
    void TakeGroupOutline(const RunPaint& paint, RenderType type);
    void PlaceGroupFill(const IBvnGlyphRun& run, const RunPaint& paint);
    /// A pattern or hatch of the group's fill is laid out on the frame.
    void FitFillToFrame();
    void FitTileToFrame();
    void FitHatchToFrame();
    void RewriteAfterGroupOpened(const IBvnGlyphRun& run, RenderType type);
    /// The link record that the host resolves for a chain on a port that is not a display. Null when there is none.
    std::unique_ptr<UDILINKRECORD> ResolveLink(const WGlyphRun& run, const IBvnGlyphRunAttributes& attributes) const;
    /// Sets the character transform, and answers the angle that the port is still to turn the glyphs by.
    int32_t ComputeCharacterTransform(const WGlyphRun& run, int32_t angle);
    UDIFontStyleMessage FontStyleMessage(const IBvnGlyphRun& run, const WGlyphRun* own,
                                         const IBvnGlyphRunAttributes& attributes);
    bool Usable() const { return m_port && m_frame; }

    RenderMgr* m_manager = nullptr;
    UDIPort* m_port;
    __DVXDC* m_dc;
    bool m_ownsPort;
    const FrameInfoUDI* m_frame = nullptr;
    RECT m_groupRect{};
    RECT m_savedRect{};
    bool m_displayPort = false;
    bool m_secondaryPort = false;
    DISPATTRIB m_attributes;
    PLM_FILL m_runFill;
    PLM_OUTLINE m_runOutline;
    PLM_FILL m_maskFill;
    PLM_FILL m_unpaintedFill;
    PLM_OUTLINE m_maskOutline;
    const PLM_OUTLINE m_noOutline{};
    const PLM_FILL m_noFill{};
    bool m_wireframe = false;
    bool m_mask = false;
    CLR_COLORSPEC m_maskColor;
    MATRIX m_characterTransform;
    MATRIX m_fillTransform;
    bool m_interruptible;
    bool m_interrupted = false;
};
