/*
 * Chooses the fill and outline for a group of glyph runs and opens that group on the UDI port. The
 * paint of the group's run is first gathered in a RunPaint, then combined with the render type and
 * with the wireframe and mask modes, and patterns, hatches and fountains are fitted to the frame.
 * All of this works on members of the device, which have to be complete when the port is called.
 * Afterwards the same members are rewritten for the font styles that follow, so from then on they
 * no longer describe the group's paint.
 */
#include "render/RenderDevUDI.h"

#include <BvnMath/Rect.h>
#include <BvnMath/Rounding.h>

#include "core/Paragraph.h"
#include "core/SharedData.h"
#include "core/TextImp.h"
#include "glyphs/GlyphRun.h"

using RenderType = QmkTxt::IRenderDev::RenderType;

/// What a group's run has, for choosing its paint.
struct WRenderDevUDI::RunPaint
{
    // Null when the run has none. The other fields then keep their defaults, and PrepareGroup
    // leaves the fill and outline as they were.
    std::shared_ptr<IBvnGlyphRunAttributes> attributes;
    bool hasFill = false;
    bool noOutline = true;
    /// The run's line exists.
    bool onLine = false;
    bool editing = false;
    bool wireframeText = false;

    static RunPaint Of(const IBvnGlyphRun& run)
    {
        RunPaint paint;
        paint.attributes = run.GetAttributes();
        if (!paint.attributes)
            return paint;
        const PLM_FILL* fill = paint.attributes->GetFill();
        const PLM_OUTLINE* outline = paint.attributes->GetOutline();
        paint.hasFill = fill && !fill->IsNone();
        paint.noOutline = !outline || outline->IsNone();
        // Only a WGlyphRun with a line and a text can tell about editing and wireframe. For other
        // runs those fields stay false.
        const auto* own = dynamic_cast<const WGlyphRun*>(&run);
        if (own && own->GetLine() && own->GetParagraph().HasText()) {
            const TextImp& text = own->GetParagraph()._GetText();
            paint.onLine = true;
            paint.editing = text.GetEditMode() == EditMode::TextTool;
            paint.wireframeText = text.GetSharedData().wireFrame;
        }
        return paint;
    }
};

namespace {

bool DrawsFill(RenderType type)
{
    return type == RenderType::Fills || type == RenderType::BackOutlinesAndFills ||
           type == RenderType::FillsAndFrontOutlines || type == RenderType::Everything;
}

/// Whether this pass strokes the run's outline, which lies behind its fill or in front of it.
bool DrawsOutline(RenderType type, bool behindFill)
{
    // An outline behind its fill is stroked by the back passes, another by the front passes.
    // Drawing back outlines, fills and front outlines in turn therefore strokes each outline once.
    switch (type) {
    case RenderType::BackOutlines:
    case RenderType::BackOutlinesAndFills:
        return behindFill;
    case RenderType::FrontOutlines:
    case RenderType::FillsAndFrontOutlines:
        return !behindFill;
    case RenderType::Everything:
        return true;
    case RenderType::Fills:
        return false;
    }
    return false;
}

} // namespace

bool WRenderDevUDI::BeginFillOutlGroup(const IBvnGlyphRun* run, RenderType type)
{
    if (!Usable())
        return false;
    RebuildDisplayAttributes();
    if (run)
        PrepareGroup(*run, type);
    const bool opened = UDIBeginTextGroup(m_port, m_attributes, m_frame->transform, m_groupRect) == UDI_RC::Ok;
    // Done even when the port refused the group; the result was taken before and is not affected.
    if (run)
        RewriteAfterGroupOpened(*run, type);
    return opened;
}

void WRenderDevUDI::PrepareGroup(const IBvnGlyphRun& run, RenderType type)
{
    // Saved before PlaceGroupFill can put a bullet's cell in its place.
    m_savedRect = m_groupRect;
    const RunPaint paint = RunPaint::Of(run);
    if (!paint.attributes)
        return;
    // Both are emptied first, so that a pass which draws only outlines does not inherit the last
    // group's fill, nor a fill pass its outline.
    m_runFill.Clear();
    m_runOutline.SetToNoOutline();
    if (DrawsFill(type))
        PLMCopyFill(m_runFill, ChooseGroupFill(paint));
    TakeGroupOutline(paint, type);
    if (!m_wireframe)
        PlaceGroupFill(run, paint);
}

