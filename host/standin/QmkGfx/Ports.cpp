/*
 * Ports here draw through a Skia canvas, hand records to callbacks or write blocks, and keep a log
 * of the calls made on them. UDICreatePort and CreateTestPort both go through StandIn::MakePort,
 * and UDIDestroyPort is the matching end that finishes the output and frees the port. The clip and
 * transform calls log an event first, which fetches the answer a test may have preset, and change
 * the port's clips or pushed transforms only when that answer is Ok. DeviceTransform joins the
 * page mapping with the pushed transforms for the coordinate queries and for clipping.
 */
#include "PortObject.h"
#include "PortPath.h"

#include <BvnMath/Rect.h>

#include "standin/Bvn2D/Surface.h"
#include "standin/QmkRip/RasterImage.h"

#include <QmkGfx/RipPort.h>

#include <SkCanvas.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <set>

using HostControl::PortCall;
using HostControl::PortEvent;
using HostControl::PortSetup;

namespace {

// Raised only in MakePort and lowered only in UDIDestroyPort, so it is the number of ports made
// and not yet destroyed.
std::atomic<int> g_openPorts{0};

int32_t TypeOfKind(UdiPortKind kind)
{
    switch (kind) {
    case UdiPortKind::Display:
        return UdiPortType::kDisplay;
    case UdiPortKind::BlockWriter:
        return UdiPortType::kBlockWriter;
    case UdiPortKind::Raster:
        return UdiPortType::kRaster;
    case UdiPortKind::Callback:
        return UdiPortType::kCallback;
    case UdiPortKind::RasterImage:
        // A raster image port reports the plain raster type; port->kind still tells the two apart.
        return UdiPortType::kRaster;
    }
    // Zero stands for no type: UDICreatePort refuses on it, and UDIGetPortType gives it for a null
    // port.
    return 0;
}

/// Page rectangle onto a raster of that many pixels, y turned downwards.
MATRIX PageToRaster(const RECT& page, int32_t width, int32_t height)
{
    // For a page with left 0, right 500, top 1000 and bottom 0 on 50 by 100 pixels, xx is 0.1, yy
    // is -0.1 and ty is 100. Page y 1000 then lands on row 0 and page y 0 on row 100.
    MATRIX m;
    const double pageWidth = static_cast<double>(page.right) - page.left;
    const double pageHeight = static_cast<double>(page.top) - page.bottom;
    // An empty or inverted page would divide by zero or flip the picture, so it gets the default
    // matrix.
    if (pageWidth <= 0 || pageHeight <= 0)
        return m;
    m.xx = width / pageWidth;
    m.tx = -page.left * m.xx;
    m.yy = -height / pageHeight;
    m.ty = page.top * height / pageHeight;
    return m;
}

void GiveOwnRaster(UDIPort& port)
{
    const PortSetup& setup = port.setup;
    // A port without a size, or whose pixels can't be allocated, is left without a canvas of its
    // own; callers must allow for a null canvas.
    if (setup.width <= 0 || setup.height <= 0)
        return;
    if (!port.raster.tryAllocN32Pixels(setup.width, setup.height))
        return;
    port.raster.eraseColor(SK_ColorTRANSPARENT);
    // The canvas draws into port.raster and ownCanvas owns it, while port.canvas is only a
    // borrowed pointer that a display port later redirects to its surface.
    port.ownCanvas = std::make_unique<SkCanvas>(port.raster);
    port.canvas = port.ownCanvas.get();
    port.pageToDevice = PageToRaster(setup.page, setup.width, setup.height);
}

/// Transforms and mappings share one stack: what was pushed last comes off.
UDI_RC PopPushed(UDIPort* port, PortCall call, StandIn::Block::Call kept)
{
    if (!port)
        return UDI_RC::Refused;
    // The event is a reference into the log, so it must be finished with before anything else is
    // logged.
    PortEvent& event = port->Log(call);
    // A pop without a push is refused here, before Keep sees the answer, so the pop_back below
    // never meets an empty stack.
    if (event.answer == UDI_RC::Ok && port->pushed.empty())
        event.answer = UDI_RC::Refused;
    event.answer = port->Keep(event.answer, kept, StandIn::Block::NoFields{});
    if (event.answer == UDI_RC::Ok)
        port->pushed.pop_back();
    return event.answer;
}

MATRIX Inverse(MATRIX m)
{
    // The parameter is a copy because Invert works in place; a matrix that can't be inverted gives
    // the default one.
    return m.Invert() ? m : MATRIX{};
}

} // namespace

