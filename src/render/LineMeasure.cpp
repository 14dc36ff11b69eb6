// A line measures itself by having the renderer draw it on a device that only gathers boxes.

#include "core/TextImp.h"
#include "format/Line.h"
#include "render/BBoxDevice.h"
#include "render/RenderMgr.h"

LineExtents WLine::MeasureDrawing() const
{
    TextImp& text = GetOwnerText();
    const int32_t index = GetIndex();
    if (index < 0 || frameIndex < 0 || frameIndex >= text.NumFrames())
        return {};

    QmkTxt::WRenderDevBBox device(false, {});
    RenderMgr manager(device, nullptr);
    // What fills the frame is not the line's.
    manager.SetLayerEnabled(QmkTxt::RenderLayer::FrameFill, false);
    // The line may be measured while the text is being laid out, which must not start over.
    manager.SetLaysOutFirst(false);
    QmkTxt::LineRange lines(index, index);
    manager.RenderFrame(text._Frame(frameIndex), lines, false);
    return {device.GetTotalBox(), device.GetCellBox(), device.GetRotatedCellBox()};
}
