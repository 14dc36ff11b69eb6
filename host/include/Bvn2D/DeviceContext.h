#pragma once

#include <BvnPlatform/Export.h>
#include <Windows/Types.h>

#include <cstdint>
#include <memory>

class SkCanvas;

/// A device context: where a host draws, on a bitmap or on a Skia canvas, in device pixels that count from the top
/// left corner downward. Drawing calls take logical coordinates, which the context's mapping turns into pixels; a
/// host that draws a page sets a mapping with y up. Everything drawn is cut by the clip region.
///
/// A context serves one thread at a time.
struct QMKHOST_API __DVXDC
{
    virtual ~__DVXDC() = default;

    /// What the context draws on, with the clip region applied: the canvas it was made over, or one over the bitmap
    /// selected into it. Null for a memory context without a bitmap.
    virtual SkCanvas* getSkCanvas() = 0;
    /// The platform's handle of the same context.
    virtual HDC getDvxHDC() = 0;
};

namespace Bvn2D {

struct DeleteDC
{
    QMKHOST_API void operator()(__DVXDC* dc) const;
};

/// Owns a context made by one of the Dvx...DC functions.
using DCPtr = std::unique_ptr<__DVXDC, DeleteDC>;

/// How logical coordinates become device pixels. The values are the platform's.
enum class MapMode : int32_t
{
    /// A logical unit is a pixel.
    Pixels = 1,
    /// pixel = (logical - window origin) * viewport extent / window extent + viewport origin, on each axis; a negative
    /// extent turns the axis round.
    Anisotropic = 8,
};

/// The pixels of a bitmap: top-down rows of 32-bit pixels, red, green, blue and alpha in that order of bytes, the
/// colours multiplied by the alpha.
struct BitmapBits
{
    int32_t width = 0;
    int32_t height = 0;
    /// Bytes from one row to the next.
    int32_t stride = 0;
    uint8_t* bits = nullptr;
};

// Background modes. Text and shapes are drawn without boxes behind them either way.
inline constexpr int kTransparent = 1;
inline constexpr int kOpaque = 2;

// Stock pens.
inline constexpr int kWhitePen = 6;
inline constexpr int kBlackPen = 7;
/// Draws no edge: a shape is its fill alone.
inline constexpr int kNullPen = 8;

// How the inside of a self-crossing polygon is told.
inline constexpr int kAlternate = 1;
inline constexpr int kWinding = 2;

} // namespace Bvn2D

/// A context that draws on the host's canvas, of the given size in pixels. The canvas must outlive it. Null without a
/// canvas or for a size below one pixel.
QMKHOST_API __DVXDC* DvxCreateCanvasDC(SkCanvas* canvas, int32_t width, int32_t height);
/// A memory context, with the mapping of the reference context when one is given, else pixels; it draws nowhere until
/// a bitmap is selected into it.
QMKHOST_API __DVXDC* DvxCreateCompatibleDC(__DVXDC* reference);
/// The context's bitmap, when it had one selected, remains the caller's.
QMKHOST_API void DvxDeleteDC(__DVXDC* dc);

/// A bitmap cleared to transparent black. Null for a size below one pixel or too large to hold.
QMKHOST_API HBITMAP DvxCreateDIBSection(int32_t width, int32_t height);
/// False while the bitmap is selected into a context.
QMKHOST_API bool DvxDeleteBitmap(HBITMAP bitmap);
/// Nothing for a null bitmap.
QMKHOST_API Bvn2D::BitmapBits DvxGetBitmapBits(HBITMAP bitmap);
/// Selects a bitmap into a memory context and answers the one it replaces; null selects none. A bitmap is selected in
/// one context at a time: selecting it elsewhere answers null and changes nothing.
QMKHOST_API HBITMAP DvxSelectBitmap(__DVXDC* dc, HBITMAP bitmap);
/// The bitmap selected into a memory context, or null.
QMKHOST_API HBITMAP DvxGetCurrentBitmap(__DVXDC* dc);

namespace Bvn2D {
// How DvxBitBlt puts the source's pixels on the target's. The values are the platform's.
inline constexpr uint32_t kSourceCopy = 0xCC0020;
/// Each byte of the source ORed into the target's: an opaque black source only makes the target opaque.
inline constexpr uint32_t kSourceOr = 0xEE0086;
} // namespace Bvn2D

