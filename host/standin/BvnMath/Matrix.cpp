/*
 * Builds, combines and inverts affine matrices that map x to xx*x + xy*y + tx and y to yx*x + yy*y
 * + ty. In a product the right-hand matrix acts first, so MatrixPreMultiply adds a step that acts
 * after what the matrix already does. Stretching, skewing and rotating each make a step without
 * translation and hand it to ApplyAround, which pins the centre and adds the step.
 */
#include <BvnMath/Matrix.h>

#include <algorithm>
#include <cmath>

using BvnMath::Vector;

namespace {

/// Adds a step without translation that leaves `centre` where it is.
void ApplyAround(MATRIX& matrix, MATRIX step, POINT centre)
{
    const Vector fixed = BvnMath::ToVector(centre);
    // The step alone would carry the centre away, and the shift brings it back. Doubling x around
    // x = 10 takes 10 to 20, so the shift is -10.
    const Vector shift = fixed - step.Transform(fixed);
    UTLTranslateMatrix(step, shift.x, shift.y);
    MatrixPreMultiply(matrix, step);
}

double Tangent(int32_t angle)
{
    return std::tan(BvnMath::QUILLANGLE::ToRadians(angle));
}

} // namespace

MATRIX MATRIX::operator*(const MATRIX& first) const
{
    // The first matrix's translation is itself a point to this one, so it is transformed in full
    // and picks up this translation too.
    const Vector origin = Transform(Vector{first.tx, first.ty});
    return {xx * first.xx + xy * first.yx, xx * first.xy + xy * first.yy, origin.x,
            yx * first.xx + yy * first.yx, yx * first.xy + yy * first.yy, origin.y};
}

// Returns false and leaves the matrix as it was if the determinant is not finite or lies within
// the tolerance of zero.
bool MATRIX::Invert(double tolerance)
{
    const double determinant = xx * yy - xy * yx;
    if (!std::isfinite(determinant) || std::abs(determinant) <= tolerance)
        return false;
    // Undoes the translation first, then the linear part. For x' = 2x + 10 the product has factor
    // 0.5 and translation -5.
    const MATRIX linear{yy / determinant, -xy / determinant, 0, -yx / determinant, xx / determinant, 0};
    *this = linear * MATRIX{.tx = -tx, .ty = -ty};
    return true;
}

Vector MATRIX::Transform(Vector point) const
{
    return {xx * point.x + xy * point.y + tx, yx * point.x + yy * point.y + ty};
}

POINT MATRIX::Transform(POINT point) const
{
    return BvnMath::RoundToPoint(Transform(BvnMath::ToVector(point)));
}

void MATRIX::TransformPoints(std::span<POINT> points) const
{
    for (POINT& point : points)
        point = Transform(point);
}

// A half turn is not noticed: it only negates xx and yy and leaves xy and yx at zero.
bool MATRIX::IsSkewedOrRotated(double tolerance) const
{
    return std::abs(xy) > tolerance || std::abs(yx) > tolerance;
}

bool MATRIX::IsNonUniformScaledOrSkewedOrRotated(double tolerance) const
{
    return IsSkewedOrRotated(tolerance) || std::abs(std::abs(xx) - std::abs(yy)) > tolerance;
}

bool MATRIX::IsUniformOrthogonal(double tolerance) const
{
    // The slack grows with the matrix's scale, but never falls below the plain tolerance.
    const double slack = tolerance * std::max(1.0, std::abs(xx) + std::abs(xy));
    const auto near = [slack](double a, double b) { return std::abs(a - b) <= slack; };
    // A quarter turn has xx = yy = 0, xy = -1 and yx = 1 and passes here; a mirror image passes
    // the next test.
    const bool turned = near(xx, yy) && near(xy, -yx);
    const bool mirrored = near(xx, -yy) && near(xy, yx);
    return turned || mirrored;
}

void MatrixPreMultiply(MATRIX& matrix, const MATRIX& step)
{
    matrix = step * matrix;
}

void UTLTranslateMatrix(MATRIX& matrix, double dx, double dy)
{
    matrix.tx += dx;
    matrix.ty += dy;
}

void UTLStretchMatrix(MATRIX& matrix, double xFactor, double yFactor, POINT centre)
{
    ApplyAround(matrix, {.xx = xFactor, .yy = yFactor}, centre);
}

void UTLSkewMatrix(MATRIX& matrix, int32_t horizontalAngle, int32_t verticalAngle, POINT centre)
{
    ApplyAround(matrix, {.xy = -Tangent(horizontalAngle), .yx = Tangent(verticalAngle)}, centre);
}

void UTLRotateMatrix(MATRIX& matrix, int32_t angle)
{
    UTLRotateMatrixAround(matrix, angle, {});
}

void UTLRotateMatrixAround(MATRIX& matrix, int32_t angle, POINT centre)
{
    // The axis is where the x axis ends up. Whole quarter turns come out exact: 90 degrees gives
    // (0, 1), hence a matrix of exact zeros and ones.
    const Vector axis = BvnMath::Degrees::AngleToVector(static_cast<double>(angle) / BvnMath::QUILLANGLE::kDegree);
    ApplyAround(matrix, {.xx = axis.x, .xy = -axis.y, .yx = axis.y, .yy = axis.x}, centre);
}
