#pragma once

#include <BvnPlatform/Export.h>
#include <Windows/Types.h>

#include <cstdint>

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

QMKHOST_API RIPCOLORSTATE* RIPCreateRS(const ColorSystem::ColorContext& context);
QMKHOST_API void RIPDestroyRS(RIPCOLORSTATE* state);

/// Stretches the source part of the image over the device rectangle of the device context, cut by the image's clip
/// and the context's. Both rectangles hold their edges: the device one in pixels counted downward, the source one in
/// image pixels counted up from the bottom row. False when there is nothing to draw with or on.
QMKHOST_API bool RIPDisplayImageRectEx(RIPDISPLAY* display, __DVXDC* dc, HBAVIMG image, const RECT& device,
                                       const RECT& source, RIPCOLORSTATE* state);
