// How a text draws itself while it is edited on screen: through the drawing port that the host makes for the editing
// device context, or rasterised over what the screen already shows. Either device reports what it drew, and the text
// gathers that for the editor.

#include <BavinCmn/Doc.h>
#include <Bvn2D/DeviceContext.h>
#include <Bvn2D/Region.h>
#include <BvnClr/ColorContext.h>
#include <BvnMath/Rect.h>
#include <BvnTransient/TransientBitmap.h>
#include <QmkGfx/Port.h>
#include <QmkGfx/RipPort.h>
#include <QmkRip/Raster.h>
#include <QmkTxt/EditingBitmap.h>
#include <QmkTxt/HostCallback.h>

#include <algorithm>
#include <array>

#include "core/Preferences.h"
#include "core/TextImp.h"
#include "core/TextInfo.h"
#include "format/LineArray.h"
#include "render/BBoxDevice.h"
#include "render/RenderDevUDI.h"
#include "render/RenderDevUDIRIP.h"
#include "render/RenderMgr.h"

using QmkTxt::IRenderDev;
using QmkTxt::LineRange;
using QmkTxt::LineScope;

namespace {

/// What the raster path asks of the host's raster port.
constexpr int32_t kDestinationType = 0;
constexpr int32_t kDestinationSubtype = 0;
constexpr int32_t kEditingRipPortType = 4;
constexpr int32_t kCompositingSpace = 5;
constexpr int32_t kImageHeaderKind = 1;
constexpr int32_t kImageHeaderReserved = 0;
constexpr int32_t kAntiAliasing = 1;
constexpr int32_t kBitmapQuality = 1;
/// Two options of the port's record that have no setter of their own.
constexpr std::array<int32_t, 2> kHostOptions{1, 1};
/// The parameters own the working image that they are given, and destroy it with theirs.
constexpr int32_t kParametersOwnImage = 1;

/// Made when the library loads, so that the host finds it in the store before anything is drawn.
CAppPrefObject<bool> g_renderViaRipPort(u"Text Engine", u"RenderViaRIPPort", false);

/// The port learns how the document's colours and the screen's are to be understood, and how the view proofs them.
void GiveColorContexts(const TextImp& text, UDIPort* port)
{
    // The port gets the document's colour context and the display's. Proof settings are added only
    // when the active view has some.
    UDISetColorContexts(port, text.GetColorContext(), ColorSystem::ColorContext::GetDisplayColorContext());
    if (const ColorSystem::ProofSettings* proof =
            ColorSystem::ViewProofSettings::GetSafeActiveProofSettings(ColorSystem::GetActiveViewSettings()))
        UDISetProofColorSettings(port, *proof);
}

/// Rasterises over the part of the screen's work bitmap that the device context shows, when the context is that of the
/// editing bitmap; otherwise into an image of the port's own.
std::shared_ptr<IRenderDev> CreateRasterDevForEditing(TextImp& text, __DVXDC* dc, bool interruptible)
{
    WRenderDevUDI_RIP::Raster raster;
    DvxGetClipBox(dc, raster.clipBox);
    const RECT pixels = RectLPtoIDP(dc, raster.clipBox);
    int32_t width = pixels.right - pixels.left;
    int32_t height = pixels.bottom - pixels.top;
    // A clip that covers less than one pixel yields no device, and the callers treat that as
    // nothing left to draw.
    if (width < 1 || height < 1)
        return nullptr;

    RIMAGE* image = nullptr;
    // The shared work bitmap belongs to the current draw alone, so any other context must not be
    // paired with its pixels. In that case the image stays null and the port makes its own.
    if (TXT_DCAndSolidRenderingModeBitmap::IsCurrentDC(dc) && dc->getSkCanvas()) {
        const Transient::CTransientBitmapData work = TXT_DCAndSolidRenderingModeBitmap::GetBitmapDataForWorkBitmap();
        const POINT origin = TXT_DCAndSolidRenderingModeBitmap::GetWorkingBitmapPosition();
        // The offset is where the clip box starts within the bitmap, in pixels. Logical y grows
        // upwards, so the vertical distance is taken from the origin down to the box. A box 20
        // pixels right of the origin and 30 below it gives {20, 30}.
        POINT offset{};
        if (raster.clipBox.left != origin.x || raster.clipBox.top != origin.y)
            offset = {DvxGetWidthDP(dc, raster.clipBox.left - origin.x),
                      DvxGetHeightDP(dc, origin.y - raster.clipBox.top)};
        // The area may not run past the bitmap. With a bitmap 800 wide, an offset of 20 and a clip
        // of 790, the width becomes min(790, 780) = 780, and the rectangle runs from 20 to 800.
        width = std::min(width, work.GetWidth() - offset.x);
        height = std::min(height, work.GetHeight() - offset.y);
        if (width < 1 || height < 1)
            return nullptr;
        raster.workBitmapRect = {offset.x, offset.y, offset.x + width, offset.y + height};
        raster.pixels = TryReuseBuffer(width, height);
        if (raster.pixels)
            image = RIPCreateImageHeader(kImageHeaderKind, width, height, kImageHeaderReserved, kImageHeaderReserved,
                                         raster.pixels->GetPixels());
    }

    // The parameters take over the image header, while the buffer beneath it stays with the
    // raster. The raster moves into the device, so the buffer and the parameters live as long as
    // the device needs them.
    raster.parameters = text.CreateRipParameters(dc, width, height, raster.clipBox, image, false);
    UDIPort* port = nullptr;
    text.GetUdiForEditingText(dc, &port, raster.parameters);
    GiveColorContexts(text, port);
    return std::make_shared<WRenderDevUDI_RIP>(port, dc, interruptible, std::move(raster));
}

} // namespace

