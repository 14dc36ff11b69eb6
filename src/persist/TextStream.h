#pragma once

#include <cstdint>
#include <limits>
#include <optional>
#include <span>
#include <vector>

#include <QmkTxt/BlockIO.h>

#include "persist/BlockPieces.h"

namespace textstream {

using blockio::AddToCount;
using blockio::kPieceSize;

/// Value blocks take four bytes of the stream, whatever the width of the value in memory.
inline constexpr int kValueBytes = 4;

/// A value block that the reader left unfilled, and the value that is stored as 0.
inline constexpr uint64_t kNoValue = std::numeric_limits<uint64_t>::max();

/// The bit of a record's flag word at the index.
constexpr uint32_t Bit(int index)
{
    return uint32_t{1} << index;
}

} // namespace textstream

/// Writes the blocks of one record through the host's writer and raises the caller's running count by what raw and
/// value blocks carried; object blocks add nothing.
class TextStreamWriter : public blockio::Writer<TEXTIO_BlockType, TEXTIO_BlockType::Bytes>
{
public:
    using Writer::Writer;

    TEXTIO_Writer GetWriter() const { return GetCallback(); }

    bool Raw(std::span<const uint8_t> bytes) { return Bytes(bytes); }
    bool Raw(const ByteWriter& block) { return Bytes(block.Data()); }
    bool I32(int32_t value) { return U32(static_cast<uint32_t>(value)); }

    /// A value block. The host stores the 64-bit value in four bytes; all ones becomes 0.
    bool Value(uint64_t value)
    {
        if (!Pass(&value, 0, TEXTIO_BlockType::Value))
            return false;
        textstream::AddToCount(Count(), textstream::kValueBytes);
        return true;
    }

    /// A fill, outline or style handed to the host's archive.
    bool Object(TEXTIO_BlockType type, const void* object) { return Pass(object, 0, type); }

    /// An identity block: the host may put its own number for the handle into the cell.
    bool Identity(TEXTIO_BlockType type, uint64_t& cell) { return Pass(&cell, 0, type); }
};

/// Reads the blocks of one record through the host's reader and raises the caller's running count by what raw and
/// value blocks carried. The stream is outside input: a stored length is read in bounded pieces, never allocated at
/// once, and after the first refusal every read answers nothing.
class TextStreamReader : public blockio::Reader<TEXTIO_BlockType, TEXTIO_BlockType::Bytes>
{
public:
    using Reader::Reader;

    TEXTIO_Reader GetReader() const { return GetCallback(); }

    /// Fills the buffer whole, or fails; at most one piece.
    bool Raw(std::span<uint8_t> into) { return Bytes(into); }
    /// A record of a size that the format fixes, at most one piece.
    std::optional<std::vector<uint8_t>> Raw(size_t length) { return Bytes(length); }

    /// A sixteen-bit field of the oldest records, in the stream's byte order.
    std::optional<uint16_t> U16()
    {
        uint8_t bytes[2] = {};
        if (!Raw(std::span(bytes)))
            return std::nullopt;
        return ByteReader(bytes).U16();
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
        textstream::AddToCount(Count(), textstream::kValueBytes);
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
};
