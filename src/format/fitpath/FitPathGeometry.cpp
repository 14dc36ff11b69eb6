#include "format/fitpath/FitPathGeometry.h"
#include "format/fitpath/FitPathValues.h"

#include <BvnMath/Angle.h>
#include <BvnMath/Matrix.h>
#include <BvnMath/Rounding.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <new>
#include <numbers>

using BvnMath::RoundToInt32;
using FitPathValues::kAlignCentre;
using FitPathValues::kAlignEnd;
using FitPathValues::kInvertTolerance;

namespace {

/// Segment angles are kept in millionths of a radian.
constexpr double kAngleScale = 1000000.0;
/// Of two neighbouring segment angles, a rise within these bounds is a turn towards the text.
constexpr int64_t kLeastTurn = 2001;
constexpr int64_t kMostTurn = 179999999;
/// What DetectTurn finds: no turn, or one that the glyphs must be kept apart at.
constexpr int32_t kNoTurn = 0;
constexpr int32_t kTurnTowardsText = 1;
/// A turn lies between two segments, so it needs three points.
constexpr size_t kLeastPointsOfATurn = 3;

bool IsOrientation(const FITTEXTDATA& data, FitOrientation orientation)
{
    return data.orientation == orientation;
}

bool IsKnownOrientation(const FITTEXTDATA& data)
{
    const int32_t value = static_cast<int32_t>(data.orientation);
    return value >= static_cast<int32_t>(FitOrientation::Rotated) &&
           value <= static_cast<int32_t>(FitOrientation::UprightInPathSpace);
}

int32_t DirectionOf(const FITTED_TEXT_PARAMETERS& parameters)
{
    const bool side = parameters.data.OnOtherSide();
    if (!parameters.reversed)
        return side ? FitPathGeometry::kBackwards : FitPathGeometry::kForwards;
    return side ? FitPathGeometry::kForwards : FitPathGeometry::kBackwards;
}

/// The direction from `from` to `to` in millionths of a radian, in [0, 2π).
int32_t SegmentAngle(POINT from, POINT to)
{
    const BvnMath::Vector back = BvnMath::ToVector(from) - BvnMath::ToVector(to);
    const double angle =
        BvnMath::Radians::NormalizeAngle(BvnMath::Radians::VectorToAngle(back) + std::numbers::pi);
    return RoundToInt32(angle * kAngleScale);
}

void Measure(MeasuredPath& path)
{
    path.nodeLengths = UTLGenerateNodeLengthArray(path.polyline);
    path.length = path.nodeLengths.empty() ? 0 : path.nodeLengths.back();
}

double ClosestDistance(const MeasuredPath& path, POINT point)
{
    return UTLGetClosestPointOnPath(path.polyline, path.nodeLengths, point).distance;
}

/// Where the alignment puts the straight line's x = 0: `term` is measured along the way the text runs, from `base`.
struct AlignedStart
{
    double term = 0;
    double base = 0;
};

int64_t HalfSpan(int32_t lead, int32_t trail)
{
    return (int64_t{lead} + trail) / 2;
}

/// An open path aligns the text at its start, middle or end, and text that runs backwards starts from its far end.
AlignedStart StartOnOpenPath(const FITTED_TEXT_PARAMETERS& parameters, double length, int32_t lead, int32_t trail)
{
    const int32_t alignment = parameters.data.alignment;
    AlignedStart aligned;
    if (alignment == kAlignEnd)
        aligned.term = length - trail;
    else if (alignment == kAlignCentre)
        aligned.term = length * 0.5 - static_cast<double>(HalfSpan(lead, trail));
    else
        aligned.term = -static_cast<double>(lead);
    if (parameters.data.OnOtherSide() != parameters.reversed)
        aligned.base = length;
    else if (alignment == kAlignEnd)
        aligned.base = lead;
    return aligned;
}

} // namespace

void FitPathGeometry::Clear()
{
    m_documentPath = {};
    m_framePath = {};
    m_segmentAngles.clear();
}

