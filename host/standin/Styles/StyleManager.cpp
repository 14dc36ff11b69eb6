/*
 * Keeps the registry of style categories and, in each category, the descriptors of its properties.
 * Categories form a linked list that only grows, so lookups walk it without a lock and references
 * to a category stay valid. A category owns its descriptors in a vector and finds them by key id
 * through an open-addressed table of pointers.
 */
#include <Styles/StyleManager.h>

#include <mutex>
#include <stdexcept>

namespace Styles {
namespace {

constexpr size_t kFirstIndexSize = 32;

} // namespace

StyleCategory::StyleCategory(PropertyKey name, StyleCategory* next)
    : m_name(name), m_next(next), m_index(kFirstIndexSize)
{}

const BaseStyleProperty* StyleCategory::FindStyleProperty(std::u16string_view name) const
{
    const BaseStyleProperty* property = FindById(PropertyKey::IdOf(name));
    return property && property->GetKey().GetText() == name ? property : nullptr;
}

// The slot of the property, or the free one that it would take.
size_t StyleCategory::SlotOf(uint64_t id) const
{
    // The size is a power of two, 32 at first and then doubled, so the mask acts as a modulo: id
    // 37 starts at 37 & 31 = 5 and moves to 6 if another id is there. The search ends because Add
    // never lets the table fill up.
    const size_t mask = m_index.size() - 1;
    size_t slot = id & mask;
    while (m_index[slot] && m_index[slot]->GetKey().GetId() != id)
        slot = (slot + 1) & mask;
    return slot;
}

void StyleCategory::Add(PropertyKey key, std::unique_ptr<BaseStyleProperty> property)
{
    const BaseStyleProperty* replaced = GetStyleProperty(key);
    if (replaced && replaced->GetKey().GetText() != key.GetText())
        throw std::invalid_argument("two property keys have the same id");

    property->m_key = key;
    // The index changes before the erasing, because SlotOf reads the key of the descriptor that is
    // about to be destroyed.
    m_index[SlotOf(key.GetId())] = property.get();
    std::erase_if(m_properties, [replaced](const auto& known) { return known.get() == replaced; });
    m_properties.push_back(std::move(property));

    // The 17th property grows a table of 32 slots to 64, and since slots depend on the size, all
    // are placed anew.
    if (2 * m_properties.size() > m_index.size()) {
        m_index.assign(2 * m_index.size(), nullptr);
        for (const auto& known : m_properties)
            m_index[SlotOf(known->GetKey().GetId())] = known.get();
    }
}

StyleManager& StyleManager::Instance()
{
    // The categories are never destroyed: static styles of any library point to them until the very end.
    static constinit StyleManager manager;
    return manager;
}

StyleCategory& StyleManager::RegisterCategory(PropertyKey category, BvnPlatform::BvnStringT displayName,
                                              CategoryTraits traits)
{
    StyleCategory& registered = FindOrAdd(category);
    registered.m_displayName = std::move(displayName);
    registered.m_traits = traits;
    if (traits.partOfStyleset)
        RegisterProperty(StyleCategoryName, category, std::make_unique<StyleSetProperty>(category));
    return registered;
}

void StyleManager::RegisterProperty(PropertyKey category, PropertyKey key, std::unique_ptr<BaseStyleProperty> property)
{
    FindOrAdd(category).Add(key, std::move(property));
}

StyleCategory& StyleManager::FindOrAdd(PropertyKey category)
{
    const auto find = [this, category] {
        StyleCategory* known = m_categories.load(std::memory_order_acquire);
        while (known && known->m_name != category)
            known = known->m_next;
        return known;
    };
    if (StyleCategory* known = find())
        return *known;

    static constinit std::mutex adding;
    const std::lock_guard lock(adding);
    // Another thread may have added the category between the first search and the lock.
    if (StyleCategory* known = find())
        return *known;
    auto* added = new StyleCategory(category, m_categories.load(std::memory_order_relaxed));
    m_categories.store(added, std::memory_order_release);
    return *added;
}

} // namespace Styles
