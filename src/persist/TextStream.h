#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <span>
#include <vector>

#include <QmkTxt/BlockIO.h>

#include "persist/BlockPieces.h"
#include "persist/ByteReader.h"
#include "persist/ByteWriter.h"

namespace textstream {

using blockio::AddToCount;
using blockio::kPieceSize;

/// Value blocks take four bytes of the stream, whatever the width of the value in memory.
inline constexpr int kValueBytes = 4;

/// A value block that the reader left unfilled, and the value that is stored as 0.
inline constexpr uint64_t kNoValue = std::numeric_limits<uint64_t>::max();

} // namespace textstream

/// Writes the blocks of one record through the host's writer and raises the caller's running count by what raw and
/// value blocks carried. After the first refusal nothing more reaches the host, and every write answers false, so a
/// record can be written whole and the writer asked once.
class TextStreamWriter
{
public:
    TextStreamWriter(void* context, TEXTIO_Writer writer, int* count)
        : m_context(context), m_writer(writer), m_count(count), m_ok(writer != nullptr)
    {
    }

    bool Ok() const { return m_ok; }
    void* Context() const { return m_context; }
    TEXTIO_Writer Writer() const { return m_writer; }
    int* Count() const { return m_count; }

    bool Raw(std::span<const uint8_t> bytes)
    {
        if (bytes.size() > static_cast<size_t>(std::numeric_limits<int>::max()))
            return Refuse();
        const int length = static_cast<int>(bytes.size());
        if (!Pass(bytes.data(), length, TEXTIO_BlockType::Bytes))
            return false;
        textstream::AddToCount(m_count, bytes.size());
        return true;
    }
    bool Raw(const ByteWriter& block) { return Raw(block.Data()); }

    bool U32(uint32_t value)
    {
        ByteWriter field;
        field.U32(value);
        return Raw(field);
    }
    bool I32(int32_t value) { return U32(static_cast<uint32_t>(value)); }

    /// A value block. The host stores the 64-bit value in four bytes; all ones becomes 0.
    bool Value(uint64_t value)
    {
        if (!Pass(&value, 0, TEXTIO_BlockType::Value))
            return false;
        textstream::AddToCount(m_count, textstream::kValueBytes);
        return true;
    }

    /// A fill, outline or style handed to the host's archive; it adds nothing to the count.
    bool Object(TEXTIO_BlockType type, const void* object) { return Pass(object, 0, type); }

    /// An identity block: the host may put its own number for the handle into the cell.
    bool Identity(TEXTIO_BlockType type, uint64_t& cell) { return Pass(&cell, 0, type); }

private:
    bool Pass(const void* block, int length, TEXTIO_BlockType type)
    {
        if (!m_ok)
            return false;
        if (!m_writer(m_context, block, length, type))
            return Refuse();
        return true;
    }

    bool Refuse()
    {
        m_ok = false;
        return false;
    }

    void* m_context;
    TEXTIO_Writer m_writer;
    int* m_count;
    bool m_ok;
};

/// Reads the blocks of one record through the host's reader and raises the caller's running count by what raw and
/// value blocks carried. The stream is outside input: a stored length is read in bounded pieces, never allocated at
/// once, and after the first refusal every read answers nothing.
class TextStreamReader
{
public:
    TextStreamReader(void* context, TEXTIO_Reader reader, int* count)
        : m_context(context), m_reader(reader), m_count(count), m_ok(reader != nullptr)
    {
    }

    bool Ok() const { return m_ok; }
    void* Context() const { return m_context; }
    TEXTIO_Reader Reader() const { return m_reader; }
    int* Count() const { return m_count; }

    /// For a decoder that finds a value it cannot accept: the record fails, and so does every later read.
    void Fail() { m_ok = false; }

    /// Fills the buffer whole, or fails.
    bool Raw(std::span<uint8_t> into)
    {
        if (into.size() > textstream::kPieceSize)
            return Fail(), false;
        if (!Pass(into.data(), static_cast<int>(into.size()), TEXTIO_BlockType::Bytes))
            return false;
        textstream::AddToCount(m_count, into.size());
        return true;
    }

    /// A record of a size that the format fixes, at most one piece.
    std::optional<std::vector<uint8_t>> Raw(size_t length)
    {
        if (length > textstream::kPieceSize)
            return Fail(), std::nullopt;
        std::vector<uint8_t> bytes(length);
        if (!Raw(std::span(bytes)))
            return std::nullopt;
        return bytes;
    }

    std::optional<uint32_t> U32()
    {
        uint8_t bytes[4] = {};
        if (!Raw(std::span(bytes)))
            return std::nullopt;
        return ByteReader(bytes).U32();
    }
    std::optional<int32_t> I32()
    {
        const std::optional<uint32_t> value = U32();
        return value ? std::optional(static_cast<int32_t>(*value)) : std::nullopt;
    }

    /// A value block, zero-extended from its four bytes by the host. kNoValue when the host filled nothing.
    std::optional<uint64_t> Value()
    {
        uint64_t value = textstream::kNoValue;
        if (!Pass(&value, 0, TEXTIO_BlockType::Value))
            return std::nullopt;
        textstream::AddToCount(m_count, textstream::kValueBytes);
        return value;
    }

    /// A new fill, outline or style from the host's archive, which the caller then owns; it adds nothing to the
    /// count. Null for a null object, and nothing at all for a refusal.
    template <typename T> std::optional<T*> Object(TEXTIO_BlockType type)
    {
        T* object = nullptr;
        if (!Pass(&object, 0, type))
            return std::nullopt;
        return object;
    }

    /// A length that the stream states, read piece by piece. `limit` bounds what the caller is ready to keep; a
    /// longer length fails before anything is read.
    std::optional<std::vector<uint8_t>> Stored(uint64_t length, uint64_t limit)
    {
        if (length > limit)
            return Fail(), std::nullopt;
        return blockio::ReadInPieces(length, [this](std::span<uint8_t> piece) { return Raw(piece); });
    }

    /// Passes over a stated length without keeping it.
    bool Skip(uint64_t length)
    {
        return blockio::SkipInPieces(length, [this](std::span<uint8_t> piece) { return Raw(piece); });
    }

private:
    bool Pass(void* block, int length, TEXTIO_BlockType type)
    {
        if (!m_ok)
            return false;
        if (!m_reader(m_context, block, length, type)) {
            m_ok = false;
            return false;
        }
        return true;
    }

    void* m_context;
    TEXTIO_Reader m_reader;
    int* m_count;
    bool m_ok;
};
