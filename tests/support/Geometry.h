/*
 * Makes outlines for tests from a few points or a radius, and prints points and rectangles
 * readably when an expectation fails. GoogleTest finds the PrintTo overloads by the type of their
 * argument.
 */
#pragma once

#include <QmkCrv/Polycurve.h>
#include <Windows/Types.h>

#include <ostream>

inline void PrintTo(const POINT& point, std::ostream* out)
{
    *out << '(' << point.x << ", " << point.y << ')';
}

inline void PrintTo(const RECT& rect, std::ostream* out)
{
    *out << '{' << rect.left << ", " << rect.top << ", " << rect.right << ", " << rect.bottom << '}';
}

/// A subpath of straight lines that is left open.
inline QmkCrv::Polycurve OpenPath(std::initializer_list<POINT> points)
{
    QmkCrv::Polycurve path;
    // The path is empty only for the first point, which therefore starts the subpath; three points
    // give one start and two lines. An empty list gives an empty path.
    for (const POINT point : points)
        path.PushBack(point, path.IsEmpty() ? QmkCrv::Node::kOpenStart : QmkCrv::Node::kLineTo);
    return path;
}

inline QmkCrv::Polycurve ClosedPath(std::initializer_list<POINT> points)
{
    QmkCrv::Polycurve path = OpenPath(points);
    path.Close();
    return path;
}

/// Runs anticlockwise, from its leftmost point.
inline QmkCrv::Polycurve Circle(POINT centre, int32_t radius)
{
    const double r = radius;
    // Corners as round as half the side leave no straight edges. The box is then moved by the
    // centre less the radius: radius 10 about (50, 50) moves it by (40, 40).
    QmkCrv::Polycurve circle = QmkCrv::BuildRectangle(2 * radius, 2 * radius, {r, r, r, r});
    circle.TranslatePoints({centre.x - r, centre.y - r});
    return circle;
}

inline QmkCrv::Polycurve Combined(std::initializer_list<QmkCrv::Polycurve> parts)
{
    QmkCrv::Polycurve whole;
    // Each part stays a subpath of its own, in the order given, which is how RingFrame puts a hole
    // in a disc.
    for (const QmkCrv::Polycurve& part : parts)
        whole.PushBack(part);
    return whole;
}
