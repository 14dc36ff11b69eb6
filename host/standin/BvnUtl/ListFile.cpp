#include <BvnUtl/List.h>

#include <BvnUtils/SystemIO.h>

#include "MemoryBlock.h"

#include <cstring>
#include <optional>
#include <string>

namespace {

constexpr size_t kHeaderSize = 12;

uint32_t ReadU32(const std::string& bytes, size_t at)
{
    uint32_t value = 0;
    for (size_t i = 0; i < 4; ++i)
        value |= static_cast<uint32_t>(static_cast<uint8_t>(bytes[at + i])) << (8 * i);
    return value;
}

void WriteU32(std::string& bytes, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes += static_cast<char>(value >> (8 * i));
}

} // namespace

HMEM LIOReadListFromFile(std::u16string_view folder, std::u16string_view name, uint32_t, int32_t* format)
{
    const std::optional<std::string> bytes = SystemIO::File::ReadAllBytes(SystemIO::Path::Combine(folder, name));
    if (!bytes || bytes->size() < kHeaderSize || ReadU32(*bytes, 8) != bytes->size() - kHeaderSize)
        return nullptr;
    HMEM list = MEMMANAlloc(bytes->size() - kHeaderSize);
    if (!list)
        return nullptr;
    std::memcpy(list->bytes.get(), bytes->data() + kHeaderSize, list->size);
    if (LIST_LSize(list) < 0) {
        MEMMANFree(list);
        return nullptr;
    }
    if (format)
        *format = static_cast<int32_t>(ReadU32(*bytes, 4));
    return list;
}

bool LIOSaveListToFile(std::u16string_view folder, std::u16string_view name, uint32_t, uint32_t typeTag,
                       int32_t format, HMEM list)
{
    if (LIST_LSize(list) < 0)
        return false;
    std::string bytes;
    WriteU32(bytes, typeTag);
    WriteU32(bytes, static_cast<uint32_t>(format));
    WriteU32(bytes, LIST_LLength(list));
    bytes.append(reinterpret_cast<const char*>(list->bytes.get()), list->size);
    return SystemIO::File::WriteAllBytes(SystemIO::Path::Combine(folder, name), bytes);
}
