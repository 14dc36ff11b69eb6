#pragma once

#include <BvnPlatform/Export.h>
#include <BvnPlatform/String.h>
#include <Styles/PropertyKey.h>
#include <Styles/StyleProperty.h>

#include <atomic>
#include <memory>
#include <span>
#include <vector>

namespace Styles {

struct CategoryTraits
{
    /// The user may pick and edit styles of the category by themselves.
    bool userVisible = false;
    /// A styleset holds a substyle of the category, under the category's key.
    bool partOfStyleset = false;
};

/// One kind of style and the properties registered for it. It lives as long as the process.
class QMKHOST_API StyleCategory
{
public:
    PropertyKey GetName() const { return m_name; }
    const BvnPlatform::BvnStringT& GetDisplayName() const { return m_displayName; }
    CategoryTraits GetTraits() const { return m_traits; }

    /// Null when the property is not registered.
    const BaseStyleProperty* GetStyleProperty(PropertyKey key) const { return FindById(key.GetId()); }

    /// The same for a name from outside, of which no key is made.
    const BaseStyleProperty* FindStyleProperty(std::u16string_view name) const;

    /// In the order of registration.
    std::span<const std::unique_ptr<const BaseStyleProperty>> GetStyleProperties() const { return m_properties; }

private:
    friend class StyleManager;

    StyleCategory(PropertyKey name, StyleCategory* next);

    const BaseStyleProperty* FindById(uint64_t id) const { return m_index[SlotOf(id)]; }
    size_t SlotOf(uint64_t id) const;
    void Add(PropertyKey key, std::unique_ptr<BaseStyleProperty> property);

    PropertyKey m_name;
    StyleCategory* m_next;
    std::vector<const BaseStyleProperty*> m_index; // open addressing; a power of two, at most half full
    std::vector<std::unique_ptr<const BaseStyleProperty>> m_properties;
    BvnPlatform::BvnStringT m_displayName;
    CategoryTraits m_traits;
};

/// The categories of the process. It may be used from static initialisers.
///
/// Registering is for start-up: no other thread may use styles meanwhile. Registering again replaces.
class QMKHOST_API StyleManager
{
public:
    static StyleManager& Instance();

    StyleCategory& RegisterCategory(PropertyKey category, BvnPlatform::BvnStringT displayName, CategoryTraits traits);
    void RegisterProperty(PropertyKey category, PropertyKey key, std::unique_ptr<BaseStyleProperty> property);

    /// A category that is not registered yet is made without properties, so its styles may exist before it does.
    const StyleCategory& GetCategory(PropertyKey category) { return FindOrAdd(category); }

private:
    constexpr StyleManager() = default;

    StyleCategory& FindOrAdd(PropertyKey category);

    std::atomic<StyleCategory*> m_categories = nullptr; // a list that only grows, at its head
};

} // namespace Styles
