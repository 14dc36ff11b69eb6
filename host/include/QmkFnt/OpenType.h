#pragma once

#include <BvnPlatform/Export.h>
#include <BvnPlatform/String.h>

#include <cstdint>
#include <map>
#include <span>
#include <string_view>
#include <vector>

/// Four ASCII characters, the first in the highest byte, so that tags sort as their texts do.
using OPENTYPE_TAG = uint32_t;

/// A shorter text is padded with spaces and a longer one is cut.
constexpr OPENTYPE_TAG MakeOpenTypeTag(std::u16string_view text)
{
    OPENTYPE_TAG tag = 0;
    for (size_t i = 0; i < 4; ++i)
        tag = tag << 8 | static_cast<uint8_t>(i < text.size() ? text[i] : u' ');
    return tag;
}

/// The setting of a feature: 0 is off, and a higher value turns it on and picks among its alternates.
struct opentype_feature_record
{
    OPENTYPE_TAG tag = 0;
    int32_t value = 0;

    friend constexpr bool operator==(const opentype_feature_record&, const opentype_feature_record&) = default;
};

/// A feature of the catalogue.
struct OPENTYPE_FEATURE_RECORD_EX
{
    OPENTYPE_TAG tag = 0;
    /// The tag as text.
    BvnPlatform::BvnStringT name{};
    int32_t defaultValue = 0;
    /// The first formatter version that applies the feature.
    int32_t version = 0;
    bool isOnByDefault = false;
    /// The feature puts other glyphs in place of the plain ones, where others only move them.
    bool substitutesGlyphs = false;
};

/// What follows for other features when one is turned on or off.
struct OpenTypeConsequences
{
    /// To be turned off.
    std::vector<OPENTYPE_TAG> excluded;
    /// To be set.
    std::vector<opentype_feature_record> implied;
    /// To be set unless they clash with what is in use.
    std::vector<opentype_feature_record> possible;
};

/// The catalogue of the OpenType features that a user can choose. It never changes, and serves any thread.
class QMKHOST_API GAPIOpenTypeFeatures
{
public:
    using FeatureMap = std::map<OPENTYPE_TAG, OPENTYPE_FEATURE_RECORD_EX>;

    static const GAPIOpenTypeFeatures& Instance();

    static constexpr OPENTYPE_TAG CString2OPENTYPE_TAG(std::u16string_view text) { return MakeOpenTypeTag(text); }
    static BvnPlatform::BvnStringT OPENTYPE_TAG2CString(OPENTYPE_TAG tag);

    const FeatureMap& GetSupportedOpenTypeFeatures() const { return m_features; }

    /// Null for a feature that the catalogue does not hold.
    const OPENTYPE_FEATURE_RECORD_EX* GetOpenTypeFeature(OPENTYPE_TAG tag) const;

    /// Whether the feature cannot be on together with one of the others.
    bool AreFeaturesIncompatible(OPENTYPE_TAG tag, std::span<const OPENTYPE_TAG> others) const;

    OpenTypeConsequences GetExcludedImpliedAndPossibleAutoActivatedElements(OPENTYPE_TAG tag, bool on) const;

    /// The groups of features that alternates of a selection are looked for in, in order: each a text of tags
    /// separated by ";". There is one list for a single character and one for a range, each in two variants: for
    /// forms that are told apart by their glyphs, or by their characters.
    std::span<const std::u16string_view> GetSuggestionGroups(bool singleCharacter, bool byGlyphs) const;

private:
    GAPIOpenTypeFeatures();

    FeatureMap m_features;
    std::map<OPENTYPE_TAG, OpenTypeConsequences> m_whenTurnedOn;
};

/// The user's preference that typed characters take a random alternate where the "rand" feature is on.
QMKHOST_API bool QMKFNTGetEnableRandomizePref();
