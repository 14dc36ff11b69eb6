#pragma once

#include <BvnPlatform/Export.h>

#include <compare>
#include <cstdint>
#include <string_view>
#include <type_traits>
#include <vector>

namespace Styles {

/// The name of a property or of a category. Equal texts give equal keys.
///
/// A key is known by a 64-bit digest of its text, so keys compare as integers and have the same order in every
/// process. A constant made from a literal is complete before any code runs and may be used by any initialiser.
/// A key made at run time takes a lock and pools its text for good: keep such keys instead of making them again, and
/// make none from outside input.
class QMKHOST_API PropertyKey
{
public:
    static const PropertyKey Empty;

    constexpr PropertyKey() = default;

    constexpr explicit PropertyKey(std::u16string_view text)
        : m_id(IdOf(text)), m_text(std::is_constant_evaluated() ? Terminated(text) : Pool(text))
    {}

    constexpr std::u16string_view GetText() const { return m_text; }
    constexpr bool IsEmpty() const { return m_id == 0; }

    /// Well mixed in all its bits, so it also serves as a hash.
    constexpr uint64_t GetId() const { return m_id; }

    /// The id that a key of this text has.
    static constexpr uint64_t IdOf(std::u16string_view text)
    {
        constexpr uint64_t kGoldenRatio = 0x9E3779B97F4A7C15;
        uint64_t id = text.size();
        for (const char16_t unit : text) {
            id = ((id * kGoldenRatio) ^ unit) * kGoldenRatio;
            id ^= id >> 32;
        }
        return id;
    }

    friend constexpr bool operator==(PropertyKey a, PropertyKey b) { return a.m_id == b.m_id; }
    friend constexpr std::strong_ordering operator<=>(PropertyKey a, PropertyKey b) { return a.m_id <=> b.m_id; }

private:
    static const char16_t* Pool(std::u16string_view text);

    // A piece of a literal has no terminator of its own, and cannot be a constant.
    static constexpr const char16_t* Terminated(std::u16string_view text)
    {
        return text.data()[text.size()] == 0 ? text.data() : Pool(text);
    }

    uint64_t m_id = 0;
    const char16_t* m_text = u"";
};

inline constexpr PropertyKey PropertyKey::Empty;

/// The way to a property: the keys of the substyles to pass through, then its own key.
using PropertyPath = std::vector<PropertyKey>;

template <typename... Keys>
PropertyPath MakePath(Keys... keys)
{
    return {keys...};
}

/// A one-key path for each key of a container.
template <typename Keys>
std::vector<PropertyPath> MakePaths(const Keys& keys)
{
    std::vector<PropertyPath> paths;
    paths.reserve(keys.size());
    for (const PropertyKey key : keys)
        paths.push_back({key});
    return paths;
}

/// The category of stylesets: styles that hold one substyle for each kind of thing they format.
inline constexpr PropertyKey StyleCategoryName{u"style"};

} // namespace Styles
