#include "persist/StylesetReuse.h"

#include <utility>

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

const BvnPlatform::BvnStringT* SavedStylesets::Find(const Styles::Style& styleset) const
{
    for (const Saved& saved : m_saved) {
        if (saved.styleset == styleset)
            return &saved.text;
    }
    return nullptr;
}

void SavedStylesets::Keep(const Styles::Style& styleset, const BvnPlatform::BvnStringT& text)
{
    Remember(m_saved, m_oldest, Saved{styleset, text});
}

const Json::Object* LoadedStylesets::Parse(const BvnPlatform::BvnStringT& text)
{
    for (const Loaded& loaded : m_loaded) {
        if (loaded.text == text)
            return &loaded.json;
    }
    std::optional<Json::Object> parsed = Json::Parse(text);
    if (!parsed)
        return nullptr;
    return &Remember(m_loaded, m_oldest, Loaded{text, std::move(*parsed)}).json;
}