// Needs a paint with attributes, which PrepareGroup has checked. Wireframe and mask come before
// the run's own fill.
PLM_FILL WRenderDevUDI::ChooseGroupFill(const RunPaint& paint) const
{
    const PLM_FILL* own = paint.attributes->GetFill();
    const PLM_FILL fill = own ? *own : PLM_FILL{};
    if (m_wireframe)
        return m_maskFill;
    // In mask mode all text is painted in the mask colour, filled or not.
    if (m_mask)
        return m_maskFill;
    // With neither fill nor outline the run would not show, so while the text is edited it gets
    // the stand-by fill. A run with an outline keeps its empty fill.
    if (!paint.hasFill)
        return paint.noOutline && paint.editing ? m_unpaintedFill : fill;
    // A filled run gives up its own fill only when it has no outline and its text is both being
    // edited and set to wireframe.
    return paint.noOutline && paint.editing && paint.onLine && paint.wireframeText ? m_unpaintedFill : fill;
}

void WRenderDevUDI::TakeGroupOutline(const RunPaint& paint, RenderType type)
{
    const PLM_OUTLINE* own = paint.attributes->GetOutline();
    if (!m_wireframe && own && DrawsOutline(type, own->behindFill))
        m_runOutline = *own;
    // Only a pen that was taken above is recoloured, so the mask does not add outlines to runs
    // without one.
    if (!m_wireframe && m_mask && !m_runOutline.IsNone())
        m_runOutline.color = m_maskColor;
    // A pen that scales with artistic text follows its frame.
    m_runOutline.transform =
        m_frame->artistic && m_runOutline.scalesWithObject ? m_frame->transform : UTLGetIdentityMatrix();
}

namespace {

PlmBounds BoundsOf(const RECT& rect)
{
    return {double(rect.left), double(rect.top), double(rect.right), double(rect.bottom)};
}

} // namespace

void WRenderDevUDI::PlaceGroupFill(const IBvnGlyphRun& run, const RunPaint& paint)
{
    if (run.IsMultiColorBullet()) {
        const RECT cell = run.GetExtent2();
        // The cell moved to the origin, keeping its size: from left 100 to right 180 and bottom
        // 200 to top 250, it becomes 80 wide and 50 high.
        m_runFill.boundingRect = {0, cell.top - cell.bottom, cell.right - cell.left, 0};
    }
    // A fountain spans the text's box, so that it runs on across runs and lines.
    if (m_runFill.type == PlmFillType::Fountain)
        MakeFountainFillAbsolute(m_runFill.fountain, BoundsOf(m_frame->logicalBox), m_frame->fullTransform,
                                 BoundsOf(m_groupRect));
    // A matrix of zeros would collapse the fill to a point, so it is taken to mean that no
    // transform is set.
    const MATRIX& transform = paint.attributes->GetFillTransform();
    constexpr MATRIX kNone{0, 0, 0, 0, 0, 0};
    m_fillTransform = transform == kNone ? UTLGetIdentityMatrix() : transform;
    FitFillToFrame();
    // The attributes hold a pointer to the member, not to a local, so it stays valid after this
    // method returns.
    m_attributes.fillTransform = &m_fillTransform;
    // A bullet of several colours is painted over its own cell, not over the frame.
    if (run.IsMultiColorBullet())
        m_groupRect = BvnMath::GetTransformedBBox(run.GetExtent2(), m_frame->transform);
}

void WRenderDevUDI::FitFillToFrame()
{
    // Uniform fills need no fitting, and a fountain has been placed by the caller already.
    switch (m_runFill.type) {
    case PlmFillType::TwoColorPattern:
    case PlmFillType::FullColorPattern:
    case PlmFillType::VectorPattern:
    case PlmFillType::Texture:
    case PlmFillType::PostScript:
        FitTileToFrame();
        break;
    case PlmFillType::Hatch:
        FitHatchToFrame();
        break;
    default:
        break;
    }
}

