#include "format/fitpath/FitPathGeometry.h"
#include "format/PathShapes.h"

#include <BvnMath/Matrix.h>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>

namespace {

using QmkCrv::PathWalk;
using QmkCrv::Polycurve;

constexpr int32_t kRadius = 10000;
constexpr double kQuarterCircle = std::numbers::pi * kRadius / 2;

using PathShapes::Line;

Polycurve Circle(bool clockwise)
{
    return PathShapes::Circle(kRadius, clockwise);
}

/// The left half of the circle, from its top down to its bottom unless `clockwise`; its direction never crosses 0.
Polycurve LeftArc(bool clockwise)
{
    const int32_t k = static_cast<int32_t>(std::lround(kRadius * PathShapes::kQuarterCircleControl));
    const int32_t r = kRadius;
    const int32_t s = clockwise ? -1 : 1;
    Polycurve path;
    path.MoveTo({0, s * r});
    path.CurveTo({-k, s * r}, {-r, s * k}, {-r, 0});
    path.CurveTo({-r, -s * k}, {-k, -s * r}, {0, -s * r});
    return path;
}

struct Fitted
{
    FITTED_TEXT_PARAMETERS parameters;
    FitPathGeometry geometry;

    explicit Fitted(Polycurve path, bool closed = false) { parameters.path = std::move(path), parameters.closed = closed; }

