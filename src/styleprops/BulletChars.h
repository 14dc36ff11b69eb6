#pragma once

#include <BvnCharacter/GlbChar.h>
#include <QmkTxt/LevelStyle.h>

#include <functional>
#include <optional>

struct FontCharRange;

/// The round bullet. In the format text of a numbered level it stands for the number.
inline constexpr CGlbChar kRoundBullet{U'\u2022'};

/// What a font shows in place of a bullet that it lacks: its default character, else the first one that leaves ink.
std::optional<CGlbChar> FindSubstituteBullet(const FontCharRange& range,
                                             const std::function<bool(CGlbChar)>& isDefined);

/// Where a symbol font has its round bullet.
inline constexpr CGlbChar kSymbolFontBullet{U'\u009F'};

/// The symbol font in which old documents show a bullet whose own font is none.
const WFNT_FontInfo& DefaultSymbolBulletFont();
