#include "format/fitpath/FitToPathImp.h"

#include <BvnMath/Matrix.h>

#include <gtest/gtest.h>

#include <cmath>
#include <tuple>

namespace {

using FitToPathAPI::FitTxtScaleData;

constexpr int32_t kDegree = 1000000;

POINT Placed(int32_t angle, const FitTxtScaleData& data, POINT point, POINT origin = {})
{
    MATRIX m;
    FitToPathImp::TransformCharacterMatrix(m, angle, origin, data, true);
    return UTLTransformPoint(m, point);
}

TEST(CharacterTransform, TurnsAboutTheOriginByTheAngleBroughtIntoOneTurn)
{
    const FitTxtScaleData rotated;
    struct Case
    {
        int32_t angle;
        POINT expected;
    };
    const Case cases[] = {
        {0, {1000, 0}},
        {90 * kDegree, {0, 1000}},
        {450 * kDegree, {0, 1000}},
        {540 * kDegree, {-1000, 0}},
        {-180 * kDegree, {-1000, 0}},
        {-270 * kDegree, {0, 1000}},
    };
    for (const auto& [angle, expected] : cases)
        EXPECT_EQ(Placed(angle, rotated, {1000, 0}), expected) << angle;
    // About another origin: the origin stays where it is.
    EXPECT_EQ(Placed(90 * kDegree, rotated, {500, 500}, {500, 500}), (POINT{500, 500}));
    EXPECT_EQ(Placed(90 * kDegree, rotated, {1500, 500}, {500, 500}), (POINT{500, 1500}));
}

TEST(CharacterTransform, MirrorsBeforeTurning)
{
    FitTxtScaleData mirrored;
    mirrored.mirrorVertically = true;
    EXPECT_EQ(Placed(0, mirrored, {100, 200}), (POINT{100, -200}));
    EXPECT_EQ(Placed(90 * kDegree, mirrored, {0, 200}), (POINT{200, 0}));
}

TEST(CharacterTransform, SkewsKeepingTheWidthAlongThePath)
{
    FitTxtScaleData skewed;
    skewed.orientation = FitOrientation::VerticalSkew;
    // At 45 degrees the baseline climbs as much as it runs, and a unit of width still spans a unit along the path.
    const POINT end = Placed(45 * kDegree, skewed, {254000, 0});
    EXPECT_NEAR(std::hypot(end.x, end.y), 254000, 2);
    EXPECT_NEAR(end.x, end.y, 2);
    // Verticals stay vertical.
    EXPECT_EQ(Placed(45 * kDegree, skewed, {0, 1000}), (POINT{0, 1000}));
    // Near a quarter turn the character has no width left.
    EXPECT_EQ(Placed(90 * kDegree, skewed, {1000, 0}), (POINT{0, 0}));
    EXPECT_EQ(Placed(90 * kDegree, skewed, {0, 1000}), (POINT{0, 1000})) << "and is not skewed";
}

TEST(CharacterTransform, SkewsHorizontallyKeepingTheBaselineLevel)
{
    FitTxtScaleData skewed;
    skewed.orientation = FitOrientation::HorizontalSkew;
    EXPECT_EQ(Placed(45 * kDegree, skewed, {1000, 0}), (POINT{1000, 0}));
    // The stems lean with the path and keep their length.
    const POINT top = Placed(45 * kDegree, skewed, {0, 1000});
    EXPECT_NEAR(top.x, -707, 2);
    EXPECT_NEAR(top.y, 707, 2);
    // Turned past a quarter, the character stands on its head.
    EXPECT_LT(Placed(135 * kDegree, skewed, {0, 1000}).y, 0);
    EXPECT_EQ(Placed(90 * kDegree, skewed, {0, 1000}), (POINT{0, 0})) << "no height left near a quarter turn";
}

TEST(CharacterTransform, KeepsUprightCharactersInThePathsOwnScale)
{
    FitTxtScaleData upright;
    upright.orientation = FitOrientation::UprightInPathSpace;
    UTLStretchMatrix(upright.matrix, 2, 3);
    UTLTranslateMatrix(upright.matrix, 5000, 5000);
    // Turned in the path's space, where x is twice and y three times as long, and brought back out of it: a quarter
    // turn takes 1000 across to 2000 across, which stands 2000 / 3 high.
    EXPECT_EQ(Placed(90 * kDegree, upright, {1000, 0}), (POINT{0, 667}));
    EXPECT_EQ(Placed(0, upright, {1000, 1000}), (POINT{1000, 1000}));

    // A turned path lends only the lengths of its axes, which here are 2 across and 3 up, and not its turn.
    FitTxtScaleData turned;
    turned.orientation = FitOrientation::UprightInPathSpace;
    UTLStretchMatrix(turned.matrix, 2, 3);
    UTLRotateMatrix(turned.matrix, 90 * kDegree);
    for (const auto& [angle, point, expected] : {std::tuple{0, POINT{1000, 1000}, POINT{2000, 3000}},
                                                 std::tuple{90 * kDegree, POINT{1000, 0}, POINT{0, 2000}}}) {
        MATRIX m;
        FitToPathImp::TransformCharacterMatrix(m, angle, {}, turned, false);
        EXPECT_EQ(UTLTransformPoint(m, point), expected) << angle;
    }
}

TEST(CharacterTransform, DependsOnTheCharacterWhenSkewedMirroredOrOffTheEvenScaleOfItsPath)
{
    MATRIX turnedPath;
    UTLRotateMatrix(turnedPath, 30 * kDegree);
    MATRIX evenPath;
    UTLStretchMatrix(evenPath, 2, 2);
    const struct
    {
        FitOrientation orientation;
        bool mirrored;
        MATRIX path;
        bool considerMatrix;
        bool depends;
        bool skewLike;
    } cases[] = {
        {FitOrientation::Rotated, false, {}, true, false, false},
        {FitOrientation::Upright, true, {}, true, true, true},
        {FitOrientation::VerticalSkew, false, {}, true, true, true},
        {FitOrientation::HorizontalSkew, false, {}, true, true, true},
        {FitOrientation::UprightInPathSpace, false, evenPath, true, false, false},
        {FitOrientation::UprightInPathSpace, false, turnedPath, true, true, false},
        {FitOrientation::UprightInPathSpace, false, evenPath, false, true, false},
        {FitOrientation{7}, true, {}, true, true, false},
    };
    for (const auto& [orientation, mirrored, path, considerMatrix, depends, skewLike] : cases) {
        const FitTxtScaleData data{.orientation = orientation, .matrix = path, .mirrorHorizontally = mirrored};
        bool skews = !skewLike;
        EXPECT_EQ(FitToPathImp::HasCharDependentTransform(data, considerMatrix, &skews), depends)
            << static_cast<int>(orientation);
        EXPECT_EQ(skews, skewLike) << static_cast<int>(orientation);
    }
}

} // namespace
