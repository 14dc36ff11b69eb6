#include "persist/StylesetReuse.h"

#include <utility>

#include "persist/StreamStrings.h"

namespace {

/// Enough for the few looks, such as body, heading and list, that the paragraphs of a text take turns in.
constexpr size_t kKept = 4;

/// Takes the entry in, in place of the oldest once all places are taken.
template <typename Entry>
Entry& Remember(std::vector<Entry>& entries, size_t& oldest, Entry entry)
{
    if (entries.size() < kKept)
        return entries.emplace_back(std::move(entry));
    Entry& place = entries[oldest];
    place = std::move(entry);
    oldest = (oldest + 1) % kKept;
    return place;
}

} // namespace

const std::vector<uint8_t>* SavedStylesets::Find(const Styles::Style& styleset) const
{
    for (const Saved& saved : m_saved) {
        if (saved.styleset == styleset)
            return &saved.block;
    }
    return nullptr;
}

void SavedStylesets::Keep(const Styles::Style& styleset, std::vector<uint8_t> block)
{
    Remember(m_saved, m_oldest, Saved{styleset, std::move(block)});
}

LoadedStyleset* LoadedStylesets::Read(TextStreamReader& in, int streamVersion)
{
    std::optional<std::vector<uint8_t>> stored = ReadStoredString(in, streamVersion);
    if (!stored)
        return nullptr;
    for (LoadedStyleset& loaded : m_loaded) {
        if (loaded.stored == *stored)
            return &loaded;
    }
    const std::u16string text = DecodeStoredString(*stored, streamVersion);
    std::optional<Json::Object> json = Json::Parse(text);
    if (!json)
        return nullptr;
    return &Remember(m_loaded, m_oldest,
                     LoadedStyleset{.stored = std::move(*stored), .whole = IsStylesetJson(text), .json = std::move(*json)});
}
