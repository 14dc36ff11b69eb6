// How the host has a text's frames drawn.

#include <BvnClr/Color.h>
#include <QmkGfx/Port.h>

#include <algorithm>

#include "core/TextImp.h"
#include "core/TextInfo.h"
#include "edit/BackgroundDC.h"
#include "format/LineArray.h"
#include "render/RasterImp.h"
#include "render/RenderDevUDI.h"
#include "render/RenderMgr.h"

using QmkTxt::FrameID;
using QmkTxt::LineRange;
using QmkTxt::PortRenderOptions;

namespace {

// Has static lifetime, so requests can carry its address instead of a copy.
const CLR_COLORSPEC kMaskBlack = CLR_COLORSPEC::MakeCMYK(0, 0, 0, 100);

// Lens and container are kept as the pointers given, so both must outlive the render that uses the
// result.
DISPATTRIB AttributesOf(const PLM_LENS* lens, const PLM_CONTAINER* container)
{
    DISPATTRIB attributes;
    attributes.SetSimpleLens(lens);
    attributes.container = container;
    return attributes;
}

} // namespace

// The attributes live on this call's stack; passing their address is enough because the render is
// finished when RenderOnPort returns.
TXT_RESULT TextImp::Render(UDIPort* port, FrameID frame, const PLM_LENS* lens, const PLM_CONTAINER* container,
                           const PortRenderOptions& options)
{
    const DISPATTRIB attributes = AttributesOf(lens, container);
    return RenderOnPort({.port = port, .frame = frame, .attributes = &attributes}, options);
}

TXT_RESULT TextImp::RenderToUdiPort(UDIPort* port, FrameID frame, const DISPATTRIB* attributes,
                                    const PortRenderOptions& options)
{
    return RenderOnPort({.port = port, .frame = frame, .attributes = attributes}, options);
}

// A null mask colour makes the render fail in RenderOnPort before anything is laid out or drawn.
TXT_RESULT TextImp::RenderAsMask(UDIPort* port, FrameID frame, const DISPATTRIB* attributes,
                                 const CLR_COLORSPEC* mask, const PortRenderOptions& options)
{
    return RenderOnPort({.port = port, .frame = frame, .attributes = attributes, .mask = true, .maskColor = mask},
                        options);
}

TXT_RESULT TextImp::RenderInBlack(UDIPort* port, FrameID frame, const DISPATTRIB* attributes,
                                  const PortRenderOptions& options)
{
    return RenderOnPort(
        {.port = port, .frame = frame, .attributes = attributes, .mask = true, .maskColor = &kMaskBlack}, options);
}

TXT_RESULT TextImp::RenderInBlack(UDIPort* port, FrameID frame, const PLM_LENS* lens,
                                  const PLM_CONTAINER* container, const PortRenderOptions& options)
{
    const DISPATTRIB attributes = AttributesOf(lens, container);
    return RenderInBlack(port, frame, &attributes, options);
}

// The common path of the port renders: it checks the request, lays the frame out, optionally
// writes the logical content, then sets up a device and hands the drawing to
// RenderFrameDisplayContent.
TXT_RESULT TextImp::RenderOnPort(const PortRender& render, const PortRenderOptions& options)
{
    if (!render.attributes || (render.mask && !render.maskColor))
        return TXT_RESULT::Failed;
    // Layout comes before both the logical content and the drawing, as both work on the frame's
    // lines.
    const int32_t frame = m_frames.GetIndex(render.frame);
    if (!FormatFrame(frame))
        return TXT_RESULT::Failed;

    // The stream goes first, so that a port that keeps the text finds it before the drawing.
    const bool streamed = !options.logical || RenderFrameLogicalContent(render.port, frame) != 0;

    // The port brings its own target, so there is no device context here.
    auto device = std::make_shared<WRenderDevUDI>(render.port, nullptr, options.interruptible, false);
    device->SetRenderAsWireframe(options.wireframe);
    device->SetRenderAsMask(render.mask);
    if (render.maskColor)
        device->SetMaskColor(*render.maskColor);

    // A range of -1 to -1 asks for the whole frame.
    const DisplayRequest request{.frame = frame,
                                 .attributes = render.attributes,
                                 .lines = LineRange(-1, -1),
                                 .mask = render.mask,
                                 .maskColor = render.maskColor,
                                 .frameBox = options.frameBox};
    const TXT_RESULT drawn = RenderFrameDisplayContent(device, request);
    // A failed stream does not stop the drawing, but the caller is still told of the failure.
    return streamed ? drawn : TXT_RESULT::Failed;
}

