#pragma once

#include <BvnCharacter/GlbChar.h>

// Glyph indexes rank above all characters. Two with the same code but other extra data are not ordered at all.
constexpr bool CGlbCharGreaterOrEqual(CGlbChar a, CGlbChar b)
{
    if (a.IsGlyphIndex() != b.IsGlyphIndex())
        return a.IsGlyphIndex();
    return a.Code() > b.Code() || a == b;
}