bool FitPathGeometry::UsesFrameSpace(const FITTEXTDATA& data)
{
    if (IsOrientation(data, FitOrientation::UprightInPathSpace))
        return false;
    const bool mirrored = data.mirrorVertically || data.mirrorHorizontally;
    return IsKnownOrientation(data) || !mirrored;
}

bool FitPathGeometry::Build(const FITTED_TEXT_PARAMETERS& parameters, const MATRIX& frameTransform, int32_t offset)
{
    Clear();
    m_frameSpace = UsesFrameSpace(parameters.data);
    m_direction = DirectionOf(parameters);
    if (!FlattenAndOffset(parameters, m_direction * offset)) {
        Clear();
        return false;
    }
    try {
        m_framePath.polyline = m_documentPath.polyline;
        m_framePath.polyline.UnTransformPoints(frameTransform);
        Measure(m_documentPath);
        Measure(m_framePath);
    } catch (const std::bad_alloc&) {
        Clear();
        return false;
    }
    // A path whose length rounds to nothing has no room for a character, and distances along it could not be
    // wrapped round it.
    if (m_documentPath.polyline.IsEmpty() || m_framePath.polyline.IsEmpty() || m_documentPath.nodeLengths.empty() ||
        std::lround(PlacementPath().length) == 0) {
        Clear();
        return false;
    }
    // The turn test made while flattening saw the path before it was offset and mapped; the final one is kept.
    DetectTurn(parameters);
    return true;
}

bool FitPathGeometry::FlattenAndOffset(const FITTED_TEXT_PARAMETERS& parameters, int32_t offset)
{
    try {
        m_documentPath.polyline = parameters.path.GetPolyline();
        const std::span<const POINT> points = m_documentPath.polyline.GetPoints();
        m_segmentAngles.assign(points.size(), 0);
        for (size_t i = 0; i + 1 < points.size(); ++i)
            m_segmentAngles[i] = SegmentAngle(points[i], points[i + 1]);
        DetectTurn(parameters);
        if (offset != 0)
            UTLOffsetFlattenedCurve(m_documentPath.polyline, offset);
    } catch (const std::bad_alloc&) {
        m_segmentAngles.clear();
        m_documentPath = {};
        return false;
    }
    return true;
}

int32_t FitPathGeometry::DetectTurn(const FITTED_TEXT_PARAMETERS& parameters)
{
    const FITTEXTDATA& data = parameters.data;
    m_turnMode = kNoTurn;
    if (data.noOverlapAdjust || IsOrientation(data, FitOrientation::VerticalSkew) ||
        IsOrientation(data, FitOrientation::HorizontalSkew))
        return m_turnMode;
    if (IsOrientation(data, FitOrientation::Upright)) {
        m_turnMode = kTurnTowardsText;
        return m_turnMode;
    }
    const MeasuredPath& path = PlacementPath().polyline.IsEmpty() ? m_documentPath : PlacementPath();
    const size_t count = path.polyline.GetCount();
    if (count < kLeastPointsOfATurn)
        return m_turnMode;
    const bool reversed = (m_direction == kForwards && data.mirrorVertically) ||
                          (m_direction == kBackwards && !data.mirrorVertically);
    // Offsetting may have added points that have no angle of their own.
    const size_t measured = std::min(count, m_segmentAngles.size());
    for (size_t i = 0; i + 2 < measured; ++i) {
        const int64_t first = reversed ? m_segmentAngles[i + 1] : m_segmentAngles[i];
        const int64_t second = reversed ? m_segmentAngles[i] : m_segmentAngles[i + 1];
        const int64_t rise = second - first;
        if (rise >= kLeastTurn && rise <= kMostTurn) {
            m_turnMode = kTurnTowardsText;
            break;
        }
    }
    return m_turnMode;
}

