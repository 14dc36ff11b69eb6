/*
 * Turns numbers into text and back, independently of the program's locale. The readers share
 * Parse, which narrows the usable part of the text, calls a C library function and reports value,
 * length read and overflow. The 32-bit readers go through 64 bits and do their own range check.
 */
#include <BvnPlatform/String.h>

#include <Windows/CharacterTypes.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <clocale>
#include <cstdlib>
#include <limits>

namespace BvnPlatform {
namespace {

/// The C library's readers, which want narrow text, over the part of a text that can be a number.
template <typename T, typename Reader>
ParsedNumber<T> Parse(std::u16string_view text, Reader read)
{
    // Made once and kept, so that a decimal point is a point whatever locale is set.
    static const locale_t kClassicLocale = newlocale(LC_ALL_MASK, "C", nullptr);

    const auto start = std::ranges::find_if_not(text, Crt::iswspace);
    // Ends at the first blank, control character or unit above z, so narrowing what is left loses
    // nothing.
    const auto end = std::find_if(start, text.end(), [](char16_t c) { return c <= u' ' || c > u'z'; });
    const std::string narrow(start, end);

    char* stop = nullptr;
    // The readers set errno on failure but do not clear it on success.
    errno = 0;
    const T value = read(narrow.c_str(), &stop, kClassicLocale);
    const bool outOfRange = errno == ERANGE;
    if (stop == narrow.c_str())
        return {};
    // Leading white space counts towards the length: "  42x" gives 4.
    return {value, static_cast<size_t>((start - text.begin()) + (stop - narrow.c_str())), outOfRange};
}

ParsedNumber<int64_t> ParseInt64(std::u16string_view text, int base)
{
    return Parse<int64_t>(text, [base](const char* digits, char** stop, locale_t locale) {
        return strtoll_l(digits, stop, base, locale);
    });
}

} // namespace

BvnStringT FormatInt(int64_t value)
{
    const std::string digits = std::to_string(value);
    return {digits.begin(), digits.end()};
}

BvnStringT FormatDouble(double value, int significantDigits)
{
    char digits[32];
    // With at most 17 digits, sign, point and exponent still fit the 32 characters.
    const int precision = std::clamp(significantDigits, 1, std::numeric_limits<double>::max_digits10);
    return {digits, std::to_chars(digits, std::end(digits), value, std::chars_format::general, precision).ptr};
}

ParsedNumber<int32_t> ParseInt32(std::u16string_view text, int base)
{
    const ParsedNumber<int64_t> wide = ParseInt64(text, base);
    const auto value = static_cast<int32_t>(std::clamp<int64_t>(wide.value, INT32_MIN, INT32_MAX));
    // A number too big even for 64 bits arrives as the 64-bit limit, so this comparison catches it
    // too.
    return {value, wide.length, value != wide.value};
}

ParsedNumber<uint32_t> ParseUInt32(std::u16string_view text, int base)
{
    constexpr int64_t kLimit = UINT32_MAX;
    const ParsedNumber<int64_t> wide = ParseInt64(text, base);
    // Small negative numbers wrap: -1 gives 4294967295 and is in range, while 4294967296 gives the
    // same value marked out of range.
    const bool outOfRange = wide.value > kLimit || wide.value < -kLimit;
    return {outOfRange ? UINT32_MAX : static_cast<uint32_t>(wide.value), wide.length, outOfRange};
}

ParsedNumber<double> ParseDouble(std::u16string_view text)
{
    return Parse<double>(text, strtod_l);
}

} // namespace BvnPlatform