MATRIX UDIPort::DeviceTransform() const
{
    // Pushed matrices are multiplied on the right, oldest first. Matrix products depend on order,
    // so the loop must follow the order of pushing.
    MATRIX m = pageToDevice;
    for (const MATRIX& each : pushed)
        m = m * each;
    return m;
}

UDI_RC UDIPort::AnswerFor(PortCall call) const
{
    // A call without a preset answer succeeds.
    const auto set = setup.answers.find(call);
    if (set != setup.answers.end())
        return set->second;
    return UDI_RC::Ok;
}

PortEvent& UDIPort::Log(PortCall call)
{
    PortEvent& event = log.emplace_back();
    event.call = call;
    // The answer is fixed when the call is logged: a later SetPortAnswer leaves this event alone,
    // though the caller may still overwrite the answer through the returned reference.
    event.answer = AnswerFor(call);
    return event;
}

UDI_RC UDIPort::Forward(int32_t opcode, const void* record) const
{
    // Other kinds have nobody to forward to and report success, as does a callback port whose
    // table has no drawing function.
    if (kind != UdiPortKind::Callback)
        return UDI_RC::Ok;
    const UDICallbackFunction function = callbacks.functions[UDI_CALLBACKTABLE::kDrawing];
    return function ? function(callbacks.context, opcode, record) : UDI_RC::Ok;
}

UDIPort::OwnedPaint UDIPort::OwnedPaint::From(const DISPATTRIB& attributes)
{
    // The attributes hold pointers to the caller's objects. Copying what they point at lets the
    // paint outlive them, and a null pointer leaves that member as OwnedPaint made it.
    OwnedPaint paint;
    if (attributes.simpleFill)
        paint.fill = *attributes.simpleFill;
    if (attributes.simpleOutline)
        paint.outline = *attributes.simpleOutline;
    if (attributes.simpleLens)
        paint.lens = *attributes.simpleLens;
    if (attributes.fillTransform)
        paint.fillTransform = *attributes.fillTransform;
    return paint;
}

namespace StandIn {

UDIPort* MakePort(UdiPortKind kind, const PortSetup& setup)
{
    // Ownership passes to the caller as a raw pointer, which must come back through UDIDestroyPort
    // to be freed and uncounted.
    auto port = std::make_unique<UDIPort>();
    port->kind = kind;
    port->setup = setup;
    GiveOwnRaster(*port);
    ++g_openPorts;
    return port.release();
}

RECT DeviceBox(const MATRIX& toDevice, const RECT& rect)
{
    if (!BvnMath::IsValidRect(rect))
        return BvnMath::kEmptyRect;
    return BvnMath::GetTransformedBBox(rect, toDevice);
}

} // namespace StandIn

// ---- Making ports

