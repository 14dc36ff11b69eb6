// Changes to several properties at once, or to those of substyles.

#include <Styles/Style.h>

#include "Inheritance.h"

#include <Styles/StyleManager.h>

namespace Styles {
namespace {

// The reference must be flattened, since only its own properties are looked at. A key set on both
// sides is cleared, unless both hold substyles; then the comparison goes on inside, and the
// substyle goes only if nothing is left.
void ClearWhatIsSetIn(Style& style, const Style& flatReference)
{
    ClearPropertiesIf(style, [&style, &flatReference](const Style::Property& own) {
        const Style::Property* other = FindOwn(flatReference, own.key);
        if (!other || !own.substyle || !other->substyle)
            return other != nullptr;
        Style& substyle = *style.GetSubstyle(own.key);
        // A substyle with a parent is not blank, so it would stay even after all its values were
        // cleared.
        substyle.SetParent(nullptr);
        ClearWhatIsSetIn(substyle, *other->substyle);
        return IsBlank(substyle);
    });
}

/// Whether ClearEmptySubstyles would remove something below the style.
bool HasEmptySubstyles(const Style& style)
{
    // One level of looking suffices for nested cases too: a substyle that holds only blank
    // substyles is found through them.
    return std::ranges::any_of(style.GetOwnProperties(), [](const Style::Property& property) {
        return property.substyle && (IsBlank(*property.substyle) || HasEmptySubstyles(*property.substyle));
    });
}

/// Whether RemapPointers would change a value below the style.
bool WouldRemap(const Style& style, std::span<const PointerPair> pairs)
{
    return std::ranges::any_of(style.GetOwnProperties(), [&style, pairs](const Style::Property& property) {
        if (property.substyle)
            return WouldRemap(*property.substyle, pairs);
        const BaseStyleProperty* descriptor = style.GetCategory()->GetStyleProperty(property.key);
        // A key that the category does not know has nothing to remap it, so its value stays.
        if (!descriptor)
            return false;
        // Tried on a copy, so that asking the question changes nothing.
        BvnUtils::Any remapped = property.value;
        descriptor->RemapPointer(remapped, pairs);
        return !(remapped == property.value);
    });
}

// The whole path must exist in the source, which SetProperties checks first; nothing is checked
// here. For border, width only the width is copied, and the other values of the target's border
// stay.
void CopyPath(Style& target, const Style& source, std::span<const PropertyKey> path)
{
    const Style::Property& property = *FindOwn(source, path.front());
    if (path.size() == 1)
        target.SetProperty(property.key, property.value);
    else
        CopyPath(target.GetOrCreateSubstyle(property.key, property.substyle->GetCategoryName()), *property.substyle,
                 path.subspan(1));
}

void Merge(Style& target, const Style& source, bool overwrite)
{
    for (const auto& [key, value, substyle] : source.GetOwnProperties()) {
        const Style::Property* own = FindOwn(target, key);
        // Two substyles are merged key by key even without `overwrite`, which then decides for
        // each value inside. With it off, an own width of 1 stays 1 when the source has 2.
        if (own && own->substyle && substyle)
            Merge(*target.GetSubstyle(key), *substyle, overwrite);
        else if (!own || overwrite)
            target.SetProperty(key, value);
    }
}

} // namespace

void Style::ClearProperties(const Style* reference)
{
    // Flattened so that what the reference inherits clears properties just as its own values do.
    if (reference && HasOwnProperties())
        ClearWhatIsSetIn(*this, *reference->CreateFlattenedStyle());
}

bool Style::RevertPathProperty(std::span<const PropertyKey> path, bool removeEmptySubstyles)
{
    if (path.empty())
        return false;
    // Only an own substyle may be changed; an inherited one belongs to another style.
    Style* substyle = FindOwnSubstyle(*this, path.front()) ? GetSubstyle(path.front()) : nullptr;
    // Without an own substyle only a path of one key can name something to clear here, namely a
    // plain value.
    if (!substyle)
        return path.size() == 1 && ClearProperty(path.front());

    bool changed = false;
    if (path.size() > 1) {
        changed = substyle->RevertPathProperty(path.subspan(1), removeEmptySubstyles);
    } else {
        // Asked before Clear, after which there is no telling whether anything was there.
        changed = !IsBlank(*substyle);
        substyle->Clear();
    }
    // Runs on the way back up, so clearing the only value of a nested substyle can remove each
    // owner that it leaves blank.
    if (removeEmptySubstyles && IsBlank(*substyle))
        return ClearProperty(path.front());
    return changed;
}

// Only the source's own substyle is taken; if it has none, null is what gets set.
void Style::CopySubstyleProperties(const Style& source, PropertyKey key)
{
    SetProperty(key, FindOwnSubstyle(source, key));
}

void Style::SetProperties(const Style& source, std::span<const PropertyPath> paths)
{
    // A path that the source does not set itself is passed over, and the target's value there
    // stays.
    for (const PropertyPath& path : paths) {
        if (FindOwnAtPath(source, path))
            CopyPath(*this, source, path);
    }
}

void Style::MergeProperties(const Style& source, bool overwrite)
{
    // Within one tree, merging could change the very list being read, so the source is copied
    // first.
    if (&RootOf(source) == &RootOf(*this))
        Merge(*this, Style(source), overwrite);
    else
        Merge(*this, source, overwrite);
}

void Style::RemapPointers(std::span<const PointerPair> pairs)
{
    // Only a value that changes takes the list from the styles that share it.
    for (size_t i = 0; i < GetOwnProperties().size(); ++i) {
        // Fetched anew each round, because a change may put another list in place of the shared
        // one. Keys do not change, so the index stays right.
        const auto& [key, value, substyle] = GetOwnProperties()[i];
        if (substyle) {
            if (WouldRemap(*substyle, pairs))
                GetSubstyle(key)->RemapPointers(pairs);
        } else if (const BaseStyleProperty* descriptor = m_category->GetStyleProperty(key)) {
            BvnUtils::Any remapped = value;
            descriptor->RemapPointer(remapped, pairs);
            if (!(remapped == value))
                OwnProperties()[i].value = std::move(remapped);
        }
    }
}

void SetSubstyleProperty(Style& style, PropertyKey category, PropertyKey substyleKey, PropertyKey key,
                         BvnUtils::Any value)
{
    style.GetOrCreateSubstyle(substyleKey, category).SetProperty(key, std::move(value));
}

bool ClearSubstyleProperty(Style& style, PropertyKey substyleKey, PropertyKey key)
{
    // The check comes first, so a key that is not there does not cost a shared substyle its
    // sharing, and GetSubstyle has an own substyle to find.
    return DoesOverrideSubstyleProperty(style, substyleKey, key) && style.GetSubstyle(substyleKey)->ClearProperty(key);
}

void ClearEmptySubstyles(Style& style)
{
    // Leaves early so that lists with nothing to remove stay shared.
    if (!HasEmptySubstyles(style))
        return;
    ClearPropertiesIf(style, [&style](const Style::Property& property) {
        if (!property.substyle)
            return false;
        Style& substyle = *style.GetSubstyle(property.key);
        // Inner substyles go first: one that held only blank substyles is then blank itself and is
        // removed too.
        ClearEmptySubstyles(substyle);
        return IsBlank(substyle);
    });
}

} // namespace Styles
