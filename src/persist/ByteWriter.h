#pragma once

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

/// Lays out little-endian fields in memory, the way ByteReader reads them.
class ByteWriter
{
public:
    std::span<const uint8_t> Data() const { return m_bytes; }
    size_t Size() const { return m_bytes.size(); }

    /// Hands over what was written and starts afresh.
    std::vector<uint8_t> Take() { return std::exchange(m_bytes, {}); }

    void Bytes(std::span<const uint8_t> bytes) { m_bytes.insert(m_bytes.end(), bytes.begin(), bytes.end()); }

    /// Padding and reserved fields.
    void Zeros(size_t count) { m_bytes.resize(m_bytes.size() + count); }

    void U8(uint8_t value) { Unsigned(value, 1); }
    void U16(uint16_t value) { Unsigned(value, 2); }
    void U32(uint32_t value) { Unsigned(value, 4); }
    void U64(uint64_t value) { Unsigned(value, 8); }
    void I8(int8_t value) { U8(static_cast<uint8_t>(value)); }
    void I16(int16_t value) { U16(static_cast<uint16_t>(value)); }
    void I32(int32_t value) { U32(static_cast<uint32_t>(value)); }
    void I64(int64_t value) { U64(static_cast<uint64_t>(value)); }
    void F32(float value) { U32(std::bit_cast<uint32_t>(value)); }
    void F64(double value) { U64(std::bit_cast<uint64_t>(value)); }

    /// The code units alone, with neither a length nor a terminator.
    void Utf16(std::u16string_view text)
    {
        m_bytes.reserve(m_bytes.size() + text.size() * sizeof(char16_t));
        for (const char16_t unit : text)
            U16(unit);
    }

private:
    // A field grows the bytes once, not once a byte: most writers hold a field or two, and would otherwise allocate
    // again for each byte up to the next power of two.
    void Unsigned(uint64_t value, size_t size)
    {
        if (m_bytes.capacity() - m_bytes.size() < size)
            m_bytes.reserve(std::max(2 * m_bytes.capacity(), m_bytes.size() + size));
        for (size_t i = 0; i < size; ++i, value >>= 8)
            m_bytes.push_back(static_cast<uint8_t>(value));
    }

    std::vector<uint8_t> m_bytes;
};
