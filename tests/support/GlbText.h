#pragma once

#include <BvnCharacter/GlbChar.h>

#include <string_view>

/// The text in host characters, ended by a null character, as operations that take a pointer read it.
inline GlbString Terminated(std::u16string_view text)
{
    GlbString chars = CGlbChar::WStrToGlbStr(text);
    chars.push_back(CGlbChar());
    return chars;
}
