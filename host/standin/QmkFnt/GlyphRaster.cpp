#include <QmkFnt/GlyphRaster.h>

#include "SizedFont.h"

#include <SkBitmap.h>
#include <SkCanvas.h>
#include <SkMatrix.h>
#include <SkPaint.h>
#include <SkPath.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <optional>
#include <vector>

namespace {

/// Pictures wider or taller than this are not drawn.
constexpr int32_t kMaxSide = 1 << 14;
/// An alpha from here up is ink.
constexpr uint8_t kInkAlpha = 0x80;

SkPath& PathOf(void* data)
{
    return *static_cast<SkPath*>(data);
}

// Unlike the glyph outlines, which round to whole units, this keeps the fractions: a raster may be only a few dozen
// pixels high.
hb_draw_funcs_t* MakePen()
{
    hb_draw_funcs_t* pen = hb_draw_funcs_create();
    hb_draw_funcs_set_move_to_func(
        pen, [](hb_draw_funcs_t*, void* data, hb_draw_state_t*, float x, float y, void*) { PathOf(data).moveTo(x, y); },
        nullptr, nullptr);
    hb_draw_funcs_set_line_to_func(
        pen, [](hb_draw_funcs_t*, void* data, hb_draw_state_t*, float x, float y, void*) { PathOf(data).lineTo(x, y); },
        nullptr, nullptr);
    hb_draw_funcs_set_quadratic_to_func(
        pen,
        [](hb_draw_funcs_t*, void* data, hb_draw_state_t*, float cx, float cy, float x, float y, void*) {
            PathOf(data).quadTo(cx, cy, x, y);
        },
        nullptr, nullptr);
    hb_draw_funcs_set_cubic_to_func(
        pen,
        [](hb_draw_funcs_t*, void* data, hb_draw_state_t*, float x1, float y1, float x2, float y2, float x, float y,
           void*) { PathOf(data).cubicTo(x1, y1, x2, y2, x, y); },
        nullptr, nullptr);
    hb_draw_funcs_set_close_path_func(
        pen, [](hb_draw_funcs_t*, void* data, hb_draw_state_t*, void*) { PathOf(data).close(); }, nullptr, nullptr);
    hb_draw_funcs_make_immutable(pen);
    return pen;
}

/// The glyph's outline through the font's raster transform; nothing for a glyph that the font lacks.
std::optional<SkPath> TransformedOutline(const NVKFONT& font, CGlbChar ch)
{
    hb_font_t* const hbFont = font.HarfBuzzFont();
    const unsigned glyphCount = hb_face_get_glyph_count(hb_font_get_face(hbFont));
    if (ch.IsGlyphIndex() ? ch.Code() >= glyphCount : font.GlyphOf(ch) == 0)
        return std::nullopt;

    static hb_draw_funcs_t* const pen = MakePen();
    SkPath path;
    hb_font_get_glyph_shape(hbFont, font.GlyphOf(ch), pen, &path);
    const MATRIX& m = font.RasterTransform();
    SkMatrix transform;
    transform.setAll(static_cast<float>(m.xx), static_cast<float>(m.xy), 0, static_cast<float>(m.yx),
                     static_cast<float>(m.yy), 0, 0, 0, 1);
    path.transform(transform);
    return path;
}

/// The pixels that may hold the path; nothing when there are none or too many.
std::optional<RECT> PixelBounds(const SkPath& path)
{
    const SkRect box = path.getBounds();
    if (!box.isFinite() || box.isEmpty())
        return std::nullopt;
    const double left = std::floor(box.left());
    const double top = std::floor(box.top());
    const double width = std::ceil(box.right()) - left;
    const double height = std::ceil(box.bottom()) - top;
    if (width < 1 || height < 1 || width > kMaxSide || height > kMaxSide || std::abs(left) > INT32_MAX / 2 ||
        std::abs(top) > INT32_MAX / 2)
        return std::nullopt;
    const auto whole = [](double value) { return static_cast<int32_t>(value); };
    return RECT{whole(left), whole(top), whole(left + width), whole(top + height)};
}

/// A raster of the glyph's ink alone.
struct Raster
{
    RECT rect{};
    std::vector<uint8_t> bits;
};

/// Skia's rows run from its top down, so with the picture's lowest y on row 0 no flip is needed. The box may be
/// larger than the ink, since curves bulge less than their control points; the raster keeps only the ink.
std::optional<Raster> Draw(const SkPath& path, const RECT& box)
{
    SkBitmap coverage;
    if (!coverage.tryAllocPixels(SkImageInfo::MakeA8(box.right - box.left, box.bottom - box.top)))
        return std::nullopt;
    coverage.eraseColor(SK_ColorTRANSPARENT);
    SkCanvas canvas(coverage);
    canvas.translate(static_cast<float>(-box.left), static_cast<float>(-box.top));
    SkPaint paint;
    paint.setAntiAlias(false);
    canvas.drawPath(path, paint);

    const auto inked = [&](int x, int row) { return *coverage.getAddr8(x, row) >= kInkAlpha; };
    RECT ink{coverage.width(), coverage.height(), 0, 0};
    for (int row = 0; row < coverage.height(); ++row) {
        for (int x = 0; x < coverage.width(); ++x) {
            if (inked(x, row))
                ink = {std::min(ink.left, x), std::min(ink.top, row), std::max(ink.right, x + 1),
                       std::max(ink.bottom, row + 1)};
        }
    }
    if (ink.left >= ink.right)
        return std::nullopt;

    const int width = ink.right - ink.left;
    const size_t rowBytes = static_cast<size_t>((width + 31) >> 5) * 4;
    Raster raster{ink, std::vector<uint8_t>(rowBytes * (ink.bottom - ink.top), 0xFF)};
    OffsetRect(raster.rect, box.left, box.top);
    for (int row = 0; row < ink.bottom - ink.top; ++row) {
        for (int x = 0; x < width; ++x) {
            if (inked(ink.left + x, ink.top + row))
                raster.bits[row * rowBytes + (x >> 3)] &= static_cast<uint8_t>(~(0x80 >> (x & 7)));
        }
    }
    return raster;
}

HMEM ToBlock(const std::vector<uint8_t>& bits)
{
    HMEM block = MEMMANAlloc(bits.size());
    void* bytes = MEMMANLock(block);
    if (!bytes) {
        MEMMANFree(block);
        return nullptr;
    }
    std::memcpy(bytes, bits.data(), bits.size());
    MEMMANUnlock(block);
    return block;
}

} // namespace

bool NVKGetFontBitmapFromRas(FontHandle font, CGlbChar glyph, RECT& rect, HMEM& bitmap)
{
    SetRectEmpty(rect);
    bitmap = nullptr;
    if (!font)
        return false;
    const std::optional<SkPath> outline = TransformedOutline(*font, glyph);
    const std::optional<RECT> box = outline ? PixelBounds(*outline) : std::nullopt;
    const std::optional<Raster> raster = box ? Draw(*outline, *box) : std::nullopt;
    bitmap = raster ? ToBlock(raster->bits) : nullptr;
    if (!bitmap)
        return false;
    rect = raster->rect;
    return true;
}