    bool Build(int32_t offset = 0, const MATRIX& frame = {}) { return geometry.Build(parameters, frame, offset); }
    int32_t Start(int32_t lead = 0, int32_t trail = 0) const
    {
        return geometry.GetStartPosition(lead, trail, parameters, false, PathWalk::StopAtEnds);
    }
};

MATRIX Moved(double dx, double dy)
{
    MATRIX m;
    UTLTranslateMatrix(m, dx, dy);
    return m;
}

TEST(FitPathGeometry, BuildsTheOffsetPathOnTheSideTheTextRunsOn)
{
    Fitted line(Line({0, 0}, {10000, 0}));
    ASSERT_TRUE(line.Build(500));
    EXPECT_EQ(line.geometry.Direction(), FitPathGeometry::kForwards);
    EXPECT_TRUE(line.geometry.PlacesInFrameSpace());
    EXPECT_DOUBLE_EQ(line.geometry.DocumentPath().length, 10000);
    ASSERT_EQ(line.geometry.DocumentPath().nodeLengths.size(), 2u);
    // Forwards, a positive offset lies to the left of travel: above a line running right.
    EXPECT_EQ(line.geometry.DocumentPath().polyline.GetPoints()[0], (POINT{0, 500}));
    EXPECT_EQ(line.geometry.SegmentAngles(), (std::vector<int32_t>{0, 0}));

    // On the other side the text runs backwards, and the same offset takes it below the line.
    line.parameters.data.otherSide = true;
    ASSERT_TRUE(line.Build(500));
    EXPECT_EQ(line.geometry.Direction(), FitPathGeometry::kBackwards);
    EXPECT_EQ(line.geometry.DocumentPath().polyline.GetPoints()[1], (POINT{10000, -500}));
    // The direction flag turns the side round again.
    line.parameters.reversed = true;
    ASSERT_TRUE(line.Build(500));
    EXPECT_EQ(line.geometry.Direction(), FitPathGeometry::kForwards);
}

TEST(FitPathGeometry, PlacesInTheFrameSpaceUnlessUprightInPathSpaceOrMirroredUnknown)
{
    Fitted line(Line({0, 0}, {10000, 0}));
    const MATRIX frame = Moved(1000, 2000);
    ASSERT_TRUE(line.Build(0, frame));
    EXPECT_EQ(line.geometry.FramePath().polyline.GetPoints()[0], (POINT{-1000, -2000}));
    EXPECT_EQ(line.geometry.PlacementPath().polyline.GetPoints()[0], (POINT{-1000, -2000}));

    struct Case
    {
        int32_t orientation;
        bool mirrored;
        bool frameSpace;
    };
    const Case cases[] = {{0, true, true}, {3, false, true}, {4, false, false}, {4, true, false},
                          {7, false, true}, {7, true, false}};
    for (const auto& [orientation, mirrored, frameSpace] : cases) {
        line.parameters.data.orientation = static_cast<FitOrientation>(orientation);
        line.parameters.data.mirrorHorizontally = mirrored;
        ASSERT_TRUE(line.Build(0, frame));
        EXPECT_EQ(line.geometry.PlacesInFrameSpace(), frameSpace) << orientation << mirrored;
        const POINT start = line.geometry.PlacementPath().polyline.GetPoints()[0];
        EXPECT_EQ(start, (frameSpace ? POINT{-1000, -2000} : POINT{0, 0})) << orientation << mirrored;
    }
}

TEST(FitPathGeometry, RefusesPathsWithNothingToPlaceOn)
{
    Fitted empty{Polycurve{}};
    EXPECT_FALSE(empty.Build());
    // A closed path of no length would leave placement nothing to wrap distances round.
    Fitted point(Line({300, 300}, {300, 300}), true);
    EXPECT_FALSE(point.Build());
    EXPECT_TRUE(point.geometry.DocumentPath().polyline.IsEmpty());
    EXPECT_TRUE(point.geometry.FramePath().nodeLengths.empty());
    EXPECT_TRUE(point.geometry.SegmentAngles().empty());
}

TEST(FitPathGeometry, MeasuresSegmentAnglesInMillionthsOfARadian)
{
    Fitted up(Line({0, 0}, {0, 1000}));
    ASSERT_TRUE(up.Build());
    EXPECT_EQ(up.geometry.SegmentAngles(), (std::vector<int32_t>{1570796, 0}));
    Fitted left(Line({0, 0}, {-1000, 0}));
    ASSERT_TRUE(left.Build());
    EXPECT_EQ(left.geometry.SegmentAngles()[0], 3141593);
}

TEST(FitPathGeometry, FindsATurnTowardsTheText)
{
    struct Case
    {
        const char* name;
        Polycurve path;
        int32_t orientation;
        bool mirrorVertically;
        bool noOverlapAdjust;
        int32_t turn;
    };
    const Case cases[] = {
        // Text runs on the left of travel: inside an anticlockwise bend, outside a clockwise one.
        {"anticlockwise", LeftArc(false), 0, false, false, 1},
        {"clockwise", LeftArc(true), 0, false, false, 0},
        {"anticlockwise mirrored", LeftArc(false), 0, true, false, 0},
        {"clockwise mirrored", LeftArc(true), 0, true, false, 1},
        {"anticlockwise circle", Circle(false), 0, false, false, 1},
        // Angles are compared without wrapping round: where a clockwise circle's direction passes 0 it rises.
        {"clockwise circle", Circle(true), 0, false, false, 1},
        {"no overlap adjust", Circle(false), 0, false, true, 0},
        {"skewed", Circle(false), 2, false, false, 0},
        {"upright", Line({0, 0}, {1000, 0}), 1, false, false, 1},
        {"two points", Line({0, 0}, {1000, 0}), 0, false, false, 0},
    };
    for (const Case& c : cases) {
        Fitted fitted(c.path);
        fitted.parameters.data.orientation = static_cast<FitOrientation>(c.orientation);
        fitted.parameters.data.mirrorVertically = c.mirrorVertically;
        fitted.parameters.data.noOverlapAdjust = c.noOverlapAdjust;
        ASSERT_TRUE(fitted.Build()) << c.name;
        EXPECT_EQ(fitted.geometry.TurnMode(), c.turn) << c.name;
        EXPECT_EQ(fitted.geometry.DetectTurn(fitted.parameters), c.turn) << c.name;
    }
}

TEST(FitPathGeometry, TurnTestReadsOnlyTheAnglesItHasAfterOffsettingAddsPoints)
{
    // Two sharp left turns: offset to the right, each outer corner is cut off by a line, which gives the path two
    // more points than it has angles.
    Polycurve hook;
    hook.MoveTo({0, 0});
    hook.LineTo({10000, 0});
    hook.LineTo({0, 1000});
    hook.LineTo({2000, 272});
    Fitted fitted(hook);
    fitted.parameters.data.otherSide = true;
    ASSERT_TRUE(fitted.Build(100));
    ASSERT_GE(fitted.geometry.PlacementPath().polyline.GetCount(), fitted.geometry.SegmentAngles().size() + 2);
    // Running backwards the angles only fall; the closing 0, and past it, are not compared.
    EXPECT_EQ(fitted.geometry.DetectTurn(fitted.parameters), 0);
}

TEST(FitPathGeometry, PutsTheStartOfAnOpenPathByAlignmentDistanceAndSide)
{
    struct Case
    {
        int32_t alignment;
        int32_t distance;
        /// Any nonzero side is the other side, and the direction flag turns it round again.
        int32_t otherSide;
        bool reversed;
        int32_t start;
    };
    // The text spans 0 .. 2000 on a line 10000 long.
    const Case cases[] = {
        {0, 0, 0, false, 0},       {0, 1500, 0, false, 1500}, {0, -1500, 0, false, -1500},
        {3, 0, 0, false, 4000},    {2, 0, 0, false, 8000},    {3, 500, 0, false, 4500},
        {0, 1500, 1, false, 8500}, {2, 0, 1, false, 2000},    {0, 1500, 2, false, 8500},
        {0, 1500, 0, true, 8500},  {0, 1500, 1, true, 1500},  {0, 1500, 2, true, 1500},
    };
    Fitted line(Line({0, 0}, {10000, 0}));
    for (const auto& [alignment, distance, otherSide, reversed, start] : cases) {
        line.parameters.data.alignment = alignment;
        line.parameters.data.distance = distance;
        line.parameters.data.otherSide = otherSide;
        line.parameters.reversed = reversed;
        ASSERT_TRUE(line.Build());
        EXPECT_EQ(line.Start(0, 2000), start) << alignment << " " << distance << " " << otherSide << " " << reversed;
    }
}

TEST(FitPathGeometry, StartBeyondTheRangeOfACoordinateStopsAtItsEnd)
{
    // The end of a line three thousand million units long lies past what a coordinate holds.
    constexpr int32_t kHalf = 1500000000;
    Fitted line(Line({-kHalf, 0}, {kHalf, 0}));
    line.parameters.data.alignment = 2;
    ASSERT_TRUE(line.Build());
    EXPECT_EQ(line.Start(), std::numeric_limits<int32_t>::max());
}

TEST(FitPathGeometry, CentresTextOnTheFacePointOfAClosedPath)
{
    // Going round from the top left corner by way of the top right one, the top's middle is 5000 along.
    Polycurve box;
    box.CreateRectangleSubpath(RECT{0, 5000, 10000, 0});
    Fitted rectangle(box, true);
    rectangle.parameters.data.alignment = static_cast<int32_t>(QmkCrv::ShapeFace::Top);
    ASSERT_TRUE(rectangle.Build());
    EXPECT_EQ(rectangle.Start(0, 2000), 4000);
    rectangle.parameters.data.distance = 700;
    EXPECT_EQ(rectangle.Start(0, 2000), 4700);
    rectangle.parameters.data.alignment = static_cast<int32_t>(QmkCrv::ShapeFace::Bottom);
    rectangle.parameters.data.distance = 0;
    EXPECT_EQ(rectangle.Start(), 20000);

    // The top of a circle is a quarter of the way round one way, three quarters the other.
    for (const bool clockwise : {false, true}) {
        Fitted circle(Circle(clockwise), true);
        circle.parameters.data.alignment = static_cast<int32_t>(QmkCrv::ShapeFace::Top);
        ASSERT_TRUE(circle.Build());
        const double length = circle.geometry.PlacementPath().length;
        EXPECT_NEAR(length, 4 * kQuarterCircle, 10);
        EXPECT_NEAR(circle.Start(), clockwise ? 3 * length / 4 : length / 4, 10) << clockwise;
    }
}

TEST(FitPathGeometry, SetsTheDistanceFromTheNearestPoint)
{
    Fitted line(Line({0, 0}, {10000, 0}));
    const MATRIX frame = Moved(0, 100);
    ASSERT_TRUE(line.Build(0, frame));
    line.geometry.SetDistanceFromPoint(line.parameters, {3000, 800}, frame);
    EXPECT_EQ(line.parameters.data.distance, 3000);
    EXPECT_EQ(line.Start(), 3000);

    line.parameters.data.otherSide = true;
    ASSERT_TRUE(line.Build(0, frame));
    line.geometry.SetDistanceFromPoint(line.parameters, {3000, 800}, frame);
    EXPECT_EQ(line.parameters.data.distance, 7000);
    EXPECT_EQ(line.Start(), 3000);
    // A distance already set does not count towards the new one.
    line.geometry.SetDistanceFromPoint(line.parameters, {5000, 800}, frame);
    EXPECT_EQ(line.parameters.data.distance, 5000);
    EXPECT_EQ(line.Start(), 5000);

    // The end of a path 999.8 long would round to 1000, past it: it is pulled in by one.
    Fitted slant(Line({0, 0}, {999, 40}));
    ASSERT_TRUE(slant.Build());
    slant.geometry.SetDistanceFromPoint(slant.parameters, {999, 40}, {});
    EXPECT_EQ(slant.parameters.data.distance, 999);
}

TEST(FitPathGeometry, VerticalOffsetFollowsThePlacementOfTheOutlines)
{
    Polycurve outlines;
    outlines.CreateRectangleSubpath(RECT{0, 700, 1000, -200});
    struct Case
    {
        FitPlacement placement;
        double scale;
        int32_t offset;
    };
    const Case cases[] = {
        {FitPlacement::AtDistance, 1, 123}, {FitPlacement::OnPath, 1, 200},    {FitPlacement::UnderPath, 1, -700},
        {FitPlacement::Centred, 1, -450},   {FitPlacement::Baseline, 1, 0},    {FitPlacement::OnPath, 2, 400},
        {FitPlacement::Centred, 1.5, -675}, {static_cast<FitPlacement>(9), 1, 0},
    };
    for (const auto& [placement, scale, offset] : cases) {
        FITTEXTDATA data;
        data.verticalPlacement = placement;
        data.explicitDistance = 123;
        MATRIX matrix;
        matrix.yy = scale;
        EXPECT_EQ(GetFittedTextVerticalOffset(outlines, data, matrix), offset) << static_cast<int>(placement);
    }
    FITTEXTDATA onPath;
    onPath.verticalPlacement = FitPlacement::OnPath;
    EXPECT_EQ(GetFittedTextVerticalOffset(Polycurve{}, onPath, {}), 0);
}

TEST(FitPathGeometry, InverseTransformRoundsHalvesAwayFromZeroAndKeepsPointsOfASingularMatrix)
{
    MATRIX scaled;
    scaled.xx = 2;
    scaled.yy = 2;
    scaled.tx = 10;
    EXPECT_EQ(InverseTransformPoint(scaled, {13, -3}), (POINT{2, -2}));
    EXPECT_EQ(InverseTransformPoint(scaled, {7, 3}), (POINT{-2, 2}));
    MATRIX flat;
    flat.yy = 0;
    EXPECT_EQ(InverseTransformPoint(flat, {5, 6}), (POINT{5, 6}));
}

} // namespace
