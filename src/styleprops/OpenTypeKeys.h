#pragma once

#include <QmkFnt/OpenType.h>
#include <QmkTxt/PropertyKeys.h>

#include <span>

namespace QmkTxt {

struct SupportedFeature
{
    OPENTYPE_TAG tag;
    Styles::OpenType::FeatureKey key;
    int32_t defaultValue;
};

// The features of the host's catalogue with their keys, in the catalogue's order, which is that of the tags.
std::span<const SupportedFeature> OpenTypeFeatureKeyTable();

bool IsSupportedFeature(Styles::PropertyKey key);

} // namespace QmkTxt
