#pragma once

#include <BvnCharacter/GlbLang.h>

#include <cstdint>

#include "support/TextTest.h"

/// The text and path that the fitted-text tests share, and how closely a placement can be known.
namespace FittedTextValues {

inline constexpr CGlbLang kEnglish{"ENU"};
inline constexpr int32_t kTypeSize = 20480;
/// Liberation Mono has 1229 of 2048 units to a letter, so at this size the straight line puts letter i at i × kLetter.
inline constexpr int32_t kLetter = 12290;
inline constexpr int32_t kRadius = 2 * kInch;
inline constexpr int32_t kHalfTurn = 180000000;
inline constexpr int32_t kQuarterTurn = kHalfTurn / 2;
/// Stored shifts are whole percent of the type size, so a placed origin is known to half a percent each way.
inline constexpr double kShiftTolerance = kTypeSize / 100.0;

} // namespace FittedTextValues
