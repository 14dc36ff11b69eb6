#include <BvnUtl/List.h>

#include "MemoryBlock.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <optional>

namespace {

constexpr size_t kSizeField = 4;

uint32_t ReadSize(const uint8_t* at)
{
    return static_cast<uint32_t>(at[0]) | static_cast<uint32_t>(at[1]) << 8 | static_cast<uint32_t>(at[2]) << 16 |
           static_cast<uint32_t>(at[3]) << 24;
}

void WriteSize(uint8_t* at, uint32_t size)
{
    for (int i = 0; i < 4; ++i)
        at[i] = static_cast<uint8_t>(size >> (8 * i));
}

/// The record that begins at `offset`; nothing when it does not fit in the image.
std::optional<std::span<const uint8_t>> RecordAt(const HostMemoryBlock& list, size_t offset)
{
    if (list.size - offset < kSizeField)
        return std::nullopt;
    const uint32_t size = ReadSize(list.bytes.get() + offset);
    if (size > list.size - offset - kSizeField)
        return std::nullopt;
    return std::span<const uint8_t>(list.bytes.get() + offset + kSizeField, size);
}

/// Moves the list's cursor to the record at `index`, or to the end when the list is shorter: false when the image is
/// not a list as far as the cursor went. Going on from where the last call stopped, a visit in order takes one walk.
bool MoveCursor(HostMemoryBlock& list, int32_t index)
{
    HostMemoryBlock::ListCursor& cursor = list.cursor;
    if (cursor.changes != list.changes || cursor.index > index)
        cursor = {.changes = list.changes};
    while (cursor.index < index && cursor.offset < list.size) {
        const std::optional<std::span<const uint8_t>> record = RecordAt(list, cursor.offset);
        if (!record || cursor.index == std::numeric_limits<int32_t>::max())
            return false;
        cursor.offset += kSizeField + record->size();
        ++cursor.index;
    }
    return true;
}

} // namespace

HMEM LIST_Ctor()
{
    return MEMMANAlloc(0);
}

void LIST_Dtor(HMEM list)
{
    MEMMANFree(list);
}

bool LIST_Push(HMEM list, const void* record, uint32_t size)
{
    const size_t length = MEMMANGetSize(list);
    if (!list || (size > 0 && !record) || length > std::numeric_limits<uint32_t>::max() - kSizeField - size)
        return false;
    if (!MEMMANReAlloc(list, length + kSizeField + size))
        return false;
    uint8_t* end = list->bytes.get() + length;
    WriteSize(end, size);
    if (size > 0)
        std::memcpy(end + kSizeField, record, size);
    return true;
}

uint32_t LIST_LLength(HMEM list)
{
    return static_cast<uint32_t>(std::min<size_t>(MEMMANGetSize(list), std::numeric_limits<uint32_t>::max()));
}

int32_t LIST_LSize(HMEM list)
{
    if (!list)
        return -1;
    if (!MoveCursor(*list, std::numeric_limits<int32_t>::max()) || list->cursor.offset != list->size)
        return -1;
    return list->cursor.index;
}

std::span<const uint8_t> LIST_LGetIth(HMEM list, int32_t index)
{
    if (!list || index < 0 || !MoveCursor(*list, index) || list->cursor.index != index)
        return {};
    return RecordAt(*list, list->cursor.offset).value_or(std::span<const uint8_t>{});
}

bool LIST_Insert(HMEM list, int32_t index, const void* record, uint32_t size)
{
    const int32_t count = LIST_LSize(list);
    if (count < 0 || index < 0 || index > count || list->locks > 0 || (size > 0 && !record))
        return false;
    const size_t offset = index == count ? list->size : (MoveCursor(*list, index), list->cursor.offset);
    const size_t length = list->size;
    if (length > std::numeric_limits<uint32_t>::max() - kSizeField - size ||
        !MEMMANReAlloc(list, length + kSizeField + size))
        return false;
    uint8_t* at = list->bytes.get() + offset;
    std::memmove(at + kSizeField + size, at, length - offset);
    WriteSize(at, size);
    if (size > 0)
        std::memcpy(at + kSizeField, record, size);
    return true;
}

bool LIST_InsertTop(HMEM list, const void* record, uint32_t size)
{
    return LIST_Insert(list, 0, record, size);
}

bool LIST_PopOldest(HMEM list, void* record, uint32_t size)
{
    const std::span<const uint8_t> first = LIST_LGetIth(list, 0);
    if (!list || list->locks > 0 || list->size < kSizeField || ReadSize(list->bytes.get()) != size ||
        first.size() != size || (size > 0 && !record))
        return false;
    if (size > 0)
        std::memcpy(record, first.data(), size);
    const size_t rest = list->size - kSizeField - size;
    std::memmove(list->bytes.get(), list->bytes.get() + kSizeField + size, rest);
    return MEMMANReAlloc(list, rest);
}
