#include "format/Line.h"
#include "render/RasterImp.h"

#include <QmkTxt/RenderDevDVX.h>

LineExtents WLine::MeasureDrawing() const
{
    return {};
}

bool RasterImp::GetRasterAntiAlias(NVK_RasterOverRide&, SIZE&) const
{
    return false;
}

void RasterImp::SetRasterAntiAlias(NVK_RasterOverRide, const SIZE&) {}

void WRenderDevBase::RenderGraphicsQueue(UDIPort*, const FrameInfo*, GraphicsQueue&) {}

bool WRenderDevDVX::DrawImage(UDIIMG*, const RECT*, const RECT*, bool)
{
    return false;
}
