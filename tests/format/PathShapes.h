#pragma once

#include <QmkCrv/Polycurve.h>

#include <cmath>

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

} // namespace PathShapes
