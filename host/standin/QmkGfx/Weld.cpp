/*
 * Merges overlapping subpaths into one outline with Skia's path simplification. CLPWeld2 first
 * gives the shapes a common direction, then Unite scales them into a working space, simplifies
 * them and maps the result back, and last the contours are turned so that holes run against their
 * surroundings. Both turning steps rely on Contour, which finds direction from signed area and
 * nesting from a flattened polyline. Empty input, a failed simplification or a result without area
 * gives nullopt.
 */
#include <QmkGfx/Weld.h>

#include <BvnMath/Matrix.h>
#include <BvnMath/Rect.h>
#include <QmkCrv/SimplePolypoly.h>

#include <SkPath.h>
#include <SkPathOps.h>

#include <algorithm>
#include <cmath>
#include <utility>

using namespace BvnMath;
using namespace QmkCrv;

namespace {

/// One subpath, with what is needed to tell how it lies among the others.
struct Contour
{
    // The members are initialised in the order they are declared: the polyline is read from the
    // curve after the move, and inside from the polyline. Reordering the fields would break this.
    explicit Contour(Polycurve subpath) : curve(std::move(subpath)), polyline(curve.GetPolyline()), inside(polyline)
    {
        // Needs at least one point. Measuring from the first point keeps the products small for
        // shapes far from the origin.
        const Vector origin = ToVector(polyline.GetPoints().front());
        Vector previous;
        for (const POINT point : polyline.GetPoints()) {
            const Vector arm = ToVector(point) - origin;
            // Sums signed triangles fanned out from the first point. With y upwards, (0,0),
            // (0,10), (10,10), (10,0) adds 0, 0, 50 and 50, so this clockwise square gets 100.
            area += (previous.y * arm.x - previous.x * arm.y) / 2;
            previous = arm;
        }
    }

    bool IsClockwise() const { return area > 0; }

    bool Encloses(const Contour& other) const
    {
        // The strict comparison means that no contour encloses itself or one of equal size. Only
        // the polyline's points are tested, not the edges between them.
        return std::abs(area) > std::abs(other.area) &&
               std::ranges::all_of(other.polyline.GetPoints(), [this](POINT point) { return inside.Contains(point); });
    }

