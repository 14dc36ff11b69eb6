// What a frame draws, in which order, and where it is clipped.

#include "render/RenderMgr.h"

#include <BvnFOM/Fill.h>
#include <BvnPlatform/ScopeGuard.h>
#include <BvnTransient/CaretHider.h>

#include <algorithm>

#include "core/Paragraph.h"
#include "core/TextImp.h"
#include "core/TextInfo.h"
#include "format/LineArray.h"
#include "format/fitpath/FitToPathImp.h"
#include "glyphs/GlyphRun.h"
#include "language/SpellAssistContext.h"
#include "render/RasterImp.h"

using QmkTxt::IRenderDev;
using QmkTxt::LineRange;
using PassType = IRenderDev::RenderPassType;
using RenderType = IRenderDev::RenderType;

namespace {

/// Whether a line takes part in the three passes over glyph runs, by what its runs have.
struct PassMembership
{
    // Drawn first, with the outlines that lie behind the fills.
    bool passA = false;
    // Drawn between the other two; MiddleRenderType decides what it paints.
    bool middle = false;
    // Drawn last of the three, with the outlines that lie over the fills.
    bool passC = false;
};

// Decides which passes must visit a line, so that a pass does not walk lines with nothing for it.
// A line with only an outline behind its fill gives {true, false, false} for ThreePasses but
// {false, true, false} for OnePass, where the middle pass paints everything.
PassMembership MembershipOf(const LinePasses& has, PassType passes, bool invisible)
{
    // When invisible objects are wanted, a line counts as having all three kinds, so that runs
    // without fill or outline are visited too.
    const bool fill = has.fill || invisible;
    const bool back = has.outlineBehindFill || invisible;
    const bool front = has.outlineOverFill || invisible;
    switch (passes) {
    case PassType::OnePass:
        return {false, fill || back || front, false};
    case PassType::FillsOnly:
        return {false, fill, false};
    case PassType::OutlinesOnly:
        return {back, false, front};
    case PassType::ThreePasses:
        return {back, fill, front};
    case PassType::BackThenRest:
        return {back, fill || front, false};
    case PassType::RestThenFront:
        return {false, fill || back, front};
    // Listed whether or not the line has a fill, unlike FillsOnly.
    case PassType::EveryLineFilled:
        return {false, true, false};
    }
    return {};
}

// Must agree with MembershipOf: whatever that folds into the middle pass has to be painted here.
// For BackThenRest the front outlines join the fills; for RestThenFront the back outlines do.
// OutlinesOnly reaches the default, but its middle list is empty.
RenderType MiddleRenderType(PassType passes)
{
    switch (passes) {
    case PassType::OnePass:
        return RenderType::Everything;
    case PassType::BackThenRest:
        return RenderType::FillsAndFrontOutlines;
    case PassType::RestThenFront:
        return RenderType::BackOutlinesAndFills;
    default:
        return RenderType::Fills;
    }
}

// Returns four points and not a RECT, because a rotated or skewed rectangle no longer has upright
// sides.
std::array<POINT, 4> MappedCorners(const RECT& rect, const MATRIX& matrix)
{
    std::array<POINT, 4> corners = BvnMath::GetRectCorners(rect);
    matrix.TransformPoints(corners);
    return corners;
}

} // namespace

// Starts with every layer on; callers switch off what they don't want before RenderFrame. Device
// and frame info are kept as plain pointers and must outlive the manager.
RenderMgr::RenderMgr(IRenderDev& device, IRenderDev::FrameInfo* frameInfo) : m_device(&device), m_frameInfo(frameInfo)
{
    m_layers.set();
    m_device->SetRenderMgr(this);
    m_redraw = BvnMath::kEmptyRect;
}

RenderMgr::~RenderMgr() = default;

WLine& RenderMgr::Line(int32_t index) const
{
    return m_text->_Line(index);
}

