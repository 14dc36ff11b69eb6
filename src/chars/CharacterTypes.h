#pragma once

#include <BvnCharacter/GlbChar.h>
#include <Windows/CharacterTypes.h>

/// The classes of what stands between words, and belongs to no script.
inline constexpr uint16_t kSeparatorTypes = C1_SPACE | C1_PUNCT | C1_CNTRL | C1_BLANK;

inline uint16_t TXTUTL_GetCharTypeFlags(CGlbChar ch)
{
    return GetStringTypeW(CT_CTYPE1, ch.CodePoint());
}
