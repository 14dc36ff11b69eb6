#include <QmkCrv/PathMeasure.h>

#include <BvnMath/Matrix.h>
#include <BvnMath/Rect.h>
#include <QmkCrv/SimplePolypoly.h>

#include <algorithm>
#include <cmath>
#include <limits>

using namespace BvnMath;
using namespace QmkCrv;

namespace {

/// Callers round the length of a path, and must still find its end.
constexpr double kEndSlack = 1;
/// How many offsets from its corner a mitre may reach.
constexpr double kMitreLimit = 4;

/// The line that ends at a point; nothing long where a subpath starts.
Vector StepTo(const Polycurve& polyline, size_t index)
{
    if (index == 0 || Node::StartsSubpath(polyline.GetNodeTypes()[index]))
        return {};
    return ToVector(polyline.GetPoints()[index]) - ToVector(polyline.GetPoints()[index - 1]);
}

/// The turn that brings a face to the right-hand side.
int32_t TurnToRight(ShapeFace face)
{
    switch (face) {
    case ShapeFace::Right: return 0;
    case ShapeFace::Bottom: return QUILLANGLE::kQuarterTurn;
    case ShapeFace::Left: return QUILLANGLE::kHalfTurn;
    default: return -QUILLANGLE::kQuarterTurn;
    }
}

/// Where a corner goes for an offset of 1, given the left-hand normals of the lines that meet there.
Vector Mitre(Vector before, Vector after)
{
    if (before == Vector{} || after == Vector{})
        return before + after;
    const Vector sum = before + after;
    const double length = Length(sum);
    return length == 0 ? before : sum * (std::min(2 / length, kMitreLimit) / length);
}

/// Whether the corner is cut off rather than mitred: on its outer side, where the mitre would reach too far.
bool IsBevelled(Vector before, Vector after, double offset)
{
    if (before == Vector{} || after == Vector{})
        return false;
    const double turn = before.x * after.y - before.y * after.x;
    const double length = Length(before + after);
    return turn * offset < 0 && length * kMitreLimit < 2;
}

Polycurve OffsetSubpath(const Polycurve& subpath, double offset)
{
    const std::span<const POINT> points = subpath.GetPoints();
    const std::span<const NodeType> types = subpath.GetNodeTypes();
    const size_t count = points.size();

    // The normals of the lines before and after each point. Repeated points take those of their neighbours.
    std::vector<Vector> before(count);
    for (size_t i = 1; i < count; ++i) {
        const Vector step = StepTo(subpath, i);
        before[i] = step == Vector{} ? before[i - 1] : Vector{-step.y, step.x} * (1 / Length(step));
    }
    std::vector<Vector> after(count);
    for (size_t i = count - 1; i > 0; --i)
        after[i - 1] = points[i] == points[i - 1] ? after[i] : before[i];

    const bool closed = Node::IsClosed(types.front());
    if (closed) {
        std::ranges::replace(before, Vector{}, Vector(before.back()));
        std::ranges::replace(after, Vector{}, Vector(after.front()));
    }
    // Where a closed subpath ends on its start, its first and last points are one corner.
    const bool seam = closed && count > 1 && points.front() == points.back();

    Polycurve offsetPath;
    const auto moved = [&](size_t i, Vector shift) { return RoundToPoint(ToVector(points[i]) + shift * offset); };
    for (size_t i = 0; i < count; ++i) {
        if (!IsBevelled(before[i], after[i], offset)) {
            offsetPath.PushBack(moved(i, Mitre(before[i], after[i])), types[i]);
        } else if (seam && i == 0) {
            offsetPath.PushBack(moved(i, after[i]), types[i]);
        } else if (seam && i == count - 1) {
            offsetPath.PushBack(moved(i, before[i]), static_cast<NodeType>(types[i] & ~Node::kClosed));
            offsetPath.PushBack(moved(i, after[i]), types[i]);
        } else {
            offsetPath.PushBack(moved(i, before[i]), types[i]);
            offsetPath.PushBack(moved(i, after[i]), Node::kLine);
        }
    }
    return offsetPath;
}

} // namespace