// Runs one frame from start to end: fill, line range, borders, frame info, choice of what to draw,
// sorting into passes, clip, drawing. The range is changed in place, so the caller gets back the
// lines that were really handled. m_text has to be set first, as Line and most helpers go through
// it.
TXT_RESULT RenderMgr::RenderFrame(const WFrame& frame, LineRange& lines, bool borderPoints)
{
    m_text = &frame._GetText();
    m_redraw = BvnMath::kEmptyRect;
    // Comes before the line range is settled, so a frame without lines to draw still gets its
    // fill.
    if (m_fullRender)
        RenderFrameFill(frame, nullptr);

    const PassType passes = m_device->GetRenderPassType();
    if (!PrepareLineRange(frame, lines))
        return TXT_RESULT::Done;
    if (m_fullRender)
        RenderFrameBorders(frame, borderPoints);

    RasterImp& raster = m_text->ImpRaster();
    raster.SetupFontEngineRasterGlobals();
    // Leaving the function by any path clears the font engine's settings. The caret guard is
    // declared later and so runs earlier.
    const BvnPlatform::ScopeExit rasterSettings([&] { raster.ClearFontEngineRasterGlobals(); });
    const BvnPlatform::ScopeExit caret([&] { m_caretHider.reset(); });

    if (m_frameInfo)
        m_device->BeginFrame(m_frameInfo, FillFrameInfo(frame));
    // May widen the range and grow m_redraw, so it has to run before the lines are sorted and
    // before the clip is made from m_redraw.
    const Wanted wanted = FindWhatToDraw(frame, lines);
    const LineLists lists = SortLines(frame, lines, passes, m_device->GetRenderInvisibleObject(m_text->GetEditMode()));
    const bool clipped = !m_collectOnly && PushRedrawClip();

    const bool failed = DrawLists(frame, lists, wanted, passes);

    // Covers the widened range, and only after drawing. A run that merely collects leaves the
    // extents as they are.
    if (!m_collectOnly) {
        for (int32_t line = lines.first; line <= lines.last; ++line)
            Line(line).ResetRunExtents(wanted.editingOnScreen);
    }
    m_device->EndFrame();
    if (clipped)
        m_device->RemoveClipRegion();
    return failed ? TXT_RESULT::Failed : TXT_RESULT::Done;
}

// Settles which decorators are wanted and, for a partial redraw, the area to repaint and the lines
// that touch it. A full render keeps its range and gathers no area here.
RenderMgr::Wanted RenderMgr::FindWhatToDraw(const WFrame& frame, LineRange& lines)
{
    const bool partial = !m_fullRender && !m_collectOnly;
    if (partial)
        UnitePendingAreas(lines);

    Wanted wanted;
    wanted.editingOnScreen =
        m_text->GetEditMode() != EditMode::None && m_text->GetTextEditingEventDvxDC() != nullptr;
    if (wanted.editingOnScreen)
        LookAhead(lines, partial, wanted);
    // The areas are united again after the look-ahead. Uniting only adds to m_redraw, so nothing
    // gathered earlier is lost, and the widening below sees the complete area.
    if (partial) {
        UnitePendingAreas(lines);
        WidenToInvalidatedLines(frame, lines);
    }

    // Squiggles help the user edit, and only on screen.
    const SPELLASSIST_CONTEXT* spelling =
        m_text->NumParagraphs() > 0 ? m_text->_Paragraph(0).GetSpellAssistContext() : nullptr;
    const bool everywhere = spelling && spelling->squigglesInAllFrames && m_fullRender;
    // Squiggles need a reason to appear, either the setting for all frames in a full render or a
    // line that LookAhead found, and in both cases also enabled spelling help and a display
    // device.
    wanted.squiggles = (everywhere || wanted.squiggles) && spelling && spelling->enabled &&
                       m_device->GetRenderDevType() == IBvnGlyphRun::DisplayDevice;
    return wanted;
}

// The order of the calls is the stacking order on the page: what is drawn later covers what came
// before. Selection and squiggles therefore lie under the glyphs, strokes and prompts over them.
bool RenderMgr::DrawLists(const WFrame& frame, const LineLists& lists, const Wanted& wanted, PassType passes)
{
    RenderFrameBackground(frame);
    RenderDecorators(lists.background, &WLine::GetBackgroundDecorators);
    if (wanted.selection)
        RenderDecorators(lists.selection, &WLine::GetSelectionDecorators);
    if (wanted.squiggles)
        RenderDecorators(lists.squiggles, &WLine::GetSquiggleDecorators);

    // A device that refuses glyphs must not be told that all went well, whichever pass it refused.
    bool failed = false;
    // The |= operator evaluates its right side every time, so the later passes are still drawn
    // after one has failed.
    failed |= !RenderRuns(lists.passA, RenderType::BackOutlines);
    failed |= !RenderRuns(lists.middlePass, MiddleRenderType(passes));
    failed |= !RenderRuns(lists.passC, RenderType::FrontOutlines);
    failed |= RenderDecorators(lists.strokes, &WLine::GetStrokeDecorators);
    if (wanted.prompts)
        failed |= RenderDecorators(lists.prompts, &WLine::GetOpenTypePromptDecorators);
    return failed;
}

