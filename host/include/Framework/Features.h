#pragma once

#include <BvnPlatform/String.h>

#include <cstdint>

namespace FeatureManagement {

/// A part of the application that can be switched on or off as a whole.
struct WFeature
{
    std::u16string_view name;
};

/// The switches of the application's features.
class QMKHOST_API FeatureSet
{
public:
    static const FeatureSet& GetInstance();

    /// 1 when the feature of that name is on, 0 when it is off; a feature that is not known is off.
    uint32_t IsEnabled(std::u16string_view name) const;

private:
    FeatureSet() = default;
};

namespace Features {

inline constexpr WFeature WritingToolsSpellAssist{u"WritingToolsSpellAssist"};

namespace Text {

/// Tried, but not released: off unless switched on.
inline constexpr WFeature Prototypes{u"Text.Prototypes"};

namespace OpenType {
inline constexpr WFeature Suggestions{u"Text.OpenType.Suggestions"};
} // namespace OpenType

} // namespace Text

} // namespace Features

} // namespace FeatureManagement
