#pragma once

#include <BvnPlatform/String.h>

#include <cstdint>
#include <span>

namespace BvnUtils::DataEncoding {

/// Two capital hexadecimal digits a byte.
QMKHOST_API BvnPlatform::BvnStringT HexEncode(std::span<const uint8_t> bytes);

/// Reads pairs of digits in either case until the text ends, a pair is malformed or the bytes are full.
/// Returns the number of bytes written.
QMKHOST_API size_t HexDecode(std::u16string_view text, std::span<uint8_t> bytes);

} // namespace BvnUtils::DataEncoding
