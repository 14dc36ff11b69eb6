#pragma once

#include <Windows/GlobalMemory.h>

#include <cstdint>
#include <string_view>
#include <vector>

/// Text as a block holds it: UTF-16 units, little-endian, and a zero unit.
inline std::vector<uint8_t> WideBytes(std::u16string_view text)
{
    std::vector<uint8_t> bytes;
    for (const char16_t unit : text) {
        bytes.push_back(static_cast<uint8_t>(unit & 0xFF));
        bytes.push_back(static_cast<uint8_t>(unit >> 8));
    }
    bytes.insert(bytes.end(), {0, 0});
    return bytes;
}

/// The bytes of the text, without a terminator.
inline std::vector<uint8_t> Bytes(std::string_view text)
{
    return {text.begin(), text.end()};
}

/// All the bytes of a block.
inline std::vector<uint8_t> BlockBytes(HGLOBAL block)
{
    const auto* bytes = static_cast<const uint8_t*>(GlobalLock(block));
    std::vector<uint8_t> copy(bytes, bytes + GlobalSize(block));
    GlobalUnlock(block);
    return copy;
}