    Polycurve curve;
    Polycurve polyline;
    SimplePolypoly inside;
    /// Positive when the subpath runs clockwise.
    double area = 0;
};

std::vector<Contour> ContoursOf(const Polycurve& shape)
{
    std::vector<Contour> contours;
    for (Polycurve& subpath : shape.GetSubpaths())
        contours.emplace_back(std::move(subpath));
    return contours;
}

Polycurve Reversed(const Polycurve& subpath)
{
    std::vector<Polycurve::Segment> segments;
    subpath.ForEachSegment([&](const Polycurve::Segment& segment) { segments.push_back(segment); });

    Polycurve reversed;
    // The subpath must have segments, since back() is read unchecked.
    reversed.MoveTo(segments.back().to);
    // Walks back to index 1, as index 0 is the opening move and has no stretch to retrace. Move A,
    // line B, curve C becomes move C, curve B, line A; a curve's control points swap places.
    for (size_t i = segments.size() - 1; i > 0; --i) {
        if (Node::KindOf(segments[i].type) == Node::kCurve)
            reversed.CurveTo(segments[i].control2, segments[i].control1, segments[i].from);
        else
            reversed.LineTo(segments[i].from);
    }
    reversed.Close();
    return reversed;
}

/// Turns each shape, along with its holes, the same way round; else two that overlap might cancel each other.
Polycurve WithShapesClockwise(const Polycurve& shapes)
{
    const std::vector<Contour> contours = ContoursOf(shapes);
    Polycurve turned;
    for (const Contour& contour : contours) {
        // Ends as the largest contour around this one, or the contour itself when none encloses
        // it. Its direction decides for everything inside, so a hole keeps running opposite to its
        // shape.
        const Contour* outermost = &contour;
        for (const Contour& other : contours) {
            if (std::abs(other.area) > std::abs(outermost->area) && other.Encloses(contour))
                outermost = &other;
        }
        turned.PushBack(outermost->IsClockwise() ? contour.curve : Reversed(contour.curve));
    }
    return turned;
}

/// Skia's contours run either way, which only the even-odd rule fills correctly. These fill alike under both rules.
Polycurve WithHolesAnticlockwise(const Polycurve& shape)
{
    const std::vector<Contour> contours = ContoursOf(shape);
    Polycurve turned;
    for (const Contour& contour : contours) {
        // A contour without area has no direction to correct and fills nothing, so it is dropped.
        if (contour.area == 0)
            continue;
        const auto encloses = [&](const Contour& other) { return other.Encloses(contour); };
        // Counts the contours around this one: 0 or 2 make it an outer edge, to run clockwise, and
        // 1 or 3 a hole, to run anticlockwise.
        const bool outer = std::ranges::count_if(contours, encloses) % 2 == 0;
        turned.PushBack(contour.IsClockwise() == outer ? contour.curve : Reversed(contour.curve));
    }
    return turned;
}

/// Skia's floats and tolerances suit coordinates of screen size. A power of two scales without loss.
MATRIX ToWorkingSpace(const RECT& box)
{
    constexpr int kWorkingSizeExponent = 10;
    const Vector corner = ToVector({box.left, box.bottom});
    const Vector size = ToVector({box.right, box.top}) - corner;
    // Brings the longer side to at least 1024 and below 2048: for 5000, ilogb gives 12, the scale
    // is 0.25 and the side becomes 1250. The floor of 1.0 keeps ilogb from seeing zero when the
    // box has no size.
    const double scale = std::ldexp(1.0, kWorkingSizeExponent - std::ilogb(std::max({size.x, size.y, 1.0})));

    MATRIX matrix;
    // The corner is in unscaled units, so the shift has to come before the stretch.
    UTLTranslateMatrix(matrix, -corner.x, -corner.y);
    UTLStretchMatrix(matrix, scale, scale);
    return matrix;
}

SkPath ToSkPath(const Polycurve& curve, const MATRIX& matrix)
{
    const auto place = [&](POINT point) {
        const Vector placed = matrix.Transform(ToVector(point));
        return SkPoint::Make(static_cast<SkScalar>(placed.x), static_cast<SkScalar>(placed.y));
    };
    SkPath path;
    curve.ForEachSegment([&](const Polycurve::Segment& segment) {
        switch (Node::KindOf(segment.type)) {
        case Node::kMove:
            // Closes the subpath before, even if it was open; the close after the loop does so for
            // the last one.
            path.close();
            path.moveTo(place(segment.to));
            break;
        case Node::kLine: path.lineTo(place(segment.to)); break;
        default: path.cubicTo(place(segment.control1), place(segment.control2), place(segment.to)); break;
        }
    });
    path.close();
    return path;
}

Polycurve FromSkPath(const SkPath& path, const MATRIX& matrix)
{
    SkPoint points[4];
    const auto exact = [&](int i) { return matrix.Transform(Vector{points[i].x(), points[i].y()}); };
    const auto at = [&](int i) { return RoundToPoint(exact(i)); };
    // Raises a quadratic curve to a cubic: each control lies two thirds of the way from its end to
    // the quadratic control. For ends 0 and 60 with control 30, that gives 20 and 40. Rounding
    // comes last, so errors do not add up.
    const auto quadControl = [&](int end) { return RoundToPoint((exact(end) + exact(1) * 2) * (1.0 / 3)); };

    Polycurve curve;
    // The true makes the iterator close every contour, adding the missing line where one is open.
    SkPath::Iter iterator(path, true);
    for (SkPath::Verb verb; (verb = iterator.next(points)) != SkPath::kDone_Verb;) {
        switch (verb) {
        case SkPath::kMove_Verb: curve.MoveTo(at(0)); break;
        case SkPath::kLine_Verb: curve.LineTo(at(1)); break;
        case SkPath::kQuad_Verb: curve.CurveTo(quadControl(0), quadControl(2), at(2)); break;
        case SkPath::kCubic_Verb: curve.CurveTo(at(1), at(2), at(3)); break;
        case SkPath::kClose_Verb: curve.Close(); break;
        default: break; // Conics come out only where they went in.
        }
    }
    return curve;
}

std::optional<Polycurve> Unite(const Polycurve& shapes)
{
    MATRIX matrix = ToWorkingSpace(shapes.GetLooseBBox());
    SkPath united;
    // The path must be built before Invert, which turns the same matrix into the way back. A new
    // SkPath fills by winding, so overlapping clockwise shapes add up instead of cancelling.
    if (!Simplify(ToSkPath(shapes, matrix), &united) || !matrix.Invert(0))
        return std::nullopt;
    return FromSkPath(united, matrix);
}

} // namespace

std::optional<Polycurve> CLPWeld2(const Polycurve& shapes)
{
    if (shapes.IsEmpty())
        return std::nullopt;
    const std::optional<Polycurve> united = Unite(WithShapesClockwise(shapes));
    if (!united)
        return std::nullopt;
    Polycurve outline = WithHolesAnticlockwise(*united);
    // The outline can be empty even after success, when every contour had zero area.
    return outline.IsEmpty() ? std::nullopt : std::optional(std::move(outline));
}
