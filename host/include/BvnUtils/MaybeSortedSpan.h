#pragma once

#include <algorithm>
#include <functional>
#include <span>
#include <type_traits>

namespace BvnUtils {

/// A view of values to search in: by bisection when they happen to be sorted by std::less, else one by one.
template <typename T>
class maybe_sorted_span
{
public:
    constexpr maybe_sorted_span() = default;

    /// From a vector, an array or a span, which must outlive the view.
    template <typename Range>
    requires std::is_constructible_v < std::span<const T>,
    const Range& > constexpr maybe_sorted_span(const Range& values)
        : m_values(values),
    m_sorted(std::is_sorted(m_values.begin(), m_values.end(), std::less<T>()))
    {}

    constexpr auto begin() const { return m_values.begin(); }
    constexpr auto end() const { return m_values.end(); }
    constexpr bool empty() const { return m_values.empty(); }

    constexpr bool contains(const T& value) const
    {
        return m_sorted ? std::binary_search(begin(), end(), value, std::less<T>())
                        : std::find(begin(), end(), value) != end();
    }

private:
    std::span<const T> m_values;
    bool m_sorted = true;
};

} // namespace BvnUtils
