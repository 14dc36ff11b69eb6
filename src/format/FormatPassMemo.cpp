#include "format/FeatureRecordMemo.h"

#include <algorithm>

#include "chars/CharInfo.h"
#include "chars/Character.h"
#include "core/TextImp.h"

namespace QmkTxt {

FeatureRecordMemo::StyleKey::StyleKey(const Styles::Style& style) : m_values(style), m_owners(OwnerLinksOf(style)) {}

bool FeatureRecordMemo::StyleKey::Matches(const Styles::Style& style) const
{
    return OwnerLinksOf(style) == m_owners && m_values == style;
}

std::vector<FeatureRecordMemo::StyleKey::OwnerLink> FeatureRecordMemo::StyleKey::OwnerLinksOf(const Styles::Style& style)
{
    std::vector<OwnerLink> links;
    for (const Styles::Style* held = &style; const Styles::Style* owner = held->GetOwner(); held = owner)
        links.emplace_back(owner->GetParent(), held->GetKeyInOwner());
    return links;
}

const std::vector<opentype_feature_record>& FeatureRecordMemo::RecordsOf(const CHARACTER& character)
{
    const Styles::Style& own = character.GetOwnEntry().GetCharacterStyle();
    const Styles::Style& paragraph = character.GetParagraphAttributes().GetCharacterStyle();
    const auto known = std::ranges::find_if(m_entries, [&](const Entry& entry) {
        return entry.own.Matches(own) && entry.paragraph.Matches(paragraph);
    });
    if (known != m_entries.end())
        return known->records;

    if (m_entries.size() == kMostEntries)
        m_entries.erase(m_entries.begin());
    m_entries.push_back({StyleKey(own), StyleKey(paragraph), character.GetOpenTypeFeatureRecords()});
    return m_entries.back().records;
}

FeatureMemoScope::FeatureMemoScope(TextImp& text) : m_text(text), m_inUse(!text.GetPassFeatureMemo())
{
    if (m_inUse)
        m_text.SetPassFeatureMemo(&m_memo);
}

FeatureMemoScope::~FeatureMemoScope()
{
    if (m_inUse)
        m_text.SetPassFeatureMemo(nullptr);
}

} // namespace QmkTxt
