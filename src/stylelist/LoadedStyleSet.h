#pragma once

#include <cstddef>
#include <ranges>
#include <unordered_map>
#include <vector>

class WInnerStyle;

/// The styles that the running load brought, in the order in which it read them. A long text brings a style for each
/// paragraph, so a style is found and dropped without a search through the others.
class WLoadedStyleSet
{
public:
    /// False when the style is there already.
    bool Add(WInnerStyle& style)
    {
        if (!m_places.try_emplace(&style, m_order.size()).second)
            return false;
        m_order.push_back(&style);
        return true;
    }

    void Remove(const WInnerStyle& style)
    {
        const auto found = m_places.find(&style);
        if (found == m_places.end())
            return;
        m_order[found->second] = nullptr;
        m_places.erase(found);
    }

    bool Contains(const WInnerStyle& style) const { return m_places.contains(&style); }

    /// Those that are still there, in the order of the load. A style removed on the way is passed over.
    auto InOrder() const
    {
        return m_order | std::views::filter([](const WInnerStyle* style) { return style != nullptr; });
    }

private:
    /// A removed style leaves an empty place, so that the places of the others hold.
    std::vector<WInnerStyle*> m_order;
    std::unordered_map<const WInnerStyle*, size_t> m_places;
};
