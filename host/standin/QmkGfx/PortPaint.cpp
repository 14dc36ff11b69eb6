/*
 * Paints curves and images on a port's Skia canvas. The entry functions share one path: check the
 * arguments, log the call, offer it to Keep, and paint if the answer is still Ok. Curves are
 * mapped to device pixels before they reach the canvas, whereas images are placed by a matrix set
 * on the canvas for that one drawing. The event is a reference into the port's log, which is a
 * vector, so no other call may be logged while one is being filled.
 */
#include "PortObject.h"
#include "PortPath.h"

#include <BvnMath/Rect.h>

#include <SkCanvas.h>
#include <SkGradientShader.h>
#include <SkPath.h>

#include <algorithm>
#include <cmath>
#include <optional>

using namespace QmkCrv;

namespace {

constexpr double kFullOpacity = 255;
// A lens's transparency runs from 0, opaque, to this, invisible.
constexpr double kLensRange = 100;

SkColor ColorOf(const CLR_COLORSPEC& color, uint8_t alpha)
{
    // COLORREF keeps red in its lowest byte, unlike SkColor, so the channels are taken out one by
    // one.
    const COLORREF screen = color.ToCOLORREF();
    return SkColorSetARGB(alpha, GetRValue(screen), GetGValue(screen), GetBValue(screen));
}

uint8_t AlphaOf(const std::optional<PLM_LENS>& lens)
{
    if (!lens)
        return static_cast<uint8_t>(kFullOpacity);
    // Transparency 25 leaves 0.75 of 255, rounded to 191. The clamp keeps values outside the range
    // from wrapping in the eight-bit result: 130 counts as 100 and gives 0.
    const double opacity = 1 - std::clamp<double>(lens->transparency, 0, kLensRange) / kLensRange;
    return static_cast<uint8_t>(std::lround(kFullOpacity * opacity));
}

/// The scale of the device transform, for lengths such as a pen's width.
double ScaleOf(const MATRIX& m)
{
    // The root of the determinant, so turning and mirroring do not change it. A transform that
    // stretches by 2 one way and 8 the other gives 4, one width for the whole pen.
    return std::sqrt(std::abs(m.xx * m.yy - m.xy * m.yx));
}

} // namespace

namespace StandIn {

// Control points wait in `controls` until the node that ends their segment arrives, and the number
// waiting helps choose the segment. Move, control, control, curve becomes a moveTo and one
// cubicTo. Controls after the last end node are dropped.
SkPath DevicePath(std::span<const POINT> points, std::span<const NodeType> types, const MATRIX& toDevice)
{
    SkPath path;
    path.setFillType(SkPath::kEvenOdd_FillType);
    // Guards against spans of different lengths: surplus points or types are ignored.
    const size_t count = std::min(points.size(), types.size());
    std::vector<BvnMath::Vector> controls;
    for (size_t i = 0; i < count; ++i) {
        const BvnMath::Vector p = toDevice.Transform(BvnMath::ToVector(points[i]));
        // The first node starts the path whatever its type says, so later segments have a point to
        // begin from.
        const NodeType kind = i == 0 ? Node::kMove : Node::KindOf(types[i]);
        if (kind == Node::kControl) {
            controls.push_back(p);
            continue;
        }
        if (kind == Node::kMove) {
            path.moveTo(p.x, p.y);
        } else if (kind == Node::kCurve && IsQuadratic(types[i]) && !controls.empty()) {
            path.quadTo(controls.back().x, controls.back().y, p.x, p.y);
        } else if (kind == Node::kCurve && controls.size() >= 2) {
            // The two nearest controls count, should more have gathered.
            const auto& c1 = controls[controls.size() - 2];
            const auto& c2 = controls.back();
            path.cubicTo(c1.x, c1.y, c2.x, c2.y, p.x, p.y);
        } else {
            // Takes line nodes, and also curve ends with too few controls, which become straight.
            path.lineTo(p.x, p.y);
        }
        // Without this, a control point would bend the next segment as well.
        controls.clear();
        if (kind != Node::kMove && Node::IsClosed(types[i]))
            path.close();
    }
    return path;
}

} // namespace StandIn

sk_sp<SkShader> UDIPort::FountainShader(const PLM_FILL& fill, const RECT& bounds, uint8_t alpha) const
{
    // A fountain that is not fixed on the page runs from left to right over its own box, or over what is drawn.
    const RECT& box = BvnMath::HasArea(fill.boundingRect) ? fill.boundingRect : bounds;
    BvnMath::Vector from = fill.fountain.start;
    BvnMath::Vector to = fill.fountain.end;
    if (!fill.fountain.absolute) {
        // No usable box means no shader, and the fill then shows the plain first colour set in
        // Paint.
        if (!BvnMath::IsValidRect(box))
            return nullptr;
        from = {static_cast<double>(box.left), static_cast<double>(box.bottom)};
        // Both ends share the bottom edge's y, so the run is level on the page; a turned page
        // transform turns it too.
        to = {static_cast<double>(box.right), static_cast<double>(box.bottom)};
    }
    const MATRIX toDevice = DeviceTransform();
    // The path is already in device pixels, so the ends must be mapped the same way to line up
    // with it.
    from = toDevice.Transform(from);
    to = toDevice.Transform(to);
    const SkPoint ends[2] = {SkPoint::Make(from.x, from.y), SkPoint::Make(to.x, to.y)};
    const SkColor colors[2] = {ColorOf(fill.color, alpha), ColorOf(fill.endColor, alpha)};
    // Without positions the two colours sit at the ends; clamping continues each beyond its end.
    return SkGradientShader::MakeLinear(ends, colors, nullptr, 2, SkShader::kClamp_TileMode);
}

