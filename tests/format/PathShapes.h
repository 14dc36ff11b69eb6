#pragma once

#include <QmkCrv/Polycurve.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>

/// Paths whose lengths and directions can be worked out by hand.
namespace PathShapes {

/// The control distance, over the radius, that makes a cubic follow a quarter circle.
inline constexpr double kQuarterCircleControl = 0.5522847498;

inline QmkCrv::Polycurve Line(POINT from, POINT to)
{
    QmkCrv::Polycurve path;
    path.MoveTo(from);
    path.LineTo(to);
    return path;
}

/// A closed circle about the origin from (radius, 0), anticlockwise unless `clockwise`.
inline QmkCrv::Polycurve Circle(int32_t radius, bool clockwise)
{
    const int32_t k = static_cast<int32_t>(std::lround(radius * kQuarterCircleControl));
    const int32_t r = radius;
    const int32_t s = clockwise ? -1 : 1;
    QmkCrv::Polycurve path;
    path.PushBack({r, 0}, QmkCrv::Node::kClosedStart);
    path.CurveTo({r, s * k}, {k, s * r}, {0, s * r});
    path.CurveTo({-k, s * r}, {-r, s * k}, {-r, 0});
    path.CurveTo({-r, -s * k}, {-k, -s * r}, {0, -s * r});
    path.CurveTo({k, -s * r}, {r, -s * k}, {r, 0});
    path.Close();
    return path;
}

// Angles in millionths of a degree, as placed characters carry them.

inline constexpr int32_t kHalfTurnAngle = 180000000;
inline constexpr int32_t kFullTurnAngle = 360000000;

/// Into [0, full turn).
inline int32_t Normalized(int64_t angle)
{
    return static_cast<int32_t>((angle % kFullTurnAngle + kFullTurnAngle) % kFullTurnAngle);
}

/// How far apart two directions are, the short way round.
inline int32_t AngleBetween(int32_t a, int32_t b)
{
    const int32_t difference = Normalized(int64_t{a} - b);
    return std::min(difference, kFullTurnAngle - difference);
}

/// The direction of a vector.
inline int32_t DirectionOf(double x, double y)
{
    return Normalized(std::llround(std::atan2(y, x) * kHalfTurnAngle / std::numbers::pi));
}

} // namespace PathShapes
