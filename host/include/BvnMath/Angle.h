#pragma once

#include <BvnPlatform/Export.h>
#include <Windows/Types.h>

#include <cstdint>
#include <numbers>
#include <span>

// Angles count from the positive x axis, anticlockwise with y up. There is a namespace for each unit.

namespace BvnMath {

/// A direction or a point between the integer coordinates.
struct Vector
{
    double x = 0;
    double y = 0;

    friend constexpr Vector operator+(Vector a, Vector b) { return {a.x + b.x, a.y + b.y}; }
    friend constexpr Vector operator-(Vector a, Vector b) { return {a.x - b.x, a.y - b.y}; }
    friend constexpr Vector operator*(Vector a, double factor) { return {a.x * factor, a.y * factor}; }
    friend constexpr bool operator==(Vector, Vector) = default;
};

constexpr Vector ToVector(POINT point)
{
    return {static_cast<double>(point.x), static_cast<double>(point.y)};
}

constexpr double Dot(Vector a, Vector b)
{
    return a.x * b.x + a.y * b.y;
}

QMKHOST_API double Length(Vector vector);
/// Rounds halves away from zero, and saturates.
QMKHOST_API POINT RoundToPoint(Vector vector);

namespace Radians {

/// The same direction in [0, 2π).
QMKHOST_API double NormalizeAngle(double angle);
/// In [0, 2π); 0 for the zero vector.
QMKHOST_API double VectorToAngle(Vector vector);
QMKHOST_API void RotatePoints(std::span<POINT> points, double angle, POINT centre = {});

} // namespace Radians

namespace Degrees {

/// Exact at the multiples of a right angle.
QMKHOST_API Vector AngleToVector(double angle, double length = 1);

} // namespace Degrees

/// Millionths of a degree, the unit of the angles in a document.
namespace QUILLANGLE {

inline constexpr int32_t kDegree = 1'000'000;
inline constexpr int32_t kQuarterTurn = 90 * kDegree;
inline constexpr int32_t kHalfTurn = 180 * kDegree;
inline constexpr int32_t kFullTurn = 360 * kDegree;

constexpr double ToRadians(int32_t angle)
{
    return angle * (std::numbers::pi / kHalfTurn);
}

/// The same direction in [0, kFullTurn).
constexpr int32_t NormalizeAngle(int64_t angle)
{
    return static_cast<int32_t>((angle % kFullTurn + kFullTurn) % kFullTurn);
}

/// In [0, kFullTurn); 0 for the zero vector.
QMKHOST_API int32_t VectorToAngle(Vector vector);

} // namespace QUILLANGLE

} // namespace BvnMath
