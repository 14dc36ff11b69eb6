/*
 * Records a style stream in memory on the writer's side and plays it back on the reader's, with
 * failures at a chosen block or byte. The static callbacks count the block and check for a planned
 * refusal before Take or Give handles its type. Objects appear in the bytes as numbers, while
 * copies of fills and outlines sit in tables under the same numbers. The reader must therefore get
 * bytes and tables from the same recording.
 */
#include "support/StyleStreamHost.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace {

constexpr size_t kNumberSize = 4;
/// What a fill of the newer property records takes in the block.
constexpr size_t kRecordFillSize = 52;

void PutNumber(std::vector<uint8_t>& bytes, uint32_t number)
{
    // Lowest byte first, whatever the machine: 0x01020304 goes out as 04 03 02 01. TakeNumber puts
    // it together in the same order.
    for (size_t i = 0; i < kNumberSize; ++i)
        bytes.push_back(static_cast<uint8_t>(number >> (8 * i)));
}

} // namespace

int StyleStreamWriterHost::Write(void* context, const void* block, int length, STYLEIO_BlockType type)
{
    auto& self = *static_cast<StyleStreamWriterHost*>(context);
    // Compared before the block is added, so blocks count from 0. Only the one that matches is
    // refused; later ones go through again.
    const bool refused = self.m_failure.atBlock == static_cast<int>(self.m_blocks.size());
    self.m_blocks.push_back(type);
    return !refused && self.Take(block, length, type) ? 1 : 0;
}

uint32_t StyleStreamWriterHost::NumberOf(const void* object) const
{
    // Only looks the object up, unlike Number, and gives 0 for one that was never written.
    const auto found = m_numbers.find(object);
    return found == m_numbers.end() ? 0 : found->second;
}

uint32_t StyleStreamWriterHost::Number(const void* object)
{
    if (!object)
        return 0;
    // Fills, outlines, styles and properties draw on one sequence, starting at 1 so that 0 can
    // stand for null. An address seen before keeps its number.
    return m_numbers.try_emplace(object, static_cast<uint32_t>(m_numbers.size() + 1)).first->second;
}

bool StyleStreamWriterHost::Append(const void* bytes, size_t size)
{
    std::vector<uint8_t>& recorded = m_recorded.bytes;
    // The inner minimum keeps the difference from wrapping once the limit is passed. With a limit
    // of 10 and 8 bytes recorded, a block of 4 has room for 2: those are kept and the call fails.
    const size_t room = m_failure.atByte ? *m_failure.atByte - std::min(*m_failure.atByte, recorded.size()) : size;
    const auto* data = static_cast<const uint8_t*>(bytes);
    // A full disk takes what it can before it refuses.
    recorded.insert(recorded.end(), data, data + std::min(room, size));
    return room >= size;
}

bool StyleStreamWriterHost::Take(const void* block, int length, STYLEIO_BlockType type)
{
    std::vector<uint8_t> bytes;
    switch (type) {
    case STYLEIO_BlockType::Data:
        // A null block is accepted only with length 0.
        if (length < 0 || (length > 0 && !block))
            return false;
        return Append(block, static_cast<size_t>(length));

    case STYLEIO_BlockType::NarrowString: {
        if (!m_takesNarrowStrings || !block)
            return false;
        auto& string = *static_cast<NarrowStringBlock*>(const_cast<void*>(block));
        PutNumber(bytes, static_cast<uint32_t>(string.text.size()));
        bytes.insert(bytes.end(), string.text.begin(), string.text.end());
        // The size reported includes the length field, and is set even when Append then runs out
        // of room.
        string.byteCount = static_cast<int32_t>(bytes.size());
        return Append(bytes.data(), bytes.size());
    }

    case STYLEIO_BlockType::Fill:
    case STYLEIO_BlockType::RecordFill:
    case STYLEIO_BlockType::Outline: {
        const uint32_t number = Number(block);
        // try_emplace keeps the first copy for a number, so writing the same object again adds
        // only its number to the bytes.
        if (block && type == STYLEIO_BlockType::Outline)
            m_recorded.outlines.try_emplace(number, std::make_shared<const WOutlineHandle>(
                                                        *static_cast<const WOutlineHandle*>(block)));
        else if (block)
            m_recorded.fills.try_emplace(number,
                                         std::make_shared<const WFillHandle>(*static_cast<const WFillHandle*>(block)));
        PutNumber(bytes, number);
        // The rest of the record is filled with zeros after the number, which makes it as long as
        // the reader expects.
        if (type == STYLEIO_BlockType::RecordFill)
            bytes.resize(kRecordFillSize);
        return Append(bytes.data(), bytes.size());
    }

    case STYLEIO_BlockType::InnerStyleRef:
    case STYLEIO_BlockType::PropertyRef:
        PutNumber(bytes, Number(block));
        return Append(bytes.data(), bytes.size());
    }
    return false;
}

