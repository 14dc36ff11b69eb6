#pragma once

#include <BvnPlatform/Export.h>
#include <QmkCrv/Polycurve.h>

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

// Walking along a polyline (PolycurveT::GetPolyline). The step from one subpath to the next has no length.
// `nodeLengths` is what UTLGenerateNodeLengthArray gave for that same polyline.

namespace QmkCrv {

struct PathPosition
{
    POINT point;
    /// The direction of the path in millionths of a degree, from 0 up to a full turn.
    /// Nothing when the path has no point at that distance; `point` is then its nearer end.
    std::optional<int32_t> angle;
};

struct ClosestPoint
{
    POINT point;
    /// From the start, along the path.
    double distance = 0;
};

/// What a distance beyond either end of a path means.
enum class PathWalk
{
    StopAtEnds,
    WrapAround,
};

enum class ShapeFace : int32_t
{
    Top = 1,
    Right = 2,
    Bottom = 3,
    Left = 4,
};

} // namespace QmkCrv

/// The length along the path at each point. The last entry is the length of the path.
QMKHOST_API std::vector<double> UTLGenerateNodeLengthArray(const QmkCrv::Polycurve& polyline);

/// The place at a distance from the start. Up to one unit beyond an end still counts as that end.
QMKHOST_API QmkCrv::PathPosition UTLFastGotoPathLength(const QmkCrv::Polycurve& polyline,
                                                       std::span<const double> nodeLengths, double distance,
                                                       QmkCrv::PathWalk walk = QmkCrv::PathWalk::StopAtEnds);

/// Of equally near points, the first. All zeros for an empty path.
QMKHOST_API QmkCrv::ClosestPoint UTLGetClosestPointOnPath(const QmkCrv::Polycurve& polyline,
                                                          std::span<const double> nodeLengths, POINT point);

/// Where a line from the middle of one side of `bounds`, heading inwards, first meets the shape; that middle itself
/// when it never does. An unknown face counts as the top.
QMKHOST_API POINT UTLGetFacePoint(const RECT& bounds, const QmkCrv::Polycurve& polyline, QmkCrv::ShapeFace face);

/// Moves the path to the left of its direction, so upwards where it runs to the right; to the other side for a
/// negative offset. Corners are mitred, except that the outer side of a corner sharper than about 29 degrees is cut
/// off by a line, which adds a point there.
QMKHOST_API void UTLOffsetFlattenedCurve(QmkCrv::Polycurve& polyline, double offset);
