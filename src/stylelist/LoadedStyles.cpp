// How styles that were read from a document join those of the list.

#include "stylelist/InnerStyle.h"
#include "stylelist/PropertyBag.h"

namespace {

constexpr PropertyKinds kCompletable{PropertyKind::Font, PropertyKind::Spacing, PropertyKind::Indents};
constexpr PropertyKinds kPaint{PropertyKind::Fill, PropertyKind::Outline};

} // namespace

bool WInnerStyle::HasNonTrivialFontMapping() const
{
    const auto wasMapped = [](const WPROPERTY* property) { return property && property->GetRemapResult() != 0; };
    return wasMapped(GetOwnProperty(PropertyKind::Font)) || wasMapped(GetOwnProperty(PropertyKind::Bullet));
}

void WInnerStyle::AddPropertiesToLoadedList()
{
    for (PropertyKind kind : KindsOf(m_type))
        Bag().AddUse(GetOwnProperty(kind));
}

void WInnerStyle::ReshareProperties()
{
    for (PropertyKind kind : KindsOf(m_type))
        SetProperty(kind, Bag().Add(GetOwnProperty(kind)));
}

void WInnerStyle::TakeProperty(WPROPERTY& property, Source source)
{
    const PropertyKind kind = property.GetKind();
    SetProperty(kind, source == Source::Load ? Bag().AddUse(&property) : Bag().Add(&property));
}

void WInnerStyle::TakeChangedCopy(std::unique_ptr<WPROPERTY> copy, WPROPERTY* parent, Source source)
{
    const PropertyKind kind = copy->GetKind();
    copy->SetRemapResult(GetOwnProperty(kind)->GetRemapResult());
    if (source == Source::Pool) {
        SetProperty(kind, Bag().AddWithParent(std::move(copy), parent));
    } else {
        copy->SetParent(parent);
        SetProperty(kind, Bag().AddUse(std::move(copy)));
    }
}

void WInnerStyle::TakeMissingValues(WPROPERTY& other, Source source)
{
    const WPROPERTY* own = GetOwnProperty(other.GetKind());
    if (!own) {
        TakeProperty(other, source);
    } else if (!own->IsComplete()) {
        std::unique_ptr<WPROPERTY> copy = own->Clone();
        copy->FillMissingFrom(other);
        TakeChangedCopy(std::move(copy), own->GetParent(), source);
    }
}

void WInnerStyle::LeanOnDefault(WPROPERTY& defaultProperty, Source source)
{
    const PropertyKind kind = defaultProperty.GetKind();
    const WPROPERTY* own = GetOwnProperty(kind);
    if (!own || own->GetParent() || !own->NeedsParent())
        return;
    if (source == Source::Load) {
        TakeChangedCopy(own->Clone(), &defaultProperty, source);
        return;
    }
    WPROPERTY* pooled = Bag().Add(&defaultProperty);
    TakeChangedCopy(own->Clone(), pooled, source);
    Bag().Release(pooled);
    if (kind == PropertyKind::Font)
        GetOwnProperty(kind)->SetSelected(true);
}

void WInnerStyle::FillMissingProperties(const WInnerStyle* other)
{
    for (PropertyKind kind : KindsOf(m_type)) {
        const WPROPERTY* own = GetOwnProperty(kind);
        WPROPERTY* theirs = other ? other->GetOwnProperty(kind) : nullptr;
        if (theirs && (!own || own->NeedsParent()))
            TakeMissingValues(*theirs, Source::Pool);
    }
}

void WInnerStyle::TakePropertiesOfAncestors(Source source)
{
    // Version-6 documents hold named styles as differences too, and paint is not looked for beyond one of those.
    const bool version6 = source == Source::Load;
    bool paintReaches = true;
    for (const WInnerStyle* ancestor = m_parent; ancestor; ancestor = ancestor->m_parent) {
        const bool anonymous = !ancestor->m_named && !ancestor->m_default;
        paintReaches = paintReaches && (anonymous || !version6);
        for (PropertyKind kind : KindsOf(m_type)) {
            WPROPERTY* theirs = ancestor->GetOwnProperty(kind);
            const bool completable = kCompletable.Has(kind);
            if (!theirs || (kPaint.Has(kind) && !paintReaches))
                continue;
            if (completable && ancestor->m_default)
                LeanOnDefault(*theirs, source);
            else if (anonymous || (completable && version6))
                TakeMissingValues(*theirs, source);
        }
    }
}

void WInnerStyle::TakePropertiesUpToNamedAncestor()
{
    TakePropertiesOfAncestors(Source::Load);
}

void WInnerStyle::TakePropertiesOfUnnamedAncestors()
{
    TakePropertiesOfAncestors(Source::Pool);
}

void WInnerStyle::ConnectToNamedParent()
{
    TakePropertiesOfUnnamedAncestors();
    while (m_parent && !m_parent->m_named)
        SetParent(m_parent->m_parent);
}
