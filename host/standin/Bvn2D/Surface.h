#pragma once

#include <BvnMath/Matrix.h>

class SkCanvas;
struct __DVXDC;

namespace StandIn {

/// Where a device context's pixels are, for a drawing port that paints on it.
struct PaintSurface
{
    /// Null when the device context paints nowhere.
    SkCanvas* canvas = nullptr;
    /// Page units, y up, to the canvas's pixels.
    MATRIX pageToDevice;
};

PaintSurface SurfaceOfDeviceContext(__DVXDC* dc);

} // namespace StandIn
