/*
 * Copies, compares, hashes and applies the fill and the outline of a style, each held as the
 * property's own copy of a handle that may be null. Two kinds of likeness are kept apart:
 * SameContentsAs goes together with Hash, while AppliesAlike compares the values. Applying a fill
 * settles it first, which can change the property itself.
 */
#include <bit>

#include "stylelist/Properties.h"
#include "stylelist/PropertyHandles.h"

WPROPFill::WPROPFill(const WFillHandle* fill) : m_fill(CopyHandle(fill)) {}

std::unique_ptr<WPROPERTY> WPROPFill::Clone(BvnFOM::IDuplicationContext* context) const
{
    return std::make_unique<WPROPFill>(CopyHandle(GetFill(), context).get());
}

// Two properties without a fill are not the same here, although both hash to 0.
bool WPROPFill::SameContentsAs(const WPROPERTY& other) const
{
    const WFillHandle* theirs = Cast(other).GetFill();
    return m_fill && theirs && m_fill->SameContentsAs(*theirs);
}

size_t WPROPFill::Hash() const
{
    // An invalid colour has the components of the black that it will become.
    const bool painted = m_fill && !m_fill->GetPLMFill()->IsNone();
    return painted ? std::bit_cast<uint32_t>(m_fill->GetPLMFill()->color.GetComponents()) : 0;
}

bool WPROPFill::AppliesAlike(const WPROPERTY& other) const
{
    return SameValues(GetFill(), Cast(other).GetFill());
}

// Changes the handle in place. A second call finds a valid colour and does nothing.
void WPROPFill::Settle()
{
    if (m_fill && m_fill->GetPLMType() == PlmFillType::Uniform && m_fill->GetPLMFill()->color.IsInvalid())
        m_fill->SetUniformColorspec(CLR_COLORSPEC::MakeRGB(0, 0, 0));
}

void WPROPFill::ApplyToCharacterStyle(CharacterStyle& style)
{
    Settle();
    style.SetCharFill(CopyHandle(GetFill()), nullptr);
}

// Uses the callback for fills and ignores the one for outlines.
bool WPROPFill::RemapFillAndOutline(void* context, HandleRemapCallback remapFill, HandleRemapCallback)
{
    return RemapHandle(m_fill, remapFill, context);
}

WPROPOutline::WPROPOutline(const WOutlineHandle* outline) : m_outline(CopyHandle(outline)) {}

std::unique_ptr<WPROPERTY> WPROPOutline::Clone(BvnFOM::IDuplicationContext* context) const
{
    return std::make_unique<WPROPOutline>(CopyHandle(GetOutline(), context).get());
}

bool WPROPOutline::SameContentsAs(const WPROPERTY& other) const
{
    const WOutlineHandle* theirs = Cast(other).GetOutline();
    return m_outline && theirs && m_outline->SharesOutlineWith(*theirs);
}

bool WPROPOutline::AppliesAlike(const WPROPERTY& other) const
{
    return SameValues(GetOutline(), Cast(other).GetOutline());
}

// Hashes the address of the host's outline, to agree with SameContentsAs. Outlines of equal values
// in different objects may hash apart.
size_t WPROPOutline::Hash() const
{
    return std::hash<const void*>()(m_outline ? m_outline->GetOutline().get() : nullptr);
}

void WPROPOutline::ApplyToCharacterStyle(CharacterStyle& style) const
{
    style.SetCharOutline(CopyHandle(GetOutline()));
}

bool WPROPOutline::RemapFillAndOutline(void* context, HandleRemapCallback, HandleRemapCallback remapOutline)
{
    return RemapHandle(m_outline, remapOutline, context);
}
