// Where the two placements differ: how the baseline stands off the path, where mirrored text starts, and how settings
// of older documents are read.

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <span>
#include <tuple>
#include <utility>

#include <BvnMath/Matrix.h>
#include <BvnMath/Rounding.h>

#include "format/Formatter.h"
#include "format/FormatterVersions.h"
#include "format/fitpath/FitToPathAlgorithm.h"
#include "format/fitpath/FitPathValues.h"
#include "glyphs/GlyphCluster.h"

using BvnMath::ClampToInt32;
using BvnMath::RoundToInt32;
using FitPathValues::kAlignCentre;
using FitPathValues::kAlignEnd;
using FitPathValues::kInvertTolerance;
using FitPathValues::kStartRatioUnits;

namespace {

constexpr int32_t kAlignTop = 1;
constexpr int32_t kAlignBottom = 3;
constexpr int32_t kAlignRight = 2;
constexpr int32_t kAlignLeft = 4;

/// How much the frame stretches lengths across the baseline.
double VerticalScale(const MATRIX& matrix)
{
    return std::sqrt(matrix.xy * matrix.xy + matrix.yy * matrix.yy);
}

/// The offset for the placements that both versions agree on; nothing for the others.
std::optional<int32_t> SharedOffset(const FITTEXTDATA& data)
{
    switch (data.verticalPlacement) {
    case FitPlacement::AtDistance:
        return data.explicitDistance;
    case FitPlacement::OnPath:
    case FitPlacement::UnderPath:
    case FitPlacement::Centred:
        return std::nullopt;
    default:
        return 0;
    }
}

int32_t Scaled(int64_t length, const MATRIX& matrix)
{
    return RoundToInt32(static_cast<double>(length) * VerticalScale(matrix));
}

/// Whether the start moves to make room for text that is flipped left to right, whose straight line then runs
/// backwards from x = 0. On a closed path and when centred the text is placed about its middle instead.
bool StartsMirrored(std::span<const LineOrderCluster> clusters, const FITTED_TEXT_PARAMETERS& parameters,
                    const MATRIX& base)
{
    return !clusters.empty() && !parameters.closed && parameters.data.alignment != kAlignCentre && base.xx < 0;
}

/// Whether the text runs the way its side alone would have it.
bool SideAgrees(const FITTED_TEXT_PARAMETERS& parameters)
{
    return parameters.data.OnOtherSide() == parameters.reversed;
}

} // namespace

std::unique_ptr<FitToPathAlgorithm> QmkTxt::WFormatter::CreateFitToPathAlgorithm() const
{
    return std::make_unique<FitToPathAlgorithm_P2>();
}

std::unique_ptr<FitToPathAlgorithm> QmkTxt::WFormatter15::CreateFitToPathAlgorithm() const
{
    return std::make_unique<FitToPathAlgorithm_P1>();
}

// ---- The 1500 rules

int32_t FitToPathAlgorithm_P1::GetVerticalOffset(const FITTEXTDATA& data, const MATRIX& matrix, int32_t bottom,
                                                 int32_t top) const
{
    if (const std::optional<int32_t> offset = SharedOffset(data))
        return *offset;
    switch (data.verticalPlacement) {
    case FitPlacement::OnPath:
        return Scaled(-int64_t{bottom}, matrix);
    case FitPlacement::UnderPath:
        return Scaled(-int64_t{top}, matrix);
    default:
        // Half the height, measured downwards from the baseline.
        return Scaled((int64_t{bottom} - top) / 2, matrix);
    }
}

int32_t FitToPathAlgorithm_P1::AdjustStart(int32_t start) const
{
    const std::span<const LineOrderCluster> clusters = GetLineClusters();
    if (!StartsMirrored(clusters, Parameters(), BaseMatrix()))
        return start;
    // The room is made in the way the text runs along the path.
    const int64_t way = Geometry().Direction();
    const int64_t span = int64_t{clusters.back().origin.x} - clusters.front().origin.x;
    if (Parameters().data.alignment == kAlignEnd)
        return ClampToInt32(start - 2 * way * (span + clusters.back().cluster->GetGlyphsAdvance()));
    return ClampToInt32(start + way * span);
}

int32_t FitToPathAlgorithm_P1::StartShortfall() const
{
    // Flipped text from the start is moved on by its span without its last cluster's advance, so that cluster's
    // middle falls off the end where the text begins although the newer rules, moving the whole width, find it room.
    // Documents of these rules keep their start; what lands short of it by no more than that advance is piled there,
    // as artistic text's always was, rather than taking the paragraph's whole line into the next frame.
    const std::span<const LineOrderCluster> clusters = GetLineClusters();
    if (!StartsMirrored(clusters, Parameters(), BaseMatrix()) || Parameters().data.alignment == kAlignEnd)
        return 0;
    return std::max(clusters.back().cluster->GetGlyphsAdvance(), 0);
}