UDIPort* UDICreatePort(UdiPortKind kind, const void* record, const udi::PortColorContext&)
{
    PortSetup setup;
    setup.type = TypeOfKind(kind);
    // A kind without a type and a null record are both turned away here, so the casts below can
    // dereference the record.
    if (setup.type == 0 || !record)
        return nullptr;
    switch (kind) {
    case UdiPortKind::Display: {
        const StandIn::PaintSurface surface =
            StandIn::SurfaceOfDeviceContext(static_cast<const PLM_GRAPHICSTATE*>(record)->display);
        UDIPort* port = StandIn::MakePort(kind, setup);
        // The surface's canvas and mapping replace whatever MakePort set up, so drawing goes to
        // the display and not to a raster of the port.
        port->canvas = surface.canvas;
        port->pageToDevice = surface.pageToDevice;
        return port;
    }
    case UdiPortKind::BlockWriter: {
        const auto& writer = *static_cast<const UDI_BLOCKWRITER*>(record);
        // An unknown form or a missing output is refused before a port is made, so nothing has to
        // be undone.
        if (!writer.output || (writer.form != UDI_BLOCKWRITER::k64Bit && writer.form != UDI_BLOCKWRITER::k32Bit))
            return nullptr;
        UDIPort* port = StandIn::MakePort(kind, setup);
        port->recorder = std::make_unique<StandIn::BlockRecorder>();
        port->recorder->wide = writer.form == UDI_BLOCKWRITER::k64Bit;
        port->recorder->output = writer.output;
        return port;
    }
    case UdiPortKind::Callback: {
        UDIPort* port = StandIn::MakePort(kind, setup);
        port->callbacks = *static_cast<const UDI_CALLBACKTABLE*>(record);
        return port;
    }
    case UdiPortKind::Raster:
    case UdiPortKind::RasterImage: {
        // The parameters are the host's record, which the caller keeps alive.
        auto& parameters = *static_cast<UDI_RIP_PORT_PARAM*>(const_cast<void*>(record));
        // This may create the image and store it in the parameters, which is why the const has to
        // be cast away.
        RIMAGE* image = parameters.MakeDestinationImage();
        if (!image)
            return nullptr;
        // The size and page must be in the setup before MakePort, which allocates the raster and
        // derives the page mapping from them.
        setup.width = RIPGetImageWidth(image);
        setup.height = RIPGetImageHeight(image);
        setup.page = parameters.GetMappingRect();
        UDIPort* port = StandIn::MakePort(kind, setup);
        // The port only borrows the image. UDIDestroyPort uses it again, so the parameters, which
        // may own it, must outlive the port and must not be given another working image meanwhile.
        port->rasterImage = image;
        return port;
    }
    }
    return nullptr;
}

void UDIDestroyPort(UDIPort* port)
{
    if (!port)
        return;
    // The block is finished, the close callback called and the raster passed to its image while
    // the port still exists, since all three use its members; the delete comes last.
    if (port->recorder)
        StandIn::FinishBlock(*port->recorder);
    if (const UDICallbackFunction close = port->callbacks.functions[UDI_CALLBACKTABLE::kClose];
        port->kind == UdiPortKind::Callback && close)
        close(port->callbacks.context, 0, nullptr);
    if (port->rasterImage)
        StandIn::PaintOver(*port->rasterImage, port->raster);
    --g_openPorts;
    delete port;
}

PLM_GRAPHICSTATE PLMInitGraphicState(__DVXDC* display)
{
    return {display};
}

// ---- Questions

int32_t UDIGetPortType(UDIPort* port)
{
    return port ? port->setup.type : 0;
}

int64_t UDIRequest(UDIPort* port, int32_t request, void*, void*)
{
    if (!port)
        return 0;
    PortEvent& event = port->Log(PortCall::Request);
    event.number = request;
    // Only the raster question can give 1, and only if the setup says so; any other request gives
    // 0 but is logged with its number.
    return request == UdiRequest::kTakesRasters && port->setup.takesRasters ? 1 : 0;
}

bool UDICanDoEffect(UDIPort* port, int32_t effect, const void*)
{
    if (!port)
        return false;
    port->Log(PortCall::CanDoEffect).number = effect;
    return port->setup.effects.contains(effect);
}

UDI_RC UDIGetClipBox(UDIPort* port, RECT& box)
{
    if (!port)
        return UDI_RC::Refused;
    // The box starts from the setup's own clip box. If that is unset, the first clip takes its
    // place, so that clips are not intersected with a meaningless rectangle.
    RECT known = port->setup.clipBox;
    bool isKnown = !BvnMath::IsUnsetRect(known);
    for (const RECT& clip : port->clips) {
        if (!isKnown)
            known = clip;
        else
            BvnMath::IntersectRect(known, clip);
        isKnown = true;
    }
    PortEvent& event = port->Log(PortCall::GetClipBox);
    // Clips that leave no valid rectangle between them give a default RECT, and so does a port
    // without any clip.
    box = isKnown && BvnMath::IsValidRect(known) ? known : RECT{};
    event.rect = box;
    return event.answer;
}

bool UDIQueryRectVisible(UDIPort* port, const RECT& rect)
{
    if (!port || !BvnMath::IsValidRect(rect))
        return false;
    RECT clip{};
    UDIGetClipBox(port, clip);
    // UDIGetClipBox has just logged an event of its own; it is taken off again so that this
    // question leaves no trace in the log.
    port->log.pop_back();
    RECT shared = rect;
    if (!BvnMath::IsUnsetRect(clip) && !BvnMath::IntersectRect(shared, clip))
        return false;
    // Without a canvas there are no pixel bounds to compare with, so whatever passes the clip
    // counts as visible.
    if (!port->canvas)
        return true;
    const RECT device = StandIn::DeviceBox(port->DeviceTransform(), shared);
    // Device rectangles have y down: their "top" is the smaller y.
    return device.right >= 0 && device.left < port->canvas->imageInfo().width() && device.top >= 0 &&
           device.bottom < port->canvas->imageInfo().height();
}

