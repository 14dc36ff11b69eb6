#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <span>
#include <vector>

#include "persist/ByteReader.h"
#include "persist/ByteWriter.h"

// What the block readers and writers of the text stream and of the style list's stream share: the host's callback
// with a sticky failure, the running count, and stored lengths read in bounded pieces.

namespace blockio {

/// A stored length is read in pieces of this size at most, so that the buffer grows only as bytes arrive.
inline constexpr size_t kPieceSize = 64 * 1024;

/// Raises a running count without letting it overflow.
inline void AddToCount(int* count, uint64_t bytes)
{
    if (!count)
        return;
    const uint64_t sum = static_cast<uint64_t>(std::max(*count, 0)) + bytes;
    *count = static_cast<int>(std::min<uint64_t>(sum, std::numeric_limits<int>::max()));
}

/// Moves the blocks of one record through a host writer whose data blocks are of kind `kData`. After the first
/// refusal nothing more reaches the host and every write answers false, so a record can be written whole and the
/// writer asked once.
template <typename Kind, Kind kData> class Writer
{
public:
    using Callback = int (*)(void* context, const void* block, int length, Kind type);

    Writer(void* context, Callback callback, int* count)
        : m_context(context), m_callback(callback), m_count(count), m_ok(callback != nullptr)
    {
    }

    bool Ok() const { return m_ok; }
    void* Context() const { return m_context; }
    int* Count() const { return m_count; }

    bool U32(uint32_t value)
    {
        ByteWriter field;
        field.U32(value);
        return Bytes(field.Data());
    }

protected:
    Callback GetCallback() const { return m_callback; }

    bool Bytes(std::span<const uint8_t> bytes)
    {
        if (bytes.size() > static_cast<size_t>(std::numeric_limits<int>::max()))
            return Refuse();
        if (!Pass(bytes.data(), static_cast<int>(bytes.size()), kData))
            return false;
        AddToCount(m_count, bytes.size());
        return true;
    }

    bool Pass(const void* block, int length, Kind type)
    {
        if (!m_ok)
            return false;
        if (!m_callback(m_context, block, length, type))
            return Refuse();
        return true;
    }

    bool Refuse()
    {
        m_ok = false;
        return false;
    }

private:
    void* m_context;
    Callback m_callback;
    int* m_count;
    bool m_ok;
};

/// Moves the blocks of one record from a host reader whose data blocks are of kind `kData`. The bytes are outside
/// input: nothing is allocated on the word of a stored length, and after the first refusal every read answers nothing.
template <typename Kind, Kind kData> class Reader
{
public:
    using Callback = int (*)(void* context, void* block, int length, Kind type);

    Reader(void* context, Callback callback, int* count)
        : m_context(context), m_callback(callback), m_count(count), m_ok(callback != nullptr)
    {
    }

    bool Ok() const { return m_ok; }
    void* Context() const { return m_context; }
    int* Count() const { return m_count; }

    /// For a decoder that finds a value it cannot accept: the record fails, and so does every later read.
    void Fail() { m_ok = false; }

    std::optional<uint32_t> U32()
    {
        uint8_t bytes[4] = {};
        if (!Bytes(std::span(bytes)))
            return std::nullopt;
        return ByteReader(bytes).U32();
    }

    /// A length that the stream states, read piece by piece. `limit` bounds what the caller is ready to keep; a
    /// longer length fails before anything is read.
    std::optional<std::vector<uint8_t>> Stored(uint64_t length, uint64_t limit)
    {
        if (length > limit)
            return Fail(), std::nullopt;
        std::vector<uint8_t> bytes;
        while (bytes.size() < length) {
            const size_t piece = static_cast<size_t>(std::min<uint64_t>(length - bytes.size(), kPieceSize));
            const size_t start = bytes.size();
            bytes.resize(start + piece);
            if (!Bytes(std::span(bytes).subspan(start, piece)))
                return std::nullopt;
        }
        return bytes;
    }

    /// Passes over a stated length without keeping it.
    bool Skip(uint64_t length)
    {
        std::vector<uint8_t> piece(static_cast<size_t>(std::min<uint64_t>(length, kPieceSize)));
        while (length > 0) {
            const size_t size = static_cast<size_t>(std::min<uint64_t>(length, piece.size()));
            if (!Bytes(std::span(piece).first(size)))
                return false;
            length -= size;
        }
        return true;
    }

protected:
    Callback GetCallback() const { return m_callback; }

    /// Fills the buffer whole, or fails; at most one piece.
    bool Bytes(std::span<uint8_t> into)
    {
        if (into.size() > kPieceSize)
            return Fail(), false;
        if (!Pass(into.data(), static_cast<int>(into.size()), kData))
            return false;
        AddToCount(m_count, into.size());
        return true;
    }

    /// A record of a size that the format fixes, at most one piece.
    std::optional<std::vector<uint8_t>> Bytes(size_t length)
    {
        if (length > kPieceSize)
            return Fail(), std::nullopt;
        std::vector<uint8_t> bytes(length);
        if (!Bytes(std::span(bytes)))
            return std::nullopt;
        return bytes;
    }

    bool Pass(void* block, int length, Kind type)
    {
        if (!m_ok)
            return false;
        if (!m_callback(m_context, block, length, type))
            return Fail(), false;
        return true;
    }

private:
    void* m_context;
    Callback m_callback;
    int* m_count;
    bool m_ok;
};

} // namespace blockio
