/*
 * Plays the host for the style list's block, keeping what is written in memory and giving it back
 * on reading. Write and Read are static callbacks that find their object through the context
 * pointer. Both log the call first, then consult the refusal setting, and only then move bytes.
 * Fills and outlines are kept as copies beside the bytes, which hold just their numbers.
 */
#include "support/StyleBlockHost.h"

#include <cstring>

namespace {

constexpr size_t kIdSize = 4;

} // namespace

void StyleBlockHost::Rewind()
{
    // The bytes, the copied fills and outlines and the ids stay, since the numbers in the bytes
    // refer to them. takeNarrowStrings stays as set, too.
    readAt = 0;
    refuseFromCall.reset();
    cutAt = std::numeric_limits<size_t>::max();
    calls.clear();
    largestRead = 0;
}

bool StyleBlockHost::Refused()
{
    // The current call is already logged, hence the strict comparison: with refuseFromCall at 2,
    // the third call finds three entries and is refused, as is each one after it.
    return refuseFromCall && static_cast<int>(calls.size()) > *refuseFromCall;
}

bool StyleBlockHost::TakeBytes(const void* data, size_t length)
{
    const auto* first = static_cast<const uint8_t*>(data);
    bytes.insert(bytes.end(), first, first + length);
    return true;
}

bool StyleBlockHost::GiveBytes(void* data, size_t length)
{
    const size_t end = std::min(bytes.size(), cutAt);
    // The first test keeps the unsigned subtraction from wrapping when cutAt lies before the read
    // position. With 10 bytes, a cut at 6 and reading at 4, a request for 4 fails and consumes
    // nothing.
    if (readAt > end || end - readAt < length)
        return false;
    if (length > 0)
        std::memcpy(data, bytes.data() + readAt, length);
    readAt += length;
    return true;
}

uint32_t StyleBlockHost::IdOf(const void* object)
{
    if (!object)
        return 0;
    // emplace leaves a known object's id alone, so the new number counts only at first sight.
    return m_ids.emplace(object, static_cast<uint32_t>(m_ids.size() + 1)).first->second;
}

int StyleBlockHost::Write(void* context, const void* block, int length, STYLEIO_BlockType type)
{
    auto& self = *static_cast<StyleBlockHost*>(context);
    self.calls.push_back({type, length});
    if (self.Refused())
        return 0;
    uint32_t word = 0;
    switch (type) {
    case STYLEIO_BlockType::Data:
        return self.TakeBytes(block, static_cast<size_t>(length));
    case STYLEIO_BlockType::NarrowString: {
        if (!self.takeNarrowStrings)
            return 0;
        // The caller's record is written to despite the const pointer, because byteCount reports
        // back how much went into the block: 7 for "abc", 4 for the length and 3 for the text.
        auto& record = *static_cast<NarrowStringBlock*>(const_cast<void*>(block));
        const auto size = static_cast<uint32_t>(record.text.size());
        self.TakeBytes(&size, kIdSize);
        self.TakeBytes(record.text.data(), size);
        record.byteCount = static_cast<int32_t>(kIdSize + size);
        return 1;
    }
    case STYLEIO_BlockType::Fill:
    case STYLEIO_BlockType::RecordFill:
        if (block) {
            // Every fill written gets a copy and a number of its own, even when the same handle
            // comes twice. A null one leaves the word at 0.
            self.m_fills.push_back(std::make_shared<WFillHandle>(*static_cast<const WFillHandle*>(block)));
            word = static_cast<uint32_t>(self.m_fills.size());
        }
        break;
    case STYLEIO_BlockType::Outline:
        if (block) {
            self.m_outlines.push_back(std::make_shared<WOutlineHandle>(*static_cast<const WOutlineHandle*>(block)));
            word = static_cast<uint32_t>(self.m_outlines.size());
        }
        break;
    case STYLEIO_BlockType::InnerStyleRef:
    case STYLEIO_BlockType::PropertyRef:
        word = self.IdOf(block);
        break;
    }
    return self.TakeBytes(&word, kIdSize);
}

int StyleBlockHost::Read(void* context, void* block, int length, STYLEIO_BlockType type)
{
    auto& self = *static_cast<StyleBlockHost*>(context);
    self.calls.push_back({type, length});
    if (self.Refused())
        return 0;
    uint32_t word = 0;
    switch (type) {
    case STYLEIO_BlockType::Data:
        // Noted before the bytes are looked for, so a request that fails counts as well.
        self.largestRead = std::max(self.largestRead, length);
        return self.GiveBytes(block, static_cast<size_t>(length));
    case STYLEIO_BlockType::NarrowString: {
        if (!self.takeNarrowStrings)
            return 0;
        auto& record = *static_cast<NarrowStringBlock*>(block);
        // The length comes out of the bytes themselves, so it is held against their total before
        // the string is resized to it.
        if (!self.GiveBytes(&word, kIdSize) || word > self.bytes.size())
            return 0;
        record.text.resize(word);
        record.byteCount = static_cast<int32_t>(kIdSize + word);
        return self.GiveBytes(record.text.data(), word);
    }
    case STYLEIO_BlockType::Fill:
    case STYLEIO_BlockType::RecordFill:
        // Numbers count from 1, so one equal to the table's size is the last valid entry. The
        // handle made below is new and no pointer to it is kept here; it belongs to the caller.
        if (!self.GiveBytes(&word, kIdSize) || word > self.m_fills.size())
            return 0;
        *static_cast<WFillHandle**>(block) = word ? new WFillHandle(*self.m_fills[word - 1]) : nullptr;
        return 1;
    case STYLEIO_BlockType::Outline:
        if (!self.GiveBytes(&word, kIdSize) || word > self.m_outlines.size())
            return 0;
        *static_cast<WOutlineHandle**>(block) = word ? new WOutlineHandle(*self.m_outlines[word - 1]) : nullptr;
        return 1;
    // Only writing knows these types; their ids can be read back as data.
    case STYLEIO_BlockType::InnerStyleRef:
    case STYLEIO_BlockType::PropertyRef:
        return 0;
    }
    return 0;
}
