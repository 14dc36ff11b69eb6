#include "render/RasterImp.h"
#include "format/Line.h"

LineExtents WLine::MeasureDrawing() const
{
    return {};
}

void RasterImp::SetRasterAntiAlias(NVK_RasterOverRide, const SIZE&) {}
