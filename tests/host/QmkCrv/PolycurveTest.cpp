/*
 * Checks curve geometry: bounding boxes, comparison and transformation of curves, horizontal cuts
 * through filled shapes, and measuring, walking and offsetting paths. The y axis points up, and
 * boxes are written as left, top, right, bottom. Path walking needs the length array that
 * UTLGenerateNodeLengthArray makes for the same path, with one running length for each point.
 * Offsetting works on flattened curves, hence the GetPolyline calls, and positive distances go to
 * the left of the way.
 */
#include "support/Geometry.h"

#include <BvnMath/Matrix.h>
#include <QmkCrv/PathMeasure.h>
#include <QmkCrv/SimplePolypoly.h>

#include <gmock/gmock.h>

namespace {

using namespace QmkCrv;
using BvnMath::QUILLANGLE::kDegree;
using testing::ElementsAre;
using testing::ElementsAreArray;

constexpr int32_t kInch = 254000;

std::vector<POINT> PointsOf(const Polycurve& curve)
{
    return {curve.GetPoints().begin(), curve.GetPoints().end()};
}

std::vector<NodeType> TypesOf(const Polycurve& curve)
{
    return {curve.GetNodeTypes().begin(), curve.GetNodeTypes().end()};
}

TEST(Polycurve, TheTightBoxFollowsTheCurveAndTheLooseOneItsControlPoints)
{
    Polycurve arch = OpenPath({{0, 0}});
    arch.CurveTo({0, 400}, {1000, 400}, {1000, 0});
    EXPECT_EQ(arch.GetLooseBBox(), (RECT{0, 400, 1000, 0}));
    // Halfway along, the height is 3/8 * 400 + 3/8 * 400 = 300, short of the control points at
    // 400.
    EXPECT_EQ(arch.GetTightBBox(), (RECT{0, 300, 1000, 0}));

    // The wave peaks at a sixth of the square root of 3 of its control height.
    Polycurve wave = OpenPath({{0, 0}});
    wave.CurveTo({1000, 100}, {-1000, 200}, {0, 300});
    // x is 3000 * t * (1 - t) * (1 - 2t), whose peak is 3000 / 6 / sqrt(3) = 288.7, rounded to
    // 289.
    EXPECT_EQ(wave.GetTightBBox(), (RECT{-289, 300, 289, 0}));
}

TEST(Polycurve, ComparesPointsAndNodeTypes)
{
    const Polycurve triangle = ClosedPath({{0, 0}, {8, 0}, {0, 6}});
    Polycurve other = triangle;
    const MATRIX matrix{0, -2, 5, 2, 0, 7};
    other.TransformPoints(matrix);
    EXPECT_NE(other.Compare(triangle), 0);
    EXPECT_EQ(other.Compare(triangle), -triangle.Compare(other));
    // A matrix that flattens x has no inverse. The refusal must leave the points alone, or the
    // next call could not restore the triangle.
    EXPECT_FALSE(other.UnTransformPoints({.xx = 0}));
    EXPECT_TRUE(other.UnTransformPoints(matrix));
    EXPECT_EQ(other.Compare(triangle), 0);
    other.SetLetter(0, true);
    EXPECT_NE(other.Compare(triangle), 0);
}

TEST(Polycurve, RectanglesUseTheStoredNodeBytes)
{
    const Polycurve plain = BuildRectangle(100, -40);
    EXPECT_THAT(TypesOf(plain), ElementsAre(12, 68, 68, 68, 72));
    EXPECT_EQ(plain, ClosedPath({{0, 0}, {100, 0}, {100, -40}, {0, -40}}));
    Polycurve subpath;
    subpath.CreateRectangleSubpath({0, 0, 100, -40});
    EXPECT_EQ(subpath, plain);

    const Polycurve rounded = BuildRectangle(100, -40, {10, 1000, 1000, 10});
    // The start, then a line and three curve points for each of four corners: 1 + 4 * 4.
    EXPECT_EQ(rounded.GetCount(), 17u);
    // The radii of 1000 are limited to what fits, so the box does not grow.
    EXPECT_EQ(rounded.GetTightBBox(), (RECT{0, 0, 100, -40}));
    EXPECT_TRUE(SimplePolypoly(rounded).Contains({5, -5}));
    // With a radius of 10 this corner would hold the point, 9.9 from the centre (90, -10); it is
    // outside because the radius is larger.
    EXPECT_FALSE(SimplePolypoly(rounded).Contains({97, -3}));
}

TEST(Polycurve, AcceptsNodeTypesInAnyOrder)
{
    // Control points alone draw nothing and give an empty box at the origin, though the points
    // reach (10, 20).
    const POINT points[] = {{0, 0}, {10, 0}, {10, 20}, {0, 20}, {0, 0}};
    const struct
    {
        std::array<NodeType, 5> types;
        RECT box;
    } cases[] = {
        {{6, 4, 4, 4, 4}, {0, 20, 10, 0}},
        {{Node::kCurve, Node::kCurve, Node::kControl, Node::kCurve, Node::kControl}, {0, 20, 10, 0}},
        {{Node::kControl, Node::kControl, Node::kControl, Node::kControl, Node::kControl}, {0, 0, 0, 0}},
    };
    for (const auto& [types, box] : cases) {
        const Polycurve curve(points, types);
        EXPECT_EQ(curve.GetTightBBox(), box);
        EXPECT_EQ(curve.GetPolyline().GetLooseBBox(), box);
    }
}

// The x values where a horizontal line at y cuts the shape, ascending, in pairs of entry and exit.
// Room limits how many are written, and half a pair is not given.
std::vector<int32_t> Cut(const Polycurve& shape, int32_t y, size_t room = 100)
{
    std::vector<int32_t> xs(room);
    xs.resize(SimplePolypoly(shape).IntersectWithHorLine(y, xs));
    return xs;
}

TEST(SimplePolypoly, LinesCutInPairsAlsoThroughVertices)
{
    const Polycurve box = BuildRectangle(100, -50);
    const Polycurve diamond = OpenPath({{0, 10}, {10, 0}, {0, -10}, {-10, 0}});
    const Polycurve notched = ClosedPath({{0, 20}, {10, 10}, {20, 20}, {20, 0}, {0, 0}});
    const Polycurve ring = Combined({Circle({}, kInch), Circle({}, kInch / 2)});
    // At y = 15 the notch splits the line: its sides are at 5 and 15, between the edges 0 and 20.
    // At y = 10 the line just touches the notch's lowest point, which adds no cut, while the
    // diamond's tip gives a pair of zero width.
    const struct
    {
        const Polycurve& shape;
        int32_t y;
        std::vector<int32_t> xs;
    } cases[] = {
        {box, 0, {0, 100}},
        {box, -50, {0, 100}},
        {box, 1, {}},
        {box, -51, {}},
        {diamond, 10, {0, 0}},
        {diamond, 0, {-10, 10}},
        {notched, 15, {0, 5, 15, 20}},
        {notched, 10, {0, 20}},
        {ring, 0, {-kInch, -kInch / 2, kInch / 2, kInch}},
    };
    for (const auto& [shape, y, xs] : cases)
        EXPECT_EQ(Cut(shape, y), xs) << "at " << y;
    EXPECT_THAT(Cut(ring, 0, 3), ElementsAre(-kInch, -kInch / 2));
    EXPECT_NEAR(Cut(ring, kInch * 3 / 5).back(), kInch * 4 / 5, 100);
    // Inside both circles counts as outside, as the even-odd rule has it, while a point on the
    // inner edge belongs to the shape.
    EXPECT_FALSE(SimplePolypoly(ring).Contains({}));
    EXPECT_TRUE(SimplePolypoly(ring).Contains({0, kInch / 2}));
}

TEST(SimplePolypoly, FollowsTheCurveThatItIsKeptWith)
{
    CURVEDATA frame;
    EXPECT_EQ(frame.GetSimplePolypoly(), nullptr);
    frame.SetCurve(BuildRectangle(10, -20));
    EXPECT_EQ(frame.GetSimplePolypoly()->GetBottom(), -20);

    const CURVEDATA copy = frame;
    frame.SetCurve(BuildRectangle(10, 30));
    EXPECT_EQ(frame.GetSimplePolypoly()->GetTop(), 30);
    // Assignment has to replace the outline along with the curve; one left from the taller
    // rectangle would give 30.
    frame = copy;
    EXPECT_EQ(frame.GetSimplePolypoly()->GetTop(), 0);
}

TEST(PathMeasure, WalksByLengthOverCornersAndGaps)
{
    const Polycurve path =
        Combined({OpenPath({{0, 0}, {100, 0}, {100, 0}, {100, 50}}), OpenPath({{0, 90}, {-50, 90}})});
    const std::vector<double> lengths = UTLGenerateNodeLengthArray(path);
    EXPECT_THAT(lengths, ElementsAre(0, 100, 100, 150, 150, 200));

    // A corner takes the direction of the way out, 90 degrees at 100. Past the end the walk stops
    // without an angle, though 200.4 still counts as the end; wrapped, 230 is 30 and -80 is 120,
    // which is 20 up the second edge.
    const struct
    {
        double distance;
        PathWalk walk;
        POINT point;
        std::optional<int32_t> angle;
    } cases[] = {
        {0, PathWalk::StopAtEnds, {0, 0}, 0},
        {100, PathWalk::StopAtEnds, {100, 0}, 90 * kDegree},
        {160, PathWalk::StopAtEnds, {-10, 90}, 180 * kDegree},
        {200.4, PathWalk::StopAtEnds, {-50, 90}, 180 * kDegree},
        {230, PathWalk::StopAtEnds, {-50, 90}, std::nullopt},
        {230, PathWalk::WrapAround, {30, 0}, 0},
        {-80, PathWalk::WrapAround, {100, 20}, 90 * kDegree},
    };
    for (const auto& [distance, walk, point, angle] : cases) {
        const PathPosition position = UTLFastGotoPathLength(path, lengths, distance, walk);
        EXPECT_EQ(position.point, point) << distance;
        EXPECT_EQ(position.angle, angle) << distance;
    }

    const ClosestPoint closest = UTLGetClosestPointOnPath(path, lengths, {70, 45});
    EXPECT_EQ(closest.point, (POINT{100, 45}));
    // Measured along the path, 100 + 45, not from the given point, which is 30 away.
    EXPECT_DOUBLE_EQ(closest.distance, 145);
}

TEST(PathMeasure, LengthsFromElsewhereNeverLeadOutsideThePath)
{
    const Polycurve line = OpenPath({{0, 0}, {100, 0}});
    // Mostly arrays that do not fit the path: not starting at 0, without growth, falling, not
    // finite, or of the wrong count. The result is then the start or the end of the path, not a
    // point beyond it.
    const struct
    {
        Polycurve path;
        std::vector<double> lengths;
        double distance;
        POINT point;
        std::optional<int32_t> angle;
    } cases[] = {
        {line, {5, 10}, 1, {0, 0}, 0},
        {line, {10, 10}, 10, {100, 0}, 0},
        {line, {50, 20}, 30, {100, 0}, 0},
        {line, {0, NAN}, 3, {0, 0}, std::nullopt},
        {line, {0, INFINITY}, 3, {0, 0}, std::nullopt},
        {OpenPath({{7, 7}}), {7}, 3, {7, 7}, std::nullopt},
        {line, {0, 100, 200}, 50, {0, 0}, std::nullopt},
    };
    for (const auto& [path, lengths, distance, point, angle] : cases) {
        const PathPosition position = UTLFastGotoPathLength(path, lengths, distance, PathWalk::WrapAround);
        EXPECT_EQ(position.point, point) << lengths.front() << " " << distance;
        EXPECT_EQ(position.angle, angle) << lengths.front() << " " << distance;
    }
}

TEST(PathMeasure, AFlattenedCircleHasItsLengthAndOffsetsToAnother)
{
    Polycurve circle = Circle({}, kInch).GetPolyline();
    EXPECT_NEAR(UTLGenerateNodeLengthArray(circle).back(), 2 * std::numbers::pi * kInch, 500);
    // The circle runs anticlockwise, so its right, the negative side, is outward and the radius
    // doubles.
    UTLOffsetFlattenedCurve(circle, -kInch);
    for (const POINT point : circle.GetPoints())
        EXPECT_NEAR(Length(BvnMath::ToVector(point)), 2 * kInch, 100);
}

TEST(PathMeasure, OffsetsToTheLeftWithMitredCorners)
{
    Polycurve path = Combined({OpenPath({{0, 0}, {100, 0}, {100, 0}, {100, -50}}), BuildRectangle(20, -20)});
    UTLOffsetFlattenedCurve(path, 10);
    // The way turns right at (100, 0), so the left side is the outer one and its edges meet at
    // (110, 10). The repeated point moves with its twin.
    const POINT expected[] = {{0, 10},  {110, 10}, {110, 10},  {110, -50}, {-10, 10},
                              {30, 10}, {30, -30}, {-10, -30}, {-10, 10}};
    EXPECT_THAT(PointsOf(path), ElementsAreArray(expected));
}

TEST(PathMeasure, ASharpOuterCornerIsCutOffByAnAddedPoint)
{
    // Out along the x axis and back, a little higher: the path turns left by nearly half a turn.
    const Polycurve spike = OpenPath({{0, 0}, {1000, 0}, {0, 100}});

    Polycurve outside = spike;
    UTLOffsetFlattenedCurve(outside, -10);
    ASSERT_EQ(outside.GetCount(), 4u);
    EXPECT_EQ(outside.GetPoints()[1], (POINT{1000, -10}));
    // The corner moved with the second edge instead of the first: about (1001, 10), still 10 from
    // the old corner. One mitre point would lie far out where the two lines meet.
    const POINT cut = outside.GetPoints()[2];
    EXPECT_NEAR(Length(BvnMath::ToVector(cut) - BvnMath::Vector{1000, 0}), 10, 0.8);
    EXPECT_GT(cut.x, 1000);
    EXPECT_THAT(TypesOf(outside), ElementsAre(Node::kOpenStart, Node::kLineTo, Node::kLine, Node::kLineTo));

    // On the inner side the corner keeps one point, however far the lines would meet.
    Polycurve inside = spike;
    UTLOffsetFlattenedCurve(inside, 10);
    ASSERT_EQ(inside.GetCount(), 3u);
    EXPECT_LT(inside.GetPoints()[1].x, 1000);
}

TEST(PathMeasure, AClosedPathCutAtItsStartStillEndsThere)
{
    Polycurve needle = ClosedPath({{0, 0}, {1000, 50}, {1000, -50}});
    UTLOffsetFlattenedCurve(needle, 10);
    const std::span<const POINT> points = needle.GetPoints();
    // Four nodes and the point that cuts the sharp tip at the start. That tip is also the end, so
    // the last point has to equal the first and keep the closed mark.
    ASSERT_EQ(points.size(), 5u);
    EXPECT_EQ(points.front(), points.back());
    EXPECT_TRUE(Node::IsClosed(needle.GetNodeTypes().front()));
    EXPECT_TRUE(Node::IsClosed(needle.GetNodeTypes().back()));
    EXPECT_FALSE(Node::IsClosed(needle.GetNodeTypes()[points.size() - 2]));
    // The needle runs clockwise, so left of its way is outside.
    const SimplePolypoly unmoved(ClosedPath({{0, 0}, {1000, 50}, {1000, -50}}));
    for (const POINT point : points)
        EXPECT_FALSE(unmoved.Contains(point)) << point.x << " " << point.y;
}

TEST(PathMeasure, OnACircleTheAngleFollowsTheWayRound)
{
    const double radius = kInch;
    for (const double way : {1.0, -1.0}) {
        Polycurve circle = Circle({}, kInch).GetPolyline();
        circle.TransformPoints({.xx = way});
        const std::vector<double> lengths = UTLGenerateNodeLengthArray(circle);
        const double length = lengths.back();
        for (const double distance : {0.0, length / 8, length / 3, length * 0.77, std::round(length)}) {
            const PathPosition position = UTLFastGotoPathLength(circle, lengths, distance);
            ASSERT_TRUE(position.angle) << distance;
            const BvnMath::Vector radial = BvnMath::ToVector(position.point);
            EXPECT_NEAR(Length(radial), radius, 300);
            const double expected = std::atan2(radial.y, radial.x) * 180 / std::numbers::pi + way * 90;
            // The remainder brings differences such as 359 degrees to -1. Flattened edges are
            // chords, so a few degrees remain.
            const double error = std::remainder(*position.angle / double(kDegree) - expected, 360.0);
            EXPECT_NEAR(error, 0, 3) << way << " " << distance;
        }
    }
}

TEST(PathMeasure, ARectangleEitherWayRoundTurnsAndOffsetsItsOwnWay)
{
    const struct
    {
        int32_t height;
        int32_t edgeAngles[4];
        RECT offsetBox;
    } cases[] = {
        // Anticlockwise: left of the way is inside.
        {50, {0, 90, 180, 270}, {10, 40, 90, 10}},
        // Clockwise, below the x axis: left of the way is outside.
        {-50, {0, 270, 180, 90}, {-10, 10, 110, -60}},
    };
    for (const auto& [height, edgeAngles, offsetBox] : cases) {
        Polycurve rectangle = BuildRectangle(100, height).GetPolyline();
        const std::vector<double> lengths = UTLGenerateNodeLengthArray(rectangle);
        ASSERT_DOUBLE_EQ(lengths.back(), 300);
        // Edges of 100, 50, 100 and 50 end at 100, 150, 250 and 300; these are their middles.
        const double middles[] = {50, 125, 200, 275};
        for (int edge = 0; edge < 4; ++edge) {
            const PathPosition position = UTLFastGotoPathLength(rectangle, lengths, middles[edge]);
            EXPECT_EQ(position.angle, edgeAngles[edge] * kDegree) << height << " " << edge;
        }
        EXPECT_EQ(UTLFastGotoPathLength(rectangle, lengths, 300).angle, edgeAngles[3] * kDegree);

        UTLOffsetFlattenedCurve(rectangle, 10);
        EXPECT_EQ(rectangle.GetTightBBox(), offsetBox) << height;
    }
}

TEST(PathMeasure, FacePointsLieOnTheShape)
{
    const Polycurve triangle = ClosedPath({{0, 0}, {50, 80}, {100, 0}});
    const std::pair<ShapeFace, POINT> cases[] = {
        {ShapeFace::Top, {50, 80}},  {ShapeFace::Right, {75, 40}}, {ShapeFace::Bottom, {50, 0}},
        {ShapeFace::Left, {25, 40}}, {ShapeFace{0}, {50, 80}},
    };
    // A side face is taken at half the height of the box: at y = 40 the right edge of the triangle
    // is at x = 75. A face of 0 is treated as the top.
    for (const auto& [face, point] : cases)
        EXPECT_EQ(UTLGetFacePoint(triangle.GetTightBBox(), triangle, face), point);

    const Polycurve circle = Circle({500, 500}, 100);
    const std::pair<ShapeFace, POINT> onCircle[] = {
        {ShapeFace::Top, {500, 600}},
        {ShapeFace::Right, {600, 500}},
        {ShapeFace::Bottom, {500, 400}},
        {ShapeFace::Left, {400, 500}},
    };
    for (const auto& [face, point] : onCircle) {
        const POINT found = UTLGetFacePoint(circle.GetTightBBox(), circle, face);
        EXPECT_NEAR(found.x, point.x, 1) << static_cast<int>(face);
        EXPECT_NEAR(found.y, point.y, 1) << static_cast<int>(face);
    }
}

} // namespace
