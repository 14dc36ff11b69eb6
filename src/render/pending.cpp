#include "format/Line.h"
#include "render/RasterImp.h"

LineExtents WLine::MeasureDrawing() const
{
    return {};
}

bool RasterImp::GetRasterAntiAlias(NVK_RasterOverRide&, SIZE&) const
{
    return false;
}

void RasterImp::SetRasterAntiAlias(NVK_RasterOverRide, const SIZE&) {}
