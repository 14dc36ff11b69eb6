#include <QmkCrv/Polycurve.h>

#include <BvnMath/Matrix.h>
#include <BvnMath/Rect.h>

#include <algorithm>
#include <cmath>
#include <tuple>

using BvnMath::RoundToPoint;
using BvnMath::ToVector;
using BvnMath::Vector;

namespace QmkCrv {

namespace {

/// How far a polyline may stray from its curve. It is this fine because text on a path takes its angles from it.
constexpr double kFlatness = 4;
constexpr double kMaxLinesPerCurve = 512;

struct Cubic
{
    explicit Cubic(const Polycurve::Segment& segment)
        : p0(ToVector(segment.from)),
          p1(ToVector(segment.control1)),
          p2(ToVector(segment.control2)),
          p3(ToVector(segment.to))
    {}

    POINT At(double t) const
    {
        const double s = 1 - t;
        return RoundToPoint(p0 * (s * s * s) + p1 * (3 * s * s * t) + p2 * (3 * s * t * t) + p3 * (t * t * t));
    }

    /// How many lines of equal parameter length keep within kFlatness.
    int LineCount() const
    {
        const double bend = std::max(Length(p0 - p1 * 2 + p2), Length(p1 - p2 * 2 + p3));
        return static_cast<int>(std::clamp(std::ceil(std::sqrt(0.75 * bend / kFlatness)), 1.0, kMaxLinesPerCurve));
    }

    /// The parameters at which one coordinate turns back. Those that do not exist are NaN or infinite.
    std::array<double, 2> Extremes(double Vector::*axis) const
    {
        const double a = (p3 - p0 + (p1 - p2) * 3).*axis;
        const double b = (p0 - p1 * 2 + p2).*axis;
        const double c = (p1 - p0).*axis;
        // The roots of a·t² + 2b·t + c, in the form that also holds for a = 0.
        const double q = -(b + std::copysign(std::sqrt(b * b - a * c), b));
        return {q / a, c / q};
    }

