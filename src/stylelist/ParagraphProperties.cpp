/*
 * Holds the paragraph settings that need more than a plain value: spacing and indents, whose
 * fields are defined one by one, and tabs, defined in two parts. For spacing and indents,
 * ForEachField pairs each use flag with its field, and hashing, filling and resolving all go
 * through it. Filling from another property makes fields defined, while resolving from a parent
 * supplies values and leaves the flags alone. Applying marks the defined fields as in use and then
 * stores the whole record.
 */
#include <BvnPlatform/Hash.h>

#include "stylelist/Properties.h"

using BvnPlatform::MixHash;

void WPROPDirection::ApplyInherited(TXT_Attributes& attributes)
{
    attributes.SetRTL(GetValue());
    attributes.SetParagraphUseFlags(kUse, true);
}

// Only distance and thickness enter the hash; SameContentsAs compares the whole value.
size_t WPROPUnderlines::Hash() const
{
    size_t hash = 0;
    for (const TXT_Underline& line : GetValue().line)
        hash = MixHash(hash, line.distance, line.thickness);
    return hash;
}

// Spacing and indents

void WPROPSpacing::ForEachField(auto& a, const TXT_Spacing& b, auto visit)
{
    visit(ParagraphUse::InterCharSpacing, a.interCharSpacing, b.interCharSpacing);
    visit(ParagraphUse::InterLangSpacing, a.interLangSpacing, b.interLangSpacing);
    visit(ParagraphUse::InterWordSpacing, a.interWordSpacing, b.interWordSpacing);
    visit(ParagraphUse::MaxInterCharSpacing, a.maxInterCharSpacing, b.maxInterCharSpacing);
    visit(ParagraphUse::MinInterWordSpacing, a.minInterWordSpacing, b.minInterWordSpacing);
    visit(ParagraphUse::MaxInterWordSpacing, a.maxInterWordSpacing, b.maxInterWordSpacing);
    visit(ParagraphUse::InterLineSpacing, a.interLineSpacing, b.interLineSpacing);
    visit(ParagraphUse::BeforeParaSpacing, a.beforeParaSpacing, b.beforeParaSpacing);
    visit(ParagraphUse::AfterParaSpacing, a.afterParaSpacing, b.afterParaSpacing);
    visit(ParagraphUse::SpacingMethod, a.spacingMethod, b.spacingMethod);
}

void WPROPIndents::ForEachField(auto& a, const TXT_Indents& b, auto visit)
{
    visit(ParagraphUse::LeftMargin, a.leftMargin, b.leftMargin);
    visit(ParagraphUse::RightMargin, a.rightMargin, b.rightMargin);
    visit(ParagraphUse::FirstLineIndent, a.firstLineIndent, b.firstLineIndent);
    visit(ParagraphUse::RestOfLinesIndent, a.restOfLinesIndent, b.restOfLinesIndent);
}

WPROPIndents::WPROPIndents(const TXT_Attributes& attributes)
    : PartialProperty(attributes.GetIndents(), attributes.GetParagraphUseFlags())
{
    // The record has already supplied values for the undefined fields, so they are not to be
    // looked up in a parent.
    SetResolved(true);
}

template <class Self, PropertyKind Kind, class Value>
bool PartialProperty<Self, Kind, Value>::SameContentsAs(const WPROPERTY& other) const
{
    return m_defined == Self::Cast(other).m_defined && m_value == Self::Cast(other).m_value;
}

template <class Self, PropertyKind Kind, class Value>
size_t PartialProperty<Self, Kind, Value>::Hash() const
{
    // Undefined values stay out of the hash, so resolving them does not change it. Properties that
    // differ only in such values share a hash, and SameContentsAs tells them apart.
    size_t hash = m_defined.ToWord();
    Self::ForEachField(m_value, m_value, [&](ParagraphUse field, auto value, auto) {
        if (m_defined.Has(field))
            hash = MixHash(hash, value);
    });
    return hash;
}

