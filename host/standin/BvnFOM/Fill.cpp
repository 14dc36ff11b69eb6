#include <BvnFOM/Fill.h>

bool WRefCountFill::IsEquivalentTo(const WRefCountFill& other) const
{
    const PLM_FILL& a = m_fill;
    const PLM_FILL& b = other.m_fill;
    if (a.type != b.type)
        return false;
    return a.IsNone() ||
           (a.color == b.color && a.overprint == b.overprint && (!a.IsMultiColor() || a.endColor == b.endColor));
}

WFillHandle::WFillHandle() : WFillHandle(PLM_FILL{}) {}

WFillHandle::WFillHandle(const PLM_FILL& fill) : m_fill(std::make_shared<const WRefCountFill>(fill)) {}

WFillHandle::WFillHandle(std::shared_ptr<const WRefCountFill> fill, const MATRIX& transform)
    : m_fill(fill ? std::move(fill) : WFillHandle().m_fill), m_transform(transform)
{}

bool WFillHandle::SameContentsAs(const WFillHandle& other) const
{
    return IsEquivalentTo(other) && m_transform == other.m_transform;
}

void WFillHandle::SetUniformColorspec(const CLR_COLORSPEC& color)
{
    PLM_FILL fill = PLM_FILL::MakeUniform(color);
    fill.overprint = GetPLMFill()->overprint;
    m_fill = std::make_shared<const WRefCountFill>(fill);
}

void WFillHandle::SetOverprintFlag(bool overprint)
{
    PLM_FILL fill = *GetPLMFill();
    fill.overprint = overprint;
    m_fill = std::make_shared<const WRefCountFill>(fill);
}
