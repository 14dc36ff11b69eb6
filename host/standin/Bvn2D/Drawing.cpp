/*
 * Draws rectangles and polygons by mapping their logical points to whole pixels, then filling with
 * the context's brush and stroking with its pen. The mapping is applied to the points and not to
 * the canvas, so shapes reach Skia already in pixels. A context without a canvas draws nothing and
 * still reports success.
 */
#include "DeviceContext.h"

#include <SkPaint.h>
#include <SkPath.h>

#include <algorithm>
#include <vector>

using namespace Bvn2D;

namespace {

/// The platform draws shapes on whole pixels, without softened edges.
SkPaint FillPaint(COLORREF color)
{
    SkPaint paint;
    paint.setColor(ToSkColor(color));
    paint.setAntiAlias(false);
    paint.setStyle(SkPaint::kFill_Style);
    return paint;
}

SkPaint EdgePaint(const PenObject& pen)
{
    SkPaint paint = FillPaint(pen.color);
    paint.setStyle(SkPaint::kStroke_Style);
    // Width 0 is Skia's hairline, one pixel wide whatever the canvas's matrix.
    paint.setStrokeWidth(0);
    return paint;
}

std::vector<POINT> ToPixels(__DVXDC* dc, const POINT* points, int count)
{
    std::vector<POINT> pixels(count);
    DvxLPtoDP(dc, count, points, pixels.data());
    return pixels;
}

} // namespace

bool DvxRectangle(__DVXDC* dc, int32_t left, int32_t top, int32_t right, int32_t bottom)
{
    if (!dc)
        return false;
    DeviceContext& context = *DeviceContext::From(dc);
    SkCanvas* canvas = context.getSkCanvas();
    if (!canvas)
        return true;

    const POINT corners[2] = {{left, top}, {right, bottom}};
    const std::vector<POINT> pixels = ToPixels(dc, corners, 2);
    SkIRect box = SkIRect::MakeLTRB(pixels[0].x, pixels[0].y, pixels[1].x, pixels[1].y);
    // A mapping that flips an axis swaps the corners, and Skia treats an unsorted box as empty.
    box.sort();

    const PenObject& pen = *context.State().pen;
    if (pen.drawsNothing) {
        // Without an edge the shape loses the pixels of its right and bottom edges.
        box.fRight = std::max(box.fLeft, box.fRight - 1);
        // A box from 5 to 15 is filled from 5 to 14; std::max keeps an empty box from turning
        // inside out.
        box.fBottom = std::max(box.fTop, box.fBottom - 1);
        canvas->drawIRect(box, FillPaint(context.State().brush->color));
        return true;
    }
    canvas->drawIRect(box, FillPaint(context.State().brush->color));
    // The inset puts the line on the centres of the outermost pixels: a box from 2 to 6 is stroked
    // from 2.5 to 5.5, within pixels 2 to 5.
    if (box.width() > 0 && box.height() > 0)
        canvas->drawRect(SkRect::Make(box).makeInset(0.5f, 0.5f), EdgePaint(pen));
    return true;
}

bool DvxPolyPolygon(__DVXDC* dc, const POINT* points, const int* counts, int polygons)
{
    if (!dc || polygons < 0 || (polygons > 0 && (!points || !counts)))
        return false;
    // Checked before drawing, since a negative count would ask for a huge vector and move next
    // backwards.
    if (std::any_of(counts, counts + polygons, [](int count) { return count < 0; }))
        return false;
    DeviceContext& context = *DeviceContext::From(dc);

    SkPath shape;
    // With even-odd filling, an area covered by two of the polygons stays unfilled, so one polygon
    // can cut a hole in another.
    shape.setFillType(SkPath::kEvenOdd_FillType);
    const POINT* next = points;
    for (int i = 0; i < polygons; ++i) {
        const std::vector<POINT> pixels = ToPixels(dc, next, counts[i]);
        next += counts[i];
        if (pixels.empty())
            continue;
        shape.moveTo(pixels[0].x, pixels[0].y);
        for (size_t k = 1; k < pixels.size(); ++k)
            shape.lineTo(pixels[k].x, pixels[k].y);
        shape.close();
    }

    SkCanvas* canvas = context.getSkCanvas();
    if (!canvas)
        return true;
    canvas->drawPath(shape, FillPaint(context.State().brush->color));
    if (!context.State().pen->drawsNothing)
        canvas->drawPath(shape, EdgePaint(*context.State().pen));
    return true;
}
