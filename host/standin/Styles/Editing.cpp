// Changes to several properties at once, or to those of substyles.

#include <Styles/Style.h>

#include "Inheritance.h"

#include <Styles/StyleManager.h>

namespace Styles {
namespace {

void ClearWhatIsSetIn(Style& style, const Style& flatReference)
{
    ClearPropertiesIf(style, [&flatReference](const Style::Property& own) {
        const Style::Property* other = FindOwn(flatReference, own.key);
        if (!other || !own.substyle || !other->substyle)
            return other != nullptr;
        own.substyle->SetParent(nullptr);
        ClearWhatIsSetIn(*own.substyle, *other->substyle);
        return IsBlank(*own.substyle);
    });
}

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
        if (own && own->substyle && substyle)
            Merge(*own->substyle, *substyle, overwrite);
        else if (!own || overwrite)
            target.SetProperty(key, value);
    }
}

} // namespace

void Style::ClearProperties(const Style* reference)
{
    if (reference && HasOwnProperties())
        ClearWhatIsSetIn(*this, *reference->CreateFlattenedStyle());
}

bool Style::RevertPathProperty(std::span<const PropertyKey> path, bool removeEmptySubstyles)
{
    if (path.empty())
        return false;
    Style* substyle = FindOwnSubstyle(*this, path.front());
    if (!substyle)
        return path.size() == 1 && ClearProperty(path.front());

    bool changed = false;
    if (path.size() > 1) {
        changed = substyle->RevertPathProperty(path.subspan(1), removeEmptySubstyles);
    } else {
        changed = !IsBlank(*substyle);
        substyle->Clear();
    }
    if (removeEmptySubstyles && IsBlank(*substyle))
        return ClearProperty(path.front());
    return changed;
}

void Style::CopySubstyleProperties(const Style& source, PropertyKey key)
{
    SetProperty(key, FindOwnSubstyle(source, key));
}

void Style::SetProperties(const Style& source, std::span<const PropertyPath> paths)
{
    for (const PropertyPath& path : paths) {
        if (FindOwnAtPath(source, path))
            CopyPath(*this, source, path);
    }
}

void Style::MergeProperties(const Style& source, bool overwrite)
{
    if (&RootOf(source) == &RootOf(*this))
        Merge(*this, Style(source), overwrite);
    else
        Merge(*this, source, overwrite);
}

void Style::RemapPointers(std::span<const PointerPair> pairs)
{
    // Only a value that changes takes the list from the styles that share it.
    for (size_t i = 0; i < GetOwnProperties().size(); ++i) {
        const auto& [key, value, substyle] = GetOwnProperties()[i];
        if (substyle) {
            substyle->RemapPointers(pairs);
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
    Style* substyle = FindOwnSubstyle(style, substyleKey);
    return substyle && substyle->ClearProperty(key);
}

void ClearEmptySubstyles(Style& style)
{
    ClearPropertiesIf(style, [](const Style::Property& property) {
        if (!property.substyle)
            return false;
        ClearEmptySubstyles(*property.substyle);
        return IsBlank(*property.substyle);
    });
}

} // namespace Styles
