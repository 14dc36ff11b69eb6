// What the host's fit tool shows while it tries a path or settings: the outlines of the fitted characters, and where
// the path would run at the start, middle and end of the text for each vertical placement. Both come from a cache
// that the first question after the preview begins fills.

#include "format/fitpath/FitToPathImp.h"

#include <BvnMath/Matrix.h>
#include <BvnMath/Rounding.h>

#include <cmath>
#include <cstdlib>
#include <limits>

#include "chars/Character.h"
#include "chars/Kerning.h"
#include "core/FrameArray.h"
#include "core/Paragraph.h"
#include "core/TextImp.h"
#include "format/LineArray.h"
#include "format/fitpath/FitPathValues.h"
#include "glyphs/GlyphCluster.h"

using BvnMath::ClampToInt32;
using FitToPathAPI::SnapLine;
using FitToPathAPI::SnapPoint;

namespace {

/// Where a snap point lies along the text, as the alignments count.
constexpr int32_t kAtStart = FitPathValues::kAlignStart;
constexpr int32_t kAtEnd = FitPathValues::kAlignEnd;
constexpr int32_t kAtMiddle = FitPathValues::kAlignCentre;

/// The line that the baseline placement asks for alone.
constexpr size_t kBaselineLine = 1;

/// A product of a length and a scale, cut towards zero as the vertical offsets of fitted text are.
int32_t Scaled(double length, double scale)
{
    return BvnMath::TruncateToInt32(length * scale);
}

SnapLine LineAt(int32_t y, FitPlacement placement, int32_t startX, int32_t middleX, int32_t endX)
{
    const int32_t kind = static_cast<int32_t>(placement);
    return {{SnapPoint{startX, y, kAtStart, kind}, SnapPoint{middleX, y, kAtMiddle, kind},
             SnapPoint{endX, y, kAtEnd, kind}}};
}

/// Moves a point of the straight line, given about the origin of the outline it belongs to, where the matrix puts it.
/// The first of the outlines whose position lies nearest across to `x`.
size_t NearestOutline(const std::vector<QmkTxt::CharOutlineInfo>& outlines, int32_t x)
{
    int64_t nearest = std::numeric_limits<int32_t>::max();
    size_t chosen = 0;
    for (size_t i = 0; i < outlines.size(); ++i) {
        const int64_t distance = std::abs(int64_t{outlines[i].position.x} - x);
        if (distance < nearest) {
            nearest = distance;
            chosen = i;
        }
    }
    return chosen;
}

/// Where the snap lines of the placements that depend on the glyphs' extent lie.
struct SnapHeights
{
    int32_t lowest = 0;
    int32_t centred = 0;
    int32_t highest = 0;
};

/// Each line lies where the vertical placement would put the path, in the straight line's own space, whose scale the
/// first frame's transformation gives.
SnapHeights SnapHeightsOf(const QmkCrv::Polycurve& glyphs, const MATRIX& first)
{
    const double scale = std::sqrt(first.xy * first.xy + first.yy * first.yy);
    double depth = 0;
    double top = 0;
    if (!glyphs.IsEmpty()) {
        const RECT bounds = glyphs.GetTightBBox();
        depth = std::fabs(static_cast<double>(bounds.bottom));
        top = bounds.top;
    }
    const int64_t middle = (static_cast<int64_t>(depth) + static_cast<int64_t>(top)) / 2;
    return {.lowest = -Scaled(depth, scale),
            .centred = -Scaled(-static_cast<double>(middle), scale),
            .highest = -Scaled(-top, scale)};
}

POINT MapAboutOrigin(const MATRIX& matrix, POINT point, POINT origin)
{
    const BvnMath::Vector mapped = matrix.Transform(
        BvnMath::Vector{static_cast<double>(point.x) - origin.x, static_cast<double>(point.y) - origin.y});
    return {BvnMath::RoundToInt32(mapped.x), BvnMath::RoundToInt32(mapped.y)};
}

} // namespace

void FitToPathImp::BeginPreview(QmkTxt::FrameID frame)
{
    m_previewActive = true;
    m_previewFrameIndex = m_text.Frames().GetIndex(frame);
    ClearPreviewCache();
    BuildPreviewCache();
}

void FitToPathImp::EndPreview()
{
    m_previewActive = false;
    ClearPreviewCache();
}

void FitToPathImp::ClearPreviewCache()
{
    m_previewOutlines.clear();
    m_previewSnapLines = {};
    m_previewMiddle = 0;
}

bool FitToPathImp::BuildPreviewCache()
{
    if (!m_previewOutlines.empty())
        return true;
    const std::optional<QmkTxt::LineRange> lines =
        m_text._Lines().GetFirstAndLastLinesInFrame(m_previewFrameIndex, QmkTxt::LineScope::Valid);
    if (!lines)
        return false;
    for (QmkTxt::CharOutlineInfo& record : m_text.GetOutlineInfo(false, false, *lines)) {
        if (record.glyph)
            m_previewOutlines.push_back(std::move(record));
    }
    return BuildPreviewSnappingCache();
}

