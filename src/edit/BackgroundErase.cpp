// Erasing a rectangle of a frame back to what lies beneath the text.

#include <Bvn2D/DeviceContext.h>
#include <Bvn2D/Region.h>
#include <BvnClr/Color.h>
#include <BvnFOM/Fill.h>
#include <BvnMath/Rect.h>
#include <QmkTxt/RenderDev.h>
#include <Vistrel/Schemes.h>

#include "core/TextImp.h"
#include "core/TextInfo.h"
#include "edit/BackgroundDC.h"
#include "render/RenderMgr.h"

namespace {

constexpr COLORREF kPaperColor = RGB(255, 255, 255);

/// What is left where the host draws nothing: the window's colour while the text is edited in its plain format, else
/// paper.
PLM_FILL FallbackFill(const TextImp& text)
{
    const COLORREF color =
        text.GetEditMode() == EditMode::Uniform ? Vistrel::Schemes::GetWindowBackgroundColor() : kPaperColor;
    return PLM_FILL::MakeUniform(CLR_COLORSPEC::MakeCOLORREF(color));
}

/// The box on the page, or the rectangle between two corners where the frame keeps its axes.
RECT PageRect(const Corners& corners, const MATRIX& transform, bool keepAxis)
{
    return CornersBounds(corners, keepAxis && !transform.IsSkewedOrRotated(0));
}

/// Clips to the rectangle leant as the frame's columns lean, where the box around it would reach into the next
/// column's text.
void ClipToLeaningRect(__DVXDC* dc, const RECT& rect, const WFrame& frame, Skew skew)
{
    Corners leaning = LeanRectBySkew(rect, skew);
    frame.GetTransfo().TransformPoints(leaning);
    Corners pixels;
    Bvn2D::Region polygon;
    if (DvxLPtoDP(dc, static_cast<int>(leaning.size()), leaning.data(), pixels.data()) &&
        polygon.CreatePolygonRgn(pixels.data(), static_cast<int>(pixels.size()), Bvn2D::kWinding))
        DvxSelectClipRgn(dc, &polygon);
}

} // namespace

void TextImp::DisplayBackgroundRect(__DVXDC* dc, const RECT& rect, const WFrame& frame, bool keepAxis, int32_t skewNum,
                                    int32_t skewDen)
{
    if (!dc)
        return;
    const WFillHandle* fill = frame.GetFrameFill();
    if (fill && fill->GetPLMType() != PlmFillType::None) {
        CBkGrndDC& background = *GetBackgroundDC();
        RECT area = rect;
        if (background.Begin(dc, area, frame, IsArtisticText(), SkewCover::Column)) {
            background.End();
            return;
        }
    }

    Corners corners = WidenRectBySkew(rect, {skewNum, skewDen});
    frame.GetTransfo().TransformPoints(corners);
    const RECT page = PageRect(corners, frame.GetTransfo(), keepAxis);

    ClipRegionRestorer clip;
    clip.Save(dc);
    ClipToLeaningRect(dc, rect, frame, {skewNum, skewDen});

    const std::shared_ptr<QmkTxt::IRenderDev> device = CreateRenderDevForEditing(dc, false);
    if (!device)
        return;
    RenderMgr manager(*device, nullptr);
    manager.SetAllLayersEnabled(true);
    TXT_EraseBackgroundRequest request{.document = m_info->initData.document, .device = device.get(), .rect = page};
    if (!m_info->AskHost(TXT_HostRequest::EraseBackground, &request)) {
        // A pixel more on each side covers the clipped pixels whole, where the edges would only smooth them.
        RECT whole = page;
        const SIZE pixel = GetLogicalSizeOfDevicePixel(dc);
        BvnMath::InflateRect(whole, pixel.cx, pixel.cy);
        const PLM_FILL paper = FallbackFill(*this);
        device->DrawRectangle(whole, &paper, nullptr, nullptr);
    }
    manager.RenderFrameFill(frame, nullptr);
}