// Copies values but sets no flags; whether the fields become defined is left to the caller.
template <class Self, PropertyKind Kind, class Value>
void PartialProperty<Self, Kind, Value>::TakeUndefined(const Value& source, ParagraphUseFlags fields)
{
    Self::ForEachField(m_value, source, [&](ParagraphUse field, auto& own, auto theirs) {
        if (fields.Has(field) && !m_defined.Has(field))
            own = theirs;
    });
}

template <class Self, PropertyKind Kind, class Value>
void PartialProperty<Self, Kind, Value>::FillMissingFrom(const WPROPERTY& other)
{
    // The flags must be merged after the values, or every field would look defined and nothing
    // would be copied. With an own left margin of 100 and another property defining left 50 and
    // right 20, the result is left 100 and right 20, both defined.
    TakeUndefined(Self::Cast(other).m_value, Self::Cast(other).m_defined);
    m_defined.Set(Self::Cast(other).m_defined);
}

template <class Self, PropertyKind Kind, class Value>
void PartialProperty<Self, Kind, Value>::ResolveMissingFromParent()
{
    const WPROPERTY* parent = this->GetParent();
    // Asks for all fields, including those that the parent itself leaves undefined. Without a
    // parent, the last resort supplies them.
    TakeUndefined(parent ? Self::Cast(*parent).m_value : Self::ValueIn(this->LastResort()), Self::kUses);
}

template <class Self, PropertyKind Kind, class Value>
void PartialProperty<Self, Kind, Value>::ApplyToAttributes(TXT_Attributes& attributes)
{
    // Cleared first, so that flags set by an earlier property do not remain in use.
    attributes.SetParagraphUseFlags(Self::kUses, false);
    attributes.SetParagraphUseFlags(m_defined, true);
    ApplyInherited(attributes);
}

template <class Self, PropertyKind Kind, class Value>
void PartialProperty<Self, Kind, Value>::ApplyInherited(TXT_Attributes& attributes)
{
    // Store writes the whole record, undefined fields too, so these need their values first.
    this->Resolve();
    Self::Store(attributes, m_value);
}

// The header declares these two as extern templates, so their members must be instantiated here,
// where the bodies are.
template class PartialProperty<WPROPSpacing, PropertyKind::Spacing, TXT_Spacing>;
template class PartialProperty<WPROPIndents, PropertyKind::Indents, TXT_Indents>;

// Tabs

bool WPROPTabs::SameContentsAs(const WPROPERTY& other) const
{
    return m_defined == Cast(other).m_defined && m_tabs == Cast(other).m_tabs;
}

size_t WPROPTabs::Hash() const
{
    // Leaders and flags are not hashed, so tabs that differ only there share a hash.
    size_t hash = 0;
    for (const TXT_Tab& tab : m_tabs.Used())
        hash = MixHash(hash, tab.position);
    return hash;
}

void WPROPTabs::FillMissingFrom(const WPROPERTY& other)
{
    const WPROPTabs& theirs = Cast(other);
    // Each part is taken whole or not at all. If the own tabs define only the leader and the
    // other's define both parts, the stops come from the other and the leader stays.
    const auto takes = [&](ParagraphUse part) { return !m_defined.Has(part) && theirs.m_defined.Has(part); };
    if (takes(ParagraphUse::Tabs)) {
        m_tabs.count = theirs.m_tabs.count;
        m_tabs.tab = theirs.m_tabs.tab;
    }
    if (takes(ParagraphUse::Leaders)) {
        m_tabs.leaderChar = theirs.m_tabs.leaderChar;
        m_tabs.leaderSpacing = theirs.m_tabs.leaderSpacing;
    }
    m_defined.Set(theirs.m_defined);
}

void WPROPTabs::ApplyToAttributes(TXT_Attributes& attributes)
{
    attributes.SetParagraphUseFlags(kUses, false);
    attributes.SetParagraphUseFlags(m_defined, true);
    ApplyInherited(attributes);
}
