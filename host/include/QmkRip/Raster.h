#pragma once

#include <BvnPlatform/Export.h>
#include <Windows/GlobalMemory.h>
#include <Windows/Types.h>

#include <cstdint>

namespace Bvn2D {
enum class PixelFormat : int32_t;
}

struct __DVXDC;
struct RIPDISPLAY;
struct UDIIMG;
namespace ColorSystem {
struct ColorContext;
}

/// The raster library's image behind a port image. Its rows count up from the bottom one.
using HBAVIMG = UDIIMG*;

/// How the raster library turns an image's colours into the screen's.
struct RIPCOLORSTATE;

QMKHOST_API HBAVIMG UDIIMGGetBaseImage(UDIIMG* image);
/// In pixels; 0 for a null image.
QMKHOST_API int32_t RIPGetWidth(HBAVIMG image);
QMKHOST_API int32_t RIPGetHeight(HBAVIMG image);
/// False when the image shows all of itself; `clip` is then left as it is.
QMKHOST_API bool RIPGetClipRect(HBAVIMG image, RECT& clip);
/// Null shows all of the image.
QMKHOST_API void RIPSetClipRect(HBAVIMG image, const RECT* clip);

/// The colour state that images are displayed in, in the context's colours. The caller owns it, and frees it with
/// RIPDestroyRS, which takes null too.
QMKHOST_API RIPCOLORSTATE* RIPCreateRS(const ColorSystem::ColorContext& context);
QMKHOST_API void RIPDestroyRS(RIPCOLORSTATE* state);

/// Stretches the source part of the image over the device rectangle of the device context, cut by the image's clip
/// and the context's. Both rectangles hold their edges: the device one in pixels counted downward, the source one in
/// image pixels counted up from the bottom row. False when there is nothing to draw with or on.
QMKHOST_API bool RIPDisplayImageRectEx(RIPDISPLAY* display, __DVXDC* dc, HBAVIMG image, const RECT& device,
                                       const RECT& source, RIPCOLORSTATE* state);

// ---- Raster images over pixels of their own or of the caller

/// A raster image of 24-bit pixels, top-down rows padded to 4 bytes, with an alpha plane that tells how much of each
/// pixel has been painted. A port that rasterises into it keeps its colours as painted, not multiplied by the alpha.
struct RIMAGE;
/// The alpha plane of a RIMAGE: 0 where nothing was painted.
struct RIPALPHA;

/// An image header over the caller's pixels, which must outlive it; the alpha plane starts at 0. `kind` 1 is the only
/// kind; the two reserved values are 0. Null for another kind, a size below one pixel or no pixels. Destroyed with
/// RIPDestroyImage.
QMKHOST_API RIMAGE* RIPCreateImageHeader(int32_t kind, int32_t width, int32_t height, int32_t reserved1,
                                         int32_t reserved2, uint8_t* pixels);
/// An image with pixels of its own, all black and unpainted.
QMKHOST_API RIMAGE* RIPCreateImage(int32_t width, int32_t height);
QMKHOST_API void RIPDestroyImage(RIMAGE* image);
QMKHOST_API int32_t RIPGetImageWidth(const RIMAGE* image);
QMKHOST_API int32_t RIPGetImageHeight(const RIMAGE* image);
/// Null for a null image.
QMKHOST_API RIPALPHA* RIPGetAlpha(RIMAGE* image);

/// Puts the image on the device rectangle of the context (pixels counted downward, edges included), its top left pixel
/// on the rectangle's, each pixel blended by the alpha; without an alpha plane it covers what is there. Nothing lands
/// outside the rectangle or the context's clip. The two reserved pointers are null. False when there is nothing to
/// draw with or on.
QMKHOST_API bool RIPDisplay(RIPCOLORSTATE* state, RIPDISPLAY* display, __DVXDC* dc, RIMAGE* image, RIPALPHA* alpha,
                            void* reserved1, const RECT& device, void* reserved2);

/// Copies the rectangle of a bitmap of 32-bit pixels (top-down rows of red, green, blue and alpha, multiplied by the
/// alpha) into 24-bit pixels, opaque, from their top left pixel on. The rectangle holds its left and top edges, not its
/// right and bottom ones, and is cut to the source. Nothing for another target format.
QMKHOST_API void SkiaBufferToRIMAGEBuffer(const uint8_t* source, uint8_t* target, int32_t sourceWidth,
                                          int32_t sourceHeight, int32_t sourceStride, int32_t targetStride,
                                          Bvn2D::PixelFormat targetFormat, const RECT& rect);

// ---- Images made for inline pictures

/// An image of the packed device-independent bitmap in the block: a header of 40 bytes or more, the colour table and
/// the rows, uncompressed, of 1, 4, 8, 24 or 32 bits a pixel. Null for a block that is not one whole such bitmap.
QMKHOST_API RIMAGE* RIPCreateImageFromDIB_New(HGLOBAL dib);
/// An image with pixels of its own, unpainted, to rasterise into. Mode 1 is the only mode; the resolutions are dots
/// an inch, and the reserved value is 1.
QMKHOST_API RIMAGE* RIPCreateImageEx2(int32_t mode, int32_t width, int32_t height, int32_t xResolution,
                                      int32_t yResolution, int32_t reserved, const ColorSystem::ColorContext& colors);
/// Takes the alpha plane out of the image, which is left with one of nothing painted. The caller destroys it.
QMKHOST_API RIPALPHA* RIPTakeAlpha(RIMAGE* image);
QMKHOST_API void RIPDestroyAlpha(RIPALPHA* alpha);
