/*
 * Draws a run of glyphs as one filled Skia path. Each glyph's outline is fetched from the font
 * engine, turned, moved to its position and added to the path; the font's transform and the device
 * mapping are then applied to the whole.
 */
#include <QmkFnt/DeviceText.h>

#include "DeviceFont.h"
#include "standin/Bvn2D/DeviceContext.h"

#include <QmkFnt/GlyphOutline.h>

#include <SkPaint.h>
#include <SkPath.h>

namespace {

SkMatrix ToSkMatrix(const MATRIX& m)
{
    SkMatrix matrix;
    matrix.setAll(static_cast<float>(m.xx), static_cast<float>(m.xy), static_cast<float>(m.tx),
                  static_cast<float>(m.yx), static_cast<float>(m.yy), static_cast<float>(m.ty), 0, 0, 1);
    return matrix;
}

void AddOutline(SkPath& path, const QmkCrv::Polycurve& outline)
{
    outline.ForEachSegment([&](const QmkCrv::Polycurve::Segment& segment) {
        switch (QmkCrv::Node::KindOf(segment.type)) {
        case QmkCrv::Node::kMove:
            path.moveTo(segment.to.x, segment.to.y);
            break;
        case QmkCrv::Node::kCurve:
            path.cubicTo(segment.control1.x, segment.control1.y, segment.control2.x, segment.control2.y, segment.to.x,
                         segment.to.y);
            break;
        default:
            path.lineTo(segment.to.x, segment.to.y);
            break;
        }
        // Closing waits for the segment that ends the subpath; one that merely starts it has
        // nothing to close yet.
        if (QmkCrv::Node::IsClosed(segment.type) && !QmkCrv::Node::StartsSubpath(segment.type))
            path.close();
    });
}

} // namespace

bool NVKOutputTextTrans(DeviceFontHandle font, int count, const CGlbChar* codes, const POINT* positions,
                        COLORREF color)
{
    // Null arrays are accepted when the count is 0.
    if (!font || count < 0 || (count > 0 && (!codes || !positions)))
        return false;
    auto& context = *Bvn2D::DeviceContext::From(font->dc);
    SkCanvas* canvas = context.getSkCanvas();
    // A context without a canvas counts as success, with nothing drawn.
    if (!canvas)
        return true;

    // Concat applies its right-hand matrix first, so the font's transform comes before the mapping
    // to the device.
    const SkMatrix toPixels = SkMatrix::Concat(context.State().mapping.ToDevice(), ToSkMatrix(font->transform));
    SkMatrix turn;
    // The angle is in millionths of a degree: 90000000 turns by 90 degrees.
    turn.setRotate(static_cast<float>(font->angle / 1e6));
    SkPath text;
    SGlyphOutlineData glyph;
    for (int i = 0; i < count; ++i) {
        const uint32_t index = codes[i].IsGlyphIndex() ? codes[i].Code()
                                                       : QMKFNTGetFontEngine().GetGlyph(font->font, codes[i]);
        // Glyphs without an outline, such as a space, are skipped and do not fail the call.
        if (!NVKGetGlyphOutlineData(font->font, index, glyph) || glyph.outline.IsEmpty())
            continue;
        SkPath outline;
        AddOutline(outline, glyph.outline);
        // The turn comes before the move, so each glyph turns about its own origin and the given
        // positions are not rotated.
        outline.transform(SkMatrix::Concat(SkMatrix::MakeTrans(positions[i].x, positions[i].y), turn));
        text.addPath(outline);
    }
    text.transform(toPixels);
    // With the winding rule, overlapping glyphs that run the same way stay filled, where even-odd
    // would leave holes.
    text.setFillType(SkPath::kWinding_FillType);

    SkPaint paint;
    paint.setAntiAlias(true);
    paint.setColor(Bvn2D::ToSkColor(color));
    canvas->drawPath(text, paint);
    return true;
}
