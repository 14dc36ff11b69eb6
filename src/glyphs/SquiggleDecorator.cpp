// The wavy bands under marked words: one closed zigzag polygon per stretch of clusters whose characters share a spell
// state, anchored to a fixed grid in x so that neighbouring stretches and runs join without a step.

#include <BvnClr/Color.h>
#include <BvnMath/Matrix.h>
#include <BvnMath/Rounding.h>
#include <QmkGfx/Paint.h>
#include <QmkTxt/RenderDev.h>

#include <optional>

#include "chars/Character.h"
#include "glyphs/Decorators.h"
#include "glyphs/GlyphCluster.h"
#include "glyphs/GlyphRun.h"
#include "glyphs/SquiggleDecorator.h"

using BvnMath::ClampToInt32;

namespace {

/// Half a period of the zigzag; internal units, as are the others.
constexpr int64_t kHalfWave = 3000;
/// The upper edge's peaks lie this far below the baseline, and the lower edge this much further.
constexpr int64_t kTopOffset = 1500;
constexpr int64_t kBandHeight = 3000;

/// Rounds toward negative infinity, so that a band left of the origin starts and ends on the same grid.
constexpr int64_t FloorDiv(int64_t value, int64_t divisor)
{
    const int64_t quotient = value / divisor;
    return (value % divisor != 0 && (value < 0) != (divisor < 0)) ? quotient - 1 : quotient;
}

using SquiggleKind = WSquiggleDecorator::SquiggleKind;

/// A state that the speller's verdicts do not give, but that a stored character may hold.
constexpr int kOtherMarkState = 7;

/// Spell states without a mark, and breaking spaces, have no squiggle.
std::optional<SquiggleKind> KindOf(const WGlyphCluster& cluster)
{
    const CHARACTER* character = cluster.GetFirstCharacter();
    if (!character || character->IsBreakingSpace())
        return std::nullopt;
    switch (static_cast<int>(character->GetSpellState())) {
    case static_cast<int>(SpellState::Ignored): return SquiggleKind::Ignored;
    case static_cast<int>(SpellState::Repeated):
    case static_cast<int>(SpellState::Misspelled): return SquiggleKind::Marked;
    case static_cast<int>(SpellState::Questionable): return SquiggleKind::Questionable;
    case kOtherMarkState: return SquiggleKind::Other;
    default: return std::nullopt;
    }
}

CLR_COLORSPEC ColourOf(SquiggleKind kind)
{
    switch (kind) {
    case SquiggleKind::Ignored: return CLR_COLORSPEC::MakeRGB(0, 100, 255);
    case SquiggleKind::Questionable: return CLR_COLORSPEC::MakeRGB(20, 200, 20);
    case SquiggleKind::Other: return CLR_COLORSPEC::MakeRGB(75, 150, 250);
    case SquiggleKind::Marked: break;
    }
    return CLR_COLORSPEC::MakeRGB(255, 100, 100);
}

/// Most runs hold no marked word, and then need no look at where their clusters lie.
bool MarksAnyOf(const WGlyphRun& run, int32_t first, int32_t last)
{
    for (int32_t k = first; k <= last; ++k) {
        if (KindOf(*run.GetCluster(k)))
            return true;
    }
    return false;
}

} // namespace

std::shared_ptr<WRunDecorator> MakeSquiggleDecorator(const std::shared_ptr<WGlyphRun>& run)
{
    auto squiggles = std::make_shared<WSquiggleDecorator>(run);
    squiggles->BuildSquiggles();
    return squiggles;
}

WSquiggleDecorator* WSquiggleDecorator::Duplicate(BvnUtl::IDuplicationContext* context) const
{
    return CopyOf(*this, context);
}

bool WSquiggleDecorator::Draw(QmkTxt::IRenderDev& device)
{
    if (m_squiggles.empty())
        return true;
    static const PLM_OUTLINE kNoOutline = [] {
        PLM_OUTLINE pen;
        pen.SetToNoOutline();
        return pen;
    }();
    for (const Squiggle& squiggle : m_squiggles) {
        const PLM_FILL fill = PLM_FILL::MakeUniform(ColourOf(squiggle.kind));
        device.DrawPolygon(squiggle.outline, &fill, &kNoOutline, &GetFrameTransform(), true);
    }
    return true;
}

QmkTxt::RenderLayer WSquiggleDecorator::GetLayer() const
{
    return QmkTxt::RenderLayer::Squiggles;
}

void WSquiggleDecorator::UnionBBox()
{
    WRunDecorator::UnionBBox();
    for (const Squiggle& squiggle : m_squiggles)
        UnionBBoxWith(squiggle.outline.GetLooseBBox());
}

void WSquiggleDecorator::OnRunMoved()
{
    const POINT start = GetRunStartPoint();
    if (start == m_reference)
        return;
    const BvnMath::Vector offset{double(start.x) - m_reference.x, double(start.y) - m_reference.y};
    for (Squiggle& squiggle : m_squiggles)
        squiggle.outline.TranslatePoints(offset);
    m_reference = start;
    UnionBBox();
}

