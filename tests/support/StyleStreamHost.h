#pragma once

#include <BvnFOM/Fill.h>
#include <BvnFOM/Outline.h>
#include <QmkTxt/BlockIO.h>

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <vector>

// A host's end of the style list's stream, in memory, as a document keeps that block:
// - data as it is;
// - a fill or an outline as four bytes, its number (0 for none), with a copy of it in a table beside the bytes; a fill
//   of the newer property records as 52 bytes, its number and zeros;
// - a reference to an inner style or a property as four bytes, a number that the host gives it: the same object gets
//   the same number every time, distinct objects distinct ones, and null is 0;
// - a narrow string, unless the host declines those, as a u32 byte count and the bytes.
// Either end can be made to fail at a given block or at a given byte.

/// What makes either end refuse. Block numbers count every call from 0, refused ones included.
struct StyleStreamFailure
{
    std::optional<int> atBlock;
    /// The bytes end here: a block that would reach past it is refused.
    std::optional<size_t> atByte;
};

struct RecordedStyleStream
{
    std::vector<uint8_t> bytes;
    /// By the numbers that the bytes hold.
    std::map<uint32_t, std::shared_ptr<const WFillHandle>> fills;
    std::map<uint32_t, std::shared_ptr<const WOutlineHandle>> outlines;
};

class StyleStreamWriterHost
{
public:
    explicit StyleStreamWriterHost(StyleStreamFailure failure = {}, bool takesNarrowStrings = true)
        : m_failure(failure), m_takesNarrowStrings(takesNarrowStrings)
    {}

    void* Context() { return this; }
    static int Write(void* context, const void* block, int length, STYLEIO_BlockType type);

    const RecordedStyleStream& Recorded() const { return m_recorded; }
    /// The kinds of the calls, refused ones included.
    const std::vector<STYLEIO_BlockType>& Blocks() const { return m_blocks; }
    /// The number given to an object handed as a reference, a fill or an outline; 0 for one never handed.
    uint32_t NumberOf(const void* object) const;

private:
    bool Take(const void* block, int length, STYLEIO_BlockType type);
    bool Append(const void* bytes, size_t size);
    uint32_t Number(const void* object);

    StyleStreamFailure m_failure;
    bool m_takesNarrowStrings;
    RecordedStyleStream m_recorded;
    std::vector<STYLEIO_BlockType> m_blocks;
    std::map<const void*, uint32_t> m_numbers;
};

class StyleStreamReaderHost
{
public:
    explicit StyleStreamReaderHost(RecordedStyleStream recorded, StyleStreamFailure failure = {},
                                   bool takesNarrowStrings = true)
        : m_recorded(std::move(recorded)), m_failure(failure), m_takesNarrowStrings(takesNarrowStrings)
    {}

    void* Context() { return this; }
    static int Read(void* context, void* block, int length, STYLEIO_BlockType type);

    size_t BytesRead() const { return m_position; }
    bool AtEnd() const { return m_position == m_recorded.bytes.size(); }
    /// The calls so far, refused ones included.
    int Calls() const { return m_blocks; }
    /// The longest length that one call asked for.
    size_t LargestRequest() const { return m_largestRequest; }

private:
    bool Give(void* block, int length, STYLEIO_BlockType type);
    bool Take(void* into, size_t size);
    std::optional<uint32_t> TakeNumber();
    size_t End() const;

    RecordedStyleStream m_recorded;
    StyleStreamFailure m_failure;
    bool m_takesNarrowStrings;
    int m_blocks = 0;
    size_t m_largestRequest = 0;
    size_t m_position = 0;
};
