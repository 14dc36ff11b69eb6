#include "support/TextStreamHost.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr size_t kValueSize = 4;
constexpr uint64_t kAllOnes = ~uint64_t{0};

bool IsFill(TEXTIO_BlockType type)
{
    return type == TEXTIO_BlockType::Fill || type == TEXTIO_BlockType::ExtendedFill;
}

bool IsIdentity(TEXTIO_BlockType type)
{
    return type == TEXTIO_BlockType::FillIdentity16 || type == TEXTIO_BlockType::FillIdentity ||
           type == TEXTIO_BlockType::OutlineIdentity;
}

bool IsObject(TEXTIO_BlockType type)
{
    return IsFill(type) || type == TEXTIO_BlockType::Outline || type == TEXTIO_BlockType::Style;
}

/// Kinds that the stream treats alike.
bool SameKind(TEXTIO_BlockType written, TEXTIO_BlockType read)
{
    return written == read || (IsFill(written) && IsFill(read));
}

} // namespace

int TextStreamWriterHost::Write(void* context, const void* block, int length, TEXTIO_BlockType type)
{
    auto& self = *static_cast<TextStreamWriterHost*>(context);
    const size_t offset = self.m_recorded.bytes.size();
    const bool refused = self.m_failure.atBlock == static_cast<int>(self.m_blocks.size());
    const bool done = !refused && self.Take(block, length, type);
    self.m_blocks.push_back({type, length, offset, done});
    return done ? 1 : 0;
}

bool TextStreamWriterHost::Fits(size_t length) const
{
    return !m_failure.atByte || length <= *m_failure.atByte - std::min(*m_failure.atByte, m_recorded.bytes.size());
}

bool TextStreamWriterHost::Take(const void* block, int length, TEXTIO_BlockType type)
{
    std::vector<uint8_t>& bytes = m_recorded.bytes;
    if (IsIdentity(type)) {
        // The cell holds the handle's address; the writer puts the handle's number in its place.
        auto* cell = static_cast<uint64_t*>(const_cast<void*>(block));
        if (!cell)
            return false;
        const void* handle = reinterpret_cast<const void*>(static_cast<uintptr_t>(*cell));
        if (!handle) {
            *cell = 0;
            return true;
        }
        auto known = std::ranges::find(m_identities, handle);
        if (known == m_identities.end())
            known = m_identities.insert(m_identities.end(), handle);
        *cell = static_cast<uint64_t>(known - m_identities.begin()) + 1;
        return true;
    }
    if (IsObject(type)) {
        if (length != 0 || (m_failure.atByte && bytes.size() >= *m_failure.atByte))
            return false;
        RecordedTextStream::Object object{.type = type, .offset = bytes.size()};
        if (IsFill(type) && block)
            object.fill = std::make_shared<const WFillHandle>(*static_cast<const WFillHandle*>(block));
        else if (type == TEXTIO_BlockType::Outline && block)
            object.outline = std::make_shared<const WOutlineHandle>(*static_cast<const WOutlineHandle*>(block));
        else if (type == TEXTIO_BlockType::Style)
            object.style = block;
        m_recorded.objects.push_back(std::move(object));
        return true;
    }
    if (type == TEXTIO_BlockType::Value) {
        if (length != 0 || !block || !Fits(kValueSize))
            return false;
        uint64_t value = 0;
        std::memcpy(&value, block, sizeof value);
        const uint32_t stored = value == kAllOnes ? 0 : static_cast<uint32_t>(value);
        for (size_t i = 0; i < kValueSize; ++i)
            bytes.push_back(static_cast<uint8_t>(stored >> (8 * i)));
        return true;
    }
    // Raw bytes, as any other kind is taken.
    if (length < 0 || (length > 0 && !block))
        return false;
    const auto size = static_cast<size_t>(length);
    const auto* data = static_cast<const uint8_t*>(block);
    if (!Fits(size)) {
        // A full disk takes what it can before it refuses.
        const size_t room = *m_failure.atByte - std::min(*m_failure.atByte, bytes.size());
        bytes.insert(bytes.end(), data, data + room);
        return false;
    }
    bytes.insert(bytes.end(), data, data + size);
    return true;
}

int TextStreamReaderHost::Read(void* context, void* block, int length, TEXTIO_BlockType type)
{
    if (!context)
        return 0;
    auto& self = *static_cast<TextStreamReaderHost*>(context);
    const size_t offset = self.m_position;
    const bool refused = self.m_failure.atBlock == static_cast<int>(self.m_blocks.size());
    const bool done = !refused && self.Give(block, length, type);
    self.m_blocks.push_back({type, length, offset, done});
    return done ? 1 : 0;
}

size_t TextStreamReaderHost::End() const
{
    return std::min(m_recorded.bytes.size(), m_failure.atByte.value_or(m_recorded.bytes.size()));
}

bool TextStreamReaderHost::Give(void* block, int length, TEXTIO_BlockType type)
{
    if (!block || IsIdentity(type))
        return false;
    if (IsObject(type))
        return length == 0 && GiveObject(block, type);

    const std::vector<uint8_t>& bytes = m_recorded.bytes;
    if (type == TEXTIO_BlockType::Value) {
        if (length != 0 || End() - m_position < kValueSize)
            return false;
        uint32_t stored = 0;
        for (size_t i = 0; i < kValueSize; ++i)
            stored |= static_cast<uint32_t>(bytes[m_position + i]) << (8 * i);
        m_position += kValueSize;
        const uint64_t value = stored;
        std::memcpy(block, &value, sizeof value);
        return true;
    }
    if (length < 0 || static_cast<size_t>(length) > End() - m_position)
        return false;
    std::memcpy(block, bytes.data() + m_position, static_cast<size_t>(length));
    m_position += static_cast<size_t>(length);
    return true;
}

bool TextStreamReaderHost::GiveObject(void* block, TEXTIO_BlockType type)
{
    if (m_nextObject == m_recorded.objects.size())
        return false;
    const RecordedTextStream::Object& object = m_recorded.objects[m_nextObject];
    // An object read at another place than it was written at means that reader and writer disagree.
    const bool cut = m_failure.atByte && object.offset >= *m_failure.atByte;
    if (!SameKind(object.type, type) || object.offset != m_position || cut)
        return false;

    void* made = nullptr;
    if (object.fill)
        made = new WFillHandle(*object.fill);
    else if (object.outline)
        made = new WOutlineHandle(*object.outline);
    else if (object.style) {
        made = m_readStyle ? m_readStyle(object.style) : nullptr;
        if (!made)
            return false;
    }
    *static_cast<void**>(block) = made;
    ++m_nextObject;
    return true;
}
