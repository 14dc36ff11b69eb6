/*
 * Implements drawing contexts on top of Skia. A context pairs a canvas with a DrawingState that
 * holds the mapping, clip, brush and pen, and the free functions reach that state through
 * DeviceContext::From. A memory context has no canvas until a bitmap is selected into it, while a
 * host context starts on the canvas it was given. Coordinates pass through Mapping in double
 * precision and are rounded to whole pixels at the end. Brushes count their holders and bitmaps
 * remember their context, so both must be selected out before they can be deleted.
 */
#include "DeviceContext.h"
#include "Surface.h"

#include <BvnMath/Rounding.h>
#include <control/DeviceContexts.h>

#include <SkImageInfo.h>
#include <SkPath.h>

#include <algorithm>
#include <atomic>
#include <limits>
#include <utility>

using namespace Bvn2D;

namespace {

constexpr COLORREF kWhite = RGB(255, 255, 255);

/// Bitmaps of more pixels than this are refused rather than allocated.
constexpr int64_t kLargestBitmap = int64_t{1} << 28;

// The brush that a new context starts with. Being stock, it is not counted, and DvxDeleteBrush
// refuses it.
BrushObject g_whiteBrush{kWhite, true};
// Ordered by pen index from kWhitePen to kNullPen, because DvxGetStockPen subtracts kWhitePen to
// find the entry.
PenObject g_stockPens[] = {{kWhite}, {0}, {0, true}};

// Pixels per logical unit along one axis. Outside Anisotropic mode the extents are ignored and
// only the origins count. The cast keeps the fraction: a viewport of 1 over a window of 4 gives
// 0.25, not 0.
double Scale(const Mapping& mapping, int32_t viewport, int32_t window)
{
    return mapping.mode == MapMode::Anisotropic ? static_cast<double>(viewport) / window : 1.0;
}

POINT ToPoint(BvnMath::Vector vector)
{
    return {BvnMath::RoundToInt32(vector.x), BvnMath::RoundToInt32(vector.y)};
}

// Null arrays are accepted when count is 0. Each point is read in full before its result is
// written, so in and out may be the same array.
bool MapPoints(__DVXDC* dc, int count, const POINT* in, POINT* out, bool toDevice)
{
    if (!dc || count < 0 || (count > 0 && (!in || !out)))
        return false;
    const Mapping& mapping = DeviceContext::From(dc)->State().mapping;
    for (int i = 0; i < count; ++i) {
        const BvnMath::Vector point = BvnMath::ToVector(in[i]);
        out[i] = ToPoint(toDevice ? mapping.ToDevice(point) : mapping.ToLogical(point));
    }
    return true;
}

Mapping* MappingOf(__DVXDC* dc)
{
    return dc ? &DeviceContext::From(dc)->State().mapping : nullptr;
}

} // namespace

