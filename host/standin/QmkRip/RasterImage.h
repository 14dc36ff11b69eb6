#pragma once

#include <QmkRip/Raster.h>

#include <SkBitmap.h>

#include <cstdint>
#include <vector>

struct RIPALPHA
{
    std::vector<uint8_t> coverage;
};

struct RIMAGE
{
    int32_t width = 0;
    int32_t height = 0;
    int32_t stride = 0;
    uint8_t* pixels = nullptr;
    /// When the image made its pixels itself.
    std::vector<uint8_t> ownPixels;
    RIPALPHA alpha;

    uint8_t* PixelAt(int32_t x, int32_t y) const { return pixels + static_cast<size_t>(y) * stride + x * 3; }
};

namespace StandIn {

/// Puts what a port painted on its layer (premultiplied, of the image's size) into the image: the colours as painted,
/// the alpha grown by the layer's.
void PaintOver(RIMAGE& image, const SkBitmap& layer);

} // namespace StandIn