// Brings the range into the frame's bounds, laying the frame out first where needed. False means
// there is nothing to draw: layout failed, the frame has no lines, or the range came out empty.
bool RenderMgr::PrepareLineRange(const WFrame& frame, LineRange& lines)
{
    const int32_t lastValid = m_text->GetStreamInfo().lastValidLine;
    if (m_laysOutFirst && (lines.last < 0 || lines.last > lastValid) && !frame.Format())
        return false;

    // Only for an explicit range while editing. An open end already reaches to the edge of the
    // frame.
    if (!m_collectOnly && m_text->GetEditMode() != EditMode::None && lines.first >= 0 && lines.last >= 0)
        WidenToNeighbours(frame, lines);

    const std::optional<LineRange> all =
        m_text->_Lines().GetFirstAndLastLinesInFrame(frame.Index(), QmkTxt::LineScope::All);
    if (!all)
        return false;
    lines.first = std::max(lines.first, all->first);
    lines.last = lines.last < 0 ? all->last : std::min(lines.last, all->last);
    return lines.first <= lines.last;
}

void RenderMgr::WidenToNeighbours(const WFrame& frame, LineRange& lines)
{
    const int32_t frameIndex = frame.Index();
    const int32_t count = m_text->NumLines();
    if (lines.first >= count || lines.last >= count)
        return;

    // A line whose ink reaches into its neighbour's box must be drawn again with it.
    RECT box = Line(lines.first).GetExtent3(Measure::IfNeeded);
    for (int32_t line = lines.first - 1; line >= 0 && Line(line).frameIndex == frameIndex; --line) {
        if (RECT common = Line(line).GetExtents(Measure::IfNeeded); BvnMath::IntersectRect(common, box)) {
            lines.first = line;
            // The box grows with each line taken in, so the next lines are tested against the
            // whole group and not just the first one.
            box.top = Line(line).GetExtent3(Measure::IfNeeded).top;
        }
    }
    // Starts afresh from the last line, as the downward search has a box of its own.
    box = Line(lines.last).GetExtent3(Measure::IfNeeded);
    for (int32_t line = lines.last + 1; line < count && Line(line).frameIndex == frameIndex; ++line) {
        if (RECT common = Line(line).GetExtents(Measure::IfNeeded); BvnMath::IntersectRect(common, box)) {
            lines.last = line;
            box.bottom = Line(line).GetExtent3(Measure::IfNeeded).bottom;
        }
    }
}

// Fills the device's frame info, which must not be null and must already hold frameBox. Returns
// the extent for BeginFrame, which can be larger than the frame when text hangs out of it.
RECT RenderMgr::FillFrameInfo(const WFrame& frame)
{
    IRenderDev::FrameInfo& info = *m_frameInfo;
    info.frame = frame.GetID();
    info.transform = frame.GetTransfo();
    info.artistic = m_text->IsArtisticText();
    info.overflow = !m_text->TextIsFullyContained(false);
    info.upright = frame.IsUpright();
    info.skew = 0;
    // Stays 0 for a frame that is not a rectangle.
    info.height = 0;
    if (SIZE size; frame.GetRectangle(size, info.skew))
        info.height = frame.GetRectangleHeight();

    RECT extent = info.frameBox;
    // Artistic text outside editing keeps the plain frame box. Otherwise the text's box is moved
    // to the page and united with it.
    if (!info.artistic || m_text->GetEditMode() != EditMode::None) {
        if (RECT text; m_text->GetTextBBox(frame.Index(), text, {.asItLies = true})) {
            extent = BvnMath::GetTransformedBBox(text, info.transform);
            BvnMath::UnionRect(extent, info.frameBox);
        }
    }
    info.logicalBox = LogicalBoxOf(frame, info.frameBox);
    // Falls back on info.transform, which must therefore be set before this line.
    info.fullTransform = frame.GetFullTransfo().value_or(info.transform);
    return extent;
}

// Takes the first box that applies: one stored with the frame, the text's own for artistic or
// fitted text, the untransformed rectangle, or the tight box of the frame's curve. If the text
// cannot be measured or the box is invalid, the frame box serves instead.
RECT RenderMgr::LogicalBoxOf(const WFrame& frame, const RECT& frameBox)
{
    if (const std::optional<RECT>& box = frame.GetFountainFillLogicalBox())
        return *box;

    RECT box = BvnMath::kEmptyRect;
    if (m_text->IsArtisticText() || frame.IsFittedToPath()) {
        if (!m_text->GetTextBBox(frame.Index(), box, {.asItLies = true}))
            return frameBox;
    } else if (frame.IsRectangular()) {
        box = frame.GetBoundingBox({.ignoreCache = true, .asItLies = true}).box;
    } else {
        box = frame.GetPolygon().GetCurve().GetTightBBox();
    }
    return BvnMath::IsValidRect(box) ? box : frameBox;
}

