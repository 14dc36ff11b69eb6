/*
 * Welds combined paths with CLPWeld2 and judges the result by the signed area of each subpath,
 * where outlines count as positive and holes as negative. The rectangle helpers set the direction
 * by the order of their corners, so one table can mix shapes, holes and islands.
 */
#include "support/Geometry.h"

#include <QmkGfx/Weld.h>

#include <gmock/gmock.h>

namespace {

using namespace QmkCrv;

constexpr int32_t kInch = 254000;

/// Positive for a clockwise subpath.
double SignedArea(const Polycurve& subpath)
{
    const Polycurve polyline = subpath.GetPolyline();
    const auto points = polyline.GetPoints();
    double area = 0;
    // Each edge adds its width times its mean height, with y upward. The 0.0 makes the product a
    // double, since coordinates 400 inches away would overflow 32 bits.
    for (size_t i = 1; i < points.size(); ++i)
        area += (points[i].x - points[i - 1].x) * (points[i].y + points[i - 1].y + 0.0) / 2;
    return area;
}

std::vector<double> WeldedAreas(const Polycurve& shapes)
{
    std::vector<double> areas;
    for (const Polycurve& subpath : CLPWeld2(shapes).value().GetSubpaths()) {
        EXPECT_TRUE(Node::IsClosed(subpath.GetNodeTypes().front()));
        areas.push_back(SignedArea(subpath));
    }
    // Sorting makes the order of the subpaths irrelevant and puts the holes last.
    std::ranges::sort(areas, std::greater());
    return areas;
}

Polycurve Clockwise(int32_t left, int32_t top, int32_t right, int32_t bottom)
{
    return ClosedPath({{left, top}, {right, top}, {right, bottom}, {left, bottom}});
}

Polycurve Anticlockwise(int32_t left, int32_t top, int32_t right, int32_t bottom)
{
    return Clockwise(right, top, left, bottom);
}

TEST(Weld, UnitesShapesAndKeepsHoles)
{
    const Polycurve square = Clockwise(0, 100, 100, 0);
    const Polycurve hole = Anticlockwise(20, 80, 80, 20);
    // In the first case two squares of 10000 share 50 * 50, which leaves 17500. In the last the
    // bar adds 2 * 50 * 20 outside the square and splits the hole into two parts of 60 * 20.
    const std::pair<Polycurve, std::vector<double>> cases[] = {
        {Combined({square, Clockwise(50, 150, 150, 50)}), {17500}},
        {Combined({square, Anticlockwise(50, 150, 150, 50)}), {17500}},
        {Combined({square, Clockwise(100, 100, 200, 0)}), {20000}},
        {Combined({square, Clockwise(20, 80, 80, 20)}), {10000}},
        {Combined({square, Anticlockwise(200, 10, 210, 0)}), {10000, 100}},
        {Combined({square, hole, Clockwise(40, 60, 60, 40)}), {10000, 400, -3600}},
        {Combined({Anticlockwise(0, 100, 100, 0), Clockwise(20, 80, 80, 20)}), {10000, -3600}},
        {Combined({square, hole, Clockwise(-50, 60, 150, 40)}), {12000, -1200, -1200}},
    };
    for (const auto& [shapes, areas] : cases)
        EXPECT_EQ(WeldedAreas(shapes), areas);
}

TEST(Weld, KeepsCurvesFarFromTheOrigin)
{
    const POINT centre{400 * kInch, -400 * kInch};
    const Polycurve circles = Combined({Circle(centre, kInch), Circle({centre.x + kInch, centre.y}, kInch)});
    const Polycurve welded = CLPWeld2(circles).value();
    EXPECT_EQ(welded.GetTightBBox(), circles.GetTightBBox());
    EXPECT_LT(welded.GetCount(), 40u);

    // Two unit circles, less the lens that they share.
    const double expected = 4 * std::numbers::pi / 3 + std::sqrt(3.0) / 2;
    // Dividing twice avoids kInch * kInch, which does not fit into an int32_t.
    EXPECT_NEAR(SignedArea(welded) / kInch / kInch, expected, 0.005);
}

TEST(Weld, GivesNothingWithoutArea)
{
    EXPECT_FALSE(CLPWeld2({}));
    // A line there and back and a single point enclose nothing, so no path comes out.
    EXPECT_FALSE(CLPWeld2(Combined({ClosedPath({{0, 0}, {10, 10}}), ClosedPath({{5, 5}})})));
}

} // namespace
