#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace fuzzing {

using Bytes = std::vector<uint8_t>;

/// Text as its bytes, as a seed.
inline Bytes BytesOf(std::string_view text)
{
    return Bytes(text.begin(), text.end());
}

/// A seed of a door with several forms: the byte that chooses the form, then the bytes of that form.
inline Bytes Prefixed(size_t choice, std::span<const uint8_t> rest)
{
    Bytes seed(1 + rest.size());
    seed[0] = static_cast<uint8_t>(choice);
    std::copy(rest.begin(), rest.end(), seed.begin() + 1);
    return seed;
}

/// Reads a fuzzer's input from the front. Past its end every number is 0 and every run of bytes is short, so that any
/// input, however cut, means something.
class Input
{
public:
    explicit Input(std::span<const uint8_t> bytes) : m_bytes(bytes) {}

    bool Empty() const { return m_bytes.empty(); }
    size_t Left() const { return m_bytes.size(); }

    uint8_t U8()
    {
        if (m_bytes.empty())
            return 0;
        const uint8_t byte = m_bytes.front();
        m_bytes = m_bytes.subspan(1);
        return byte;
    }

    uint16_t U16() { return static_cast<uint16_t>(U8() | U8() << 8); }
    uint32_t U32() { return static_cast<uint32_t>(U16() | static_cast<uint32_t>(U16()) << 16); }

    /// One of `count` choices; 0 when there is none.
    size_t Choice(size_t count) { return count == 0 ? 0 : U8() % count; }

    std::span<const uint8_t> Take(size_t count)
    {
        const std::span<const uint8_t> taken = m_bytes.first(std::min(count, m_bytes.size()));
        m_bytes = m_bytes.subspan(taken.size());
        return taken;
    }

    /// A run whose length comes first, as one byte.
    std::span<const uint8_t> Piece() { return Take(U8()); }

    std::span<const uint8_t> Rest() { return Take(m_bytes.size()); }

    /// The next bytes, two at a time, as UTF-16 code units of any value.
    std::u16string Units(size_t count)
    {
        std::u16string units;
        while (units.size() < count && m_bytes.size() >= 2)
            units.push_back(static_cast<char16_t>(U16()));
        return units;
    }

private:
    std::span<const uint8_t> m_bytes;
};

} // namespace fuzzing
