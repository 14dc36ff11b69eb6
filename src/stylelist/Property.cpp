/*
 * Holds what the twelve kinds of property share: building one from a text record, the links
 * between parent and children, use counts and the late filling of undefined values. The links are
 * raw pointers kept on both sides, so SetParent and the destructor change both ends together. Use
 * counts climb these links, so an ancestor counts the slots of its descendants as well. Resolve
 * climbs them too and fills in values from the top down.
 */
#include "stylelist/Properties.h"

#include <algorithm>

#include <QmkTxt/StyleDefaults.h>

WPROPERTY::~WPROPERTY()
{
    // Runs before the members are destroyed, so a parent owned through m_archivedParent no longer
    // lists this property when its own destructor walks its children.
    SetParent(nullptr);
    // Writes m_parent directly, as SetParent would erase from the set while the loop walks it.
    for (WPROPERTY* child : m_children)
        child->m_parent = nullptr;
}

std::unique_ptr<WPROPERTY> WPROPERTY::From(PropertyKind kind, const TXT_Attributes& attributes)
{
    const ParagraphUseFlags uses = attributes.GetParagraphUseFlags();
    switch (kind) {
    case PropertyKind::Fill: return std::make_unique<WPROPFill>(attributes.GetCharFill());
    case PropertyKind::Outline: return std::make_unique<WPROPOutline>(attributes.GetCharOutline());
    case PropertyKind::Font: return std::make_unique<WPROPFont>(attributes);
    case PropertyKind::Justify: return std::make_unique<WPROPJustify>(attributes.GetJustify());
    case PropertyKind::Spacing: return std::make_unique<WPROPSpacing>(attributes.GetSpacing(), uses);
    case PropertyKind::Tabs: return std::make_unique<WPROPTabs>(attributes.GetTabs(), uses);
    case PropertyKind::Underlines: return std::make_unique<WPROPUnderlines>(attributes.GetUnderlines());
    case PropertyKind::Bullet: return std::make_unique<WPROPBullet>(attributes);
    case PropertyKind::Indents: return std::make_unique<WPROPIndents>(attributes);
    case PropertyKind::Hyphenate: return std::make_unique<WPROPHyphenate>(attributes.GetHyphenate());
    case PropertyKind::DropCap: return std::make_unique<WPROPDropCap>(attributes.GetDropCap());
    case PropertyKind::Direction: return std::make_unique<WPROPDirection>(attributes.GetRTL());
    }
    return nullptr;
}

bool WPROPERTY::IsUsedIn(PropertyKind kind, const TXT_Attributes& attributes)
{
    const ParagraphUseFlags uses = attributes.GetParagraphUseFlags();
    switch (kind) {
    case PropertyKind::Fill: return attributes.UseCharFill();
    case PropertyKind::Outline: return attributes.UseCharOutline();
    case PropertyKind::Font: return attributes.UsesLanguageCharacterProperties();
    case PropertyKind::Justify: return uses.Has(WPROPJustify::kUse);
    // Kinds with several flags count as used when one of them is set.
    case PropertyKind::Spacing: return uses.HasAny(WPROPSpacing::kUses);
    case PropertyKind::Tabs: return uses.HasAny(WPROPTabs::kUses);
    case PropertyKind::Underlines: return uses.Has(WPROPUnderlines::kUse);
    case PropertyKind::Bullet: return attributes.UseLevelListStyle();
    case PropertyKind::Indents: return uses.HasAny(WPROPIndents::kUses);
    case PropertyKind::Hyphenate: return uses.Has(WPROPHyphenate::kUse);
    case PropertyKind::DropCap: return uses.Has(WPROPDropCap::kUse);
    case PropertyKind::Direction: return uses.Has(WPROPDirection::kUse);
    }
    return false;
}

std::u16string_view WPROPERTY::getClassName() const
{
    // Ordered by IndexOf of the kind. WPROPFactory looks kinds up by the same names, so both
    // tables must agree.
    static constexpr std::array<std::u16string_view, kPropertyKindCount> kNames{
        u"WPROPFill",       u"WPROPOutline", u"WPROPFont",    u"WPROPJustify",   u"WPROPSpacing", u"WPROPTabs",
        u"WPROPUnderlines", u"WPROPBullet",  u"WPROPIndents", u"WPROPHyphenate", u"WPROPDropCap", u"WPROPDirection"};
    return kNames[IndexOf(m_kind)];
}

void WPROPERTY::SetParent(WPROPERTY* parent)
{
    if (m_parent)
        m_parent->m_children.erase(this);
    m_parent = parent;
    if (m_parent)
        m_parent->m_children.insert(this);
}

void WPROPERTY::IncrementUseCount()
{
    // With counts of 0 here and 2 in the parent, one call leaves 1 and 3.
    for (WPROPERTY* property = this; property; property = property->m_parent)
        ++property->m_useCount;
}

void WPROPERTY::DecrementUseCount()
{
    // Each count stops at 0 by itself, so a surplus call never makes one negative.
    for (WPROPERTY* property = this; property; property = property->m_parent)
        property->m_useCount = std::max(property->m_useCount - 1, 0);
}

TXT_Attributes WPROPERTY::LastResort()
{
    TXT_Attributes attributes;
    attributes.SetFromStyleset(&GetDefaultArtisticTextStyle(false, false), nullptr);
    return attributes;
}

void WPROPERTY::Resolve()
{
    if (!m_resolved && NeedsParent()) {
        // The parent goes first, so its values are in place before this property takes from them.
        // Without a parent the next step still runs, and LastResort can supply the values.
        if (m_parent)
            m_parent->Resolve();
        ResolveMissingFromParent();
    }
    m_resolved = true;
}

bool WPROPERTY::RemapFillAndOutline(void*, HandleRemapCallback, HandleRemapCallback)
{
    // Kinds without a handle have nothing that a callback could refuse.
    return true;
}

void WPROPERTY::RemapFonts(void*, FontRemapCallback) {}

void WPROPERTY::EnumerateFonts(void*, StyleFontCallback) {}
