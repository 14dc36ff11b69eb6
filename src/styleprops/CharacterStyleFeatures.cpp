/*
 * Reads, writes, compares and copies the OpenType features that a style holds as int32_t
 * properties. A change made with enforce on asks GAPIOpenTypeFeatures what follows from it, writes
 * the excluded and implied values, and passes the merely possible ones to
 * SetCheckAutoOpenTypeFeature. Pending suggestions wait in m_pendingFeatures until one of the
 * CheckAndApply methods tries them against the features active by then. The record methods convert
 * between a style and a flat list of tags and values.
 */
#include <QmkTxt/CharacterStyle.h>

#include "styleprops/OpenTypeKeys.h"

#include <algorithm>

using QmkTxt::FindValue;
using QmkTxt::IsSupportedFeature;
using QmkTxt::OpenTypeFeatureKeyTable;
using QmkTxt::SupportedFeature;
using Styles::OpenType::FeatureKey;

namespace {

OPENTYPE_TAG TagOf(Styles::PropertyKey feature)
{
    return GAPIOpenTypeFeatures::CString2OPENTYPE_TAG(feature.GetText());
}

// A style holds a handful of properties and the catalogue far over a hundred features, so questions about a style's
// own features start from the style.
bool IsFeature(const Styles::Style::Property& property)
{
    // A property that holds a substyle is ruled out first, since callers go on to read the value
    // as an int32_t.
    return !property.substyle && IsSupportedFeature(property.key);
}

// Tests one direction only. With style {a=1, b=1} and other {a=1} the answer is true, and with the
// two swapped it is false because b is not found.
bool HoldsAllFeaturesOf(const Styles::Style& style, const Styles::Style& other)
{
    return std::ranges::all_of(other.GetOwnProperties(), [&](const Styles::Style::Property& property) {
        if (!IsFeature(property))
            return true;
        // Looks at own properties only, so an equal value that is merely inherited does not count
        // as a match.
        const BvnUtils::Any* value = style.FindOwnProperty(property.key);
        return value && value->Get<int32_t>() == property.value.Get<int32_t>();
    });
}

// The tags come out in table order, and SoftSetOpenTypeFeature runs a binary search over them, so
// the table has to stay sorted by tag.
std::vector<OPENTYPE_TAG> ActiveFeaturesOf(const Styles::Style& style)
{
    std::vector<OPENTYPE_TAG> active;
    for (const SupportedFeature& feature : OpenTypeFeatureKeyTable()) {
        if (const int32_t* value = FindValue(style, feature.key); value && *value != 0)
            active.push_back(feature.tag);
    }
    return active;
}

} // namespace

int32_t CharacterStyle::GetOpenTypeFeature(Styles::PropertyKey feature) const
{
    return GetValue(GetCharacterStyle(), FeatureKey(feature));
}

void CharacterStyle::SetOpenTypeFeature(Styles::PropertyKey feature, int32_t value, bool enforce)
{
    SetValue(GetCharacterStyle(), FeatureKey(feature), value);
    if (enforce)
        EnforceOpenTypeDependenciesAndExclusions(feature);
}

// With enforce on, the consequences are worked out from the value that GetOpenTypeFeature returns
// after the removal, not from the value removed.
void CharacterStyle::ClearOpenTypeFeature(Styles::PropertyKey feature, bool enforce)
{
    GetCharacterStyle().ClearProperty(feature);
    if (enforce)
        EnforceOpenTypeDependenciesAndExclusions(feature);
}

void CharacterStyle::EnforceOpenTypeDependenciesAndExclusions(Styles::PropertyKey feature)
{
    // Values above 0 count as on, so 1 and 3 ask the same question, while 0 asks what follows from
    // switching the feature off.
    const OpenTypeConsequences consequences =
        GAPIOpenTypeFeatures::Instance().GetExcludedImpliedAndPossibleAutoActivatedElements(
            TagOf(feature), GetOpenTypeFeature(feature) > 0);

    // An excluded feature is stored as off: removing it would let an inherited value through.
    for (const OPENTYPE_TAG tag : consequences.excluded)
        SetOpenTypeFeature(GetOpenTypeFeatureStyleProperty(tag), 0, false);
    // Written after the exclusions, so a tag on both lists ends up with its implied value. Both
    // loops pass false for enforce; otherwise features that exclude or imply each other could
    // recurse without end.
    for (const auto& [tag, value] : consequences.implied)
        SetOpenTypeFeature(GetOpenTypeFeatureStyleProperty(tag), value, false);
    for (const auto& [tag, value] : consequences.possible)
        SetCheckAutoOpenTypeFeature(GetOpenTypeFeatureStyleProperty(tag), value);
}

bool CharacterStyle::SoftSetOpenTypeFeature(Styles::PropertyKey feature, int32_t value, bool enforce)
{
    const std::vector<OPENTYPE_TAG> active = ActiveFeaturesOf(GetCharacterStyle());
    const OPENTYPE_TAG tag = TagOf(feature);
    // A feature that is already on keeps its value, and one that clashes with an active feature is
    // refused. In both cases false is returned and nothing is written.
    if (std::ranges::binary_search(active, tag) ||
        GAPIOpenTypeFeatures::Instance().AreFeaturesIncompatible(tag, active))
        return false;
    SetOpenTypeFeature(feature, value, enforce);
    return true;
}

