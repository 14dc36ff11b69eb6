/*
 * Draws text runs, shapes and images on a device context. A frame supplies the transform for its
 * text and stays current from BeginFrame to EndFrame, while embedded graphics met among the runs
 * wait in a queue that EndFrame draws. Shapes need a uniform fill: they select a brush and an
 * empty pen, draw, and put the previous pair back. Clips form a stack in which each entry holds
 * the region to return to, so adding and removing must be paired.
 */
#include <QmkTxt/RenderDevDVX.h>

#include "edit/BackgroundDC.h"
#include "render/RenderServices.h"

#include <Bvn2D/DeviceContext.h>
#include <BvnClr/ColorConverter.h>
#include <BvnPlatform/ScopeGuard.h>
#include <QmkCrv/Polycurve.h>
#include <QmkFnt/DeviceText.h>
#include <QmkGfx/Paint.h>
#include <QmkGfx/Port.h>
#include <QmkRip/Raster.h>

#include <BvnMath/Rounding.h>

#include <cmath>
#include <cstdlib>
#include <vector>

using BvnMath::ClampToInt32;

namespace {

/// What text is shown in when its fill cannot be drawn.
constexpr CLR_COLORSPEC kTextWithoutUniformFill = CLR_COLORSPEC::MakeRGB(100, 100, 100);

bool IsUniform(const PLM_FILL* fill)
{
    return fill && fill->type == PlmFillType::Uniform;
}

POINT PixelSizeOf(__DVXDC* dc)
{
    const SIZE pixel = GetLogicalSizeOfDevicePixel(dc);
    return {pixel.cx, pixel.cy};
}

/// The straight-edged polygons of a path, as the device context draws them. Curves become runs of short lines
/// first: passing over their nodes would cut each curve off by a chord from the node before it to the next line's
/// end, so a rounded end would come out slanted.
struct StraightPolygons
{
    // Corners of all subpaths lie end to end, and counts says how many belong to each: subpaths of
    // 3 and 4 nodes give counts {3, 4} and 7 corners.
    explicit StraightPolygons(const QmkCrv::Polycurve& path)
    {
        const QmkCrv::Polycurve polyline = path.GetPolyline();
        const auto points = polyline.GetPoints();
        const auto types = polyline.GetNodeTypes();
        for (size_t i = 0; i < points.size(); ++i) {
            // The test for the first node guarantees that counts has an entry before back() is
            // used, whatever type that node has.
            if (i == 0 || QmkCrv::Node::StartsSubpath(types[i]))
                counts.push_back(0);
            ++counts.back();
            corners.push_back(points[i]);
        }
    }

    std::vector<POINT> corners;
    std::vector<int> counts;
};

} // namespace

// The pixel size is measured here, so the context's mapping should already be set; DrawRectangle
// widens by this size.
WRenderDevDVX::WRenderDevDVX(__DVXDC* dc, const PXRV_TE_PaletteDisplayData& display,
                             const ColorSystem::ColorContext& colors)
    : m_dc(dc), m_display(display.display), m_colors(colors), m_pixelSize(PixelSizeOf(dc))
{}

WRenderDevDVX::~WRenderDevDVX() = default;

// The corners come in logical units and are converted, because a clip region is held in device
// pixels.
bool WRenderDevDVX::AddClipRect(const POINT corners[4])
{
    if (!m_dc)
        return false;
    auto saved = std::make_shared<Bvn2D::Region>();
    saved->CreateRectRgn(0, 0, 0, 0);
    DvxGetClipRegion(m_dc, *saved);
    // The old region is pushed before the new clip is tried, so that on failure RemoveClipRegion
    // can both restore it and drop the entry. A false result therefore leaves the stack as it was.
    m_clips.push_back(std::move(saved));

    constexpr int kCorners = 4;
    POINT pixels[kCorners];
    Bvn2D::Region clip;
    const bool clipped = DvxLPtoDP(m_dc, kCorners, corners, pixels) &&
                         clip.CreatePolygonRgn(pixels, kCorners, Bvn2D::kWinding) &&
                         DvxSelectClipRgn(m_dc, &clip) != Bvn2D::kErrorRegion;
    if (!clipped)
        RemoveClipRegion();
    return clipped;
}