bool FitToPathImp::BuildPreviewSnappingCache()
{
    if (m_previewOutlines.empty())
        return false;
    QmkCrv::Polycurve joined;
    for (const QmkTxt::CharOutlineInfo& record : m_previewOutlines)
        joined.PushBack(record.outline);
    m_previewSnapLines = {};

    const QmkTxt::CharOutlineInfo& last = m_previewOutlines.back();
    const int32_t startX = m_previewOutlines.front().position.x;
    const int32_t endX =
        ClampToInt32(int64_t{last.position.x} + (last.cluster ? last.cluster->GetGlyphsAdvance() : 0));
    // Half the span from the start, measured from 0 rather than from the start.
    const int32_t middleX = ClampToInt32((int64_t{endX} - startX) / 2);
    m_previewMiddle = NearestOutline(m_previewOutlines, middleX);

    const SnapHeights heights = SnapHeightsOf(joined, m_text.Frame(0).GetTransfo());
    m_previewSnapLines = {LineAt(heights.lowest, FitPlacement::OnPath, startX, middleX, endX),
                          LineAt(0, FitPlacement::Baseline, startX, middleX, endX),
                          LineAt(heights.centred, FitPlacement::Centred, startX, middleX, endX),
                          LineAt(heights.highest, FitPlacement::UnderPath, startX, middleX, endX)};
    return true;
}

bool FitToPathImp::GetPreviewOutlines(QmkCrv::Polycurve& out)
{
    out.Clear();
    if (!m_previewActive || !BuildPreviewCache())
        return false;
    const FitToPathAPI::FitTxtScaleData& scale = m_text._Paragraph(0).GetFitTxtScaleData();
    for (const QmkTxt::CharOutlineInfo& record : m_previewOutlines) {
        if (record.outline.IsEmpty())
            continue;
        QmkCrv::Polycurve placed = record.outline;
        placed.TransformPoints(GetPreviewCurveMatrix(record, scale, true));
        out.PushBack(placed);
    }
    return true;
}

bool FitToPathImp::GetPreviewSnappingPoints(FitToPathAPI::SnapPtsSubSet subset,
                                            std::span<SnapLine, FitToPathAPI::kSnapLineCount> lines)
{
    if (!m_previewActive || !BuildPreviewCache())
        return false;
    std::ranges::copy(m_previewSnapLines, lines.begin());

    // The start, middle and end of a line follow the characters that stand there.
    const FitToPathAPI::FitTxtScaleData& scale = m_text._Paragraph(0).GetFitTxtScaleData();
    const QmkTxt::CharOutlineInfo* standing[] = {&m_previewOutlines.front(), &m_previewOutlines[m_previewMiddle],
                                                 &m_previewOutlines.back()};
    MATRIX matrices[std::size(standing)];
    for (size_t k = 0; k < std::size(standing); ++k)
        matrices[k] = GetPreviewCurveMatrix(*standing[k], scale, false);

    for (size_t i = 0; i < lines.size(); ++i) {
        if (subset == FitToPathAPI::SnapPtsSubSet::BaselineOnly && i != kBaselineLine)
            continue;
        for (size_t k = 0; k < std::size(standing); ++k) {
            SnapPoint& point = lines[i].points[k];
            const POINT mapped = MapAboutOrigin(matrices[k], {point.x, point.y}, standing[k]->position);
            point.x = mapped.x;
            point.y = mapped.y;
        }
    }
    return true;
}

MATRIX FitToPathImp::GetPreviewCurveMatrix(const QmkTxt::CharOutlineInfo& record,
                                           const FitToPathAPI::FitTxtScaleData& data, bool withStyleShifts) const
{
    MATRIX matrix;
    const CHARACTER* character =
        record.cluster && record.cluster->GetCharacterCount() > 0 ? record.cluster->GetCharacter(0) : nullptr;
    if (character) {
        constexpr LookMode kStored = LookMode::Stored;
        TransformCharacterMatrix(matrix, character->GetCharAngle(ShiftPart::Total, kStored), {0, 0}, data, true);
        const ShiftPart part = withStyleShifts ? ShiftPart::Total : ShiftPart::Fitted;
        const int32_t size = character->GetTypeSize(kStored);
        UTLTranslateMatrix(matrix,
                           double(LengthOfShift(character->GetCharHShift(part, kStored), size)) + record.position.x,
                           double(LengthOfShift(character->GetCharVShift(part, kStored), size)) + record.position.y);
    }
    const bool known = m_previewFrameIndex >= 0 && m_previewFrameIndex < m_text.NumFrames();
    return known ? m_text.Frame(m_previewFrameIndex).GetTransfo() * matrix : matrix;
}
