/*
 * Converts between UTF-16 and UTF-8, changes case, compares, trims, splits and joins. Case changes
 * go through MapCodePoints, one code point at a time, while CompareNoCase folds single UTF-16
 * units. ReplaceAll is a Split followed by a Join.
 */
#include <BvnPlatform/String.h>

#include <Windows/CharacterTypes.h>

#include <unicode/unistr.h>
#include <unicode/utf16.h>

#include <algorithm>

namespace BvnPlatform {
namespace {

BvnStringT MapCodePoints(std::u16string_view text, char32_t (*map)(char32_t))
{
    // No simple case mapping leaves its plane, so the length stays.
    BvnStringT mapped(text);
    // Both positions move in step only because a mapped character takes as many units as the one
    // read; the append does no bounds check.
    for (size_t read = 0, written = 0; read < text.size();) {
        UChar32 c = 0;
        U16_NEXT(text, read, text.size(), c);
        const char32_t other = map(static_cast<char32_t>(c));
        U16_APPEND_UNSAFE(mapped, written, other);
    }
    return mapped;
}

} // namespace

std::string ToUtf8(std::u16string_view text)
{
    // Names, paths and most words are ASCII, which reads the same in both forms.
    constexpr char16_t kFirstNonAscii = 0x80;
    if (std::ranges::all_of(text, [](char16_t unit) { return unit < kFirstNonAscii; }))
        return std::string(text.begin(), text.end());
    std::string utf8;
    // The false says that the text need not end in a zero. This constructor refers to the text
    // without copying it.
    return icu::UnicodeString(false, text.data(), static_cast<int32_t>(text.size())).toUTF8String(utf8);
}

BvnStringT FromUtf8(std::string_view text)
{
    const auto wide = icu::UnicodeString::fromUTF8({text.data(), static_cast<int32_t>(text.size())});
    return wide.isEmpty() ? BvnStringT() : BvnStringT(wide.getBuffer(), static_cast<size_t>(wide.length()));
}

BvnStringT ToLower(std::u16string_view text)
{
    return MapCodePoints(text, Crt::towlower);
}

BvnStringT ToUpper(std::u16string_view text)
{
    return MapCodePoints(text, Crt::towupper);
}

// Returns exactly -1, 0 or 1. A text that is the beginning of the other sorts first.
int CompareNoCase(std::u16string_view a, std::u16string_view b)
{
    const auto order =
        std::lexicographical_compare_three_way(a.begin(), a.end(), b.begin(), b.end(), [](char16_t x, char16_t y) {
            return Crt::towlower(x) <=> Crt::towlower(y);
        });
    return order < 0 ? -1 : order > 0;
}

// The result points into the caller's text and must not outlive it.
std::u16string_view Trim(std::u16string_view text)
{
    while (!text.empty() && Crt::iswspace(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && Crt::iswspace(text.back()))
        text.remove_suffix(1);
    return text;
}

BvnStringT ReplaceAll(std::u16string_view text, std::u16string_view from, std::u16string_view to)
{
    // Inserted text is not searched again. Empty parts have to be kept here, or a match at either
    // end of the text would vanish without its replacement.
    return BvnUtils::String::Join(BvnUtils::String::Split(text, from), to);
}

} // namespace BvnPlatform

namespace BvnUtils::String {

using BvnPlatform::BvnStringT;

// Empty text gives no parts at all, even when empty parts are kept. Otherwise "a,,b" gives three
// parts with Keep and two without, and "a," ends in an empty part with Keep.
std::vector<BvnStringT> Split(std::u16string_view text, std::u16string_view separator, EmptyParts emptyParts)
{
    std::vector<BvnStringT> parts;
    if (text.empty())
        return parts;
    while (true) {
        // An empty separator would match everywhere without moving on, so the whole text becomes
        // one part.
        const size_t end = separator.empty() ? text.npos : text.find(separator);
        const std::u16string_view part = text.substr(0, end);
        if (!part.empty() || emptyParts == EmptyParts::Keep)
            parts.emplace_back(part);
        if (end == text.npos)
            return parts;
        text.remove_prefix(end + separator.size());
    }
}

BvnStringT Join(const std::vector<BvnStringT>& parts, std::u16string_view separator)
{
    BvnStringT text;
    for (const BvnStringT& part : parts) {
        // Compares addresses, not contents, so a later part equal to the first still gets its
        // separator.
        if (&part != &parts.front())
            text += separator;
        text += part;
    }
    return text;
}

} // namespace BvnUtils::String
