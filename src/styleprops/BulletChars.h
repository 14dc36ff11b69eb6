#pragma once

#include <BvnCharacter/GlbChar.h>

#include <functional>
#include <optional>

struct FontCharRange;

/// The round bullet. In the format text of a numbered level it stands for the number.
inline constexpr CGlbChar kRoundBullet{U'\u2022'};

/// What a font shows in place of a bullet that it lacks: its default character, else the first one that leaves ink.
std::optional<CGlbChar> FindSubstituteBullet(const FontCharRange& range,
                                             const std::function<bool(CGlbChar)>& isDefined);
