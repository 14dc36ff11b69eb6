/*
 * Keeps styles by name and owns them through unique pointers, so the raw pointers it hands out
 * stay the sheet's property. A style is found by name through the map, or its name by walking the
 * map. Cleaning a name is a separate step: AddStyle takes the name as given and refuses only an
 * empty one.
 */
#include <Styles/StyleSheet.h>

#include <array>

namespace Styles {
namespace {

constexpr char16_t kDefaultStyleMark = u'~';

bool IsControl(char16_t unit)
{
    return unit < u' ' || (unit >= u'\x7F' && unit <= u'\x9F');
}

} // namespace

StyleSheet::StyleSheet(int version) : m_version(version) {}

StyleSheet::~StyleSheet() = default;

Style* StyleSheet::GetStyle(std::u16string_view name) const
{
    const auto entry = m_styles.find(name);
    return entry != m_styles.end() ? entry->second.get() : nullptr;
}

std::u16string_view StyleSheet::GetStyleName(const Style& style) const
{
    // The match is by address, so an equal copy of a stored style has no name here.
    for (const auto& [name, named] : m_styles) {
        if (named.get() == &style)
            return name;
    }
    return {};
}

Style* StyleSheet::AddStyle(std::u16string_view name, std::unique_ptr<Style> style, bool replace)
{
    if (name.empty() || !style)
        return nullptr;
    // Replacing copies the new value into the existing object, so pointers already handed out stay
    // valid. Without replace, a taken name gives null.
    if (Style* existing = GetStyle(name))
        return replace ? &(*existing = *style) : nullptr;
    return m_styles.emplace(name, std::move(style)).first->second.get();
}

std::unique_ptr<Style> StyleSheet::RemoveStyle(std::u16string_view name)
{
    const auto entry = m_styles.find(name);
    if (entry == m_styles.end())
        return nullptr;
    std::unique_ptr<Style> removed = std::move(entry->second);
    m_styles.erase(entry);

    // The removed style is out of the map but still alive, so the others can be told to let go of
    // it by address.
    const std::array gone{removed.get()};
    for (const auto& [otherName, other] : m_styles)
        other->RemoveDependency(gone, /*keepValues=*/true);
    return removed;
}

BvnPlatform::BvnStringT ConvertToValidStyleName(std::u16string_view name, bool forUserStyle)
{
    BvnPlatform::BvnStringT printable(name);
    std::erase_if(printable, IsControl);

    std::u16string_view valid = BvnPlatform::Trim(printable);
    // One pair of marks goes per pass: "~~Body~~" becomes "~Body~", then "Body". A lone "~" is too
    // short to be a pair and stays.
    while (forUserStyle && valid.size() >= 2 && valid.front() == kDefaultStyleMark && valid.back() == kDefaultStyleMark)
        valid = BvnPlatform::Trim(valid.substr(1, valid.size() - 2));
    return BvnPlatform::BvnStringT(valid);
}

} // namespace Styles