namespace Bvn2D {

// Takes off the window origin, scales, then adds the viewport origin. In Anisotropic mode with
// window origin 100, window extent 1000, viewport extent 500 and viewport origin 10, x = 300 gives
// (300 - 100) * 0.5 + 10 = 110.
BvnMath::Vector Mapping::ToDevice(BvnMath::Vector logical) const
{
    const double sx = Scale(*this, viewportExtent.cx, windowExtent.cx);
    const double sy = Scale(*this, viewportExtent.cy, windowExtent.cy);
    return {(logical.x - windowOrigin.x) * sx + viewportOrigin.x, (logical.y - windowOrigin.y) * sy + viewportOrigin.y};
}

// Undoes ToDevice in reverse order: 110 becomes (110 - 10) / 0.5 + 100 = 300. The division needs a
// scale other than zero, which is why the extent setters refuse zero.
BvnMath::Vector Mapping::ToLogical(BvnMath::Vector pixel) const
{
    const double sx = Scale(*this, viewportExtent.cx, windowExtent.cx);
    const double sy = Scale(*this, viewportExtent.cy, windowExtent.cy);
    return {(pixel.x - viewportOrigin.x) / sx + windowOrigin.x, (pixel.y - viewportOrigin.y) / sy + windowOrigin.y};
}

// The same mapping with both origins folded into the translation. With the numbers from ToDevice,
// tx is 10 - 100 * 0.5 = -40, and 300 * 0.5 - 40 is again 110.
MATRIX Mapping::ToDeviceMatrix() const
{
    MATRIX matrix;
    matrix.xx = Scale(*this, viewportExtent.cx, windowExtent.cx);
    matrix.yy = Scale(*this, viewportExtent.cy, windowExtent.cy);
    matrix.tx = viewportOrigin.x - windowOrigin.x * matrix.xx;
    matrix.ty = viewportOrigin.y - windowOrigin.y * matrix.yy;
    return matrix;
}

SkMatrix Mapping::ToDevice() const
{
    const MATRIX m = ToDeviceMatrix();
    SkMatrix matrix;
    // Row by row, so each translation stands third in its row. Skia's matrix holds floats, so
    // large coordinates lose precision here that the Vector overload keeps.
    matrix.setAll(static_cast<float>(m.xx), 0, static_cast<float>(m.tx), 0, static_cast<float>(m.yy),
                  static_cast<float>(m.ty), 0, 0, 1);
    return matrix;
}

SkColor ToSkColor(COLORREF color)
{
    return SkColorSetARGB(SK_AlphaOPAQUE, GetRValue(color), GetGValue(color), GetBValue(color));
}

// Brush and pen are set at once because the drawing code dereferences both without a check. The
// stock brush needs no Hold.
DeviceContext::DeviceContext(SkCanvas* hostCanvas, int32_t width, int32_t height) : m_width(width), m_height(height)
{
    m_state.brush = &g_whiteBrush;
    m_state.pen = DvxGetStockPen(kBlackPen);
    UseCanvas(hostCanvas);
}

DeviceContext::~DeviceContext()
{
    // Hands the canvas back at the save depth it had before UseCanvas.
    if (m_canvas)
        m_canvas->restoreToCount(m_unclippedSaveCount);
    if (m_bitmap)
        m_bitmap->selectedIn = nullptr;
    // The live state and each saved state hold their brush separately, so each lets go once.
    m_state.brush->LetGo();
    for (const DrawingState& saved : m_saved)
        saved.brush->LetGo();
}

// Switches to another canvas, or to none. The save made here marks the level without a clip, to
// which ApplyClip returns. The old canvas must still exist during the call, because it is restored
// first.
void DeviceContext::UseCanvas(SkCanvas* canvas)
{
    if (m_canvas)
        m_canvas->restoreToCount(m_unclippedSaveCount);
    m_canvas = canvas;
    if (m_canvas)
        m_unclippedSaveCount = m_canvas->save();
    ApplyClip();
}

void DeviceContext::ApplyClip()
{
    if (!m_canvas)
        return;
    // Clipping only narrows the clip in force, so the former one is dropped by going back to the
    // unclipped level. If the canvas came with a save count of 1, each call returns to 1, saves up
    // to 2 and clips there.
    m_canvas->restoreToCount(m_unclippedSaveCount);
    m_canvas->save();
    if (m_state.clip) {
        // As a path, so that the clip stays in pixels whatever matrix the host's canvas has.
        SkPath outline;
        // An empty region leaves the outline empty, and clipping to an empty path lets nothing be
        // drawn.
        m_state.clip->getBoundaryPath(&outline);
        m_canvas->clipPath(outline);
    }
}

// A bitmap can be in one context at a time, and one held by another context is refused with
// nothing changed. Null takes the bitmap out and leaves an empty surface without a canvas. A null
// result can mean a refusal or that no bitmap was selected before.
HBITMAP DeviceContext::SelectBitmap(HBITMAP bitmap)
{
    if (bitmap && bitmap->selectedIn && bitmap->selectedIn != this)
        return nullptr;
    // Let go of the old canvas while it still exists.
    UseCanvas(nullptr);
    const HBITMAP previous = m_bitmap;
    if (previous)
        previous->selectedIn = nullptr;
    m_bitmap = bitmap;
    // The canvas in use may be the one over the old bitmap: leave it before it goes.
    UseCanvas(nullptr);
    m_bitmapCanvas.reset();
    m_width = m_height = 0;
    if (bitmap) {
        bitmap->selectedIn = this;
        m_width = bitmap->width;
        m_height = bitmap->height;
        const SkImageInfo info = SkImageInfo::Make(bitmap->width, bitmap->height, kRGBA_8888_SkColorType,
                                                   kPremul_SkAlphaType);
        // The canvas writes straight into the bitmap's vector, so that must not be resized while
        // selected. A row takes four bytes a pixel: 10 pixels make 40 bytes.
        m_bitmapCanvas.reset(SkCanvas::NewRasterDirect(info, bitmap->pixels.data(), bitmap->width * sizeof(uint32_t)));
    }
    UseCanvas(m_bitmapCanvas.get());
    return previous;
}

// The brush must not be null. Selecting the same brush again leaves its count unchanged. LetGo
// deletes nothing, so the caller can still select the returned brush back or delete it.
HBRUSH DeviceContext::SelectBrush(HBRUSH brush)
{
    const HBRUSH previous = m_state.brush;
    brush->Hold();
    previous->LetGo();
    m_state.brush = brush;
    return previous;
}

void DeleteDC::operator()(__DVXDC* dc) const
{
    DvxDeleteDC(dc);
}

} // namespace Bvn2D

