#include <QmkGfx/Paint.h>

#include <BvnMath/Angle.h>

#include <cmath>

namespace {

constexpr int32_t kHairlineWidth = 762;

} // namespace

PLM_FILL FILLGetDefaultUniformFill(bool rgb)
{
    return PLM_FILL::MakeUniform(CLR_COLORSPEC::MakeBlack(rgb));
}

PLM_OUTLINE OUTGetDefaultOutline(bool rgb)
{
    return PLM_OUTLINE::MakeSolid(kHairlineWidth, CLR_COLORSPEC::MakeBlack(rgb));
}

void FILLTransformHatchLines(PlmHatch& hatch, const MATRIX& transform)
{
    // A line along the hatch's direction, and the step from one line to the next, as the transform maps them.
    const double radians = BvnMath::QUILLANGLE::ToRadians(hatch.angle);
    const BvnMath::Vector along{std::cos(radians), std::sin(radians)};
    const BvnMath::Vector across{-along.y, along.x};
    MATRIX linear = transform;
    linear.tx = linear.ty = 0;
    const BvnMath::Vector mappedAlong = linear.Transform(along);
    const BvnMath::Vector mappedAcross = linear.Transform(across * hatch.spacing);
    const double length = BvnMath::Length(mappedAlong);
    if (length == 0)
        return;
    hatch.angle = BvnMath::QUILLANGLE::VectorToAngle(mappedAlong);
    // The spacing is the distance between the mapped lines, across them.
    const double cross = (mappedAlong.x * mappedAcross.y - mappedAlong.y * mappedAcross.x) / length;
    hatch.spacing = static_cast<int32_t>(std::lround(std::abs(cross)));
}

void MakeFountainFillAbsolute(PlmFountain& fountain, const PlmBounds& box, const MATRIX& transform,
                              const PlmBounds& drawn)
{
    const auto& [left, top, right, bottom] = box[2] > box[0] && box[1] > box[3] ? box : drawn;
    if (!(right > left && top > bottom))
        return;
    // Along the angle, from the box's nearest corner to its farthest: the fountain covers all of it.
    const double radians = BvnMath::QUILLANGLE::ToRadians(fountain.angle);
    const BvnMath::Vector direction{std::cos(radians), std::sin(radians)};
    const BvnMath::Vector centre{(left + right) / 2, (top + bottom) / 2};
    const double reach = (std::abs(direction.x) * (right - left) + std::abs(direction.y) * (top - bottom)) / 2;
    fountain.start = transform.Transform(centre - direction * reach);
    fountain.end = transform.Transform(centre + direction * reach);
    fountain.absolute = true;
}
