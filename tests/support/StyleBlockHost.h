#pragma once

#include <BvnFOM/Fill.h>
#include <BvnFOM/Outline.h>
#include <QmkTxt/BlockIO.h>

#include <cstddef>
#include <cstdint>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <vector>

// A host's end of the style list's block, in memory. Data goes into a run of bytes. A reference to a style or a
// property becomes its four-byte id there (1, 2, ... by first sight, 0 for null); a fill or an outline becomes four
// bytes too, the number of its copy in a table beside the bytes (0 for none). Narrow strings go as a length and their
// bytes, or are declined. Writing and reading can be made to fail at a given call or at a given byte.

struct StyleBlockCall
{
    STYLEIO_BlockType type = STYLEIO_BlockType::Data;
    int length = 0;
};

class StyleBlockHost
{
public:
    void* Context() { return this; }
    static int Write(void* context, const void* block, int length, STYLEIO_BlockType type);
    static int Read(void* context, void* block, int length, STYLEIO_BlockType type);

    /// Calls from this one on (counted from 0) are refused.
    std::optional<int> refuseFromCall;
    /// The bytes end here for a reader.
    size_t cutAt = std::numeric_limits<size_t>::max();
    bool takeNarrowStrings = true;

    std::vector<uint8_t> bytes;
    std::vector<StyleBlockCall> calls;
    size_t readAt = 0;
    /// The largest data block asked for.
    int largestRead = 0;

    /// Starts reading again from the first byte, with the failures cleared.
    void Rewind();

private:
    bool Refused();
    bool TakeBytes(const void* data, size_t length);
    bool GiveBytes(void* data, size_t length);
    uint32_t IdOf(const void* object);

    std::map<const void*, uint32_t> m_ids;
    std::vector<std::shared_ptr<const WFillHandle>> m_fills;
    std::vector<std::shared_ptr<const WOutlineHandle>> m_outlines;
};
