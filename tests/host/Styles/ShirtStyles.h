#pragma once

#include <Styles/StyleManager.h>

#include <gtest/gtest.h>

/// Categories of the tests' own: a styleset holds a "shirt", which holds a "collar" and a "cuff" of category "trim".
namespace ShirtStyles {

inline constexpr Styles::PropertyKey kShirt{u"shirt"};
inline constexpr Styles::PropertyKey kSize{u"size"};       // 40
inline constexpr Styles::PropertyKey kButtons{u"buttons"}; // 7; new in version 2200
inline constexpr Styles::PropertyKey kTicket{u"ticket"};   // temporary
inline constexpr Styles::PropertyKey kSleeve{u"sleeve"};   // stored less the size
inline constexpr Styles::PropertyKey kCollar{u"collar"};   // by default a trim of width 4
inline constexpr Styles::PropertyKey kCuff{u"cuff"};       // no default

inline constexpr Styles::PropertyKey kTrim{u"trim"};
inline constexpr Styles::PropertyKey kWidth{u"width"};   // 1
inline constexpr Styles::PropertyKey kColour{u"colour"}; // 0

class Fixture : public testing::Test
{
protected:
    static void SetUpTestSuite();
};

inline Styles::Style MakeStyleset(const Styles::Style* parent = nullptr)
{
    return {parent, Styles::StyleCategoryName};
}

inline Styles::Style& ShirtOf(Styles::Style& styleset)
{
    return styleset.GetOrCreateSubstyle(kShirt, kShirt);
}

inline Styles::Style& CollarOf(Styles::Style& shirt)
{
    return shirt.GetOrCreateSubstyle(kCollar, kTrim);
}

inline int32_t Read(const Styles::Style& style, Styles::PropertyKey key)
{
    return style.GetProperty(key).Get<int32_t>();
}

inline int32_t Read(const Styles::Style& style, Styles::PropertyKey substyleKey, Styles::PropertyKey key)
{
    return GetSubstyleProperty(style, substyleKey, key).Get<int32_t>();
}

} // namespace ShirtStyles
