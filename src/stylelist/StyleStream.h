#pragma once

#include <algorithm>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include <QmkTxt/BlockIO.h>
#include <QmkUtl/DocVersion.h>

#include "persist/BlockPieces.h"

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
/// says.
class StyleStreamWriter : public blockio::Writer<STYLEIO_BlockType, STYLEIO_BlockType::Data>
{
public:
    using Writer::Writer;

    STYLEIO_Writer GetWriter() const { return GetCallback(); }
    int* Total() const { return Count(); }

    bool Data(std::span<const uint8_t> bytes) { return Bytes(bytes); }
    bool Data(const ByteWriter& block) { return Bytes(block.Data()); }

    /// A fill or outline object, or a reference to an inner style or a property (null allowed).
    bool Object(STYLEIO_BlockType type, const void* object)
    {
        if (!Pass(object, 0, type))
            return false;
        stylestream::AddToCount(Total(), stylestream::CountedBytes(type));
        return true;
    }

    /// A narrow string, as the host's own block when it takes one. Empty when the host declined it, and the caller
    /// then writes the string as data; false after an earlier refusal.
    std::optional<bool> NarrowString(const std::string& text)
    {
        if (!Ok())
            return false;
        NarrowStringBlock block{text, 0};
        if (!GetCallback()(Context(), &block, 0, STYLEIO_BlockType::NarrowString))
            return std::nullopt;
        stylestream::AddToCount(Total(), static_cast<uint64_t>(std::max(block.byteCount, 0)));
        return true;
    }
};

/// Reads the blocks of the style list through the host's reader and raises the running total. The block is outside
/// input: a stored length is read in bounded pieces, never allocated at once, and after the first refusal every read
/// answers nothing.
class StyleStreamReader : public blockio::Reader<STYLEIO_BlockType, STYLEIO_BlockType::Data>
{
public:
    using Reader::Reader;

    STYLEIO_Reader GetReader() const { return GetCallback(); }
    int* Total() const { return Count(); }

    /// Fills the buffer whole, or fails; at most one piece.
    bool Data(std::span<uint8_t> into) { return Bytes(into); }
    /// A record of a size that the format fixes, at most one piece.
    std::optional<std::vector<uint8_t>> Data(size_t length) { return Bytes(length); }

    /// A reference block, which comes back as the four bytes of its id.
    std::optional<uint32_t> Reference() { return U32(); }

    /// A new fill or outline from the host, which the caller then owns. Null for a null object, nothing for a
    /// refusal.
    template <typename T> std::optional<T*> Object(STYLEIO_BlockType type)
    {
        T* object = nullptr;
        if (!Pass(&object, 0, type))
            return std::nullopt;
        stylestream::AddToCount(Total(), stylestream::CountedBytes(type));
        return object;
    }

    /// A narrow string from the host's own block. Empty when the host declined it, and the caller then reads it as
    /// data, or after an earlier refusal.
    std::optional<std::string> NarrowString()
    {
        if (!Ok())
            return std::nullopt;
        NarrowStringBlock block;
        if (!GetCallback()(Context(), &block, 0, STYLEIO_BlockType::NarrowString))
            return std::nullopt;
        stylestream::AddToCount(Total(), static_cast<uint64_t>(std::max(block.byteCount, 0)));
        return std::move(block.text);
    }
};

/// The format level, 0 to 7, of the style list's binary form for a document version.
int StyleIOLevelFromVersion(const WDocVersion& version);