bool WRenderDevDVX::RemoveClipRegion()
{
    if (m_clips.empty())
        return false;
    if (m_dc) {
        const Bvn2D::Region& saved = *m_clips.back();
        // A null region takes the clip away altogether, which stands in for a saved region that
        // holds nothing valid.
        DvxSelectClipRgn(m_dc, saved.GetType() == Bvn2D::kErrorRegion ? nullptr : &saved);
    }
    m_clips.pop_back();
    return true;
}

RECT WRenderDevDVX::GetClipBox()
{
    RECT box{};
    if (m_dc)
        DvxGetClipBox(m_dc, box);
    return box;
}

// Only the pointer is kept, so the frame must outlive the drawing up to EndFrame. A null frame is
// refused and leaves the current one in place.
bool WRenderDevDVX::BeginFrame(const FrameInfo* frame, const RECT& extent)
{
    if (!frame)
        return false;
    m_frame = frame;
    m_frameBox = extent;
    return true;
}

// The font stays set for later runs, across frames too, until another run with attributes replaces
// it.
bool WRenderDevDVX::SetFontStyle(const IBvnGlyphRun* run)
{
    const auto attributes = run ? run->GetAttributes() : nullptr;
    if (!attributes)
        return false;
    m_font = attributes->GetFontRecord();
    return true;
}

MATRIX WRenderDevDVX::GetFrameTransform() const
{
    return m_frame ? m_frame->transform : UTLGetIdentityMatrix();
}

bool WRenderDevDVX::DrawRun(const IBvnGlyphRun& run, const MATRIX& transform)
{
    std::vector<CGlbChar> codes;
    std::vector<POINT> positions;
    std::vector<std::shared_ptr<WGlyphCluster>> clusters;
    if (!run.ConvertToLegacyChars(codes, positions, clusters, IBvnGlyphRun::DisplayDevice, false))
        return false;
    const auto attributes = run.GetAttributes();
    if (!attributes)
        return false;

    const FontRecord& own = attributes->GetFontRecord();
    // Typeface and size come from the font set by SetFontStyle, but style and angle from the run
    // itself. A size of 0 means that no font was set, and then the run's own record serves for
    // all.
    const FontRecord& chain = m_font.typeSize != 0 ? m_font : own;
    const ScopedDeviceFont font(m_dc, {chain.typeNum, own.style, chain.typeSize, transform, attributes->GetAngle()});
    const PLM_FILL* fill = attributes->GetFill();
    const CLR_COLORSPEC color = IsUniform(fill) ? fill->color : kTextWithoutUniformFill;
    return NVKOutputTextTrans(font, static_cast<int>(codes.size()), codes.data(), positions.data(),
                              ColorSystem::ColorConverter(m_colors).ToCOLORREF(color));
}

bool WRenderDevDVX::DrawRunChars(const IBvnGlyphRun* const* runs, int16_t count)
{
    if (count < 1 || !runs)
        return false;
    const MATRIX transform = GetFrameTransform();
    // Transparent mode keeps the text from painting a background box behind its characters; the
    // guard restores the earlier mode on leaving.
    const int previousMode = DvxSetBkMode(m_dc, Bvn2D::kTransparent);
    const BvnPlatform::ScopeExit restoreMode([&] { DvxSetBkMode(m_dc, previousMode); });

    for (int16_t i = 0; i < count; ++i) {
        if (!runs[i])
            continue;
        DrawRun(*runs[i], transform);
        // A graphic is queued only when its run comes alone; EndFrame draws it, after the frame's
        // text.
        if (count == 1 && runs[i]->IsEmbeddedGraphic())
            m_graphics.push(runs[i]);
    }
    return true;
}

// The run brings its own font, positions and device colour, so neither the font from SetFontStyle
// nor a colour conversion plays a part; only the frame's transform is shared with DrawRunChars.
void WRenderDevDVX::DrawGCPRUN(GCP_RUN& run)
{
    const int count = run.GetGlyphCount();
    if (count == 0)
        return;
    const ScopedDeviceFont font(m_dc, {run.typeNum, run.style, run.size, GetFrameTransform(), 0});
    NVKOutputTextTrans(font, count, run.glyphs.data(), run.positions.data(), run.color);
}

