#pragma once

#include <BvnMath/Matrix.h>
#include <QmkTxt/EditMode.h>
#include <QmkTxt/Export.h>
#include <QmkTxt/FrameID.h>
#include <QmkTxt/GlyphRun.h>

#include <cstdint>
#include <deque>
#include <queue>

class CLR_COLORSPEC;
class RenderMgr;
struct PLM_FILL;
struct PLM_OUTLINE;
struct GCP_RUN;
struct UDIIMG;
struct __DVXDC;
struct UDIPort;

namespace QmkCrv {
template <class Point>
class PolycurveT;
}

namespace QmkTxt {

/// Where the engine draws. The frame renderer walks a frame's lines, runs and decorators and turns them into these
/// calls; each device (a device context, a drawing port, a raster, a canvas, a collector of boxes or outlines) says
/// what they mean for it. A device serves one render call, on one thread. Coordinates are internal units unless a
/// call says device pixels.
class QMKTXT_API IRenderDev
{
public:
    /// Which part of each glyph run one pass draws.
    enum class RenderType : int32_t
    {
        BackOutlines = 0, ///< Outlines that lie behind the fill.
        Fills = 1,
        FrontOutlines = 2, ///< Outlines in front of the fill.
        BackOutlinesAndFills = 3,
        FillsAndFrontOutlines = 4,
        Everything = 5,
    };

    /// How a device wants the glyph runs split into passes. There are at most three: back outlines, the middle pass,
    /// front outlines; which lines take part in each depends on what their runs have.
    enum class RenderPassType : int32_t
    {
        OnePass = 0,          ///< Fills and both outlines in the middle pass.
        FillsOnly = 1,        ///< Only fills, in the middle pass.
        OutlinesOnly = 2,     ///< Back and front outlines; the middle pass draws no line.
        ThreePasses = 3,      ///< Back outlines, fills, front outlines.
        BackThenRest = 4,     ///< Back outlines, then fills with front outlines.
        RestThenFront = 5,    ///< Back outlines with fills, then front outlines.
        EveryLineFilled = 6,  ///< Every line of the range in the fill pass, whatever its runs have.
    };

    /// The frame being drawn. Devices may extend it.
    struct QMKTXT_API FrameInfo
    {
        virtual ~FrameInfo() = default;

        FrameID frame = FrameID::Null;
        RECT frameBox{};       ///< On the page, or the caller's rectangle.
        MATRIX transform;
        bool artistic = false;
        bool overflow = false; ///< The text does not fit in its frames.
        bool upright = false;
        int32_t skew = 0;      ///< Of a rectangular frame; 0 for other frames.
        int32_t height = 0;    ///< Of a rectangular frame; 0 for other frames.
        RECT logicalBox{};     ///< What fountain fills of the text are fitted to.
        MATRIX fullTransform;
    };

    IRenderDev() = default;
    IRenderDev(const IRenderDev&) {}
    IRenderDev& operator=(const IRenderDev&) { return *this; }
    virtual ~IRenderDev() = default;

    /// The manager may have layers switched off or its flags set here.
    virtual void SetRenderMgr(RenderMgr* manager) = 0;
    virtual RenderMgr* GetRenderMgr() = 0;

    virtual RenderPassType GetRenderPassType() = 0;
    /// True draws the runs of lines that have neither fill nor outline, which the user could not see otherwise.
    virtual bool GetRenderInvisibleObject(EditMode mode) const = 0;
    virtual void SetRenderAsWireframe(bool on) = 0;
    /// In mask mode everything is painted in the mask colour.
    virtual void SetRenderAsMask(bool on) = 0;
    virtual void SetMaskColor(const CLR_COLORSPEC& color) = 0;

    /// Pushes a clip polygon of four corners on the page. True when one was pushed, which RemoveClipRegion pops.
    virtual bool AddClipRect(const POINT corners[4]) = 0;
    virtual bool RemoveClipRegion() = 0;
    /// Empty when no clip is known, so nothing is culled.
    virtual RECT GetClipBox() = 0;