/// Copies a rectangle of pixels from the bitmap selected in `source` to the one selected in `target`. Positions and
/// sizes are in device pixels, and what lies outside either bitmap is left out. False without both bitmaps or for
/// another operation.
QMKHOST_API bool DvxBitBlt(__DVXDC* target, int32_t x, int32_t y, int32_t width, int32_t height, __DVXDC* source,
                           int32_t sourceX, int32_t sourceY, uint32_t operation);

/// The mode before; 0 for a null context.
QMKHOST_API Bvn2D::MapMode DvxSetMapMode(__DVXDC* dc, Bvn2D::MapMode mode);
QMKHOST_API Bvn2D::MapMode DvxGetMapMode(__DVXDC* dc);
/// The extents take effect in the anisotropic mode only; an extent of 0 on either axis is refused.
QMKHOST_API bool DvxSetWindowExt(__DVXDC* dc, SIZE extent);
QMKHOST_API bool DvxSetViewportExt(__DVXDC* dc, SIZE extent);
QMKHOST_API bool DvxSetWindowOrg(__DVXDC* dc, POINT origin);
QMKHOST_API bool DvxSetViewportOrg(__DVXDC* dc, POINT origin);
/// Gives the target the source's mapping mode, extents and origins.
QMKHOST_API bool DvxCopyWindowAndViewportSettings(__DVXDC* target, __DVXDC* source);

/// Map `count` points; `in` and `out` may be the same array. Pixels are rounded to the nearest, halves away from zero.
QMKHOST_API bool DvxLPtoDP(__DVXDC* dc, int count, const POINT* in, POINT* out);
QMKHOST_API bool DvxDPtoLP(__DVXDC* dc, int count, const POINT* in, POINT* out);
/// The pixels that a rectangle of logical units covers: the mapped corners, left above right and top above bottom in
/// pixels counted downward. All zeros for a null context.
QMKHOST_API RECT RectLPtoIDP(__DVXDC* dc, const RECT& logical);
/// How many whole pixels a logical length spans across or down, whichever way the axis runs; its sign is kept.
QMKHOST_API int32_t DvxGetWidthDP(__DVXDC* dc, int32_t width);
QMKHOST_API int32_t DvxGetHeightDP(__DVXDC* dc, int32_t height);

namespace Bvn2D {
// What DvxGetDeviceCaps can tell. The values are the platform's.
inline constexpr int kLogPixelsX = 88;
inline constexpr int kLogPixelsY = 90;
} // namespace Bvn2D

/// The stand-in's screen, and every context, has 96 pixels to the inch. 0 for a null context or another index.
QMKHOST_API int DvxGetDeviceCaps(__DVXDC* dc, int index);

/// The mode before; 0 for a null context.
QMKHOST_API int DvxSetBkMode(__DVXDC* dc, int mode);

/// Null for an index that is not a stock pen.
QMKHOST_API HPEN DvxGetStockPen(int index);
QMKHOST_API HBRUSH DvxCreateSolidBrush(COLORREF color);
/// False while the brush is selected into a context.
QMKHOST_API bool DvxDeleteBrush(HBRUSH brush);
/// Each answers what was selected before. A context starts with a white brush and a black pen.
QMKHOST_API HBRUSH DvxSelectBrush(__DVXDC* dc, HBRUSH brush);
QMKHOST_API HPEN DvxSelectPen(__DVXDC* dc, HPEN pen);

/// Fills with the brush and edges with the pen, covering the pixels from the left and top edges up to, not including,
/// the right and bottom ones. With the null pen it stops a pixel shorter on the right and at the bottom.
QMKHOST_API bool DvxRectangle(__DVXDC* dc, int32_t left, int32_t top, int32_t right, int32_t bottom);
/// Polygons of straight edges, one after the other in `points`, each closed; the inside is told alternately.
QMKHOST_API bool DvxPolyPolygon(__DVXDC* dc, const POINT* points, const int* counts, int polygons);

/// Saves the mapping, the clip region, the background mode and the brush and pen. Answers the depth reached, or 0
/// when nothing was saved.
QMKHOST_API int DvxSaveDC(__DVXDC* dc);
/// Back to a depth that was reached, or a negative one counted from the top (-1: the last save).
QMKHOST_API bool DvxRestoreDC(__DVXDC* dc, int level);
