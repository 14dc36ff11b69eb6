/*
 * Answers what a decorator needs to know about its run: where it starts, how it is turned, how big
 * its em is and which clusters it covers. Visibility and update box calls go straight to the run,
 * so the base class stores no geometry of its own. Cluster ranges are inclusive index pairs, and a
 * last below the first means nothing is covered. Copies share the run until FollowRun, given a
 * context, swaps in the context's copy.
 */
#include "glyphs/RunDecorator.h"

#include <BvnMath/Matrix.h>

#include <algorithm>

#include "chars/Character.h"
#include "core/FrameArray.h"
#include "core/Paragraph.h"
#include "format/Line.h"
#include "format/fitpath/FitToPathImp.h"
#include "glyphs/GlyphCluster.h"
#include "glyphs/GlyphClusterFontInfo.h"
#include "glyphs/GlyphClusterList.h"
#include "glyphs/GlyphRun.h"

namespace {

/// Whether nothing but spaces lies between the run and the end of its line, looking from `from` by `step`. Clusters
/// that are gone are passed over.
bool OnlySpacesFollow(const WGlyphClusterList& list, const WGlyphCluster* runEnd, int32_t from, int32_t step)
{
    // Both bounds are tested because `step` may be negative; an empty list walked from -1 skips
    // the loop.
    for (int32_t i = from; i >= 0 && i < list.GetCount(); i += step) {
        const std::shared_ptr<WGlyphCluster> cluster = list.GetAt(i);
        // Tested before the character is looked at, so the run's own end cluster may hold a
        // letter.
        if (cluster.get() == runEnd)
            return true;
        if (!cluster)
            continue;
        // A cluster without a character counts as something visible and ends the search.
        const CHARACTER* first = cluster->GetFirstCharacter();
        if (!first || !WRunDecorator::IsSpace(*first))
            return false;
    }
    // Also the answer when the walk leaves the list without meeting the run's end.
    return true;
}

} // namespace

bool WRunDecorator::IsSpace(const CHARACTER& character)
{
    return character.GetGlbChar() == SPACE || character.IsDBSpace();
}

bool WRunDecorator::IsBlank(const CHARACTER& character)
{
    return character.GetGlbChar().IsControl() || IsSpace(character);
}

bool WRunDecorator::IsVisibleIn(const RECT& redrawn) const
{
    return m_run->IsVisibleIn(redrawn);
}

void WRunDecorator::ResetBBox()
{
    m_run->ResetBBox();
}

void WRunDecorator::UnionBBox()
{
    m_run->UnionBBoxWithExtent1();
}

void WRunDecorator::UnionBBoxWith(const RECT& rect)
{
    m_run->UnionBBox(rect);
}

std::optional<QmkTxt::CharRange> WRunDecorator::HitTest(POINT /*point*/, int32_t /*tolerance*/) const
{
    return std::nullopt;
}

POINT WRunDecorator::GetRunStartPoint() const
{
    const POINT start = m_run->GetStartPointWithOffset();
    if (!m_run->IsDropCapRun())
        return start;
    // A drop cap run must hold at least one cluster here.
    const WGlyphCluster& cap = *m_run->GetFirstCluster();
    // Added in 64 bits, so a sum past the 32-bit range is clamped instead of wrapping.
    return {BvnMath::ClampToInt32(int64_t{start.x} + cap.GetGlyphOffsetX()),
            BvnMath::ClampToInt32(int64_t{start.y} + cap.GetGlyphOffsetY())};
}

POINT WRunDecorator::GetRunGlyphOrigin() const
{
    return m_run->GetGlyphOrigin();
}

