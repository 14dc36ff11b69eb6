#include "glyphs/RunDecorator.h"

#include "glyphs/GlyphCluster.h"
#include "glyphs/GlyphRun.h"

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
    const WGlyphCluster& cap = *m_run->GetFirstCluster();
    return {BvnMath::ClampToInt32(int64_t{start.x} + cap.GetGlyphOffsetX()),
            BvnMath::ClampToInt32(int64_t{start.y} + cap.GetGlyphOffsetY())};
}

POINT WRunDecorator::GetRunGlyphOrigin() const
{
    return m_run->GetGlyphOrigin();
}

void WRunDecorator::FollowRun(const WRunDecorator& source, BvnUtl::IDuplicationContext* context)
{
    if (!context)
        return;
    m_run = context->FindOrDuplicateMappedPtrInstance(source.m_run);
    context->MapInstance(&source, this);
}

WRunDecoratorArray WRunDecoratorArray::Duplicate(BvnUtl::IDuplicationContext& context) const
{
    WRunDecoratorArray copy;
    for (const std::shared_ptr<WRunDecorator>& decorator : m_decorators)
        copy.Add(context.FindOrDuplicateMappedPtrInstance(decorator));
    return copy;
}
