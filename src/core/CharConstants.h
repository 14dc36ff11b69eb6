#pragma once

#include <BvnCharacter/GlbChar.h>

#include <string_view>

inline constexpr CGlbChar TXTCHAR_NONBREAKSPACE{U'\u00A0'};
inline constexpr CGlbChar TXTCHAR_CAPITAL_M{U'M'};
inline constexpr CGlbChar TXTCHAR_SMALL_M{U'm'};
inline constexpr CGlbChar TXTCHAR_LESSTHAN{U'<'};
inline constexpr CGlbChar TXTCHAR_GREATERTHAN{U'>'};
inline constexpr CGlbChar TXTCHAR_PERIOD{U'.'};
inline constexpr CGlbChar TXTCHAR_EXCLAMATION{U'!'};
inline constexpr CGlbChar TXTCHAR_QUESTION{U'?'};

/// The application event that tells the host of a finished raster of an inline graphic.
inline constexpr std::u16string_view TXT_INLINEGRAPHICS_EVENT = u"6b34ea1c-5688-b9aa-452b-02656e4f2374";
