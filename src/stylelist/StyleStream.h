#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include <QmkTxt/BlockIO.h>
#include <QmkUtl/DocVersion.h>

#include "persist/BlockPieces.h"
#include "persist/ByteReader.h"
#include "persist/ByteWriter.h"

namespace stylestream {

using blockio::AddToCount;
using blockio::kPieceSize;

/// What the total grows by for an object or a reference block.
inline constexpr int kReferenceBytes = 4;
inline constexpr int kRecordFillBytes = 52;

/// What a block of that kind adds to the total, but for data and narrow strings, whose size the block tells.
constexpr int CountedBytes(STYLEIO_BlockType type)
{
    return type == STYLEIO_BlockType::RecordFill ? kRecordFillBytes : kReferenceBytes;
}

} // namespace stylestream

/// Writes the blocks of the style list through the host's writer and raises the running total as the host's contract
/// says. After the first refusal nothing more reaches the host and every write answers false.
class StyleStreamWriter
{
public:
    StyleStreamWriter(void* context, STYLEIO_Writer writer, int* total)
        : m_context(context), m_writer(writer), m_total(total), m_ok(writer != nullptr)
    {
    }

    bool Ok() const { return m_ok; }
    void* Context() const { return m_context; }
    STYLEIO_Writer Writer() const { return m_writer; }
    int* Total() const { return m_total; }

    bool Data(std::span<const uint8_t> bytes)
    {
        if (bytes.size() > static_cast<size_t>(std::numeric_limits<int>::max()))
            return Refuse();
        if (!Pass(bytes.data(), static_cast<int>(bytes.size()), STYLEIO_BlockType::Data))
            return false;
        stylestream::AddToCount(m_total, bytes.size());
        return true;
    }
    bool Data(const ByteWriter& block) { return Data(block.Data()); }

    bool U32(uint32_t value)
    {
        ByteWriter field;
        field.U32(value);
        return Data(field);
    }

    /// A fill or outline object, or a reference to an inner style or a property (null allowed).
    bool Object(STYLEIO_BlockType type, const void* object)
    {
        if (!Pass(object, 0, type))
            return false;
        stylestream::AddToCount(m_total, stylestream::CountedBytes(type));
        return true;
    }

    /// A narrow string, as the host's own block when it takes one. Empty when the host declined it, and the caller
    /// then writes the string as data; a refusal after that is a failure like any other.
    std::optional<bool> NarrowString(const std::string& text)
    {
        if (!m_ok)
            return false;
        NarrowStringBlock block{text, 0};
        if (!m_writer(m_context, &block, 0, STYLEIO_BlockType::NarrowString))
            return std::nullopt;
        stylestream::AddToCount(m_total, static_cast<uint64_t>(std::max(block.byteCount, 0)));
        return true;
    }

private:
    bool Pass(const void* block, int length, STYLEIO_BlockType type)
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
    STYLEIO_Writer m_writer;
    int* m_total;
    bool m_ok;
};

/// Reads the blocks of the style list through the host's reader and raises the running total. The block is outside
/// input: a stored length is read in bounded pieces, never allocated at once, and after the first refusal every read
/// answers nothing.
class StyleStreamReader
{
public:
    StyleStreamReader(void* context, STYLEIO_Reader reader, int* total)
        : m_context(context), m_reader(reader), m_total(total), m_ok(reader != nullptr)
    {
    }

    bool Ok() const { return m_ok; }
    void* Context() const { return m_context; }
    STYLEIO_Reader Reader() const { return m_reader; }
    int* Total() const { return m_total; }

    void Fail() { m_ok = false; }

    bool Data(std::span<uint8_t> into)
    {
        if (into.size() > stylestream::kPieceSize)
            return Fail(), false;
        if (!Pass(into.data(), static_cast<int>(into.size()), STYLEIO_BlockType::Data))
            return false;
        stylestream::AddToCount(m_total, into.size());
        return true;
    }

    /// A record of a size that the format fixes, at most one piece.
    std::optional<std::vector<uint8_t>> Data(size_t length)
    {
        if (length > stylestream::kPieceSize)
            return Fail(), std::nullopt;
        std::vector<uint8_t> bytes(length);
        if (!Data(std::span(bytes)))
            return std::nullopt;
        return bytes;
    }

    std::optional<uint32_t> U32()
    {
        uint8_t bytes[4] = {};
        if (!Data(std::span(bytes)))
            return std::nullopt;
        return ByteReader(bytes).U32();
    }

    /// A reference block, which comes back as the four bytes of its id.
    std::optional<uint32_t> Reference() { return U32(); }

    /// A new fill or outline from the host, which the caller then owns. Null for a null object, nothing for a
    /// refusal.
    template <typename T> std::optional<T*> Object(STYLEIO_BlockType type)
    {
        T* object = nullptr;
        if (!Pass(&object, 0, type))
            return std::nullopt;
        stylestream::AddToCount(m_total, stylestream::CountedBytes(type));
        return object;
    }

    /// A narrow string from the host's own block. Empty when the host declined it, and the caller then reads it as
    /// data; false after an earlier refusal.
    std::optional<std::string> NarrowString()
    {
        if (!m_ok)
            return std::nullopt;
        NarrowStringBlock block;
        if (!m_reader(m_context, &block, 0, STYLEIO_BlockType::NarrowString))
            return std::nullopt;
        stylestream::AddToCount(m_total, static_cast<uint64_t>(std::max(block.byteCount, 0)));
        return std::move(block.text);
    }

    /// A length that the block states, read piece by piece. `limit` bounds what the caller is ready to keep; a longer
    /// length fails before anything is read.
    std::optional<std::vector<uint8_t>> Stored(uint64_t length, uint64_t limit)
    {
        if (length > limit)
            return Fail(), std::nullopt;
        return blockio::ReadInPieces(length, [this](std::span<uint8_t> piece) { return Data(piece); });
    }

private:
    bool Pass(void* block, int length, STYLEIO_BlockType type)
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
    STYLEIO_Reader m_reader;
    int* m_total;
    bool m_ok;
};

/// The format level, 0 to 7, of the style list's binary form for a document version.
int StyleIOLevelFromVersion(const WDocVersion& version);
