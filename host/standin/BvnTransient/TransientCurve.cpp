#include <Bvn2D/DeviceContext.h>
#include <BvnTransient/TransientCurve.h>

#include <SkCanvas.h>
#include <SkColor.h>
#include <SkDashPathEffect.h>
#include <SkPaint.h>
#include <SkPath.h>

#include <iterator>
#include <span>
#include <vector>

namespace Transient {

namespace {

/// The stock dotted pens: blue for an outline, red for one that warns, as of a frame whose text does not fit.
constexpr COLORREF kPrimaryDots = RGB(0, 120, 215);
constexpr COLORREF kSecondaryDots = RGB(220, 30, 30);
/// Pixels drawn, then pixels left, along the line.
constexpr SkScalar kDotPattern[] = {2, 2};
/// A stroke this wide or narrower is drawn one pixel wide.
constexpr int32_t kThinnestWidth = 1;
/// Lines run through the middle of the pixels they cover.
constexpr SkScalar kPixelCentre = 0.5f;

SkPaint DottedPaint(DottedPen pen, int32_t width)
{
    SkPaint paint;
    const COLORREF colour = pen == DottedPen::Secondary ? kSecondaryDots : kPrimaryDots;
    paint.setColor(SkColorSetRGB(GetRValue(colour), GetGValue(colour), GetBValue(colour)));
    paint.setAntiAlias(false);
    paint.setStyle(SkPaint::kStroke_Style);
    paint.setStrokeWidth(width <= kThinnestWidth ? 0 : static_cast<SkScalar>(width));
    paint.setPathEffect(SkDashPathEffect::Make(kDotPattern, std::size(kDotPattern), 0));
    return paint;
}

} // namespace

DottedPen GetPrimaryColorDottedPen()
{
    return DottedPen::Primary;
}

DottedPen GetSecondaryColorDottedPen()
{
    return DottedPen::Secondary;
}

bool TransientCurve::Draw(__DVXDC* dc)
{
    if (!dc)
        return false;
    SkCanvas* canvas = dc->getSkCanvas();
    if (!canvas)
        return true;

    SkPath path;
    for (const QmkCrv::Polycurve& subpath : m_curve.GetPolyline().GetSubpaths()) {
        const std::span<const POINT> points = subpath.GetPoints();
        std::vector<POINT> pixels(points.size());
        if (!DvxLPtoDP(dc, static_cast<int>(points.size()), points.data(), pixels.data()))
            return false;
        for (size_t i = 0; i < pixels.size(); ++i) {
            const SkPoint at = SkPoint::Make(pixels[i].x + kPixelCentre, pixels[i].y + kPixelCentre);
            if (i == 0)
                path.moveTo(at);
            else
                path.lineTo(at);
        }
    }
    canvas->drawPath(path, DottedPaint(m_pen, GetOutlineWidth()));
    return true;
}

} // namespace Transient
