#pragma once

#include <BvnMath/Matrix.h>
#include <QmkCrv/Polycurve.h>

#include <SkPath.h>

#include <span>

namespace StandIn {

/// A curve end whose one control point makes it quadratic.
constexpr bool IsQuadratic(QmkCrv::NodeType type)
{
    return (type & 0x30) == 0x10;
}

/// The curve in device pixels, filled even-odd. Closing nodes close their subpath.
SkPath DevicePath(std::span<const POINT> points, std::span<const QmkCrv::NodeType> types, const MATRIX& toDevice);

} // namespace StandIn
