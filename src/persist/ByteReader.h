#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

/// Reads little-endian fields from bytes that nobody vouches for.
///
/// A read past the end yields zero and fails the reader, and so does every read after it: decode a whole record, then
/// ask Ok() once.
class ByteReader
{
public:
    explicit ByteReader(std::span<const uint8_t> bytes) : m_bytes(bytes) {}

    bool Ok() const { return m_ok; }
    size_t Position() const { return m_position; }
    size_t Remaining() const { return m_bytes.size() - m_position; }

    /// For a decoder that finds a value it cannot accept.
    void Fail()
    {
        m_ok = false;
        m_position = m_bytes.size();
    }

    /// Checks a stored count against the bytes that are left, before anything is allocated on its word.
    bool Expect(uint64_t count, size_t bytesEach = 1)
    {
        if (bytesEach != 0 && count > Remaining() / bytesEach)
            Fail();
        return m_ok;
    }

    /// A view of the next bytes; empty when fewer are left.
    std::span<const uint8_t> Bytes(size_t count)
    {
        if (!Expect(count))
            return {};
        const std::span<const uint8_t> bytes = m_bytes.subspan(m_position, count);
        m_position += count;
        return bytes;
    }

    void Skip(size_t count) { Bytes(count); }

    /// A reader confined to the next bytes, which this one passes over.
    ByteReader Sub(size_t count)
    {
        ByteReader part(Bytes(count));
        part.m_ok = m_ok;
        return part;
    }

    uint8_t U8() { return static_cast<uint8_t>(Unsigned(1)); }
    uint16_t U16() { return static_cast<uint16_t>(Unsigned(2)); }
    uint32_t U32() { return static_cast<uint32_t>(Unsigned(4)); }
    uint64_t U64() { return Unsigned(8); }
    int8_t I8() { return static_cast<int8_t>(U8()); }
    int16_t I16() { return static_cast<int16_t>(U16()); }
    int32_t I32() { return static_cast<int32_t>(U32()); }
    int64_t I64() { return static_cast<int64_t>(U64()); }
    float F32() { return std::bit_cast<float>(U32()); }
    double F64() { return std::bit_cast<double>(U64()); }

    /// That many UTF-16 code units, zeros included; empty when fewer are left.
    std::u16string Utf16(size_t units)
    {
        if (!Expect(units, sizeof(char16_t)))
            return {};
        std::u16string text(units, u'\0');
        for (char16_t& unit : text)
            unit = U16();
        return text;
    }

private:
    uint64_t Unsigned(size_t size)
    {
        uint64_t value = 0;
        int shift = 0;
        for (const uint8_t byte : Bytes(size)) {
            value |= uint64_t{byte} << shift;
            shift += 8;
        }
        return value;
    }

    std::span<const uint8_t> m_bytes;
    size_t m_position = 0;
    bool m_ok = true;
};