std::shared_ptr<UDI_RIP_PORT_PARAM> TextImp::CreateRipParameters(__DVXDC* dc, int32_t width, int32_t height,
                                                                 const RECT& mapping, RIMAGE* workingImage,
                                                                 bool transparency)
{
    auto parameters = std::make_shared<UDI_RIP_PORT_PARAM>();
    parameters->SetDestinationType(kDestinationType, kDestinationSubtype);
    parameters->SetRIPPortType(kEditingRipPortType);
    parameters->SetColorCompositingSpace(kCompositingSpace);
    parameters->SetAntiAliasing(kAntiAliasing);
    parameters->SetRasterizeWithTransparency(transparency);
    parameters->SetResolution(DvxGetDeviceCaps(dc, Bvn2D::kLogPixelsX), DvxGetDeviceCaps(dc, Bvn2D::kLogPixelsY));
    parameters->SetBitmapQuality(kBitmapQuality);
    parameters->hostOptions = kHostOptions;
    // With an image supplied, the port is told not to create a destination of its own. Without one
    // that setting is left alone.
    if (workingImage) {
        parameters->SetCreateDestinationImage(false);
        parameters->SetWorkingImage(workingImage, kParametersOwnImage);
    }
    parameters->SetImageDimensions(width, height);
    parameters->SetMappingRect(mapping);

    UDI_RIP_CALLBACKS callbacks;
    // The host is first asked for its state, and only the state that stands for port callbacks
    // leads to the second request, which fills the structure in place. Without a host callback the
    // structure goes on as it was constructed.
    if (m_info->initData.callback) {
        callbacks.hostState = m_info->AskHost(TXT_HostRequest::GetState, nullptr);
        if (callbacks.hostState == TXT_PortCallbacksRequest::kPortCallbacksState) {
            TXT_PortCallbacksRequest request{GetDocument(), &callbacks};
            m_info->AskHost(TXT_HostRequest::GetPortCallbacks, &request);
        }
    }
    parameters->SetCallBack(callbacks);
    return parameters;
}

