#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <span>
#include <vector>

// What the block readers and writers of the text stream and of the style list's stream share.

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

/// Reads a length piece by piece through `readPiece`, which fills a span whole or answers false.
template <typename ReadPiece> std::optional<std::vector<uint8_t>> ReadInPieces(uint64_t length, ReadPiece&& readPiece)
{
    std::vector<uint8_t> bytes;
    while (bytes.size() < length) {
        const size_t piece = static_cast<size_t>(std::min<uint64_t>(length - bytes.size(), kPieceSize));
        const size_t start = bytes.size();
        bytes.resize(start + piece);
        if (!readPiece(std::span(bytes).subspan(start, piece)))
            return std::nullopt;
    }
    return bytes;
}

/// Passes over a length piece by piece.
template <typename ReadPiece> bool SkipInPieces(uint64_t length, ReadPiece&& readPiece)
{
    std::vector<uint8_t> piece(static_cast<size_t>(std::min<uint64_t>(length, kPieceSize)));
    while (length > 0) {
        const size_t size = static_cast<size_t>(std::min<uint64_t>(length, piece.size()));
        if (!readPiece(std::span(piece).first(size)))
            return false;
        length -= size;
    }
    return true;
}

} // namespace blockio