// Adds to m_redraw without resetting it. An interruption ends the loop early and leaves the area
// partly gathered.
void RenderMgr::UnitePendingAreas(const LineRange& lines)
{
    for (int32_t line = lines.first; line <= lines.last && !m_device->WasInterrupted(); ++line)
        BvnMath::UnionRect(m_redraw, Line(line).GetFullExtents());
}

// Finds out from the lines which kinds of decorator have something to draw, so that DrawLists can
// leave out whole kinds. Lines without decorators are passed over.
void RenderMgr::LookAhead(const LineRange& lines, bool partial, Wanted& wanted)
{
    for (int32_t index = lines.first; index <= lines.last && !m_device->WasInterrupted(); ++index) {
        const WLine& line = Line(index);
        if (!line.passes.decorators)
            continue;
        const bool prompt = HasDrawableDecorator(line.GetOpenTypePromptDecorators());
        // A prompt turns the selection layer on as well, even if no line has a selection of its
        // own to draw.
        wanted.selection |= HasDrawableDecorator(line.GetSelectionDecorators()) || prompt;
        wanted.prompts |= prompt;
        wanted.squiggles |= HasDrawableDecorator(line.GetSquiggleDecorators());
        if (partial)
            BvnMath::UnionRect(m_redraw, line.GetFullExtents());
    }
}

void RenderMgr::WidenToInvalidatedLines(const WFrame& frame, LineRange& lines)
{
    const std::optional<LineRange> all =
        m_text->_Lines().GetFirstAndLastLinesInFrame(frame.Index(), QmkTxt::LineScope::All);
    if (!all || !BvnMath::IsValidRect(m_redraw))
        return;
    for (int32_t line = all->first; line <= all->last && !m_device->WasInterrupted(); ++line) {
        // The call also marks the runs it finds, so it must be made for lines already inside the
        // range too.
        if (Line(line).InvalidateRunsIn(m_redraw)) {
            lines.first = std::min(lines.first, line);
            lines.last = std::max(lines.last, line);
        }
    }
}

// Puts each line's index into the list of every pass and decorator kind it takes part in. The
// lists stay in ascending order, and a line can be in several.
RenderMgr::LineLists RenderMgr::SortLines(const WFrame& frame, const LineRange& lines, PassType passes, bool invisible)
{
    const RECT clip = m_device->GetClipBox();
    LineLists lists;
    for (int32_t index = lines.first; index <= lines.last; ++index) {
        WLine& line = Line(index);
        const bool decorated = line.passes.decorators;
        // Comes before the clip test, so a selection stays listed even if its line is culled.
        if (decorated && !line.GetSelectionDecorators().IsEmpty())
            lists.selection.push_back(index);

        // Without a clip nothing is culled, and the line need not be measured.
        if (BvnMath::HasArea(clip)) {
            // A line whose box has no area cannot be tested against the clip, so it is kept.
            if (RECT box = line.GetExtent3(Measure::IfNeeded); BvnMath::HasArea(box)) {
                // A line that only touches the clip's edge draws nothing inside it.
                if (RECT onPage = BvnMath::GetTransformedBBox(box, frame.GetTransfo());
                    !BvnMath::IntersectRect(onPage, clip) || !BvnMath::HasArea(onPage))
                    continue;
            }
        }

        const PassMembership member = MembershipOf(line.passes, passes, invisible);
        if (member.passA)
            lists.passA.push_back(index);
        if (member.middle)
            lists.middlePass.push_back(index);
        if (member.passC)
            lists.passC.push_back(index);

        if (!decorated)
            continue;
        if (!line.GetBackgroundDecorators().IsEmpty())
            lists.background.push_back(index);
        if (!line.GetSquiggleDecorators().IsEmpty())
            lists.squiggles.push_back(index);
        if (!line.GetStrokeDecorators().IsEmpty())
            lists.strokes.push_back(index);
        if (!line.GetOpenTypePromptDecorators().IsEmpty())
            lists.prompts.push_back(index);
    }
    return lists;
}

