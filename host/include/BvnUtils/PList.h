#pragma once

#include <BvnPlatform/Export.h>

#include <cstddef>
#include <cstdint>
#include <map>
#include <vector>

/// A set of numbered entries, each a run of bytes. The functions take a null list as an empty one that takes nothing.
class QMKHOST_API PList
{
public:
    /// Replaces an entry of that number.
    static bool PutProp(PList* list, int32_t entry, const void* data, size_t size);
    static bool ExistProp(const PList* list, int32_t entry);
    /// The entry's bytes and their number, valid until the entry changes; null, with size 0, when there is none.
    static const uint8_t* GetPropW(const PList* list, int32_t entry, size_t* size);

    /// The entries in ascending order of their numbers.
    const std::map<int32_t, std::vector<uint8_t>>& Entries() const { return m_entries; }

private:
    std::map<int32_t, std::vector<uint8_t>> m_entries;
};