// Returns 1 and sets the port only if the host made one. On 0 the caller's pointer is left
// untouched, so callers set it to null beforehand. Raster parameters ask for a raster port; the
// plain drawing path passes null.
int TextImp::GetUdiForEditingText(__DVXDC* dc, UDIPort** port, std::shared_ptr<UDI_RIP_PORT_PARAM> raster)
{
    if (!dc || !port || !m_info->initData.callback)
        return 0;
    TXT_EditingPortRequest request{GetDocument(), dc, std::move(raster)};
    if (m_info->AskHost(TXT_HostRequest::CreateEditingPort, &request) == 0)
        return 0;
    *port = request.port;
    return 1;
}

// The preference is read at each call, so a change takes effect with the next device. Whichever
// path made the device, it is wrapped so that every rectangle it reports is added to this text's
// rendered rectangle.
std::shared_ptr<IRenderDev> TextImp::CreateRenderDevForEditing(__DVXDC* dc, bool interruptible)
{
    std::shared_ptr<IRenderDev> device;
    if (g_renderViaRipPort.GetValue()) {
        device = CreateRasterDevForEditing(*this, dc, interruptible);
    } else {
        UDIPort* port = nullptr;
        GetUdiForEditingText(dc, &port, nullptr);
        GiveColorContexts(*this, port);
        device = std::make_shared<WRenderDevUDI>(port, dc, interruptible, true);
    }
    if (!device)
        return nullptr;
    // The callback keeps a plain pointer to this text, so the device must not draw after the text
    // is gone.
    return std::make_shared<QmkTxt::WRenderDevBBoxDecorator>(
        std::move(device), [this](const RECT& drawn) { BvnMath::UnionRect(m_renderedRect, drawn); });
}

TXT_RESULT TextImp::RenderTextLines(__DVXDC* dc, LineRange lines, bool interruptible, bool partial, bool borderPoints)
{
    if (!dc)
        return TXT_RESULT::Done;
    // A missing device means there is nothing to draw on, which counts as done and not as a
    // failure.
    const std::shared_ptr<IRenderDev> device = CreateRenderDevForEditing(dc, interruptible);
    if (!device)
        return TXT_RESULT::Done;
    return RenderTextLines(device, lines, partial, borderPoints);
}

TXT_RESULT TextImp::RenderForEditing(__DVXDC* dc, int32_t frame, const EditingRender& render)
{
    if (!dc || !IsFrameVisible(frame))
        return TXT_RESULT::Done;
    // The frame is formatted before its lines are looked up, since the range asked for below
    // consists of valid lines only.
    if (!FormatFrame(frame))
        return TXT_RESULT::Failed;

    const auto drawFill = [&](const std::shared_ptr<IRenderDev>& device) {
        RenderMgr(*device, nullptr).RenderFrameFill(_Frame(frame), nullptr);
    };

    if (std::optional<LineRange> lines = m_lines->GetFirstAndLastLinesInFrame(frame, LineScope::Valid)) {
        if (render.firstLine && *render.firstLine > lines->first && *render.firstLine <= lines->last)
            lines->first = *render.firstLine;
        if (render.lastLine && lines->first <= *render.lastLine)
            lines->last = std::min(lines->last, *render.lastLine);
        const std::shared_ptr<IRenderDev> device = CreateRenderDevForEditing(dc, render.interruptible);
        if (!device)
            return TXT_RESULT::Done;
        // The fill goes first and through the same device, so the lines are drawn over it.
        drawFill(device);
        return RenderTextLines(device, *lines, false, true);
    }

    // From here on the frame has no valid lines. Outside editing it is left blank; during editing
    // its fill and its borders are drawn separately, each only on request.
    if (GetEditMode() == EditMode::None)
        return TXT_RESULT::Done;
    if (render.fillEmptyFrame) {
        if (const std::shared_ptr<IRenderDev> device = CreateRenderDevForEditing(dc, render.interruptible))
            drawFill(device);
    }
    if (render.bordersForEmptyFrame)
        RenderFrameBorders(dc, GetFrameID(frame), false, nullptr, true);
    return TXT_RESULT::Done;
}
