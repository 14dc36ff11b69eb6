/*
 * Keeps an image's optional clip and draws a part of the image, scaled, onto the Skia canvas of a
 * device context. Source and clip rectangles hold both edges and count rows up from the bottom, so
 * they pass through TopDown before they meet Skia's half-open, top-down ones. A process-wide
 * counter records the display calls, and RasterDisplays reads it back.
 */
#include <QmkRip/Raster.h>

#include <Bvn2D/DeviceContext.h>
#include <BvnClr/ColorContext.h>
#include <QmkGfx/Port.h>

#include <SkBitmap.h>
#include <SkCanvas.h>
#include <SkPaint.h>

#include <algorithm>
#include <atomic>

#include <control/Raster.h>

struct RIPCOLORSTATE
{
    ColorSystem::ColorContext context;
};

namespace {

std::atomic<int64_t> g_displays{0};

/// The image's pixels as Skia draws them, top row first.
SkBitmap BitmapOf(const UDIIMG& image)
{
    // The pixels hold plain ARGB while the bitmap wants premultiplied colours, so each one is
    // converted.
    SkBitmap bitmap;
    bitmap.allocN32Pixels(image.width, image.height);
    for (int32_t y = 0; y < image.height; ++y) {
        for (int32_t x = 0; x < image.width; ++x) {
            const uint32_t argb = image.pixels[static_cast<size_t>(y) * image.width + x];
            *bitmap.getAddr32(x, y) = SkPreMultiplyColor(argb);
        }
    }
    return bitmap;
}

/// From rows counted up from the bottom to rows counted down from the top, both edges kept.
SkIRect TopDown(const RECT& source, int32_t height)
{
    // With a height of 10, top 9 and bottom 0 give rows 0 to 10, the whole image; `top` is the
    // larger number here.
    return SkIRect::MakeLTRB(source.left, height - 1 - source.top, source.right + 1, height - source.bottom);
}

} // namespace

HBAVIMG UDIIMGGetBaseImage(UDIIMG* image)
{
    return image;
}

int32_t RIPGetWidth(HBAVIMG image)
{
    return image ? image->width : 0;
}

int32_t RIPGetHeight(HBAVIMG image)
{
    return image ? image->height : 0;
}

bool RIPGetClipRect(HBAVIMG image, RECT& clip)
{
    // Without a clip, `clip` keeps what the caller had in it.
    if (!image || !image->clip)
        return false;
    clip = *image->clip;
    return true;
}

void RIPSetClipRect(HBAVIMG image, const RECT* clip)
{
    if (!image)
        return;
    if (clip)
        image->clip = *clip;
    else
        image->clip.reset();
}

// The caller owns the result and gives it back through RIPDestroyRS.
RIPCOLORSTATE* RIPCreateRS(const ColorSystem::ColorContext& context)
{
    return new RIPCOLORSTATE{context};
}

void RIPDestroyRS(RIPCOLORSTATE* state)
{
    delete state;
}

bool RIPDisplayImageRectEx(RIPDISPLAY*, __DVXDC* dc, HBAVIMG image, const RECT& device, const RECT& source,
                           RIPCOLORSTATE*)
{
    // Counted before the checks, so a call that fails counts too.
    ++g_displays;
    SkCanvas* canvas = dc ? dc->getSkCanvas() : nullptr;
    const bool whole = image && image->width > 0 && image->height > 0 &&
                       image->pixels.size() >= static_cast<size_t>(image->width) * image->height;
    if (!canvas || !whole)
        return false;

    SkIRect from = TopDown(source, image->height);
    SkIRect shown = SkIRect::MakeWH(image->width, image->height);
    // Nothing to show is a success. The empty test also keeps the scale below from dividing by
    // zero.
    if (from.isEmpty() || (image->clip && !shown.intersect(TopDown(*image->clip, image->height))) ||
        !SkIRect::Intersects(from, shown))
        return true;

    // The device rectangle holds both edges as well: 10 to 19 is ten pixels, hence the + 1.
    const SkRect to = SkRect::MakeLTRB(device.left, device.top, device.right + 1, device.bottom + 1);
    SkPaint paint;
    paint.setFilterQuality(kNone_SkFilterQuality);
    canvas->save();
    // The image's own clip, carried over to where it lands.
    const float sx = to.width() / from.width(), sy = to.height() / from.height();
    // If 10 source columns land on 20 device pixels, sx is 2, and a clip that starts 3 columns
    // into the source starts 6 pixels into the target.
    canvas->clipRect(SkRect::MakeLTRB(to.left() + (shown.left() - from.left()) * sx,
                                      to.top() + (shown.top() - from.top()) * sy,
                                      to.left() + (shown.right() - from.left()) * sx,
                                      to.top() + (shown.bottom() - from.top()) * sy));
    canvas->drawBitmapRect(BitmapOf(*image), SkRect::Make(from), to, &paint);
    canvas->restore();
    return true;
}

int64_t HostControl::RasterDisplays()
{
    return g_displays;
}