    virtual bool BeginFrame(const FrameInfo* frame, const RECT& extent) = 0;
    /// False skips the group, and the pass counts as failed.
    virtual bool BeginFillOutlGroup(const IBvnGlyphRun* run, RenderType type) = 0;
    /// Before each chain of runs that share the group's style; the run is the chain's first.
    virtual bool SetFontStyle(const IBvnGlyphRun* run) = 0;
    /// A chain never leaves its paragraph, so it holds at most 32000 runs.
    virtual bool DrawRunChars(const IBvnGlyphRun* const* runs, int16_t count) = 0;
    virtual void DrawGCPRUN(GCP_RUN& run) = 0;
    virtual bool EndFillOutlGroup(const IBvnGlyphRun* run) = 0;
    /// At the end of every frame, also when BeginFrame was not called.
    virtual bool EndFrame() = 0;

    // Fill, outline and matrix may each be null; the matrix maps the shape onto the page. A solid polygon stays filled
    // in wireframe mode.
    virtual bool DrawRectangle(const RECT& rect, const PLM_FILL* fill, const PLM_OUTLINE* outline,
                               const MATRIX* matrix) = 0;
    virtual bool DrawPolygon(const QmkCrv::PolycurveT<POINT>& curve, const PLM_FILL* fill,
                             const PLM_OUTLINE* outline, const MATRIX* matrix, bool solid) = 0;
    virtual bool DrawPoint(const POINT& point, const MATRIX* matrix) = 0;
    /// Draws a raster image whose whole lies on the page rectangle `imageRect`, where it falls in the page
    /// rectangle `drawingRect` (null: all of it); `transparent` keeps the device's own colours rather than the image's.
    virtual bool DrawImage(UDIIMG* image, const RECT* imageRect, const RECT* drawingRect, bool transparent) = 0;
    virtual bool DrawFrameRectangle(const RECT& rect, const PLM_FILL* fill, const PLM_OUTLINE* outline,
                                    const MATRIX* matrix) = 0;
    virtual bool DrawFramePolygon(const QmkCrv::PolycurveT<POINT>& curve, const PLM_FILL* fill,
                                  const PLM_OUTLINE* outline, const MATRIX* matrix) = 0;

    virtual IBvnGlyphRun::ERenderDevType GetRenderDevType() = 0;
    /// Null when no device context stands behind the device.
    virtual __DVXDC* GetDVXDC() = 0;
    /// One device pixel in internal units.
    virtual void GetLogicalPixelSize(double& x, double& y) = 0;
    virtual void LogToDev(int count, const POINT* in, POINT* out) = 0;
    virtual void DevToLog(int count, const POINT* in, POINT* out) = 0;

    /// An interruptible render asks the host after every item whether to stop.
    virtual bool IsInterruptable() = 0;
    virtual bool WasInterrupted() = 0;
    virtual void SetInterrupted() = 0;
    virtual bool IsAlphaSupported() = 0;
    /// True chains runs across the lines of a paragraph.
    virtual bool GetShouldCombineRunsAccrossLines() = 0;
};

} // namespace QmkTxt

/// The base of the devices that can meet inline graphics: it keeps the runs that show one while the frame is drawn,
/// and draws them after all the text, when the frame ends.
class QMKTXT_API WRenderDevBase : public QmkTxt::IRenderDev
{
public:
    using GraphicsQueue = std::queue<const IBvnGlyphRun*, std::deque<const IBvnGlyphRun*>>;

    WRenderDevBase() = default;
    WRenderDevBase(const WRenderDevBase&) = default;
    WRenderDevBase& operator=(const WRenderDevBase&) = default;
    ~WRenderDevBase() override = default;

    /// A frame's fill is drawn as any other shape.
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

protected:
    /// Empties the queue, drawing each run's graphic into the host drawing port, first in first out.
    static void RenderGraphicsQueue(UDIPort* port, const FrameInfo* frame, GraphicsQueue& queue);

    /// The runs belong to the lines being drawn, which outlive the frame.
    GraphicsQueue m_graphics;
};
