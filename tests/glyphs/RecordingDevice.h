/*
 * Implements the render device interface as a recorder, so that a test can draw decorators and
 * then look at what they asked for. Rectangles and polygons both end in one private helper, which
 * appends a shape and then answers according to the refusal flag. Glyph runs go to a list of their
 * own, so the order between shapes and labels is not kept. The other members answer with fixed
 * values or with public fields, which a test can set before it draws.
 */
#pragma once

#include <BvnMath/Matrix.h>
#include <QmkCrv/Polycurve.h>
#include <QmkFnt/DeviceText.h>
#include <QmkTxt/RenderDev.h>

#include <optional>
#include <vector>

/// Keeps the shapes that decorators hand it, and draws nothing. It can refuse them, to show that a decorator does not
/// care.
class RecordingDevice final : public QmkTxt::IRenderDev
{
public:
    struct Shape
    {
        QmkCrv::Polycurve outline;
        /// A copy: a decorator may hand over a fill of its own that ends with the call.
        std::optional<PLM_FILL> fill;
        // Kept as the caller's pointer, unlike the fill, so it may be read only while the caller's
        // outline lives. Null when the shape came without one.
        const PLM_OUTLINE* outlinePen;
        std::optional<MATRIX> matrix;
    };

    std::vector<Shape> shapes;
    /// The glyph runs handed over, such as labels.
    std::vector<GCP_RUN> glyphRuns;
    // Changes only the answer: a refused shape is still recorded, so a test can look at it either
    // way.
    bool refuses = false;
    /// A display stands behind a device context; other devices need none.
    IBvnGlyphRun::ERenderDevType type = IBvnGlyphRun::OtherDevice;
    __DVXDC* dc = nullptr;
    double pixelSize = 1;

    bool DrawRectangle(const RECT& rect, const PLM_FILL* fill, const PLM_OUTLINE* outline,
                       const MATRIX* matrix) override
    {
        // Turned into a path, so that tests read rectangles and polygons through the same field.
        QmkCrv::Polycurve box;
        box.CreateRectangleSubpath(rect);
        return Keep(std::move(box), fill, outline, matrix);
    }
    bool DrawPolygon(const QmkCrv::Polycurve& curve, const PLM_FILL* fill, const PLM_OUTLINE* outline,
                     const MATRIX* matrix, bool /*closed*/) override
    {
        return Keep(curve, fill, outline, matrix);
    }

    void SetRenderMgr(RenderMgr*) override {}
    RenderMgr* GetRenderMgr() override { return nullptr; }
    RenderPassType GetRenderPassType() override { return RenderPassType::OnePass; }
    bool GetRenderInvisibleObject(EditMode) const override { return false; }
    void SetRenderAsWireframe(bool) override {}
    void SetRenderAsMask(bool) override {}
    void SetMaskColor(const CLR_COLORSPEC&) override {}
    bool AddClipRect(const POINT[4]) override { return false; }
    bool RemoveClipRegion() override { return false; }
    RECT GetClipBox() override { return {}; }
    bool BeginFrame(const FrameInfo*, const RECT&) override { return true; }
    bool BeginFillOutlGroup(const IBvnGlyphRun*, RenderType) override { return true; }
    bool SetFontStyle(const IBvnGlyphRun*) override { return true; }
    bool DrawRunChars(const IBvnGlyphRun* const*, int16_t) override { return true; }
    void DrawGCPRUN(GCP_RUN& run) override { glyphRuns.push_back(run); }
    bool EndFillOutlGroup(const IBvnGlyphRun*) override { return true; }
    bool EndFrame() override { return true; }
    bool DrawPoint(const POINT&, const MATRIX*) override { return true; }
    bool DrawImage(UDIIMG*, const RECT*, const RECT*, bool) override { return true; }
    // Frame shapes are accepted but leave no record, so they do not count among the shapes.
    bool DrawFrameRectangle(const RECT&, const PLM_FILL*, const PLM_OUTLINE*, const MATRIX*) override { return true; }
    bool DrawFramePolygon(const QmkCrv::Polycurve&, const PLM_FILL*, const PLM_OUTLINE*, const MATRIX*) override
    {
        return true;
    }
    IBvnGlyphRun::ERenderDevType GetRenderDevType() override { return type; }
    __DVXDC* GetDVXDC() override { return dc; }
    void GetLogicalPixelSize(double& x, double& y) override { x = y = pixelSize; }
    void LogToDev(int, const POINT*, POINT*) override {}
    void DevToLog(int, const POINT*, POINT*) override {}
    bool IsInterruptable() override { return false; }
    bool WasInterrupted() override { return false; }
    void SetInterrupted() override {}
    bool IsAlphaSupported() override { return true; }
    bool GetShouldCombineRunsAccrossLines() override { return false; }

private:
    // Takes the outline by value: a rectangle's fresh path is moved in, a polygon's is copied from
    // the caller's curve.
    bool Keep(QmkCrv::Polycurve outline, const PLM_FILL* fill, const PLM_OUTLINE* pen, const MATRIX* matrix)
    {
        // A null fill or matrix becomes an empty optional, so "not given" stays distinct from a
        // fill of kind none or an identity matrix.
        shapes.push_back({std::move(outline), fill ? std::optional(*fill) : std::nullopt, pen,
                          matrix ? std::optional(*matrix) : std::nullopt});
        return !refuses;
    }
};
