#pragma once

#include <Styles/Style.h>

#include <algorithm>
#include <functional>

namespace Styles {

/// The first of the properties whose key is not before `key`.
template <typename Properties>
auto PlaceOf(Properties&& properties, PropertyKey key)
{
    return std::partition_point(properties.begin(), properties.end(),
                                [key](const Style::Property& property) { return property.key < key; });
}

inline const Style::Property* FindOwn(const Style& style, PropertyKey key)
{
    const std::span<const Style::Property> properties = style.GetOwnProperties();
    const auto place = PlaceOf(properties, key);
    return place != properties.end() && place->key == key ? &*place : nullptr;
}

inline const Style* FindOwnSubstyle(const Style& style, PropertyKey key)
{
    const Style::Property* property = FindOwn(style, key);
    return property ? property->substyle.get() : nullptr;
}

inline const Style::Property* FindOwnAtPath(const Style& style, std::span<const PropertyKey> path)
{
    const Style::Property* property = path.empty() ? nullptr : FindOwn(style, path.front());
    if (!property || path.size() == 1)
        return property;
    return property->substyle ? FindOwnAtPath(*property->substyle, path.subspan(1)) : nullptr;
}

inline const Style& RootOf(const Style& style)
{
    const Style* root = &style;
    while (root->GetOwner())
        root = root->GetOwner();
    return *root;
}

/// Whether the style has neither properties nor a parent.
inline bool IsBlank(const Style& style)
{
    return !style.HasOwnProperties() && !style.GetParent();
}

/// Removes the own properties that pass the test, which may change the substyles but not the style itself. A test
/// that changes a substyle takes it from the style (Style::GetSubstyle), and then no longer reads the property.
template <typename Test>
void ClearPropertiesIf(Style& style, const Test& test)
{
    for (size_t i = style.GetOwnProperties().size(); i-- > 0;) {
        const PropertyKey key = style.GetOwnProperties()[i].key;
        if (test(style.GetOwnProperties()[i]))
            style.ClearProperty(key);
    }
}

/// Whether the style or one of its substyles, however deep, has a parent that passes the test.
template <typename Test>
bool AnyParentWithin(const Style& style, const Test& test)
{
    if (const Style* parent = style.GetParent(); parent && test(*parent))
        return true;
    return std::ranges::any_of(style.GetOwnProperties(), [&test](const Style::Property& property) {
        return property.substyle && AnyParentWithin(*property.substyle, test);
    });
}

/// The substyle keys that lead down from a style; null leads to the style itself. The links live on the stack.
struct Route
{
    PropertyKey key;
    const Route* next = nullptr;
};

// The layers of the substyle at the end of a route are the styles whose own values it shows, strongest first: itself,
// the layers of its parent, then the like-named substyles of the layers of its owner. The substyle need not exist.
// A visitor ends the walk by returning true, and the walk then returns true.

template <typename Visitor>
bool VisitLayers(const Style& style, const Route* route, const Visitor& visit);

/// The layers that do not come through the owner of `style`.
template <typename Visitor>
bool VisitLayersWithin(const Style& style, const Route* route, const Visitor& visit)
{
    if (!route) {
        if (visit(style))
            return true;
    } else if (const Style* substyle = FindOwnSubstyle(style, route->key)) {
        if (VisitLayersWithin(*substyle, route->next, visit))
            return true;
    }
    const Style* parent = style.GetParent();
    return parent && VisitLayers(*parent, route, visit);
}

template <typename Visitor>
bool VisitLayersThroughOwner(const Style& style, const Route* route, const Visitor& visit)
{
    const Style* owner = style.GetOwner();
    if (!owner)
        return false;
    const Route fromOwner{style.GetKeyInOwner(), route};
    const Style* parent = owner->GetParent();
    return (parent && VisitLayers(*parent, &fromOwner, visit)) || VisitLayersThroughOwner(*owner, &fromOwner, visit);
}

template <typename Visitor>
bool VisitLayers(const Style& style, const Route* route, const Visitor& visit)
{
    return VisitLayersWithin(style, route, visit) || VisitLayersThroughOwner(style, route, visit);
}

using ParentTest = std::function<bool(const Style& parent)>;

/// Gives the style and its substyles, in place of each unwanted parent, the nearest ancestor that is not unwanted.
void SkipParents(Style& style, const ParentTest& isUnwanted);

/// The same, and what would then read differently becomes an own value.
void AbsorbParents(Style& style, const ParentTest& isUnwanted);

} // namespace Styles
