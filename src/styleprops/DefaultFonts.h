/*
 * Gives the default family and two type sizes; twelve points are 42333 units.
 */
#pragma once

#include <cstdint>
#include <string_view>

inline constexpr std::u16string_view kDefaultFontFamily = u"Arial";

inline constexpr int32_t kTwelvePoints = 42333;
inline constexpr int32_t kTwentyFourPoints = 84667;