// The fill goes first, so the inner half of the pen's stroke lies over it. `bounds` is in page
// units, unlike the path, and serves a fountain that has no box of its own.
void UDIPort::Paint(const SkPath& path, const OwnedPaint& paint, const RECT& bounds)
{
    if (!canvas)
        return;
    const uint8_t alpha = AlphaOf(paint.lens);
    if (paint.fill && !paint.fill->IsNone()) {
        SkPaint fill;
        fill.setAntiAlias(true);
        fill.setStyle(SkPaint::kFill_Style);
        fill.setColor(ColorOf(paint.fill->color, alpha));
        // Patterns and hatches show in their first colour.
        if (paint.fill->type == PlmFillType::Fountain)
            fill.setShader(FountainShader(*paint.fill, bounds, alpha));
        canvas->drawPath(path, fill);
    }
    if (paint.outline && !paint.outline->IsNone()) {
        SkPaint pen;
        pen.setAntiAlias(true);
        pen.setStyle(SkPaint::kStroke_Style);
        // The canvas does not scale a path given in pixels, so the page width is scaled by hand:
        // 762 units at 0.01 pixels a unit give 7.62.
        pen.setStrokeWidth(static_cast<float>(paint.outline->width * ScaleOf(DeviceTransform())));
        pen.setColor(ColorOf(paint.outline->color, alpha));
        canvas->drawPath(path, pen);
    }
}

UDI_RC UDIPolyCurve(UDIPort* port, const DISPATTRIB& attributes, int32_t count, const POINT* points,
                    const NodeType* types, const RECT& bounds, const RECT& drawnBounds)
{
    // Refused before Log, so such a call leaves no entry.
    if (!port || count < 1 || !points || !types)
        return UDI_RC::Refused;
    HostControl::PortEvent& event = port->Log(HostControl::PortCall::PolyCurve);
    const UDIPort::OwnedPaint paint = UDIPort::OwnedPaint::From(attributes);
    event.number = count;
    event.rect = bounds;
    // The log takes its own copies, and both the block record and the painting below read those.
    event.points.assign(points, points + count);
    event.types.assign(types, types + count);
    event.paint = {paint.fill, paint.outline, paint.lens, paint.fillTransform,
                   attributes.link ? std::optional(*attributes.link) : std::nullopt};
    const StandIn::Block::Curve kept{attributes, event.points, event.types, bounds, drawnBounds};
    // The drawn bounds widen the block's extents, while the fountain further down uses `bounds`.
    event.answer = port->Keep(event.answer, StandIn::Block::Call::PolyCurve, kept, &drawnBounds);
    if (event.answer != UDI_RC::Ok)
        return event.answer;
    port->Paint(StandIn::DevicePath(event.points, event.types, port->DeviceTransform()), paint, bounds);
    return UDI_RC::Ok;
}

namespace {

/// Draws the `part` of the image (in its pixels; none: all of it) onto the quadrilateral that the page rectangle maps
/// to.
UDI_RC PaintImage(UDIPort& port, const UDIIMG& image, const std::optional<SkRect>& part, const RECT& destination,
                  const MATRIX& matrix)
{
    // Comes before the canvas test, so a port without a surface refuses a malformed image too.
    if (image.width <= 0 || image.height <= 0 ||
        image.pixels.size() < static_cast<size_t>(image.width) * static_cast<size_t>(image.height))
        return UDI_RC::Refused;
    if (!port.canvas)
        return UDI_RC::Ok;
    SkBitmap bitmap;
    const SkImageInfo info = SkImageInfo::MakeN32Premul(image.width, image.height);
    if (!bitmap.tryAllocPixels(info))
        return UDI_RC::OutOfMemory;
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x) {
            // The image holds straight colour and the bitmap premultiplied: 0x80FF0000 is stored
            // with red 0x80.
            const uint32_t argb = image.pixels[static_cast<size_t>(y) * image.width + x];
            *bitmap.getAddr32(x, y) = SkPreMultiplyColor(argb);
        }
    const SkRect from = part.value_or(SkRect::MakeWH(image.width, image.height));
    // Nothing to show is not an error, and the divisions by the part's sides below need them above
    // zero.
    if (from.isEmpty())
        return UDI_RC::Ok;
    // The image's top row goes to the top of the rectangle, where y is largest.
    const MATRIX toDevice = port.DeviceTransform() * matrix;
    const double width = static_cast<double>(destination.right) - destination.left;
    const double height = static_cast<double>(destination.top) - destination.bottom;
    SkMatrix placed;
    // Maps a pixel step to page units and then to the device: a part 100 pixels wide on a
    // rectangle 200 wide moves 2 units a pixel. The minus signs turn downward rows into upward y,
    // starting from the left top corner.
    placed.setAll(toDevice.xx * width / from.width(), -toDevice.xy * height / from.height(),
                  toDevice.xx * destination.left + toDevice.xy * destination.top + toDevice.tx,
                  toDevice.yx * width / from.width(), -toDevice.yy * height / from.height(),
                  toDevice.yx * destination.left + toDevice.yy * destination.top + toDevice.ty, 0, 0, 1);
    // Applied to a pixel before the scaling, it brings the part's corner to the origin.
    placed.preTranslate(-from.left(), -from.top());
    // Paths drawn later expect a canvas in device pixels, so matrix and clip must be undone by
    // restore.
    port.canvas->save();
    port.canvas->concat(placed);
    // Set after the matrix and therefore in image pixels: the whole bitmap is drawn, but just the
    // part shows.
    port.canvas->clipRect(from);
    SkPaint paint;
    paint.setAntiAlias(true);
    paint.setFilterQuality(kLow_SkFilterQuality);
    port.canvas->drawBitmap(bitmap, 0, 0, &paint);
    port.canvas->restore();
    return UDI_RC::Ok;
}

