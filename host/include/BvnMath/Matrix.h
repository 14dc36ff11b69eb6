#pragma once

#include <BvnMath/Angle.h>
#include <BvnPlatform/Export.h>
#include <Windows/Types.h>

#include <compare>
#include <cstdint>
#include <limits>
#include <span>

/// An affine map: x' = xx·x + xy·y + tx and y' = yx·x + yy·y + ty. A new one is the identity.
struct QMKHOST_API MATRIX
{
    static constexpr double kEpsilon = std::numeric_limits<double>::epsilon();

    double xx = 1;
    double xy = 0;
    double tx = 0;
    double yx = 0;
    double yy = 1;
    double ty = 0;

    /// In `a * b`, b acts first.
    MATRIX operator*(const MATRIX& first) const;

    /// False, and nothing changes, when the determinant is within the tolerance of zero or not finite.
    bool Invert(double tolerance = kEpsilon);

    BvnMath::Vector Transform(BvnMath::Vector point) const;
    /// Rounds halves away from zero, and saturates.
    POINT Transform(POINT point) const;
    void TransformPoints(std::span<POINT> points) const;

    /// Whether an axis leaves its direction. Scaling and mirroring do not count.
    bool IsSkewedOrRotated(double tolerance = 0) const;
    /// Whether the map does more than move, mirror and scale both axes alike.
    bool IsNonUniformScaledOrSkewedOrRotated(double tolerance = kEpsilon) const;
    /// Whether shapes keep their angles: the map only moves, mirrors, rotates and scales both axes alike.
    bool IsUniformOrthogonal(double tolerance = kEpsilon) const;

    friend auto operator<=>(const MATRIX&, const MATRIX&) = default;
};

constexpr MATRIX UTLGetIdentityMatrix()
{
    return {};
}

inline POINT UTLTransformPoint(const MATRIX& matrix, POINT point)
{
    return matrix.Transform(point);
}

// Each of these adds a step that acts after what the matrix already does. Angles are in millionths of a degree,
// anticlockwise with y up.

QMKHOST_API void MatrixPreMultiply(MATRIX& matrix, const MATRIX& step);
QMKHOST_API void UTLTranslateMatrix(MATRIX& matrix, double dx, double dy);
QMKHOST_API void UTLStretchMatrix(MATRIX& matrix, double xFactor, double yFactor, POINT centre = {});
/// Each angle tilts one axis anticlockwise: x falls by y·tan(horizontalAngle), and y grows by x·tan(verticalAngle).
QMKHOST_API void UTLSkewMatrix(MATRIX& matrix, int32_t horizontalAngle, int32_t verticalAngle, POINT centre = {});
QMKHOST_API void UTLRotateMatrix(MATRIX& matrix, int32_t angle);
QMKHOST_API void UTLRotateMatrixAround(MATRIX& matrix, int32_t angle, POINT centre);
