#pragma once

#include <BvnPlatform/Export.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace BvnPlatform {

/// The host's string: UTF-16 code units. Nothing in this header depends on the C locale.
using BvnStringT = std::u16string;

/// Ill-formed input becomes U+FFFD.
QMKHOST_API std::string ToUtf8(std::u16string_view text);
QMKHOST_API BvnStringT FromUtf8(std::string_view text);

QMKHOST_API BvnStringT ToLower(std::u16string_view text);
QMKHOST_API BvnStringT ToUpper(std::u16string_view text);

/// Compares the lower-case forms unit by unit: negative, zero or positive.
QMKHOST_API int CompareNoCase(std::u16string_view a, std::u16string_view b);

inline bool EqualsNoCase(std::u16string_view a, std::u16string_view b)
{
    return a.size() == b.size() && CompareNoCase(a, b) == 0;
}

/// The text without white space at either end.
QMKHOST_API std::u16string_view Trim(std::u16string_view text);

QMKHOST_API BvnStringT ReplaceAll(std::u16string_view text, std::u16string_view from, std::u16string_view to);

/// Decimal digits, with a minus sign when negative.
QMKHOST_API BvnStringT FormatInt(int64_t value);

/// The shorter of the fixed and the scientific form, as a stream writes it; the decimal point is ".".
QMKHOST_API BvnStringT FormatDouble(double value, int significantDigits = 6);

/// A number read from the start of a text.
template <typename T>
struct ParsedNumber
{
    T value{};
    /// The units read, white space in front included; 0 when there is no number.
    size_t length = 0;
    /// The number does not fit, and the value is the nearest limit.
    bool outOfRange = false;
};

/// These read as wcstol, wcstoul and wcstod do where long has 32 bits: white space, a sign, then as many digits as
/// there are. The unsigned form negates modulo 2^32. Base 16 allows "0x"; base 0 goes by the prefix.
QMKHOST_API ParsedNumber<int32_t> ParseInt32(std::u16string_view text, int base = 10);
QMKHOST_API ParsedNumber<uint32_t> ParseUInt32(std::u16string_view text, int base = 10);
QMKHOST_API ParsedNumber<double> ParseDouble(std::u16string_view text);

/// As _wtoi: the number at the start of the text, clamped; 0 when there is none.
inline int32_t ToInt32(std::u16string_view text)
{
    return ParseInt32(text).value;
}

} // namespace BvnPlatform

namespace BvnUtils::String {

enum class EmptyParts
{
    Keep,
    Skip
};

/// The parts between the separators. An empty text has no parts.
QMKHOST_API std::vector<BvnPlatform::BvnStringT> Split(std::u16string_view text, std::u16string_view separator,
                                                       EmptyParts emptyParts = EmptyParts::Keep);

QMKHOST_API BvnPlatform::BvnStringT Join(const std::vector<BvnPlatform::BvnStringT>& parts,
                                         std::u16string_view separator);

} // namespace BvnUtils::String
