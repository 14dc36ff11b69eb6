#include "support/Geometry.h"

#include <BvnMath/Matrix.h>
#include <BvnMath/Rect.h>

#include <gtest/gtest.h>

namespace {

using namespace BvnMath;
using QUILLANGLE::kDegree;

TEST(Matrix, StepsActInTheOrderTheyAreAdded)
{
    MATRIX matrix;
    UTLTranslateMatrix(matrix, 10, 0);
    UTLRotateMatrixAround(matrix, 90 * kDegree, {0, 5});
    UTLStretchMatrix(matrix, 2, -1, {1, 0});
    EXPECT_EQ(matrix.Transform(POINT{1, 0}), (POINT{9, -16}));

    const MATRIX doubled{.xx = 2}, moved{.tx = 1};
    EXPECT_EQ((doubled * moved).Transform(POINT{}), (POINT{2, 0}));
    EXPECT_EQ((moved * doubled).Transform(POINT{}), (POINT{1, 0}));
}

TEST(Matrix, SkewAndBothRotationsTurnTheSameWay)
{
    MATRIX rotated, skewed;
    UTLRotateMatrix(rotated, 30 * kDegree);
    UTLSkewMatrix(skewed, 30 * kDegree, 45 * kDegree);
    POINT points[] = {{1000, 0}, {0, 1000}};
    EXPECT_EQ(skewed.Transform(points[0]), (POINT{1000, 1000}));
    EXPECT_EQ(skewed.Transform(points[1]), (POINT{-577, 1000}));
    EXPECT_EQ(rotated.Transform(points[1]), (POINT{-500, 866}));
    Radians::RotatePoints(points, std::numbers::pi / 6);
    EXPECT_EQ(points[1], (POINT{-500, 866}));
}

TEST(Matrix, InvertsUnlessSingular)
{
    MATRIX matrix{2, 1, 30, -1, 3, 40};
    ASSERT_TRUE(matrix.Invert());
    EXPECT_EQ(matrix.Transform(POINT{70, 90}), (POINT{10, 20}));

    MATRIX flat{1, 2, 3, 2, 4, 6};
    EXPECT_FALSE(flat.Invert());
    EXPECT_EQ(flat, (MATRIX{1, 2, 3, 2, 4, 6}));
}

TEST(Matrix, RoundsHalvesAwayFromZeroAndSaturates)
{
    EXPECT_EQ((MATRIX{.xx = 0.5, .yy = 0.5}.Transform(POINT{5, -5})), (POINT{3, -3}));
    EXPECT_EQ((MATRIX{.xx = 1e30, .yy = 1e30}.Transform(POINT{1, -1})), (POINT{INT32_MAX, INT32_MIN}));
}

TEST(Matrix, TellsItsKind)
{
    const auto rotation = [](int32_t degrees) {
        MATRIX matrix{.xx = 3, .yy = 3};
        UTLRotateMatrix(matrix, degrees * kDegree);
        return matrix;
    };
    const struct
    {
        MATRIX matrix;
        bool skewedOrRotated, nonUniform, keepsAngles;
    } cases[] = {
        {{.xx = -2, .tx = 9, .yy = 2}, false, false, true},
        {rotation(-180), false, false, true},
        {rotation(37), true, true, true},
        {{.xx = 2}, false, true, false},
        {{.xy = 0.5}, true, true, false},
    };
    for (const auto& [matrix, skewedOrRotated, nonUniform, keepsAngles] : cases) {
        EXPECT_EQ(matrix.IsSkewedOrRotated(), skewedOrRotated);
        EXPECT_EQ(matrix.IsNonUniformScaledOrSkewedOrRotated(), nonUniform);
        EXPECT_EQ(matrix.IsUniformOrthogonal(), keepsAngles);
    }
}

TEST(Angle, StaysWithinOneTurn)
{
    EXPECT_EQ(QUILLANGLE::VectorToAngle({1, -1}), 315 * kDegree);
    EXPECT_EQ(QUILLANGLE::VectorToAngle({1, -1e-12}), 0);
    EXPECT_EQ(QUILLANGLE::NormalizeAngle(-450 * kDegree), 270 * kDegree);
    EXPECT_EQ(Radians::NormalizeAngle(-1e-20), 0);
    EXPECT_EQ(Degrees::AngleToVector(-90, 7), (Vector{0, -7}));
}

TEST(Rect, UnsetRectanglesAddNothingAndDoNotMove)
{
    const RECT box{10, 40, 30, 20};
    for (const RECT unset : {kEmptyRect, RECT{}, RECT{5, 0, 1, 0}}) {
        RECT first = box, second = unset;
        UnionRect(first, unset);
        UnionRect(second, box);
        EXPECT_EQ(first, box);
        EXPECT_EQ(second, box);
    }
    RECT empty = kEmptyRect;
    TranslateValidRect(empty, -5, 5);
    InflateRect(empty, 5, 5);
    NormalizeRect(empty);
    EXPECT_EQ(GetTransformedBBox(empty, {.xx = -1}), kEmptyRect);
}

TEST(Rect, HasItsTopAboveItsBottom)
{
    RECT rect{30, 20, 10, 40};
    NormalizeRect(rect);
    InflateRect(rect, 1, 2);
    EXPECT_EQ(rect, (RECT{9, 42, 31, 18}));
    UnionRect(rect, {0, 0, 0, -5});
    EXPECT_EQ(rect, (RECT{0, 42, 31, -5}));
    EXPECT_TRUE(IntersectRect(rect, {20, 100, 100, 30}));
    EXPECT_EQ(rect, (RECT{20, 42, 31, 30}));
    EXPECT_TRUE(IsPointInRect({31, 42}, rect));
    EXPECT_EQ(GetTransformedBBox(rect, {0, -1, 0, 1, 0, 0}), (RECT{-42, 31, -30, 20}));
    EXPECT_FALSE(IntersectRect(rect, {20, 29, 31, 0}));
    EXPECT_EQ(rect, kEmptyRect);

    const POINT fromOrigin[] = {{0, 0}, {4, 6}};
    EXPECT_EQ(GetPointsBBox(fromOrigin), (RECT{0, 6, 4, 0}));
}

} // namespace