void WRenderDevUDI::FitTileToFrame()
{
    PlmTile& tile = m_runFill.tile;
    if (!(tile.flags & PlmTile::kFitsObject))
        return;
    const RECT& box = m_frame->frameBox;
    // If either size is above the limit, both are taken as lengths and the tile keeps them.
    // Otherwise they are percentages of the frame.
    if (tile.width > PlmTile::kMaxPercent || tile.height > PlmTile::kMaxPercent) {
        // A tile of its own size is placed from the frame's corner, through the host's fill transform.
        const MATRIX hosts = m_frame->attributes.fillTransform ? *m_frame->attributes.fillTransform : MATRIX{};
        m_fillTransform = hosts * m_fillTransform;
        UTLTranslateMatrix(m_fillTransform, -box.left, -box.bottom);
        return;
    }
    constexpr int64_t kWhole = 100;
    const int64_t frameWidth = int64_t{box.right} - box.left;
    const int64_t frameHeight = int64_t{box.top} - box.bottom;
    // In a frame 400 wide, a width of 25 gives a tile of 100. The product is formed in 64 bits and
    // clamped only after the division.
    const int32_t width = BvnMath::ClampToInt32(frameWidth * tile.width / kWhole);
    const int32_t height = BvnMath::ClampToInt32(frameHeight * tile.height / kWhole);
    tile.width = width;
    tile.height = height;
    // Centred on the frame's corner, then moved by its offsets, which are then spent.
    MATRIX centred;
    UTLTranslateMatrix(centred, -(width / 2), -(height / 2));
    m_fillTransform = m_fillTransform * centred;
    UTLTranslateMatrix(m_fillTransform, width / 2, height / 2);
    // The offsets are percentages of the new tile size, not of the frame: 50 on a tile 100 wide
    // moves it by 50.
    UTLTranslateMatrix(m_fillTransform, int64_t{tile.offsetX} * width / kWhole, int64_t{tile.offsetY} * height / kWhole);
    tile.offsetX = tile.offsetY = 0;
}

void WRenderDevUDI::FitHatchToFrame()
{
    PlmHatch& hatch = m_runFill.hatch;
    const RECT& box = m_frame->frameBox;
    if (hatch.flags & PlmHatch::kFollowsObject) {
        MatrixPreMultiply(m_fillTransform, m_frame->transform);
        // The shift is dropped before the move to the frame's corner; the other way round, that
        // move would be lost as well.
        if (hatch.flags & PlmHatch::kStaysInPlace)
            m_fillTransform.tx = m_fillTransform.ty = 0;
        UTLTranslateMatrix(m_fillTransform, -box.left, -box.bottom);
    }
    // Independent of the flag above: the lines can be mapped whether or not the hatch follows the
    // object.
    if (hatch.flags & PlmHatch::kMapsLines)
        FILLTransformHatchLines(hatch, m_frame->transform);
}

void WRenderDevUDI::RewriteAfterGroupOpened(const IBvnGlyphRun& run, RenderType type)
{
    const std::shared_ptr<IBvnGlyphRunAttributes> attributes = run.GetAttributes();
    if (!attributes)
        return;
    // The port has copied the group's paint; what the font-style messages point to from now on is this.
    switch (type) {
    case RenderType::Fills:
        if (const PLM_OUTLINE* outline = attributes->GetOutline())
            m_runOutline = *outline;
        break;
    case RenderType::BackOutlinesAndFills:
    case RenderType::FillsAndFrontOutlines:
    case RenderType::Everything:
        // These passes have given the outline to the group itself, so the runs' styles carry none.
        m_runOutline.type = PlmOutlineType::None;
        break;
    case RenderType::BackOutlines:
    case RenderType::FrontOutlines:
        // A pass of outlines left the fill empty for the group. The run's own fill is put back
        // here, without the fitting to the frame.
        if (const PLM_FILL* fill = attributes->GetFill())
            PLMCopyFill(m_runFill, *fill);
        break;
    }
}