SIZE UDIGetBitmapDevSize(UDIPort* port, const RECT& rect)
{
    if (!port || !BvnMath::IsValidRect(rect))
        return {};
    const RECT device = StandIn::DeviceBox(port->DeviceTransform(), rect);
    // The height is made positive because the mapping may turn y over, which decides whether top
    // or bottom is the larger.
    return {device.right - device.left, std::abs(device.top - device.bottom)};
}

void UDILogToDev(UDIPort* port, int count, const POINT* in, POINT* out)
{
    const MATRIX m = port ? port->DeviceTransform() : MATRIX{};
    // A point is read before the same index is written, so in and out may be the same array.
    for (int i = 0; i < count; ++i)
        out[i] = m.Transform(in[i]);
}

void UDIDevToLog(UDIPort* port, int count, const POINT* in, POINT* out)
{
    const MATRIX m = Inverse(port ? port->DeviceTransform() : MATRIX{});
    for (int i = 0; i < count; ++i)
        out[i] = m.Transform(in[i]);
}

void UDIDevToLog(UDIPort* port, int count, const BvnMath::Vector* in, BvnMath::Vector* out)
{
    const MATRIX m = Inverse(port ? port->DeviceTransform() : MATRIX{});
    for (int i = 0; i < count; ++i)
        out[i] = m.Transform(in[i]);
}

// ---- Settings

UDI_RC UDISetColorContexts(UDIPort* port, const ColorSystem::ColorContext&, const ColorSystem::ColorContext&)
{
    return port ? port->Log(PortCall::SetColorContexts).answer : UDI_RC::Refused;
}

UDI_RC UDISetProofColorSettings(UDIPort* port, const ColorSystem::ProofSettings&)
{
    return port ? port->Log(PortCall::SetProofColorSettings).answer : UDI_RC::Refused;
}

UDI_RC UDIAddClippingRegion(UDIPort* port, const UDIRGN& region, int32_t mode, int32_t pageUnits)
{
    // A malformed region is refused before it is logged. The points and types are parallel arrays,
    // and both must hold region.count entries.
    if (!port || region.kind != UDIRGN::kPolygon || region.count < 1 || !region.points || !region.types)
        return UDI_RC::Refused;
    PortEvent& event = port->Log(PortCall::AddClippingRegion);
    event.number = region.count;
    event.points.assign(region.points, region.points + region.count);
    event.types.assign(region.types, region.types + region.count);
    if (event.answer != UDI_RC::Ok)
        return event.answer;
    const StandIn::Block::ClipRegion kept{event.points, event.types, mode, pageUnits};
    // Keep has to succeed before the clip is added, or the port would clip by a region that was
    // never kept.
    if (port->Keep(UDI_RC::Ok, StandIn::Block::Call::AddClippingRegion, kept) != UDI_RC::Ok)
        return event.answer = UDI_RC::Refused;
    const QmkCrv::Polycurve shape(event.points, event.types);
    // Only the bounding box is remembered, in the region's own coordinates, whereas the canvas
    // gets the exact path taken through the current transform.
    port->clips.push_back(shape.GetTightBBox());
    if (port->canvas) {
        // One save for each clip lets UDIRemoveLastClippingRegion undo exactly that clip with one
        // restore.
        port->canvas->save();
        port->canvas->clipPath(StandIn::DevicePath(event.points, event.types, port->DeviceTransform()),
                               SkRegion::kIntersect_Op, true);
    }
    return UDI_RC::Ok;
}

UDI_RC UDIRemoveLastClippingRegion(UDIPort* port)
{
    if (!port)
        return UDI_RC::Refused;
    PortEvent& event = port->Log(PortCall::RemoveClippingRegion);
    if (event.answer != UDI_RC::Ok)
        return event.answer;
    // Checked before the canvas is touched, so a restore is never made without the save that
    // belongs to it.
    if (port->clips.empty())
        return event.answer = UDI_RC::Refused;
    port->Keep(UDI_RC::Ok, StandIn::Block::Call::RemoveClippingRegion, StandIn::Block::NoFields{});
    port->clips.pop_back();
    if (port->canvas)
        port->canvas->restore();
    return UDI_RC::Ok;
}