/// The pixels of an image lying on the page rectangle `placed` that fall in the page rectangle `drawing`
/// (page y grows upwards, pixel rows downwards from the image's top).
std::optional<SkRect> PixelsUnder(const UDIIMG& image, const RECT& placed, const RECT& drawing)
{
    // No part means the whole image. An image without pixels also leaves here, and PaintImage
    // refuses it.
    if (placed == drawing || image.width <= 0 || image.height <= 0)
        return std::nullopt;
    // Page units to one pixel, across and down.
    const double sx = std::abs(static_cast<double>(placed.right) - placed.left) / image.width;
    const double sy = std::abs(static_cast<double>(placed.top) - placed.bottom) / image.height;
    if (!(sx > 0) || !(sy > 0))
        return SkRect::MakeEmpty();
    // For 100 by 100 pixels placed on 0 to 1000 both ways, a pixel is 10 units. A drawing from x
    // 200 to 700 and from y 900 down to 400 then takes columns 20 to 70 and rows 10 to 60.
    return SkRect::MakeLTRB(static_cast<float>((static_cast<double>(drawing.left) - placed.left) / sx),
                            static_cast<float>((static_cast<double>(placed.top) - drawing.top) / sy),
                            static_cast<float>((static_cast<double>(drawing.right) - placed.left) / sx),
                            static_cast<float>((static_cast<double>(placed.top) - drawing.bottom) / sy));
}

} // namespace

UDI_RC UDIUTLDrawImageFromUDIIMG(UDIPort* port, UDIIMG* image, const RECT* imageRect, const RECT* drawingRect)
{
    if (!port || !image || (!imageRect && !drawingRect))
        return UDI_RC::Refused;
    // Either rectangle may be null and the other stands in for it; the image then fills the
    // drawing.
    const RECT drawing = drawingRect ? *drawingRect : *imageRect;
    const RECT placed = imageRect ? *imageRect : drawing;
    HostControl::PortEvent& event = port->Log(HostControl::PortCall::DrawImage);
    event.rect = drawing;
    const StandIn::Block::PlacedImage kept{*image, imageRect ? std::optional(placed) : std::nullopt, drawing};
    event.answer = port->Keep(event.answer, StandIn::Block::Call::DrawImageFromUDIIMG, kept, &drawing);
    if (event.answer != UDI_RC::Ok)
        return event.answer;
    // Stored as well as returned, so the log shows a failure in painting instead of the earlier
    // Ok.
    return event.answer = PaintImage(*port, *image, PixelsUnder(*image, placed, drawing), drawing, MATRIX{});
}

UDI_RC UDIDrawImage(UDIPort* port, const DISPATTRIB& attributes, int32_t mode, UDIIMG* image, const RECT& destination,
                    const MATRIX& matrix)
{
    if (!port || !image)
        return UDI_RC::Refused;
    HostControl::PortEvent& event = port->Log(HostControl::PortCall::DrawImage);
    event.number = mode;
    event.rect = destination;
    event.transform = matrix;
    // The matrix may turn or move the rectangle, so the block's extents need the box of the
    // result; the log keeps the rectangle and the matrix apart.
    const RECT mapped = BvnMath::GetTransformedBBox(destination, matrix);
    event.answer = port->Keep(event.answer, StandIn::Block::Call::DrawImage,
                              StandIn::Block::MappedImage{attributes, mode, *image, destination, matrix}, &mapped);
    if (event.answer != UDI_RC::Ok)
        return event.answer;
    return event.answer = PaintImage(*port, *image, std::nullopt, destination, matrix);
}
