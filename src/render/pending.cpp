#include "format/Line.h"

LineExtents WLine::MeasureDrawing() const
{
    return {};
}