    Vector p0, p1, p2, p3;
};

void UnionExtremes(RECT& box, const Cubic& cubic)
{
    for (const auto axis : {&Vector::x, &Vector::y}) {
        for (const double t : cubic.Extremes(axis)) {
            if (t > 0 && t < 1)
                BvnMath::UnionPointWithRect(box, cubic.At(t));
        }
    }
}

} // namespace

void Polycurve::Clear()
{
    m_points.clear();
    m_types.clear();
}

void Polycurve::SetPoints(std::span<const POINT> points, std::span<const NodeType> types)
{
    const size_t count = std::min(points.size(), types.size());
    m_points = std::vector(points.begin(), points.begin() + count);
    m_types = std::vector(types.begin(), types.begin() + count);
}

void Polycurve::PushBack(POINT point, NodeType type)
{
    m_points.push_back(point);
    m_types.push_back(type);
}

void Polycurve::PushBack(const Polycurve& other)
{
    // By index, since `other` may be this curve.
    for (size_t i = 0, count = other.GetCount(); i < count; ++i)
        PushBack(other.m_points[i], other.m_types[i]);
}

void Polycurve::SetLetter(size_t index, bool startsLetter)
{
    if (index < m_types.size())
        m_types[index] = (m_types[index] & ~Node::kLetter) | (startsLetter ? Node::kLetter : 0);
}

void Polycurve::CurveTo(POINT control1, POINT control2, POINT end)
{
    PushBack(control1, Node::kControl);
    PushBack(control2, Node::kControl);
    PushBack(end, Node::kCurveTo);
}

void Polycurve::Close()
{
    if (IsEmpty())
        return;
    size_t start = GetCount() - 1;
    while (start > 0 && !Node::StartsSubpath(m_types[start]))
        --start;
    if (m_points.back() != m_points[start])
        LineTo(m_points[start]);
    // The last node stands for the first, so it is not one more for the user to edit.
    if (start != GetCount() - 1)
        m_types.back() = Node::KindOf(m_types.back()) | Node::kClosed;
    m_types[start] |= Node::kClosed;
}

void Polycurve::CreateRectangleSubpath(const RECT& rect)
{
    const std::array<POINT, 4> corners = BvnMath::GetRectCorners(rect);
    PushBack(corners.front(), Node::kClosedStart);
    for (const POINT corner : std::span(corners).subspan(1))
        LineTo(corner);
    PushBack(corners.front(), Node::kClosingLine);
}

void Polycurve::TranslatePoints(Vector offset)
{
    TransformPoints({.tx = offset.x, .ty = offset.y});
}

void Polycurve::TransformPoints(const MATRIX& matrix)
{
    matrix.TransformPoints(m_points);
}

bool Polycurve::UnTransformPoints(const MATRIX& matrix)
{
    MATRIX inverse = matrix;
    if (!inverse.Invert())
        return false;
    TransformPoints(inverse);
    return true;
}

RECT Polycurve::GetLooseBBox() const
{
    return BvnMath::GetPointsBBox(m_points);
}

RECT Polycurve::GetTightBBox() const
{
    RECT box = BvnMath::kEmptyRect;
    ForEachSegment([&](const Segment& segment) {
        BvnMath::UnionPointWithRect(box, segment.to);
        if (Node::KindOf(segment.type) == Node::kCurve)
            UnionExtremes(box, Cubic(segment));
    });
    return box;
}

Polycurve Polycurve::GetPolyline() const
{
    Polycurve polyline;
    bool closed = false;
    ForEachSegment([&](const Segment& segment) {
        if (Node::StartsSubpath(segment.type)) {
            if (closed)
                polyline.Close();
            closed = Node::IsClosed(segment.type);
            polyline.PushBack(segment.to, segment.type);
            return;
        }
        if (Node::KindOf(segment.type) == Node::kCurve) {
            const Cubic cubic(segment);
            for (int i = 1, count = cubic.LineCount(); i < count; ++i)
                polyline.PushBack(cubic.At(static_cast<double>(i) / count), Node::kLine);
        }
        polyline.LineTo(segment.to);
    });
    if (closed)
        polyline.Close();
    return polyline;
}

std::vector<Polycurve> Polycurve::GetSubpaths() const
{
    std::vector<Polycurve> subpaths;
    for (size_t i = 0; i < GetCount(); ++i) {
        if (i == 0 || Node::StartsSubpath(m_types[i]))
            subpaths.emplace_back();
        subpaths.back().PushBack(m_points[i], m_types[i]);
    }
    return subpaths;
}

int Polycurve::Compare(const Polycurve& other) const
{
    auto order = GetCount() <=> other.GetCount();
    for (size_t i = 0; order == 0 && i < GetCount(); ++i)
        order = std::tie(m_points[i].x, m_points[i].y, m_types[i]) <=>
                std::tie(other.m_points[i].x, other.m_points[i].y, other.m_types[i]);
    return (order > 0) - (order < 0);
}

Polycurve BuildRectangle(int32_t width, int32_t height, const std::array<double, 4>& cornerRadii)
{
    // How far from the corner the control points of a quarter circle lie, in radii.
    constexpr double kControlInset = 1 - 0.5522847498307936;

    const std::array<POINT, 4> corners = BvnMath::GetRectCorners({0, 0, width, height});
    const double largestRadius =
        std::min(std::abs(static_cast<double>(width)), std::abs(static_cast<double>(height))) / 2;

    Polycurve outline;
    for (size_t i = 0; i < corners.size(); ++i) {
        const NodeType type = i == 0 ? Node::kClosedStart : Node::kLineTo;
        const double radius = std::min(cornerRadii[i], largestRadius);
        if (!(radius > 0)) {
            outline.PushBack(corners[i], type);
            continue;
        }
        const Vector corner = ToVector(corners[i]);
        const auto towards = [&](size_t neighbour, double distance) {
            const Vector side = ToVector(corners[neighbour % corners.size()]) - corner;
            return RoundToPoint(corner + side * (distance / Length(side)));
        };
        const size_t previous = i + corners.size() - 1;
        const size_t next = i + 1;
        outline.PushBack(towards(previous, radius), type);
        outline.CurveTo(towards(previous, radius * kControlInset), towards(next, radius * kControlInset),
                        towards(next, radius));
    }
    outline.PushBack(outline.GetPoints().front(), Node::kClosingLine);
    return outline;
}

} // namespace QmkCrv