WRunDecorator::ClusterSpan WRunDecorator::GetDecoratedClusterRange() const
{
    const int32_t count = m_run->GetClusterCount();
    // An empty run gives {0, -1}, which covers nothing.
    ClusterSpan span{0, count - 1};
    const WGlyphCluster* first = m_run->GetFirstCluster();
    const std::shared_ptr<WGlyphClusterList> list = first ? first->GetList() : nullptr;
    if (!list)
        return span;

    // The end of the line is at the right of a left-to-right paragraph, and at the left of a right-to-left one.
    if (!m_run->GetParagraph().IsRTL()) {
        if (!OnlySpacesFollow(*list, m_run->GetLastCluster(), list->GetCount() - 1, -1))
            return span;
        // With four clusters, two letters and then two spaces, last goes from 3 to 1. A run of
        // blanks alone ends at -1.
        while (span.last >= 0 && IsBlank(*m_run->GetCluster(span.last)->GetFirstCharacter()))
            --span.last;
    } else {
        if (!OnlySpacesFollow(*list, first, 0, 1))
            return span;
        // A run of blanks alone leaves first equal to count, one past last, so the span is empty.
        while (span.first < count && IsBlank(*m_run->GetCluster(span.first)->GetFirstCharacter()))
            ++span.first;
    }
    return span;
}

std::optional<WRunDecorator::ClusterSpan> WRunDecorator::SegmentBounds(int32_t start, int32_t last,
                                                                     bool wordsOnly) const
{
    const int32_t count = m_run->GetClusterCount();
    if (start >= count)
        return std::nullopt;
    // With five clusters, start 1, last 9 and blanks at 1 and 2, the limit is 4 and a words-only
    // call gives {3, 4}. Blanks further on stay inside the result.
    const int32_t limit = std::min(last, count - 1);
    int32_t first = std::max(start, 0);
    while (wordsOnly && first <= limit && IsBlank(*m_run->GetCluster(first)->GetFirstCharacter()))
        ++first;
    if (first > limit)
        return std::nullopt;
    return ClusterSpan{first, limit};
}

WRunDecorator::EmAndOrigin WRunDecorator::GetEmSizeAndOrigin() const
{
    EmAndOrigin measure{.origin = GetRunGlyphOrigin()};
    const WGlyphCluster* first = m_run->GetFirstCluster();
    // Without a cluster or font information the em stays 0.
    if (const WGlyphClusterFontInfo* font = first ? first->GetFontInfo().get() : nullptr)
        measure.em = m_run->IsDropCapRun() ? font->GetFontRecord().typeSize : font->GetNominalSize();
    return measure;
}

MATRIX WRunDecorator::GetRunTransform(WithFrame frame) const
{
    MATRIX transform;
    const FitToPathAPI::FitTxtScaleData& fit = m_run->GetParagraph().GetFitTxtScaleData();
    const POINT start = GetRunStartPoint();
    const std::shared_ptr<IBvnGlyphRunAttributes> attributes = m_run->GetAttributes();
    const int32_t angle = attributes ? attributes->GetAngle() : 0;
    // Here the frame choice is handed on as a flag, and GetFrameTransform is not multiplied in.
    if (FitToPathImp::HasCharDependentTransform(fit, true)) {
        // Fitted text is placed by its path alone.
        FitToPathImp::TransformCharacterMatrix(transform, angle, start, fit, frame == WithFrame::No);
        return transform;
    }
    UTLRotateMatrixAround(transform, angle, start);
    // Combined after the turn about the start; matrix products depend on their order.
    if (frame == WithFrame::Yes)
        MatrixPreMultiply(transform, GetFrameTransform());
    return transform;
}

const MATRIX& WRunDecorator::GetFrameTransform() const
{
    // Static, so that the returned reference stays valid after the call.
    static const MATRIX identity;
    const WLine* line = m_run->GetLine();
    return line ? line->_Frame().GetTransfo() : identity;
}

void WRunDecorator::FollowRun(const WRunDecorator& source, BvnUtl::IDuplicationContext* context)
{
    // The copy constructor has already copied the run pointer, so without a context both
    // decorators share one run.
    if (!context)
        return;
    m_run = context->FindOrDuplicateMappedPtrInstance(source.m_run);
    context->MapInstance(&source, this);
}

WRunDecoratorArray WRunDecoratorArray::Duplicate(BvnUtl::IDuplicationContext& context) const
{
    WRunDecoratorArray copy;
    // Going through the context lets decorators already copied there be found again, instead of
    // being copied twice.
    for (const std::shared_ptr<WRunDecorator>& decorator : m_decorators)
        copy.Add(context.FindOrDuplicateMappedPtrInstance(decorator));
    return copy;
}