// The canvas stays the host's: the context does not delete it, and it must exist for as long as
// the context uses it.
__DVXDC* DvxCreateCanvasDC(SkCanvas* canvas, int32_t width, int32_t height)
{
    if (!canvas || width < 1 || height < 1)
        return nullptr;
    return new DeviceContext(canvas, width, height);
}

// Only the mapping is taken from the reference; clip, brush and pen start at their defaults.
__DVXDC* DvxCreateCompatibleDC(__DVXDC* reference)
{
    auto* dc = new DeviceContext(nullptr, 0, 0);
    if (reference)
        dc->State().mapping = DeviceContext::From(reference)->State().mapping;
    return dc;
}

void DvxDeleteDC(__DVXDC* dc)
{
    delete DeviceContext::From(dc);
}

HBITMAP DvxCreateDIBSection(int32_t width, int32_t height)
{
    // The product is taken in 64 bits, since 65536 by 65536 does not fit in 32. A bitmap of 16384
    // by 16384 is exactly at the limit and still accepted.
    if (width < 1 || height < 1 || int64_t{width} * height > kLargestBitmap)
        return nullptr;
    auto* bitmap = new BitmapObject{width, height};
    // Zero in all four channels is fully transparent.
    bitmap->pixels.assign(static_cast<size_t>(width) * height, 0);
    return bitmap;
}

bool DvxDeleteBitmap(HBITMAP bitmap)
{
    if (!bitmap || bitmap->selectedIn)
        return false;
    delete bitmap;
    return true;
}

// The stride is in bytes, without padding: a width of 5 gives 20. The pointer leads into the
// bitmap's own storage and ends with the bitmap.
BitmapBits DvxGetBitmapBits(HBITMAP bitmap)
{
    if (!bitmap)
        return {};
    return {bitmap->width, bitmap->height, static_cast<int32_t>(bitmap->width * sizeof(uint32_t)),
            reinterpret_cast<uint8_t*>(bitmap->pixels.data())};
}

HBITMAP DvxSelectBitmap(__DVXDC* dc, HBITMAP bitmap)
{
    return dc ? DeviceContext::From(dc)->SelectBitmap(bitmap) : nullptr;
}

MapMode DvxSetMapMode(__DVXDC* dc, MapMode mode)
{
    Mapping* mapping = MappingOf(dc);
    if (!mapping)
        return MapMode{};
    return std::exchange(mapping->mode, mode);
}

MapMode DvxGetMapMode(__DVXDC* dc)
{
    const Mapping* mapping = MappingOf(dc);
    return mapping ? mapping->mode : MapMode{};
}

// Negative extents are accepted and flip the axis.
bool DvxSetWindowExt(__DVXDC* dc, SIZE extent)
{
    Mapping* mapping = MappingOf(dc);
    if (!mapping || extent.cx == 0 || extent.cy == 0)
        return false;
    mapping->windowExtent = extent;
    return true;
}

bool DvxSetViewportExt(__DVXDC* dc, SIZE extent)
{
    Mapping* mapping = MappingOf(dc);
    if (!mapping || extent.cx == 0 || extent.cy == 0)
        return false;
    mapping->viewportExtent = extent;
    return true;
}

