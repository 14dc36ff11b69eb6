/*
 * Holds 24-bit images with a separate alpha plane, shows them on a Skia canvas and takes in what
 * was painted on a Skia layer. An image either borrows the caller's pixels or makes its own; both
 * kinds start with an alpha of zero everywhere. PaintOver raises that alpha as it mixes colours
 * in, and RIPDisplay reads it to premultiply the pixels for drawing. Colours in the image are not
 * premultiplied, which is why both directions convert.
 */
#include "RasterImage.h"

#include <Bvn2D/BitmapData.h>
#include <Bvn2D/DeviceContext.h>

#include <SkCanvas.h>
#include <SkColor.h>
#include <SkImageInfo.h>
#include <SkUnPreMultiply.h>

#include <algorithm>
#include <memory>

namespace {

constexpr int32_t kHeaderKind = 1;
constexpr int32_t kLargestSide = 32768;

bool IsUsableSize(int32_t width, int32_t height)
{
    return width > 0 && height > 0 && width <= kLargestSide && height <= kLargestSide;
}

// Needs a `total` above zero and not below `overAlpha`, or the unsigned weight wraps. Half of
// `total` is added to round: 200 over 100 with weights 128 and 127 gives 38427 / 255, which is
// 150.
uint8_t Blend(uint8_t over, uint8_t under, uint32_t overAlpha, uint32_t total)
{
    // Both colours are as painted; each counts by how much of the pixel it covers.
    const uint32_t underWeight = total - overAlpha;
    return static_cast<uint8_t>((over * overAlpha + under * underWeight + total / 2) / total);
}

} // namespace

// The image only points at `pixels`, so the buffer must outlive it and have rows of
// Rgb24Stride(width) bytes. The alpha plane is the image's own.
RIMAGE* RIPCreateImageHeader(int32_t kind, int32_t width, int32_t height, int32_t, int32_t, uint8_t* pixels)
{
    if (kind != kHeaderKind || !pixels || !IsUsableSize(width, height))
        return nullptr;
    auto image = std::make_unique<RIMAGE>();
    image->width = width;
    image->height = height;
    image->stride = Bvn2D::Rgb24Stride(width);
    image->pixels = pixels;
    image->alpha.coverage.assign(static_cast<size_t>(width) * height, 0);
    return image.release();
}

RIMAGE* RIPCreateImage(int32_t width, int32_t height)
{
    if (!IsUsableSize(width, height))
        return nullptr;
    auto image = std::make_unique<RIMAGE>();
    image->width = width;
    image->height = height;
    image->stride = Bvn2D::Rgb24Stride(width);
    image->ownPixels.assign(static_cast<size_t>(image->stride) * height, 0);
    // Points into the image's own vector, which must not be resized afterwards.
    image->pixels = image->ownPixels.data();
    image->alpha.coverage.assign(static_cast<size_t>(width) * height, 0);
    return image.release();
}

void RIPDestroyImage(RIMAGE* image)
{
    delete image;
}

int32_t RIPGetImageWidth(const RIMAGE* image)
{
    return image ? image->width : 0;
}

int32_t RIPGetImageHeight(const RIMAGE* image)
{
    return image ? image->height : 0;
}

// The alpha is part of the image: it goes when the image does and is not freed by itself.
RIPALPHA* RIPGetAlpha(RIMAGE* image)
{
    return image ? &image->alpha : nullptr;
}