int32_t FitPathGeometry::GetStartPosition(int32_t lead, int32_t trail, const FITTED_TEXT_PARAMETERS& parameters,
                                          bool reproject, QmkCrv::PathWalk walk) const
{
    const FITTEXTDATA& data = parameters.data;
    const MATRIX& pathMatrix = parameters.pathMatrix;
    const MeasuredPath& placement = PlacementPath();
    const bool remeasure = reproject && m_frameSpace;

    // The distance along the placement path of a point found on the document-space one.
    const auto distanceOf = [&](POINT onDocumentPath) {
        const QmkCrv::ClosestPoint closest =
            UTLGetClosestPointOnPath(m_documentPath.polyline, m_documentPath.nodeLengths, onDocumentPath);
        if (!remeasure)
            return closest.distance;
        return ClosestDistance(placement, InverseTransformPoint(pathMatrix, closest.point));
    };

    double face = 0;
    if (parameters.closed) {
        const bool turned = pathMatrix.xy != 0 || pathMatrix.yx != 0;
        const MeasuredPath& shape = turned ? m_framePath : m_documentPath;
        POINT facing = UTLGetFacePoint(shape.polyline.GetTightBBox(), shape.polyline,
                                       static_cast<QmkCrv::ShapeFace>(data.alignment));
        if (turned)
            facing = pathMatrix.Transform(facing);
        face = distanceOf(facing);
    }

    const double reach = std::fabs(static_cast<double>(data.distance));
    const POINT reached = UTLFastGotoPathLength(m_documentPath.polyline, m_documentPath.nodeLengths, reach, walk).point;
    double along = distanceOf(reached);
    if (data.distance < 0)
        along = -along;

    const AlignedStart aligned = parameters.closed ? AlignedStart{-static_cast<double>(HalfSpan(lead, trail)), face}
                                                   : StartOnOpenPath(parameters, placement.length, lead, trail);
    return RoundToInt32(m_direction * (aligned.term + along) + aligned.base);
}

void FitPathGeometry::SetDistanceFromPoint(FITTED_TEXT_PARAMETERS& parameters, POINT point,
                                           const MATRIX& frameTransform) const
{
    FITTEXTDATA& data = parameters.data;
    if (!IsOrientation(data, FitOrientation::UprightInPathSpace))
        point = InverseTransformPoint(frameTransform, point);
    // Where the text starts before any distance: the old distance must not count towards the new one.
    data.distance = 0;
    const double start = GetStartPosition(0, 0, parameters, true, QmkCrv::PathWalk::StopAtEnds);
    const double along = ClosestDistance(PlacementPath(), point);
    const bool forwards = data.OnOtherSide() == parameters.reversed;
    data.distance = RoundToInt32(forwards ? along - start : start - along);

    // A distance of exactly the rounded length, beyond the true one, would land past the end.
    const double length = PlacementPath().length;
    const int32_t magnitude = std::abs(data.distance);
    if (magnitude > length && magnitude == std::lround(length))
        data.distance = (data.distance < 0 ? -1 : 1) * (magnitude - 1);
}

int32_t GetFittedTextVerticalOffset(const QmkCrv::Polycurve& outlines, const FITTEXTDATA& data, const MATRIX& matrix)
{
    if (data.verticalPlacement == FitPlacement::AtDistance)
        return data.explicitDistance;
    if (data.verticalPlacement == FitPlacement::Baseline || outlines.IsEmpty())
        return 0;
    const RECT bounds = outlines.GetTightBBox();
    const double scale = std::sqrt(matrix.xy * matrix.xy + matrix.yy * matrix.yy);
    const double depth = std::fabs(static_cast<double>(bounds.bottom));
    switch (data.verticalPlacement) {
    case FitPlacement::OnPath:
        return BvnMath::TruncateToInt32(depth * scale);
    case FitPlacement::UnderPath:
        return BvnMath::TruncateToInt32(-static_cast<double>(bounds.top) * scale);
    case FitPlacement::Centred: {
        const int64_t middle = (static_cast<int64_t>(depth) + bounds.top) / 2;
        return BvnMath::TruncateToInt32(-static_cast<double>(middle) * scale);
    }
    default:
        return 0;
    }
}

POINT InverseTransformPoint(const MATRIX& matrix, POINT point)
{
    MATRIX inverse = matrix;
    if (!inverse.Invert(kInvertTolerance))
        return point;
    return inverse.Transform(point);
}
