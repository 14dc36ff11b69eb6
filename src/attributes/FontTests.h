#pragma once

#include <BvnCharacter/GlbChar.h>
#include <BvnCharacter/GlbLang.h>

#include <optional>

/// Whether the font can show the character; nothing when the font cannot be asked. Characters that need no glyph count
/// as defined.
std::optional<bool> TXTUTL_IsCharDefinedInFont(int typeNum, CGlbChar ch);

/// Whether text in this Latin-category language has to make do with the ANSI character set when it is set in the font.
bool TXTUTL_IsAnsiOnlyFontForLanguage(CGlbLang language, int typeNum);

/// The vertical or the upright form of an East-Asian font. A number that the font manager does not know stays as it is.
int OrientedFarEastFont(int typeNum, bool vertical);