// Limits drawing to m_redraw and tells whether a clip was pushed, so that RenderFrame removes one
// only then. A full render without a redraw area is left unclipped.
bool RenderMgr::PushRedrawClip()
{
    const bool empty = !BvnMath::HasArea(m_redraw);
    if (empty && m_fullRender)
        return false;

    // A partial redraw with nothing to draw clips everything away.
    std::array<POINT, 4> corners{};
    if (!empty) {
        corners = BvnMath::GetRectCorners(m_redraw);
        // m_redraw is in the frame's own coordinates and the clip is on the page. The transform is
        // the one FillFrameInfo stored, so that must have run before.
        if (m_frameInfo)
            m_frameInfo->transform.TransformPoints(corners);
    }
    return m_device->AddClipRect(corners.data());
}

// Erases the area to be redrawn and puts the frame's fill back over it. FindWhatToDraw gathers
// m_redraw only for partial redraws, so a full render normally stops at the area test, having
// drawn its fill already.
void RenderMgr::RenderFrameBackground(const WFrame& frame)
{
    if (m_device->GetRenderDevType() != IBvnGlyphRun::DisplayDevice || !m_device->GetDVXDC() ||
        !IsLayerEnabled(RenderLayer::FrameBackground) || !BvnMath::HasArea(m_redraw))
        return;
    // The caret has to be off the screen before the pixels under it change. It stays hidden until
    // RenderFrame ends.
    HideCaret();

    const MATRIX& transform = frame.GetTransfo();
    const std::array<POINT, 4> corners = MappedCorners(m_redraw, transform);
    RECT page = BvnMath::GetPointsBBox(corners);
    // Without skew or rotation, two opposite corners describe the area. A mirroring matrix can
    // swap them: 10 to 30 scaled by -1 becomes -10 to -30, and normalising makes that -30 to -10.
    if (!transform.IsSkewedOrRotated()) {
        page = {corners[0].x, corners[0].y, corners[2].x, corners[2].y};
        BvnMath::NormalizeRect(page);
    }

    if (const IBavinCmn_Doc* document = m_text->GetDocument()) {
        TXT_EraseBackgroundRequest request{.document = document, .device = m_device, .rect = page};
        // The host erases first; the frame fill drawn afterwards would otherwise be wiped out.
        m_text->GetThreadInfo().AskHost(TXT_HostRequest::EraseBackground, &request);
    }
    const std::array<POINT, 4> pageCorners = BvnMath::GetRectCorners(page);
    RenderFrameFill(frame, pageCorners.data());
}

// Draws the fill in one of three ways: as a curve for a frame that is no rectangle, as a rectangle
// when upright in its own coordinates, or as a polygon when skewed. True also means there was
// nothing to draw. Null clipCorners leave the fill unclipped.
bool RenderMgr::RenderFrameFill(const WFrame& frame, const POINT* clipCorners)
{
    if (!IsLayerEnabled(RenderLayer::FrameFill))
        return true;
    const WFillHandle* handle = frame.GetFrameFill();
    if (frame.IsFittedToPath() || frame._GetText().ImpFitToPath().HasFakeFittedParams() || !handle ||
        !handle->GetPLMFill())
        return true;
    const PLM_FILL* fill = handle->GetPLMFill();

    const bool clipped = clipCorners && m_device->AddClipRect(clipCorners);
    // Each of the three returns below draws first and unclips afterwards, so the clip is removed
    // on every path.
    const BvnPlatform::ScopeExit unclip([&] {
        if (clipped)
            m_device->RemoveClipRegion();
    });

    SIZE size;
    int32_t skew = 0;
    if (!frame.GetRectangle(size, skew))
        return m_device->DrawFramePolygon(frame.GetPolygon().GetCurve(), fill, nullptr, &frame.GetTransfo());
    // The box is taken before the frame's transform, which the device then applies.
    if (skew == 0) {
        const RECT box = frame.GetBoundingBox({.ignoreCache = true, .asItLies = true}).box;
        return m_device->DrawFrameRectangle(box, fill, nullptr, &frame.GetTransfo());
    }

    // A skewed rectangle is drawn as the polygon of its corners on the page.
    const std::array<POINT, 5> corners = frame.GetBoundingBox({.transformed = true, .ignoreCache = true}).corners;
    using namespace QmkCrv::Node;
    // Four corners need five nodes, the last one closing the shape on its start.
    const std::array<QmkCrv::NodeType, 5> types{kClosedStart, kLineTo, kLineTo, kLineTo, kClosingLine};
    // No matrix is passed because the corners are already on the page; passing one would transform
    // them twice.
    return m_device->DrawFramePolygon(QmkCrv::Polycurve(corners, types), fill, nullptr, nullptr);
}

// Creates the hider at most once per frame, however often it is called.
void RenderMgr::HideCaret()
{
    if (!m_caretHider)
        m_caretHider = std::make_shared<WCaretHider>();
}
