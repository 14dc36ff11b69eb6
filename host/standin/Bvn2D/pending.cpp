/*
 * Answers each request with a default surface, whose canvas is null.
 */
#include "standin/Bvn2D/Surface.h"

namespace StandIn {

PaintSurface SurfaceOfDeviceContext(__DVXDC*)
{
    return {};
}

} // namespace StandIn