bool WRenderDevDVX::EndFrame()
{
    if (!m_graphics.empty()) {
        // Graphics are placed by the frame's transform, which a device outside a frame does without.
        const FrameInfo outsideFrames;
        const PLM_GRAPHICSTATE state = PLMInitGraphicState(m_dc);
        UDIPort* port = UDICreatePort(UdiPortKind::Display, &state, {m_colors, m_colors});
        RenderGraphicsQueue(port, m_frame ? m_frame : &outsideFrames, m_graphics);
        UDIDestroyPort(port);
    }
    // Queue and frame are cleared even when no graphic was drawn, so nothing carries over into the
    // next frame.
    m_graphics = {};
    m_frame = nullptr;
    return true;
}

// Returns the brush and pen that were selected before, for RestoreBrushAndPen. An empty pair means
// that nothing was selected and nothing needs restoring. The outline is not used: the null pen
// leaves the edge undrawn.
WRenderDevDVX::BrushAndPen WRenderDevDVX::SetBrushAndPen(const PLM_FILL* fill, const PLM_OUTLINE*)
{
    constexpr int kReserved = 0;
    if (!m_dc || !IsUniform(fill))
        return {};
    const HBRUSH brush = RIPCreateDitherBrush(m_display, m_dc->getDvxHDC(), fill->color, kReserved, m_colors,
                                              kDitherForScreen);
    if (!brush)
        return {};
    return {DvxSelectBrush(m_dc, brush), DvxSelectPen(m_dc, DvxGetStockPen(Bvn2D::kNullPen))};
}

void WRenderDevDVX::RestoreBrushAndPen(BrushAndPen previous)
{
    const auto [brush, pen] = previous;
    if (!brush && !pen)
        return;
    DvxSelectPen(m_dc, pen);
    // Selecting the old brush hands back the one made by SetBrushAndPen, which may be deleted only
    // once it is no longer selected.
    DvxDeleteBrush(DvxSelectBrush(m_dc, brush));
}

bool WRenderDevDVX::DrawRectangle(const RECT& rect, const PLM_FILL* fill, const PLM_OUTLINE* outline,
                                  const MATRIX* matrix)
{
    if (!IsUniform(fill))
        return false;
    if (matrix)
        return DrawPolygon(RectangleOutline(rect), fill, outline, matrix, false);

    // With a pixel of 10 by 10 units, a right edge of 300 is passed as 310 and a bottom edge of
    // 100 as 90, since logical y grows upwards. The sums are made in 64 bits and clamped, so edges
    // near the limits of int32 do not wrap.
    const BrushAndPen previous = SetBrushAndPen(fill, outline);
    if (!previous.first)
        return false;
    // The device context leaves out the right and bottom pixels, which belong to the rectangle here.
    const bool drawn = DvxRectangle(m_dc, rect.left, rect.top, ClampToInt32(int64_t{rect.right} + m_pixelSize.x),
                                    ClampToInt32(int64_t{rect.bottom} - m_pixelSize.y));
    RestoreBrushAndPen(previous);
    return drawn;
}

bool WRenderDevDVX::DrawPolygon(const QmkCrv::PolycurveT<POINT>& curve, const PLM_FILL* fill,
                                const PLM_OUTLINE* outline, const MATRIX* matrix, bool)
{
    if (!IsUniform(fill))
        return false;
    // The transform works on a copy, leaving the caller's curve alone, and comes before the curves
    // are split into lines, so the splitting sees the final shape.
    QmkCrv::Polycurve path = curve;
    if (matrix)
        path.TransformPoints(*matrix);
    const StraightPolygons polygons(path);

    const BrushAndPen previous = SetBrushAndPen(fill, outline);
    if (!previous.first)
        return false;
    const bool drawn = DvxPolyPolygon(m_dc, polygons.corners.data(), polygons.counts.data(),
                                      static_cast<int>(polygons.counts.size()));
    RestoreBrushAndPen(previous);
    return drawn;
}

