// What a style inherits from, and how it comes to stand without it.

#include <Styles/Style.h>

#include "Inheritance.h"

namespace Styles {
namespace {

// A substyle counts as among the styles when its owner, at whatever height, is one of them.
bool IsAmong(const Style& style, StyleSpan styles)
{
    return styles.contains(&style) || (style.GetOwner() && IsAmong(*style.GetOwner(), styles));
}

// Layers come strongest first, so each only fills the gaps that the earlier ones left.
void FillFromLayer(Style& flat, const Style& layer)
{
    for (const auto& [key, value, substyle] : layer.GetOwnProperties()) {
        const Style::Property* taken = FindOwn(flat, key);
        if (!substyle) {
            // A plain value from a stronger layer also shuts out a weaker layer's substyle under
            // the same key; two substyles are merged.
            if (!taken)
                flat.SetProperty(key, value);
        } else if (!taken || taken->substyle) {
            Style& flatSubstyle = flat.GetOrCreateSubstyle(key, substyle->GetCategoryName());
            // Layers that come through the owner are left out here, because the outer walk reaches
            // them itself, in their right place.
            VisitLayersWithin(*substyle, nullptr, [&flatSubstyle](const Style& sublayer) {
                FillFromLayer(flatSubstyle, sublayer);
                return false;
            });
        }
    }
}

// Stores what `wanted` has and `shown` does not. Both are flattened; `shown` may be missing.
void RestoreValues(Style& style, const Style& wanted, const Style* shown)
{
    for (const auto& [key, value, substyle] : wanted.GetOwnProperties()) {
        const Style::Property* current = shown ? FindOwn(*shown, key) : nullptr;
        const Style* currentSubstyle = current ? current->substyle.get() : nullptr;
        if (!substyle) {
            // If `wanted` is red and `shown` is red too, nothing is stored and the value goes on
            // being inherited; if `shown` is blue, red becomes an own value.
            if (!current || current->value != value)
                style.SetProperty(key, value);
        } else if (!currentSubstyle || *currentSubstyle != *substyle) {
            // When `shown` has no substyle here, null goes down and everything in the wanted one
            // is stored.
            RestoreValues(style.GetOrCreateSubstyle(key, substyle->GetCategoryName()), *substyle, currentSubstyle);
        }
    }
}

} // namespace

void SkipParents(Style& style, const ParentTest& isUnwanted)
{
    const Style* parent = style.GetParent();
    // Ends at null when every ancestor is unwanted, which leaves the style without a parent.
    while (parent && isUnwanted(*parent))
        parent = parent->GetParent();
    style.SetParent(parent);

    // Keys are gathered first, because GetSubstyle may replace the property list while it is being
    // walked. Substyles that reach no unwanted parent are not touched and can stay shared.
    std::vector<PropertyKey> reaching;
    for (const Style::Property& property : style.GetOwnProperties()) {
        if (property.substyle && AnyParentWithin(*property.substyle, isUnwanted))
            reaching.push_back(property.key);
    }
    for (const PropertyKey key : reaching)
        SkipParents(*style.GetSubstyle(key), isUnwanted);
}

void AbsorbParents(Style& style, const ParentTest& isUnwanted)
{
    if (!AnyParentWithin(style, isUnwanted))
        return;
    // Must be taken before the parents go, as it is the only record of what the style showed
    // through them. The second flattening then tells which of those values got lost.
    const std::unique_ptr<Style> before = style.CreateFlattenedStyle();
    SkipParents(style, isUnwanted);
    RestoreValues(style, *before, style.CreateFlattenedStyle().get());
}

void Style::Flatten()
{
    CopyData(*CreateFlattenedStyle());
}

// Holds only values set in some layer; the defaults of the categories are not written into it.
std::unique_ptr<Style> Style::CreateFlattenedStyle() const
{
    auto flat = std::make_unique<Style>(nullptr, GetCategoryName());
    VisitLayers(*this, nullptr, [&flat](const Style& layer) {
        FillFromLayer(*flat, layer);
        return false;
    });
    return flat;
}

bool Style::HasParentalDependency() const
{
    return AnyParentWithin(*this, [](const Style&) { return true; });
}

// Looks at the parents of the style and its substyles, but not at the parents of those. If the
// parent of this style's parent is the listed one, this is false and HasDependency is true.
bool Style::HasDirectDependency(StyleSpan styles) const
{
    return AnyParentWithin(*this, [styles](const Style& parent) { return IsAmong(parent, styles); });
}

bool Style::HasDependency(StyleSpan styles) const
{
    if (styles.empty())
        return false;
    const auto leadsToStyles = [styles](const Style& parent) {
        return IsAmong(parent, styles) || parent.HasDependency(styles);
    };
    // An owner's parent can supply values through its like-named substyle, so the parents of all
    // owners count as well.
    for (const Style* owner = m_owner; owner; owner = owner->m_owner) {
        if (const Style* parent = owner->GetParent(); parent && leadsToStyles(*parent))
            return true;
    }
    return AnyParentWithin(*this, leadsToStyles);
}

// A dependency that is only indirect is left alone and gives false. With `keepValues`, what the
// style showed before is stored in it where the new parents show something else.
bool Style::RemoveDependency(StyleSpan styles, bool keepValues)
{
    if (!HasDirectDependency(styles))
        return false;
    const ParentTest isUnwanted = [styles](const Style& parent) { return IsAmong(parent, styles); };
    if (keepValues)
        AbsorbParents(*this, isUnwanted);
    else
        SkipParents(*this, isUnwanted);
    return true;
}

} // namespace Styles