bool RIPDisplay(RIPCOLORSTATE*, RIPDISPLAY*, __DVXDC* dc, RIMAGE* image, RIPALPHA* alpha, void*, const RECT& device,
                void*)
{
    SkCanvas* canvas = dc ? dc->getSkCanvas() : nullptr;
    if (!canvas || !image)
        return false;
    // The device rectangle holds both edges, so 0 to 9 has room for ten pixels. The image is cut
    // to that room, never scaled.
    const int32_t width = std::min(image->width, device.right - device.left + 1);
    const int32_t height = std::min(image->height, device.bottom - device.top + 1);
    if (width < 1 || height < 1)
        return true;

    SkBitmap shown;
    if (!shown.tryAllocPixels(SkImageInfo::Make(width, height, kRGBA_8888_SkColorType, kPremul_SkAlphaType)))
        return false;
    for (int32_t y = 0; y < height; ++y) {
        for (int32_t x = 0; x < width; ++x) {
            const uint8_t* rgb = image->PixelAt(x, y);
            // Without an alpha every pixel is opaque. The row length is the image's width, not the
            // cut one, as the plane covers the whole image.
            const uint32_t a = alpha ? alpha->coverage[static_cast<size_t>(y) * image->width + x] : 0xFF;
            uint8_t* out = static_cast<uint8_t*>(shown.getAddr(x, y));
            // Premultiplies with rounding: 200 at alpha 128 becomes (25600 + 127) / 255, which is
            // 100.
            for (int channel = 0; channel < 3; ++channel)
                out[channel] = static_cast<uint8_t>((rgb[channel] * a + 127) / 255);
            out[3] = static_cast<uint8_t>(a);
        }
    }
    canvas->drawBitmap(shown, static_cast<float>(device.left), static_cast<float>(device.top));
    return true;
}

void SkiaBufferToRIMAGEBuffer(const uint8_t* source, uint8_t* target, int32_t sourceWidth, int32_t sourceHeight,
                              int32_t sourceStride, int32_t targetStride, Bvn2D::PixelFormat targetFormat,
                              const RECT& rect)
{
    if (!source || !target || targetFormat != Bvn2D::PixelFormat::Rgb24)
        return;
    // Here right and bottom lie outside the rectangle. Only the part within the source is copied.
    const int32_t left = std::max(rect.left, 0);
    const int32_t top = std::max(rect.top, 0);
    const int32_t right = std::min(rect.right, sourceWidth);
    const int32_t bottom = std::min(rect.bottom, sourceHeight);
    for (int32_t y = top; y < bottom; ++y) {
        const uint8_t* from = source + static_cast<size_t>(y) * sourceStride;
        // Target positions count from the unclamped corner: with a left of -2, source column 0
        // lands in target column 2, and the two columns before it stay as they were.
        uint8_t* to = target + static_cast<size_t>(y - rect.top) * targetStride;
        for (int32_t x = left; x < right; ++x) {
            // Premultiplied colours are those seen over black.
            std::copy_n(from + x * 4, 3, to + (x - rect.left) * 3);
        }
    }
}

namespace StandIn {

void PaintOver(RIMAGE& image, const SkBitmap& layer)
{
    const int32_t width = std::min(image.width, layer.width());
    const int32_t height = std::min(image.height, layer.height());
    for (int32_t y = 0; y < height; ++y) {
        for (int32_t x = 0; x < width; ++x) {
            const SkPMColor painted = *layer.getAddr32(x, y);
            const uint32_t a = SkGetPackedA32(painted);
            // Unpainted pixels keep both their colour and their alpha.
            if (a == 0)
                continue;
            uint8_t& coverage = image.alpha.coverage[static_cast<size_t>(y) * image.width + x];
            uint8_t* rgb = image.PixelAt(x, y);
            const SkColor colour = SkUnPreMultiply::PMColorToColor(painted);
            // The new alpha is that of the paint over what was painted before.
            const uint32_t before = coverage;
            // Paint of alpha 128 over 100 leaves 100 * 127 / 255 = 49 of the old, so the total is
            // 177.
            const uint32_t total = a + before * (255 - a) / 255;
            const uint32_t underAlpha = before * (255 - a) / 255;
            if (total == 0)
                continue;
            // Over an alpha of zero the old colour has no weight, so the first paint arrives
            // unmixed whatever the pixel held.
            rgb[0] = Blend(SkColorGetR(colour), rgb[0], a, a + underAlpha);
            rgb[1] = Blend(SkColorGetG(colour), rgb[1], a, a + underAlpha);
            rgb[2] = Blend(SkColorGetB(colour), rgb[2], a, a + underAlpha);
            coverage = static_cast<uint8_t>(std::min<uint32_t>(255, total));
        }
    }
}

} // namespace StandIn