namespace {

/// The part of the image rectangle to draw, in the image's pixels counted up from its bottom row, edges included.
RECT SourcePixels(const RECT& image, const RECT& target, double sx, double sy)
{
    // An image from 0 to 1000 across with 100 pixels has sx 10; a target from 200 to 600 gives
    // left 20 and right 20 + 40 - 1 = 59. Both scales must be above zero, which DrawImage checks.
    RECT source;
    source.left = BvnMath::RoundToInt32((target.left - image.left) / sx);
    source.bottom = BvnMath::RoundToInt32((target.bottom - image.bottom) / sy);
    source.right = source.left + BvnMath::RoundToInt32((target.right - target.left) / sx) - 1;
    source.top = source.bottom + BvnMath::RoundToInt32((target.top - target.bottom) / sy) - 1;
    return source;
}

/// Sets the image's clip aside while it lives.
class ImageClipAside
{
public:
    explicit ImageClipAside(HBAVIMG image) : m_image(image), m_had(RIPGetClipRect(image, m_clip))
    {
        RIPSetClipRect(image, nullptr);
    }
    ImageClipAside(const ImageClipAside&) = delete;
    ImageClipAside& operator=(const ImageClipAside&) = delete;
    ~ImageClipAside() { RIPSetClipRect(m_image, m_had ? &m_clip : nullptr); }

private:
    HBAVIMG m_image;
    RECT m_clip{};
    // Must stay declared after m_clip: members are initialised in this order, and m_clip's own
    // initialiser would otherwise wipe the rectangle that RIPGetClipRect stored.
    bool m_had;
};

} // namespace

bool WRenderDevDVX::DrawImage(UDIIMG* image, const RECT* imageRect, const RECT* drawingRect, bool ownColors)
{
    const HBAVIMG base = UDIIMGGetBaseImage(image);
    if (!base || !imageRect)
        return false;

    // What lies outside a clip box is cut off before the source is worked out, so the rest keeps its scale.
    RECT target = drawingRect ? *drawingRect : *imageRect;
    RECT clip;
    const int clipKind = DvxGetClipBox(m_dc, clip);
    // For other results the box is not used and the target stays whole. Logical y grows upwards,
    // so the cut takes the smaller top and the larger bottom.
    if (clipKind == Bvn2D::kSimpleRegion || clipKind == Bvn2D::kComplexRegion) {
        target.left = std::max(target.left, clip.left);
        target.right = std::min(target.right, clip.right);
        target.top = std::min(target.top, clip.top);
        target.bottom = std::max(target.bottom, clip.bottom);
    }

    const POINT corners[2] = {{target.left, target.top}, {target.right, target.bottom}};
    POINT pixels[2]{};
    // Has to happen before the mapping is reset below, as it relies on the context's present one.
    LogToDev(2, corners, pixels);
    // Right and bottom are inclusive here: corners at pixels 10 and 20 give 10 to 19. A target
    // wholly outside the clip ends up with left beyond right or top beyond bottom, and is skipped
    // below.
    const RECT device{pixels[0].x, pixels[0].y, pixels[1].x - 1, pixels[1].y - 1};

    if (DvxSaveDC(m_dc) == 0)
        return false;
    // With pixel units and both origins at zero, logical coordinates equal device pixels, which is
    // what the device rectangle holds. DvxRestoreDC undoes this, so no path may return before it.
    DvxSetMapMode(m_dc, Bvn2D::MapMode::Pixels);
    DvxSetWindowOrg(m_dc, {});
    DvxSetViewportOrg(m_dc, {});

    const int32_t width = RIPGetWidth(base), height = RIPGetHeight(base);
    if (device.top <= device.bottom && device.left <= device.right && width > 0 && height > 0) {
        // Logical units per image pixel, taken from the whole image rectangle and not from the cut
        // target.
        const double sx = std::abs(static_cast<double>(imageRect->right) - imageRect->left) / width;
        const double sy = std::abs(static_cast<double>(imageRect->top) - imageRect->bottom) / height;
        if (sx > 0 && sy > 0) {
            const ImageClipAside aside(base);
            RIPCOLORSTATE* state = RIPCreateRS(
                ownColors ? m_colors : ColorSystem::ColorContext::GetApplicationDefaultColorContext());
            RIPDisplayImageRectEx(m_display, m_dc, base, device, SourcePixels(*imageRect, target, sx, sy), state);
            RIPDestroyRS(state);
        }
    }
    DvxRestoreDC(m_dc, -1);
    // Success is also reported when nothing was left to draw.
    return true;
}

void WRenderDevDVX::GetLogicalPixelSize(double& x, double& y)
{
    x = m_pixelSize.x;
    y = m_pixelSize.y;
}

void WRenderDevDVX::LogToDev(int count, const POINT* in, POINT* out)
{
    DvxLPtoDP(m_dc, count, in, out);
}

void WRenderDevDVX::DevToLog(int count, const POINT* in, POINT* out)
{
    DvxDPtoLP(m_dc, count, in, out);
}
