#include "persist/StylesetReuse.h"

#include <utility>

#include <QmkTxt/Attributes.h>
#include <QmkTxt/Style.h>

#include "persist/StreamStrings.h"
#include "stylelist/InnerStyle.h"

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

/// The record that a legacy style converted to, with the values that it was made from.
struct ConvertedLegacyStyle
{
    StyleType handleType;
    WSettledValues values;
    TXT_Attributes record;
};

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

LoadedStylesets::LoadedStylesets() = default;
LoadedStylesets::~LoadedStylesets() = default;

const TXT_Attributes* LoadedStylesets::LegacyAttributes(const WStyle& style)
{
    const WInnerStyle* inner = style.GetInnerStyle();
    if (!inner)
        return style.GetTextAttributes();
    if (m_legacy && m_legacy->handleType == style.GetType() && m_legacy->values.Match(*inner))
        return &m_legacy->record;
    const TXT_Attributes* record = style.GetTextAttributes();
    if (!record)
        return nullptr;
    // The values are copied once converting has settled them.
    m_legacy = std::make_unique<ConvertedLegacyStyle>(style.GetType(), WSettledValues(*inner), TXT_Attributes());
    m_legacy->record.CopyFrom(*record, nullptr);
    return record;
}