int StyleStreamReaderHost::Read(void* context, void* block, int length, STYLEIO_BlockType type)
{
    if (!context)
        return 0;
    auto& self = *static_cast<StyleStreamReaderHost*>(context);
    // Taken for blocks of every type, including refused ones; a negative length counts as 0.
    self.m_largestRequest = std::max(self.m_largestRequest, static_cast<size_t>(std::max(length, 0)));
    const bool refused = self.m_failure.atBlock == self.m_blocks++;
    return !refused && self.Give(block, length, type) ? 1 : 0;
}

size_t StyleStreamReaderHost::End() const
{
    return std::min(m_recorded.bytes.size(), m_failure.atByte.value_or(m_recorded.bytes.size()));
}

bool StyleStreamReaderHost::Take(void* into, size_t size)
{
    // Relies on m_position never passing End(), as the subtraction is unsigned. A request that is
    // too long moves nothing.
    if (size > End() - m_position)
        return false;
    if (size > 0)
        std::memcpy(into, m_recorded.bytes.data() + m_position, size);
    m_position += size;
    return true;
}

std::optional<uint32_t> StyleStreamReaderHost::TakeNumber()
{
    uint8_t bytes[kNumberSize];
    if (!Take(bytes, sizeof bytes))
        return std::nullopt;
    uint32_t number = 0;
    // The cast comes before the shift, so the top byte is shifted as an unsigned value and can't
    // run into a sign bit.
    for (size_t i = 0; i < kNumberSize; ++i)
        number |= static_cast<uint32_t>(bytes[i]) << (8 * i);
    return number;
}

bool StyleStreamReaderHost::Give(void* block, int length, STYLEIO_BlockType type)
{
    if (!block)
        return false;
    switch (type) {
    case STYLEIO_BlockType::Data: return length >= 0 && Take(block, static_cast<size_t>(length));

    case STYLEIO_BlockType::NarrowString: {
        if (!m_takesNarrowStrings)
            return false;
        const size_t start = m_position;
        const std::optional<uint32_t> size = TakeNumber();
        if (!size || *size > End() - m_position) {
            // A declined string gives its length field back, so the position is the same as before
            // the call.
            m_position = start;
            return false;
        }
        auto& string = *static_cast<NarrowStringBlock*>(block);
        string.text.assign(reinterpret_cast<const char*>(m_recorded.bytes.data() + m_position), *size);
        m_position += *size;
        string.byteCount = static_cast<int32_t>(kNumberSize + *size);
        return true;
    }

    case STYLEIO_BlockType::Fill:
    case STYLEIO_BlockType::RecordFill:
    case STYLEIO_BlockType::Outline: {
        const size_t size = type == STYLEIO_BlockType::RecordFill ? kRecordFillSize : kNumberSize;
        // The whole record is checked at once, so TakeNumber below can't come back empty. For a
        // RecordFill it takes 4 bytes, and the line after it skips the other 48.
        if (size > End() - m_position)
            return false;
        const uint32_t number = *TakeNumber();
        m_position += size - kNumberSize;
        void* made = nullptr;
        if (number != 0 && type == STYLEIO_BlockType::Outline) {
            // A number without a copy in the table fails the read, with the position already past
            // the record and the caller's pointer untouched.
            const auto found = m_recorded.outlines.find(number);
            if (found == m_recorded.outlines.end())
                return false;
            made = new WOutlineHandle(*found->second);
        } else if (number != 0) {
            const auto found = m_recorded.fills.find(number);
            if (found == m_recorded.fills.end())
                return false;
            // Each read makes a new handle from the recorded copy, and the caller owns it. The
            // number 0 gives a null pointer and still succeeds.
            made = new WFillHandle(*found->second);
        }
        *static_cast<void**>(block) = made;
        return true;
    }

    case STYLEIO_BlockType::InnerStyleRef:
    case STYLEIO_BlockType::PropertyRef:
        // These are read back as data.
        return false;
    }
    return false;
}
