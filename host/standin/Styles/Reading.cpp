// How a property resolves.

#include <Styles/Style.h>

#include "Inheritance.h"

#include <algorithm>
#include <vector>

#include <Styles/StyleManager.h>

namespace Styles {
namespace {

using BvnUtils::Any;

// Stands in for a missing value where a reference must be returned; it outlives the call.
constinit const Any kNoValue{};

// The strongest layer with the key wins. The result points into that layer's own list, so it must
// not be kept across changes to the style.
const Style::Property* FindInLayers(const Style& style, const Route* route, PropertyKey key)
{
    const Style::Property* found = nullptr;
    VisitLayers(style, route, [&found, key](const Style& layer) {
        found = FindOwn(layer, key);
        return found != nullptr;
    });
    return found;
}

const Any* ValueOf(const Style::Property* property)
{
    return property ? &property->value : nullptr;
}

// The default substyles along the route come before the default of the category at its end.
const Any* FindDefaultIn(const StyleCategory& category, const Route* route, PropertyKey key)
{
    // With a route, the first question is about the substyle that the route enters, not about the
    // property.
    const BaseStyleProperty* descriptor = category.GetStyleProperty(route ? route->key : key);
    if (!descriptor)
        return nullptr;
    if (!route)
        return &descriptor->GetDefaultValue();
    if (!descriptor->IsSubstyle())
        return nullptr;

    // For the width of a border, the default border style is searched first; only if no layer of
    // it has a width does the border's own category give the default.
    if (const Style* defaultStyle = descriptor->GetDefaultValue().Get<Style*>()) {
        if (const Style::Property* property = FindInLayers(*defaultStyle, route->next, key))
            return &property->value;
    }
    return FindDefaultIn(*descriptor->GetElementCategory(), route->next, key);
}

const Any* FindDefault(const Style& style, const Route* route, PropertyKey key)
{
    // The owner is asked first, with this style's key put in front of the route. As the owner does
    // the same, the outermost category answers before the inner ones.
    if (const Style* owner = style.GetOwner()) {
        const Route fromOwner{style.GetKeyInOwner(), route};
        if (const Any* value = FindDefault(*owner, &fromOwner, key))
            return value;
    }
    return FindDefaultIn(*style.GetCategory(), route, key);
}

// A value set in some layer, however weak, comes before every default.
const Any* Resolve(const Style& style, const Route* route, PropertyKey key)
{
    const Style::Property* property = FindInLayers(style, route, key);
    return property ? &property->value : FindDefault(style, route, key);
}

bool CopyIfFound(const Any* found, Any& value)
{
    // When nothing is found, `value` keeps what the caller had in it.
    if (found)
        value = *found;
    return found != nullptr;
}

void CollectPaths(const Style& style, PropertyPath& path, std::vector<PropertyPath>& paths)
{
    // One path serves the whole walk: each key is pushed on the way down and popped on the way
    // back. Only plain values are listed, so a substyle without any adds no path.
    for (const Style::Property& property : style.GetOwnProperties()) {
        path.push_back(property.key);
        if (property.substyle)
            CollectPaths(*property.substyle, path, paths);
        else
            paths.push_back(path);
        path.pop_back();
    }
}

} // namespace

const Any& Style::GetProperty(PropertyKey key) const
{
    const Any* value = Resolve(*this, nullptr, key);
    return value ? *value : kNoValue;
}

// Defaults are left out, so null means that no layer sets the key, even where GetProperty would
// return a default.
const Any* Style::FindProperty(PropertyKey key) const
{
    return ValueOf(FindInLayers(*this, nullptr, key));
}

void Style::ForEachFoundProperty(const std::function<void(const Property&)>& visit) const
{
    // The layers come in the order in which a read looks through them, so the first to hold a key answers for it.
    std::vector<PropertyKey> seen;
    VisitLayers(*this, nullptr, [&](const Style& layer) {
        for (const Property& property : layer.GetOwnProperties()) {
            // `seen` is kept sorted, so the place found here serves both as the test and as the
            // point of insertion.
            const auto place = std::ranges::lower_bound(seen, property.key);
            if (place != seen.end() && *place == property.key)
                continue;
            seen.insert(place, property.key);
            // A substyle is handed over as its strongest layer holds it, not merged with weaker
            // ones. The visitor must not change the styles being walked, as their lists are in
            // use.
            visit(property);
        }
        return false;
    });
}

bool Style::GetProperty(PropertyKey key, Any& value) const
{
    return CopyIfFound(FindProperty(key), value);
}

const Any* Style::FindOwnProperty(PropertyKey key) const
{
    return ValueOf(FindOwn(*this, key));
}

bool Style::DoesOverridePathProperty(std::span<const PropertyKey> path) const
{
    return FindOwnAtPath(*this, path) != nullptr;
}

const Style* Style::GetSubstyle(PropertyKey key, bool inherited) const
{
    // The strongest layer decides alone: if it has a plain value under the key, the result is null
    // even when a weaker layer has a substyle.
    const Property* property = inherited ? FindInLayers(*this, nullptr, key) : FindOwn(*this, key);
    return property ? property->substyle.get() : nullptr;
}

// An own substyle that is shared is made the style's own first, as it may be changed.
Style* Style::GetSubstyle(PropertyKey key, bool inherited)
{
    // A frozen style does not take its list for itself, so its substyle is returned as it stands.
    if (!m_frozen && FindOwnSubstyle(*this, key)) {
        PropertyList& own = OwnProperties();
        return PlaceOf(own, key)->substyle.get();
    }
    // With `inherited`, the result may belong to another style, and a change to it then shows
    // there.
    return const_cast<Style*>(std::as_const(*this).GetSubstyle(key, inherited));
}

const Style* AsSubstyle(const Any& value)
{
    // The pointer may be stored as either type, and each has to be asked for by its own.
    if (const auto* style = value.TryGet<Style*>())
        return *style;
    const auto* style = value.TryGet<const Style*>();
    return style ? *style : nullptr;
}

const Any& GetSubstyleProperty(const Style& style, PropertyKey substyleKey, PropertyKey key)
{
    // Resolving along a route also finds a value when the style has no substyle of its own under
    // the key, through its parents and the defaults.
    const Route route{substyleKey};
    if (const Any* value = Resolve(style, &route, key))
        return *value;
    // A substyle under a key that is not registered still has the defaults of its own category.
    const Style* substyle = style.GetSubstyle(substyleKey, true);
    return substyle ? substyle->GetProperty(key) : kNoValue;
}

const Any* FindSubstyleProperty(const Style& style, PropertyKey substyleKey, PropertyKey key)
{
    const Route route{substyleKey};
    return ValueOf(FindInLayers(style, &route, key));
}

bool GetSubstyleProperty(const Style& style, PropertyKey substyleKey, PropertyKey key, Any& value)
{
    return CopyIfFound(FindSubstyleProperty(style, substyleKey, key), value);
}

bool DoesOverrideSubstyleProperty(const Style& style, PropertyKey substyleKey, PropertyKey key)
{
    const Style* substyle = FindOwnSubstyle(style, substyleKey);
    return substyle && FindOwn(*substyle, key);
}

std::vector<PropertyKey> GetOverriddenProperties(const Style& style)
{
    std::vector<PropertyKey> keys;
    keys.reserve(style.GetOwnProperties().size());
    for (const Style::Property& property : style.GetOwnProperties())
        keys.push_back(property.key);
    return keys;
}

// Looks only at the style's own substyle. For a border with a width set, the path is border, width
// with `fromOwner` and just width without.
std::vector<PropertyPath> GetOverriddenSubstyleProperties(const Style& style, PropertyKey substyleKey, bool fromOwner)
{
    std::vector<PropertyPath> paths;
    if (const Style* substyle = FindOwnSubstyle(style, substyleKey)) {
        PropertyPath path = fromOwner ? MakePath(substyleKey) : PropertyPath();
        CollectPaths(*substyle, path, paths);
    }
    return paths;
}

// If the style is not of the category itself, the category's name serves as the key of the
// substyle to look for.
const Style* GetStyleOrSubstyle(const Style& style, PropertyKey category, bool inherited)
{
    return style.GetCategoryName() == category ? &style : style.GetSubstyle(category, inherited);
}

// Unlike the const form, this may make a shared own substyle the style's own, so it is meant for
// callers that go on to change the result.
Style* GetStyleOrSubstyle(Style& style, PropertyKey category, bool inherited)
{
    return style.GetCategoryName() == category ? &style : style.GetSubstyle(category, inherited);
}

} // namespace Styles