// Draws the requested lines of one frame on any device. It makes sure they are laid out, cuts the
// range to the lines the frame really has, and leaves the drawing itself to a RenderMgr. An empty
// range counts as done, not as a failure.
TXT_RESULT TextImp::RenderFrameDisplayContent(const std::shared_ptr<QmkTxt::IRenderDev>& device,
                                              const DisplayRequest& request)
{
    if (!request.attributes || (request.mask && !request.maskColor))
        return TXT_RESULT::Failed;
    if (request.frame < 0 || request.frame >= NumFrames())
        return TXT_RESULT::Failed;
    const WFrame& frame = _Frame(request.frame);
    // Both ends must be negative. With only the last one negative, the range runs from the given
    // first line to the frame's end.
    const bool wholeFrame = request.lines.first < 0 && request.lines.last < 0;

    RECT frameBox = request.frameBox.value_or(RECT{});
    // Without a box from the caller the frame is measured, text included. The whole-frame case and
    // the case of a few lines ask for different measurements.
    if (!request.frameBox)
        frameBox = frame.GetBoundingBox({.withText = true, .transformed = true, .asItLies = !wholeFrame}).box;

    // With a last valid line of 12, a request ending at 10 can be drawn as it is, while one ending
    // at 20 or at -1 has to be formatted first.
    const bool laidOut = request.lines.last >= 0 && request.lines.last <= m_stream->lastValidLine;
    if (((!request.frameBox && wholeFrame) || !laidOut) && !FormatFrame(request.frame))
        return TXT_RESULT::Failed;

    const std::optional<LineRange> all = m_lines->GetFirstAndLastLinesInFrame(request.frame, QmkTxt::LineScope::Valid);
    if (!all)
        return TXT_RESULT::Done;
    LineRange lines(std::max(all->first, request.lines.first),
                    request.lines.last < 0 ? all->last : std::min(all->last, request.lines.last));
    if (lines.first > lines.last)
        return TXT_RESULT::Done;

    // Declared before the manager, which keeps a pointer to it and so must be destroyed first.
    WRenderDevUDI::FrameInfoUDI info;
    info.frameBox = frameBox;
    info.attributes = *request.attributes;
    SIZE resolution{};
    m_raster->GetRasterAntiAlias(info.rasterOverride, resolution);

    RenderMgr manager(*device, &info);
    manager.SetFullRender(!request.partial);
    // Only a display erases what lies behind a frame, and only where the editing bitmaps do not already. Where a line
    // is drawn again on its background, that has been painted, frame fill and all.
    const bool onBackground = GetBackgroundDC()->IsSetUpFor(device->GetDVXDC());
    manager.SetLayerEnabled(QmkTxt::RenderLayer::FrameBackground,
                            device->GetRenderDevType() == IBvnGlyphRun::DisplayDevice && !onBackground);
    if (onBackground)
        manager.SetLayerEnabled(QmkTxt::RenderLayer::FrameFill, false);
    return manager.RenderFrame(frame, lines, request.borderPoints);
}

TXT_RESULT TextImp::RenderTextLines(const std::shared_ptr<QmkTxt::IRenderDev>& device, LineRange lines, bool partial,
                                    bool borderPoints)
{
    const int32_t lastValid = m_stream->lastValidLine;
    if (lines.first > lastValid)
        return TXT_RESULT::Done;
    lines.first = std::max(lines.first, 0);
    // A negative end means up to the last valid line.
    if (lines.last < 0 || lines.last > lastValid)
        lines.last = lastValid;

    const DISPATTRIB attributes;
    for (int32_t first = lines.first; first <= lines.last;) {
        const int32_t frame = _Line(first).frameIndex;
        int32_t last = first;
        // Looks one line ahead, but never beyond lines.last, which has been cut to a valid index
        // above.
        while (last < lines.last && _Line(last + 1).frameIndex == frame)
            ++last;
        // A line can carry a frame index outside the list of frames, or lie in a hidden frame.
        // Such a stretch is passed over.
        if (frame >= 0 && frame < NumFrames() && IsFrameVisible(frame)) {
            RenderFrameDisplayContent(device, {.frame = frame,
                                               .attributes = &attributes,
                                               .lines = LineRange(first, last),
                                               .partial = partial,
                                               .borderPoints = borderPoints});
        }
        // Runs for skipped stretches too; otherwise the loop would stay on the same line.
        first = last + 1;
    }
    return TXT_RESULT::Done;
}

// Turns the frame's ID into an index for the overload that does the work; an absent first or last
// line is handed on as absent.
TXT_RESULT TextImp::RenderForEditing(__DVXDC* dc, FrameID frame, bool interruptible, std::optional<int32_t> firstLine,
                                     std::optional<int32_t> lastLine, bool fillEmptyFrame)
{
    return RenderForEditing(dc, m_frames.GetIndex(frame),
                            {.interruptible = interruptible,
                             .firstLine = firstLine,
                             .lastLine = lastLine,
                             .fillEmptyFrame = fillEmptyFrame});
}

TXT_RESULT TextImp::RenderInBlack(__DVXDC* dc, FrameID frame)
{
    return RenderForEditing(dc, m_frames.GetIndex(frame), EditingRender{});
}

int TextImp::RenderGlyphClusterNodes(__DVXDC* dc, FrameID frame, bool selectAll, bool createMarkers)
{
    return RenderGlyphClusterNodes(dc, m_frames.GetIndex(frame), selectAll, createMarkers);
}
