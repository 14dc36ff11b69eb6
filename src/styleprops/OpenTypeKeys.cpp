/*
 * Builds one table of the host's OpenType features on first use and looks features up in it by
 * binary search on the tag. A tag that is not in the table still gets a key, made from the tag's
 * own text.
 */
#include "styleprops/OpenTypeKeys.h"

#include <algorithm>

using Styles::OpenType::FeatureKey;

namespace QmkTxt {
namespace {

const SupportedFeature* FindFeature(OPENTYPE_TAG tag)
{
    const auto table = OpenTypeFeatureKeyTable();
    const auto found = std::ranges::lower_bound(table, tag, {}, &SupportedFeature::tag);
    return found != table.end() && found->tag == tag ? &*found : nullptr;
}

} // namespace

std::span<const SupportedFeature> OpenTypeFeatureKeyTable()
{
    static const auto table = [] {
        std::vector<SupportedFeature> features;
        for (const auto& [tag, feature] : GAPIOpenTypeFeatures::Instance().GetSupportedOpenTypeFeatures())
            features.push_back({tag, FeatureKey(feature.name), feature.defaultValue});
        return features;
    }();
    return table;
}

bool IsSupportedFeature(Styles::PropertyKey key)
{
    // The key's text gives the tag to search for, and the found key is compared too, so text that
    // merely converts to a listed tag is not enough.
    const SupportedFeature* feature = FindFeature(GAPIOpenTypeFeatures::CString2OPENTYPE_TAG(key.GetText()));
    return feature && feature->key == key;
}

} // namespace QmkTxt

FeatureKey GetOpenTypeFeatureStyleProperty(uint32_t tag)
{
    const QmkTxt::SupportedFeature* feature = QmkTxt::FindFeature(tag);
    return feature ? feature->key : FeatureKey(GAPIOpenTypeFeatures::OPENTYPE_TAG2CString(tag));
}
