#pragma once

#include <BvnCharacter/GlbChar.h>
#include <BvnUtl/Memory.h>
#include <QmkFnt/Font.h>

// Glyphs as pictures of one bit per pixel, one pixel to a unit of the font's size, drawn through the font's
// transform and angle (FontRequest).
//
// The picture lies in `rect`, in the glyph's space with y up and the origin on the baseline: `left` and `top` are the
// lowest x and the lowest y that it covers, `right` and `bottom` are `left` + width and `top` + height. Row 0 is the
// lowest row, at y from `top` to `top` + 1; each row takes ((width + 31) >> 5) * 4 bytes. Column x is the bit
// 0x80 >> (x & 7) of byte x >> 3 of its row. Ink is a 0 bit, and the bits beyond the width are 1.

/// Draws the glyph into a new block of host memory, unlocked, which the caller frees (MEMMANFree). A glyph-index
/// character is its own glyph; any other character is looked up in the font.
///
/// False, with `bitmap` null and `rect` empty (all zeros), for a null font, a glyph that the font does not have, a
/// glyph without ink, and when the memory cannot be had.
QMKHOST_API bool NVKGetFontBitmapFromRas(FontHandle font, CGlbChar glyph, RECT& rect, HMEM& bitmap);