bool DvxSetWindowOrg(__DVXDC* dc, POINT origin)
{
    Mapping* mapping = MappingOf(dc);
    if (!mapping)
        return false;
    mapping->windowOrigin = origin;
    return true;
}

bool DvxSetViewportOrg(__DVXDC* dc, POINT origin)
{
    Mapping* mapping = MappingOf(dc);
    if (!mapping)
        return false;
    mapping->viewportOrigin = origin;
    return true;
}

// The whole Mapping is copied, so the map mode goes along with the extents and origins.
bool DvxCopyWindowAndViewportSettings(__DVXDC* target, __DVXDC* source)
{
    if (!target || !source)
        return false;
    *MappingOf(target) = *MappingOf(source);
    return true;
}

bool DvxLPtoDP(__DVXDC* dc, int count, const POINT* in, POINT* out)
{
    return MapPoints(dc, count, in, out, true);
}

bool DvxDPtoLP(__DVXDC* dc, int count, const POINT* in, POINT* out)
{
    return MapPoints(dc, count, in, out, false);
}

// The corners are sorted because a flipped axis swaps them: at a y scale of -1, top 100 and bottom
// 0 map to -100 and 0, which become top and bottom in that order.
RECT RectLPtoIDP(__DVXDC* dc, const RECT& logical)
{
    const POINT corners[2] = {{logical.left, logical.top}, {logical.right, logical.bottom}};
    POINT pixels[2];
    if (!DvxLPtoDP(dc, 2, corners, pixels))
        return {};
    return {std::min(pixels[0].x, pixels[1].x), std::min(pixels[0].y, pixels[1].y),
            std::max(pixels[0].x, pixels[1].x), std::max(pixels[0].y, pixels[1].y)};
}

namespace {

/// The density that a screen of the usual kind reports, until a test gives it another.
constexpr int kUsualScreenDotsPerInch = 96;

// One density for the whole process. The local static is initialised on first use, and the atomic
// lets threads read it while another sets it.
std::atomic<int32_t>& ScreenDotsPerInch()
{
    static std::atomic<int32_t> dots{kUsualScreenDotsPerInch};
    return dots;
}

// Subtracting the mapped origin cancels both origins, so only the scale counts. The result takes
// its sign from the length, not the scale: at -0.5, a length of 30 gives 15 and -30 gives -15.
int32_t PixelsAlong(__DVXDC* dc, int32_t length, bool across)
{
    const Mapping* mapping = MappingOf(dc);
    if (!mapping)
        return 0;
    const BvnMath::Vector origin = mapping->ToDevice({0, 0});
    const BvnMath::Vector end = mapping->ToDevice(across ? BvnMath::Vector{static_cast<double>(length), 0}
                                                         : BvnMath::Vector{0, static_cast<double>(length)});
    const double pixels = std::abs(across ? end.x - origin.x : end.y - origin.y);
    return BvnMath::RoundToInt32(length < 0 ? -pixels : pixels);
}

} // namespace

int32_t DvxGetWidthDP(__DVXDC* dc, int32_t width)
{
    return PixelsAlong(dc, width, true);
}

int32_t DvxGetHeightDP(__DVXDC* dc, int32_t height)
{
    return PixelsAlong(dc, height, false);
}

int DvxGetDeviceCaps(__DVXDC* dc, int index)
{
    if (!dc || (index != kLogPixelsX && index != kLogPixelsY))
        return 0;
    return ScreenDotsPerInch().load();
}

void HostControl::SetScreenDotsPerInch(int32_t dots)
{
    ScreenDotsPerInch().store(dots);
}

int32_t HostControl::GetScreenDotsPerInch()
{
    return ScreenDotsPerInch().load();
}

int DvxSetBkMode(__DVXDC* dc, int mode)
{
    if (!dc)
        return 0;
    return std::exchange(DeviceContext::From(dc)->State().backgroundMode, mode);
}

HPEN DvxGetStockPen(int index)
{
    if (index < kWhitePen || index > kNullPen)
        return nullptr;
    return &g_stockPens[index - kWhitePen];
}

HBRUSH DvxCreateSolidBrush(COLORREF color)
{
    return new BrushObject{color};
}

