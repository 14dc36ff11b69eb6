#include <BvnMath/Angle.h>

#include <BvnMath/Rounding.h>

#include <cmath>

namespace BvnMath {

double Length(Vector vector)
{
    return std::hypot(vector.x, vector.y);
}

POINT RoundToPoint(Vector vector)
{
    return {RoundToInt32(vector.x), RoundToInt32(vector.y)};
}

double Radians::NormalizeAngle(double angle)
{
    constexpr double kFullTurn = 2 * std::numbers::pi;
    const double rest = std::fmod(angle, kFullTurn);
    // A tiny negative angle plus a full turn rounds to the full turn itself.
    return rest < 0 ? std::fmod(rest + kFullTurn, kFullTurn) : rest;
}

double Radians::VectorToAngle(Vector vector)
{
    return vector == Vector{} ? 0 : NormalizeAngle(std::atan2(vector.y, vector.x));
}

void Radians::RotatePoints(std::span<POINT> points, double angle, POINT centre)
{
    const Vector xAxis{std::cos(angle), std::sin(angle)};
    const Vector yAxis{-xAxis.y, xAxis.x};
    for (POINT& point : points) {
        const Vector arm = ToVector(point) - ToVector(centre);
        point = RoundToPoint(ToVector(centre) + xAxis * arm.x + yAxis * arm.y);
    }
}

Vector Degrees::AngleToVector(double angle, double length)
{
    // Whole quarter turns are made by exchanging coordinates, so that an upright thing stays exactly upright.
    int quarters = 0;
    const double rest = std::remquo(angle, 90.0, &quarters) * (std::numbers::pi / 180);
    Vector vector{std::cos(rest) * length, std::sin(rest) * length};
    for (int turn = 0; turn < (quarters & 3); ++turn)
        vector = {-vector.y, vector.x};
    return vector;
}

int32_t QUILLANGLE::VectorToAngle(Vector vector)
{
    return NormalizeAngle(RoundToInt32(Radians::VectorToAngle(vector) * (kHalfTurn / std::numbers::pi)));
}

} // namespace BvnMath
