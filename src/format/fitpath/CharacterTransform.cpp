/*
 * Builds the transform that fits a single character to a path, and tells beforehand whether a fit
 * needs more than a plain rotation. The character's origin is moved to zero, the flips, rotation
 * or skew that the orientation calls for are applied there, and the origin is moved back. Angles
 * are brought into one signed turn first, since the skew code tells its cases apart by their
 * distance from a quarter turn.
 */
#include "format/fitpath/FitToPathImp.h"

#include <BvnMath/Angle.h>
#include <BvnMath/Matrix.h>

#include <cmath>
#include <cstdlib>

using FitToPathAPI::FitTxtScaleData;

namespace {

using BvnMath::QUILLANGLE::kHalfTurn;
using BvnMath::QUILLANGLE::kQuarterTurn;
// Held in 64 bits so that the sums in NormalizedAngle cannot overflow near the ends of the int32_t
// range.
constexpr int64_t kFullTurn = BvnMath::QUILLANGLE::kFullTurn;
/// Within this of a quarter turn a skewed character has no width left to keep.
constexpr int32_t kSkewCollapse = BvnMath::QUILLANGLE::kDegree;
/// The probe length with which a skew's stretch is measured: an inch.
constexpr int32_t kProbe = 254000;

/// Into (-half turn, half turn].
int32_t NormalizedAngle(int32_t angle)
{
    int64_t a = angle;
    // Counting in degrees, 190 takes off one turn and gives -170, 541 takes off two and gives
    // -179, and 540 stops at 180. The -1 is what keeps exactly half a turn positive.
    if (a > kHalfTurn)
        a -= kFullTurn * (1 + (a - kHalfTurn - 1) / kFullTurn);
    else if (a <= -kHalfTurn)
        a += kFullTurn * (1 + (-kHalfTurn - a) / kFullTurn);
    return static_cast<int32_t>(a);
}

bool Mirrored(const FitTxtScaleData& data)
{
    return data.mirrorVertically || data.mirrorHorizontally;
}

void FlipVerticallyThenHorizontally(MATRIX& matrix, const FitTxtScaleData& data)
{
    if (data.mirrorVertically)
        UTLStretchMatrix(matrix, 1, -1);
    if (data.mirrorHorizontally)
        UTLStretchMatrix(matrix, -1, 1);
}

/// Skews the matrix by the angle along one axis, first shrinking the other so that the character keeps its extent
/// along the path.
void Skew(MATRIX& matrix, int32_t angle, bool vertical)
{
    // Expects a normalized angle: only the quarter turns at either sign are recognised as
    // collapsing, not 270 degrees.
    const int32_t a = std::abs(angle);
    const bool collapses = std::abs(a - kQuarterTurn) <= kSkewCollapse;
    double factor = 0;
    if (!collapses) {
        MATRIX probe;
        vertical ? UTLSkewMatrix(probe, 0, angle) : UTLSkewMatrix(probe, angle, 0);
        const POINT from = UTLTransformPoint(probe, {0, 0});
        const POINT to = UTLTransformPoint(probe, vertical ? POINT{kProbe, 0} : POINT{0, kProbe});
        // A probe that comes out twice as long gives a factor of 0.5. Subtracting the image of the
        // origin leaves the bare displacement.
        factor = kProbe / std::hypot(double(to.x) - from.x, double(to.y) - from.y);
        // A length has no sign, so the reversal of a character skewed past a quarter turn is put
        // in by hand.
        if (a > kQuarterTurn)
            factor = -factor;
    }
    // When the skew collapses, the factor is still 0: the character is flattened and the skew left
    // out.
    vertical ? UTLStretchMatrix(matrix, factor, 1) : UTLStretchMatrix(matrix, 1, factor);
    if (!collapses)
        vertical ? UTLSkewMatrix(matrix, 0, angle) : UTLSkewMatrix(matrix, angle, 0);
}

/// Keeps the character upright in the path's own space: the path's scale, flips, the angle, then back out of it.
void UprightInPathSpace(MATRIX& matrix, int32_t angle, const FitTxtScaleData& data, bool invertPath)
{
    MATRIX linear = data.matrix;
    linear.tx = linear.ty = 0;
    // Without cross terms the path's matrix is used as it is, signs included. Otherwise only the
    // lengths of its axes count, so that xx = 3 and yx = 4 give a scale of 5 and the path's own
    // turn stays out.
    if (linear.xy == 0 && linear.yx == 0) {
        matrix = linear * matrix;
    } else {
        MATRIX scale;
        scale.xx = std::hypot(linear.xx, linear.yx);
        scale.yy = std::hypot(linear.xy, linear.yy);
        matrix = scale * matrix;
    }
    if (data.mirrorHorizontally)
        UTLStretchMatrix(matrix, -1, 1);
    if (data.mirrorVertically)
        UTLStretchMatrix(matrix, 1, -1);
    UTLRotateMatrix(matrix, angle);
    // Invert replaces linear by its inverse, which the next line then applies. If it fails, the
    // path's scale stays in the result.
    if (invertPath && linear.Invert(MATRIX::kEpsilon))
        matrix = linear * matrix;
}

} // namespace

void FitToPathImp::TransformCharacterMatrix(MATRIX& matrix, int32_t angle, POINT origin, const FitTxtScaleData& data,
                                            bool invertPath)
{
    const FitOrientation orientation = data.orientation;
    if (orientation == FitOrientation::Rotated && angle == 0 && !Mirrored(data))
        return;
    if (orientation != FitOrientation::Rotated || angle != 0)
        angle = NormalizedAngle(angle);
    // Flips, rotation and skew all act about zero, so this move and the one after the switch must
    // enclose them, or the character would swing away from its origin.
    UTLTranslateMatrix(matrix, -origin.x, -origin.y);
    switch (orientation) {
    case FitOrientation::Rotated:
    // Both orientations are treated alike here; the angle passed in has to carry the difference.
    case FitOrientation::Upright:
        FlipVerticallyThenHorizontally(matrix, data);
        UTLRotateMatrix(matrix, angle);
        break;
    case FitOrientation::VerticalSkew:
    case FitOrientation::HorizontalSkew:
        FlipVerticallyThenHorizontally(matrix, data);
        Skew(matrix, angle, orientation == FitOrientation::VerticalSkew);
        break;
    case FitOrientation::UprightInPathSpace: UprightInPathSpace(matrix, angle, data, invertPath); break;
    }
    UTLTranslateMatrix(matrix, origin.x, origin.y);
}

// The angle is not considered: an unmirrored Rotated or Upright fit reports false even though its
// characters turn.
bool FitToPathImp::HasCharDependentTransform(const FitTxtScaleData& data, bool considerMatrix, bool* skewLike)
{
    const bool mirrored = Mirrored(data);
    bool skews = false;
    bool depends = mirrored;
    switch (data.orientation) {
    case FitOrientation::Rotated:
    case FitOrientation::Upright: skews = mirrored; break;
    case FitOrientation::VerticalSkew:
    case FitOrientation::HorizontalSkew: skews = depends = true; break;
    case FitOrientation::UprightInPathSpace:
        // Without considerMatrix the answer is true whatever the matrix holds; with it, an
        // unmirrored path that is scaled evenly and not turned gives false.
        depends = !considerMatrix || mirrored || data.matrix.IsNonUniformScaledOrSkewedOrRotated(MATRIX::kEpsilon);
        break;
    }
    if (skewLike)
        *skewLike = skews;
    return depends;
}