std::vector<double> UTLGenerateNodeLengthArray(const Polycurve& polyline)
{
    std::vector<double> lengths(polyline.GetCount());
    for (size_t i = 1; i < lengths.size(); ++i)
        lengths[i] = lengths[i - 1] + Length(StepTo(polyline, i));
    return lengths;
}

PathPosition UTLFastGotoPathLength(const Polycurve& polyline, std::span<const double> nodeLengths, double distance,
                                   PathWalk walk)
{
    const std::span<const POINT> points = polyline.GetPoints();
    if (points.empty() || nodeLengths.size() != points.size())
        return {};
    const double length = nodeLengths.back();
    if (points.size() < 2 || !(length > 0) || !std::isfinite(length) || !std::isfinite(distance))
        return {points.front(), std::nullopt};

    if (distance < -kEndSlack || distance > length + kEndSlack) {
        if (walk == PathWalk::StopAtEnds)
            return {distance < 0 ? points.front() : points.back(), std::nullopt};
        distance -= std::floor(distance / length) * length;
    }
    distance = std::clamp(distance, 0.0, length);

    // Either search passes over the steps without length. A corner belongs to the line that leaves it. Lengths that
    // do not start at 0 or do not grow are the caller's mistake, but still must not lead outside the points.
    const auto end = distance < length ? std::ranges::upper_bound(nodeLengths, distance)
                                       : std::ranges::lower_bound(nodeLengths, length);
    const size_t index = std::clamp<size_t>(end - nodeLengths.begin(), 1, points.size() - 1);
    const Vector step = StepTo(polyline, index);
    const double stepLength = nodeLengths[index] - nodeLengths[index - 1];
    const double shareLeft = stepLength > 0 ? std::clamp((nodeLengths[index] - distance) / stepLength, 0.0, 1.0) : 0;
    return {RoundToPoint(ToVector(points[index]) - step * shareLeft), QUILLANGLE::VectorToAngle(step)};
}

ClosestPoint UTLGetClosestPointOnPath(const Polycurve& polyline, std::span<const double> nodeLengths, POINT point)
{
    ClosestPoint closest;
    double smallestGap = std::numeric_limits<double>::infinity();
    for (size_t i = 0; i < std::min(polyline.GetCount(), nodeLengths.size()); ++i) {
        const Vector end = ToVector(polyline.GetPoints()[i]);
        const Vector step = StepTo(polyline, i);
        const double shareLeft =
            step == Vector{} ? 0 : std::clamp(Dot(end - ToVector(point), step) / Dot(step, step), 0.0, 1.0);
        const Vector foot = end - step * shareLeft;
        const double gap = Length(foot - ToVector(point));
        if (gap < smallestGap) {
            smallestGap = gap;
            closest = {RoundToPoint(foot), std::max(0.0, nodeLengths[i] - Length(step) * shareLeft)};
        }
    }
    return closest;
}

POINT UTLGetFacePoint(const RECT& bounds, const Polycurve& polyline, ShapeFace face)
{
    MATRIX turn;
    UTLRotateMatrix(turn, TurnToRight(face));
    Polycurve turned = polyline;
    turned.TransformPoints(turn);
    const RECT box = GetTransformedBBox(bounds, turn);
    POINT facing{box.right, static_cast<int32_t>((int64_t{box.top} + box.bottom) / 2)};

    std::vector<int32_t> xs(turned.GetCount());
    if (const size_t count = SimplePolypoly(turned).IntersectWithHorLine(facing.y, xs))
        facing.x = xs[count - 1];
    turn.Invert();
    return turn.Transform(facing);
}

void UTLOffsetFlattenedCurve(Polycurve& polyline, double offset)
{
    std::vector<Polycurve> subpaths = polyline.GetSubpaths();
    polyline.Clear();
    for (const Polycurve& subpath : subpaths)
        polyline.PushBack(OffsetSubpath(subpath, offset));
}