namespace {

/// Older documents that kept their start on the other side, unadjusted, stored where the text began as a ratio.
bool KeepsStoredStart(const FITTEXTDATA& data)
{
    return data.noOverlapAdjust && data.startRatio > 0 && data.otherSide;
}

/// Moves the distance so that the text starts where the stored ratio put it rather than where its anchor goes.
void CarryStoredStart(FITTED_TEXT_PARAMETERS& parameters, FITTED_TEXT_PARAMETERS& working,
                      const FitPathGeometry& geometry, const FitAnchor& anchor)
{
    FITTEXTDATA& data = parameters.data;
    const int32_t stored = RoundToInt32(data.startRatio * geometry.PlacementPath().length / kStartRatioUnits);
    const int32_t found =
        geometry.GetStartPosition(anchor.left, anchor.right, parameters, true, QmkCrv::PathWalk::StopAtEnds);
    const int64_t change = SideAgrees(parameters) ? int64_t{stored} - found : int64_t{found} - stored;
    data.distance = ClampToInt32(data.distance + change);
    working.data.distance = data.distance;
}

/// The distance as it reads along the path in the frame's space, where the old documents measured it.
int32_t DistanceInFrameSpace(FitPathGeometry& geometry, FITTED_TEXT_PARAMETERS& working,
                             const FITTED_TEXT_PARAMETERS& parameters)
{
    geometry.ExchangeSpaces();
    working.pathMatrix.Invert(kInvertTolerance);
    working.data.distance = parameters.data.distance;
    const int32_t along = geometry.GetStartPosition(0, 0, working, true, QmkCrv::PathWalk::WrapAround);
    working.data.distance = 0;
    const int32_t origin = geometry.GetStartPosition(0, 0, working, true, QmkCrv::PathWalk::StopAtEnds);
    return ClampToInt32(SideAgrees(parameters) ? int64_t{along} - origin : int64_t{origin} - along);
}

void Exchange(int32_t& value, int32_t one, int32_t other)
{
    if (value == one)
        value = other;
    else if (value == other)
        value = one;
}

/// A flipped frame faces the shape from the other side.
void FaceAsFlipped(FITTEXTDATA& data, const MATRIX& pathMatrix)
{
    if (pathMatrix.yy < 0)
        Exchange(data.alignment, kAlignTop, kAlignBottom);
    if (pathMatrix.xx < 0)
        Exchange(data.alignment, kAlignRight, kAlignLeft);
}

/// Once round a closed path is no distance at all, so a distance back from the start is one forward from it.
void WrapBackwardDistance(FITTEXTDATA& data, int64_t length)
{
    if (data.distance >= 0 || length <= 0)
        return;
    int64_t distance = data.distance % length;
    if (distance < 0)
        distance += length;
    data.distance = static_cast<int32_t>(distance);
}

} // namespace

void FitToPathAlgorithm_P1::ConvertLegacyParameters()
{
    CollectLineClusters();
    FITTED_TEXT_PARAMETERS& parameters = Parameters();
    FITTEXTDATA& data = parameters.data;
    const auto orientation = static_cast<int32_t>(data.orientation);
    if (orientation < static_cast<int32_t>(FitOrientation::Rotated) ||
        orientation > static_cast<int32_t>(FitOrientation::HorizontalSkew))
        return;

    // Older documents kept the text's distance from the path as a placement; it becomes an explicit distance.
    FITTED_TEXT_PARAMETERS working(parameters);
    const int32_t offset = GetVerticalOffset(data, working.pathMatrix, Bottom(), Top());
    data.explicitDistance = offset;
    data.verticalPlacement = FitPlacement::AtDistance;

    FitPathGeometry geometry;
    if (!geometry.Build(working, working.pathMatrix, offset))
        return;
    if (KeepsStoredStart(data)) {
        FitAnchor anchor;
        FindAnchor(anchor);
        CarryStoredStart(parameters, working, geometry, anchor);
    }
    data.distance = DistanceInFrameSpace(geometry, working, parameters);
    if (parameters.closed) {
        FaceAsFlipped(data, parameters.pathMatrix);
        WrapBackwardDistance(data, std::llround(geometry.PlacementPath().length));
    }
}

// ---- The 1600 rules and later ones

int32_t FitToPathAlgorithm_P2::GetVerticalOffset(const FITTEXTDATA& data, const MATRIX& matrix, int32_t bottom,
                                                 int32_t top) const
{
    if (const std::optional<int32_t> offset = SharedOffset(data))
        return *offset;
    // Flipped upside down, the text's extent is turned over too.
    if (data.mirrorVertically)
        std::tie(bottom, top) = std::pair(-top, -bottom);
    switch (data.verticalPlacement) {
    case FitPlacement::OnPath:
        return Scaled(-int64_t{bottom}, matrix);
    case FitPlacement::UnderPath:
        return Scaled(-int64_t{top}, matrix);
    default:
        return Scaled(-((int64_t{bottom} + top) / 2), matrix);
    }
}

int32_t FitToPathAlgorithm_P2::AdjustStart(int32_t start) const
{
    const std::span<const LineOrderCluster> clusters = GetLineClusters();
    if (!StartsMirrored(clusters, Parameters(), BaseMatrix()))
        return start;
    // The room is made in the way the text runs along the path.
    const int64_t width = Geometry().Direction() * (int64_t{clusters.back().origin.x} - clusters.front().origin.x +
                                                    clusters.back().cluster->GetGlyphsAdvance());
    if (Parameters().data.alignment == kAlignEnd)
        return ClampToInt32(start - width);
    return ClampToInt32(start + width);
}