std::optional<WRunDecorator::ClusterSpan> WSquiggleDecorator::NextSegment(int32_t start, int32_t last) const
{
    const std::optional<ClusterSpan> bounds = SegmentBounds(start, last, false);
    if (!bounds)
        return std::nullopt;
    const WGlyphCluster& first = *Run().GetCluster(bounds->first);
    for (int32_t j = bounds->first + 1; j <= bounds->last; ++j) {
        const WGlyphCluster& cluster = *Run().GetCluster(j);
        if (!cluster.GetFirstCharacter() || cluster.GetX() != first.GetX() || cluster.GetY() != first.GetY())
            return ClusterSpan{bounds->first, j - 1};
    }
    return bounds;
}

void WSquiggleDecorator::BuildSquiggles()
{
    const POINT origin = GetEmSizeAndOrigin().origin;
    // What the old bands covered is redrawn too.
    for (const Squiggle& squiggle : m_squiggles)
        UnionBBoxWith(squiggle.outline.GetLooseBBox());
    m_squiggles.clear();

    const WGlyphRun& run = Run();
    const ClusterSpan range = GetDecoratedClusterRange();
    m_reference = origin;
    if (!MarksAnyOf(run, range.first, range.last))
        return;

    int64_t x = 0;
    int32_t k = 0;
    for (std::optional<ClusterSpan> segment = NextSegment(range.first, range.last); segment;
         segment = NextSegment(segment->last + 1, range.last)) {
        for (; k < segment->first; ++k)
            x += run.GetCluster(k)->GetAdvance();
        x = AddSquigglesOf(segment->first, segment->last, x, origin);
        k = segment->last + 1;
    }

    for (const Squiggle& squiggle : m_squiggles)
        UnionBBoxWith(squiggle.outline.GetLooseBBox());
}

int64_t WSquiggleDecorator::AddSquigglesOf(int32_t first, int32_t last, int64_t x, POINT origin)
{
    const WGlyphRun& run = Run();
    const WGlyphCluster& placed = *run.GetCluster(first);
    const POINT displacement{placed.GetX(), placed.GetY()};
    std::optional<SquiggleKind> current;
    int64_t stretchStart = x;
    for (int32_t k = first; k <= last; ++k) {
        const WGlyphCluster& cluster = *run.GetCluster(k);
        const std::optional<SquiggleKind> kind = KindOf(cluster);
        if (kind != current) {
            if (current)
                AddSquiggle(stretchStart, x, origin, displacement, *current);
            stretchStart = x;
            current = kind;
        }
        x += cluster.GetAdvance();
    }
    if (current)
        AddSquiggle(stretchStart, x, origin, displacement, *current);
    return x;
}

void WSquiggleDecorator::AddSquiggle(int64_t start, int64_t end, POINT origin, POINT displacement, SquiggleKind kind)
{
    int64_t a = origin.x + start;
    int64_t b = origin.x + end;
    if (b < a)
        std::swap(a, b);
    const int64_t first = FloorDiv(a, kHalfWave);
    const int64_t last = FloorDiv(b - 1, kHalfWave) + 1;

    // The zigzag touches its peak at even multiples of the half wave and its trough at odd ones.
    const auto xAt = [&](int64_t i) { return i * kHalfWave < a ? a : std::min(i * kHalfWave, b); };
    const auto yAt = [&](int64_t i, int64_t top) {
        const int64_t odd = i & 1;
        const int64_t fromGrid = xAt(i) - i * kHalfWave;
        const int64_t distance = fromGrid < 0 ? -fromGrid : fromGrid;
        return origin.y - top - (1 - 2 * odd) * distance - kHalfWave * odd;
    };
    std::vector<POINT> points;
    std::vector<QmkCrv::NodeType> types;
    const size_t count = static_cast<size_t>(2 * (last - first) + 2);
    points.reserve(count);
    types.reserve(count);
    for (int64_t i = first; i <= last; ++i) {
        points.push_back({ClampToInt32(xAt(i)), ClampToInt32(yAt(i, kTopOffset))});
        types.push_back(i == first ? QmkCrv::Node::kClosedStart : QmkCrv::Node::kLineTo);
    }
    for (int64_t i = last; i >= first; --i) {
        points.push_back({ClampToInt32(xAt(i)), ClampToInt32(yAt(i, kTopOffset + kBandHeight))});
        types.push_back(i == first ? QmkCrv::Node::kClosingLine : QmkCrv::Node::kLineTo);
    }

    QmkCrv::Polycurve outline(points, types);
    outline.TransformPoints(GetRunTransform(WithFrame::No));
    outline.TranslatePoints({double(displacement.x), double(displacement.y)});
    m_squiggles.push_back({std::move(outline), kind});
}