// Refused while a context or saved state holds the brush, because they keep bare pointers to it.
bool DvxDeleteBrush(HBRUSH brush)
{
    if (!brush || brush->stock || brush->selections > 0)
        return false;
    delete brush;
    return true;
}

HBRUSH DvxSelectBrush(__DVXDC* dc, HBRUSH brush)
{
    if (!dc || !brush)
        return nullptr;
    return DeviceContext::From(dc)->SelectBrush(brush);
}

HPEN DvxSelectPen(__DVXDC* dc, HPEN pen)
{
    if (!dc || !pen)
        return nullptr;
    return std::exchange(DeviceContext::From(dc)->State().pen, pen);
}

int DvxSaveDC(__DVXDC* dc)
{
    if (!dc)
        return 0;
    DeviceContext& context = *DeviceContext::From(dc);
    context.Saved().push_back(context.State());
    // The copy points to the same brush as the live state, so the brush gains a holder.
    context.State().brush->Hold();
    return static_cast<int>(context.Saved().size());
}

// A positive level is absolute and a negative one counts back from the newest. With three saved
// states, -1 gives 3 - 1 + 1 = 3, -3 gives 1, and -4 gives 0, which is refused.
bool DvxRestoreDC(__DVXDC* dc, int level)
{
    if (!dc)
        return false;
    DeviceContext& context = *DeviceContext::From(dc);
    std::vector<DrawingState>& saved = context.Saved();
    const int depth = static_cast<int>(saved.size());
    const int target = level < 0 ? depth + level + 1 : level;
    if (level == 0 || target < 1 || target > depth)
        return false;
    context.State().brush->LetGo();
    context.State() = saved[target - 1];
    // The restored state's hold passes to the live state, so only the brushes of the levels above
    // it are let go.
    for (int i = target; i < depth; ++i)
        saved[i].brush->LetGo();
    // The restored level is used up as well: restoring level 2 of 3 leaves one.
    saved.resize(target - 1);
    context.ApplyClip();
    return true;
}

namespace StandIn {

// The matrix is a copy and the canvas can be replaced by SelectBitmap, so ask again after changing
// the mapping or the bitmap.
PaintSurface SurfaceOfDeviceContext(__DVXDC* dc)
{
    if (!dc)
        return {};
    DeviceContext& context = *DeviceContext::From(dc);
    return {context.getSkCanvas(), context.State().mapping.ToDeviceMatrix()};
}

} // namespace StandIn

HBITMAP DvxGetCurrentBitmap(__DVXDC* dc)
{
    return dc ? DeviceContext::From(dc)->Bitmap() : nullptr;
}

// Copies between the two bitmaps' pixels directly, so coordinates are pixels and neither mapping
// nor clip applies. No overlap still counts as success.
bool DvxBitBlt(__DVXDC* target, int32_t x, int32_t y, int32_t width, int32_t height, __DVXDC* source,
               int32_t sourceX, int32_t sourceY, uint32_t operation)
{
    BitmapObject* to = target ? DeviceContext::From(target)->Bitmap() : nullptr;
    const BitmapObject* from = source ? DeviceContext::From(source)->Bitmap() : nullptr;
    if (!to || !from || (operation != kSourceCopy && operation != kSourceOr))
        return false;
    // Only the pixels that lie inside both bitmaps take part.
    const SkIRect wanted = SkIRect::MakeXYWH(x, y, width, height);
    SkIRect area = wanted;
    // The source's bounds are moved into target coordinates. With x = 10 and sourceX = 4, a source
    // 20 pixels wide covers 6 to 26.
    if (!area.intersect(SkIRect::MakeWH(to->width, to->height)) ||
        !area.intersect(SkIRect::MakeWH(from->width, from->height).makeOffset(x - sourceX, y - sourceY)))
        return true;
    for (int32_t row = area.top(); row < area.bottom(); ++row) {
        for (int32_t column = area.left(); column < area.right(); ++column) {
            const uint32_t pixel =
                from->pixels[static_cast<size_t>(row - y + sourceY) * from->width + (column - x + sourceX)];
            uint32_t& onto = to->pixels[static_cast<size_t>(row) * to->width + column];
            // The or takes in all four channels, alpha included, so a source pixel of zero leaves
            // the target as it was.
            onto = operation == kSourceCopy ? pixel : onto | pixel;
        }
    }
    return true;
}