bool CharacterStyle::CheckAndApplyAutoOpenTypeFeaturesFrom(const CharacterStyle& source)
{
    // Replaces the suggestions pending here rather than adding to them; the source keeps its own
    // list.
    m_pendingFeatures = source.m_pendingFeatures;
    return CheckAndApplyAutoOpenTypeFeaturesFromSelf();
}

bool CharacterStyle::CheckAndApplyAutoOpenTypeFeaturesFromSelf()
{
    // The list is taken out before the loop, because the enforcing calls below can lead to new
    // suggestions while it is being walked.
    PendingFeatures pending = std::exchange(m_pendingFeatures, {});
    std::sort(pending.begin(), pending.end());
    // Only exact repeats are dropped: a feature suggested with two different values is tried with
    // both.
    pending.erase(std::unique(pending.begin(), pending.end()), pending.end());

    bool anySet = false;
    // The |= has no short circuit, so later suggestions are still tried after a success. Each one
    // is checked against the features that the earlier ones switched on.
    for (const auto& [feature, value] : pending)
        anySet |= SoftSetOpenTypeFeature(feature, value, true);

    // What an automatic feature suggests in its turn is not followed up.
    m_pendingFeatures.clear();
    return anySet;
}

std::vector<Styles::PropertyKey> CharacterStyle::GetUsedOpenTypeFeatures() const
{
    std::vector<Styles::PropertyKey> features;
    for (const Styles::Style::Property& property : GetCharacterStyle().GetOwnProperties()) {
        if (IsFeature(property))
            features.push_back(property.key);
    }
    // Sorted by tag, so the result does not depend on the order in which the style holds its
    // properties.
    std::ranges::sort(features, {}, TagOf);
    return features;
}

bool CharacterStyle::ForEachOpenTypeFeature(const std::function<bool(Styles::PropertyKey)>& visit) const
{
    // Stops at the first visit that returns false, and returns true if there are no features. The
    // list is gathered beforehand, so visit may change this style's features.
    return std::ranges::all_of(GetUsedOpenTypeFeatures(), std::cref(visit));
}

bool CharacterStyle::AnyUsedOpenTypeFeatures() const
{
    return std::ranges::any_of(GetCharacterStyle().GetOwnProperties(), IsFeature);
}

bool CharacterStyle::DoOpenTypeFeaturesMatch(const CharacterStyle& other) const
{
    // Both directions are needed, since one alone overlooks features that only the other style
    // holds.
    return HoldsAllFeaturesOf(GetCharacterStyle(), other.GetCharacterStyle()) &&
           HoldsAllFeaturesOf(other.GetCharacterStyle(), GetCharacterStyle());
}

void CharacterStyle::CopyUsedOpenTypeFeatures(const CharacterStyle& source)
{
    // The source's values, own and inherited, are far fewer than the features of the catalogue, so they are what is
    // looked through. They are gathered before any is written, in case the source reads through this style.
    std::vector<std::pair<FeatureKey, int32_t>> found;
    source.GetCharacterStyle().ForEachFoundProperty([&found](const Styles::Style::Property& property) {
        if (IsFeature(property))
            found.emplace_back(FeatureKey(property.key), property.value.Get<int32_t>());
    });

    Styles::Style& style = GetCharacterStyle();
    for (const auto& [key, value] : found) {
        // A value that the style already yields is not stored again, which avoids a needless
        // override.
        if (const BvnUtils::Any* present = style.FindProperty(key); !present || *present != BvnUtils::Any(value))
            SetValue(style, key, value);
    }
}

void CharacterStyle::ClearDifferingOpenTypeFeatures(const CharacterStyle& other, bool clearMissing)
{
    // Walks a gathered copy of the keys, as clearing changes the properties it came from.
    for (const Styles::PropertyKey feature : GetUsedOpenTypeFeatures()) {
        const int32_t* theirs = FindValue(other.GetCharacterStyle(), FeatureKey(feature));
        // If this style has 1 and the other 0, the feature is cleared. If the other has no value
        // at all, clearMissing decides.
        if (theirs ? *theirs != GetOpenTypeFeature(feature) : clearMissing)
            ClearOpenTypeFeature(feature, false);
    }
}

void CharacterStyle::GetOpenTypeFeatureRecords(const CharacterStyle& overrides,
                                               std::vector<opentype_feature_record>& records) const
{
    const Styles::Style& over = overrides.GetCharacterStyle();
    const Styles::Style& under = GetCharacterStyle();
    records.clear();
    for (const SupportedFeature& feature : OpenTypeFeatureKeyTable()) {
        const int32_t* found = FindValue(over, feature.key);
        if (!found)
            found = FindValue(under, feature.key);
        // The order is overrides, then this style, then the catalogue's default. An override of 0
        // above a 1 gives no record, and a default of 1 that neither style sets gives a record of
        // 1.
        if (const int32_t value = found ? *found : feature.defaultValue; value != 0)
            records.push_back({feature.tag, value});
    }
}

void CharacterStyle::SetOpenTypeFeatureRecords(std::span<const opentype_feature_record> records)
{
    // Own features are removed first, so one that the records leave out ends with no own value
    // rather than with a stored 0.
    for (const Styles::PropertyKey feature : GetUsedOpenTypeFeatures())
        ClearOpenTypeFeature(feature, false);
    for (const auto& [tag, value] : records)
        SetOpenTypeFeature(GetOpenTypeFeatureStyleProperty(tag), value, false);
}
