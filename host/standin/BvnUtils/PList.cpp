#include <BvnUtils/PList.h>

bool PList::PutProp(PList* list, int32_t entry, const void* data, size_t size)
{
    if (!list || (size > 0 && !data))
        return false;
    const auto* bytes = static_cast<const uint8_t*>(data);
    list->m_entries.insert_or_assign(entry, std::vector<uint8_t>(bytes, bytes + size));
    return true;
}

bool PList::ExistProp(const PList* list, int32_t entry)
{
    return list && list->m_entries.contains(entry);
}

const uint8_t* PList::GetPropW(const PList* list, int32_t entry, size_t* size)
{
    const auto found = list ? list->m_entries.find(entry) : std::map<int32_t, std::vector<uint8_t>>::const_iterator{};
    const bool exists = list && found != list->m_entries.end();
    if (size)
        *size = exists ? found->second.size() : 0;
    if (!exists)
        return nullptr;
    // An empty entry still answers with an address, so that it is told apart from a missing one.
    static constexpr uint8_t kNoBytes = 0;
    return found->second.empty() ? &kNoBytes : found->second.data();
}