UDI_RC UDIAddGlobalTransfo(UDIPort* port, const MATRIX& transform)
{
    if (!port)
        return UDI_RC::Refused;
    PortEvent& event = port->Log(PortCall::AddGlobalTransfo);
    event.transform = transform;
    // Keep gets the answer so far and its result becomes the final one; the transform is pushed
    // only if that is Ok.
    event.answer = port->Keep(event.answer, StandIn::Block::Call::AddGlobalTransfo, transform);
    if (event.answer == UDI_RC::Ok)
        port->pushed.push_back(transform);
    return event.answer;
}

UDI_RC UDIRemoveLastGlobalTransfo(UDIPort* port)
{
    return PopPushed(port, PortCall::RemoveGlobalTransfo, StandIn::Block::Call::RemoveGlobalTransfo);
}

UDI_RC UDIPushMappingMode(UDIPort* port, const RECT& from, const RECT& to)
{
    if (!port)
        return UDI_RC::Refused;
    PortEvent& event = port->Log(PortCall::PushMappingMode);
    event.rect = to;
    const double fromWidth = static_cast<double>(from.right) - from.left;
    const double fromHeight = static_cast<double>(from.top) - from.bottom;
    // An empty source rectangle has no scale, and refusing it here keeps the divisions below from
    // dividing by zero.
    if (fromWidth == 0 || fromHeight == 0)
        event.answer = UDI_RC::Refused;
    event.answer = port->Keep(event.answer, StandIn::Block::Call::PushMappingMode, StandIn::Block::Mapping{from, to});
    if (event.answer != UDI_RC::Ok)
        return event.answer;
    // The offset makes the left edges and the bottom edges meet. From left 100, right 200 to left
    // 0, right 50, xx is 0.5 and tx is 0 - 100 * 0.5 = -50, so x 150 becomes 25.
    MATRIX m;
    m.xx = (static_cast<double>(to.right) - to.left) / fromWidth;
    m.yy = (static_cast<double>(to.top) - to.bottom) / fromHeight;
    m.tx = to.left - from.left * m.xx;
    m.ty = to.bottom - from.bottom * m.yy;
    event.transform = m;
    port->pushed.push_back(m);
    return UDI_RC::Ok;
}

UDI_RC UDIPopMappingMode(UDIPort* port)
{
    return PopPushed(port, PortCall::PopMappingMode, StandIn::Block::Call::PopMappingMode);
}

void PLMCopyFill(PLM_FILL& target, const PLM_FILL& source)
{
    target = source;
}

// ---- What tests and examples see

namespace HostControl {

UDIPort* CreateTestPort(const PortSetup& setup)
{
    // No raster image is attached; the pixels stay in the port's own raster, where PortPixels
    // reads them.
    return StandIn::MakePort(UdiPortKind::Raster, setup);
}

std::vector<PortEvent> PortLog(UDIPort* port)
{
    // The log is copied, so the result stays usable after the port logs more or is destroyed.
    return port ? port->log : std::vector<PortEvent>{};
}

void ClearPortLog(UDIPort* port)
{
    if (port)
        port->log.clear();
}

void SetPortAnswer(UDIPort* port, PortCall call, UDI_RC answer)
{
    // Only calls logged from now on get this answer.
    if (port)
        port->setup.answers[call] = answer;
}

PortImage PortPixels(UDIPort* port)
{
    PortImage image;
    // Only the port's own raster is read, so a port without one gives an image without pixels.
    if (!port || port->raster.drawsNothing())
        return image;
    image.width = port->raster.width();
    image.height = port->raster.height();
    // Pixels go row by row from the top, pixel (x, y) at y * width + x: in a raster 4 wide, (1, 2)
    // is entry 9. The cast keeps the product from overflowing an int.
    image.pixels.reserve(static_cast<size_t>(image.width) * image.height);
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x)
            image.pixels.push_back(port->raster.getColor(x, y));
    return image;
}

int OpenPorts()
{
    return g_openPorts;
}

} // namespace HostControl
