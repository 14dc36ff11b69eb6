/*
 * Measures single characters of a sized font: whether the font has them, how far they advance and
 * what box they fill. Lookups go through GlyphOf, where glyph 0 means that the font lacks the
 * character, and widths come from WidthOf. An empty handle makes each exported function return
 * false or nullopt before the font is touched.
 */
#include "SizedFont.h"

using namespace QmkFnt;

namespace {

constexpr char32_t kLastCodeUnit = 0xFFFF;

// A glyph index keeps its own advance, even index 0. Some blanks that the font lacks get a width
// from its size instead: at size 1000, a quarter space is 250 wide and an en space 500.
int32_t WidthOf(const NVKFONT& font, CGlbChar ch)
{
    const uint16_t glyph = font.GlyphOf(ch);
    if (glyph != 0 || ch.IsGlyphIndex())
        return font.AdvanceOf(glyph);

    switch (ch.CodePoint()) {
    case GLBCHAR_NONBREAKSPACE.CodePoint(): return WidthOf(font, SPACE);
    case GLBCHAR_QUARTERSPACE.CodePoint(): return font.Size() / 4;
    case GLBCHAR_ENSPACE.CodePoint(): return font.Size() / 2;
    case GLBCHAR_EMSPACE.CodePoint():
    case DBYTE_SPACE.CodePoint(): return font.Size();
    default: return font.AdvanceOf(0);
    }
}

} // namespace

bool NVKIsCharDefined(FontHandle font, CGlbChar ch)
{
    return font && font->GlyphOf(ch) != 0;
}

std::optional<FontCharRange> NVKGetFontCharRange(FontHandle font)
{
    if (!font)
        return std::nullopt;

    const auto defines = [&](char32_t code) { return NVKIsCharDefined(font, CGlbChar(code)); };
    char32_t first = (font->IsSymbol() ? kSymbolOffset : 0) + U' ';
    // The 32-bit counter can reach 0x10000, which ends the search when nothing is defined.
    while (first <= kLastCodeUnit && !defines(first))
        ++first;
    if (first > kLastCodeUnit)
        return std::nullopt;
    char32_t last = kLastCodeUnit;
    // Needs no lower bound, because the search stops at first at the latest.
    while (!defines(last))
        --last;

    const char32_t bullet = font->IsSymbol() ? kSymbolBullet : U'•';
    return FontCharRange{CGlbChar(first), CGlbChar(last), CGlbChar(defines(bullet) ? bullet : first)};
}

bool NVKIsCharBetweenFirstLast(FontHandle font, CGlbChar ch)
{
    return !ch.IsGlyphIndex() && !ch.HasLeadChar() && !ch.IsControl() && NVKIsCharDefined(font, ch);
}

std::optional<int32_t> NVKGetCharWidths(FontHandle font, CGlbChar ch)
{
    return font ? std::optional(WidthOf(*font, ch)) : std::nullopt;
}

std::optional<CharExtents> NVKGetCharExtents(FontHandle font, CGlbChar ch)
{
    if (!font)
        return std::nullopt;
    return CharExtents{.top = font->Ascent(), .right = WidthOf(*font, ch), .bottom = font->Descent()};
}

std::optional<CharExtents> NVKGetExactCharExtents(FontHandle font, CGlbChar ch)
{
    if (!font)
        return std::nullopt;

    const uint16_t glyph = font->GlyphOf(ch);
    // A printable character that the font lacks is still measured, as the shape of glyph 0.
    const bool isMissingBlank = glyph == 0 && !ch.IsPrintableChar();
    // With y_bearing 700 and height -900 the ink ends 200 below the baseline, and bottom becomes
    // 200.
    hb_glyph_extents_t ink{};
    if (isMissingBlank || !hb_font_get_glyph_extents(font->HarfBuzzFont(), glyph, &ink) || ink.width == 0)
        return CharExtents{.right = WidthOf(*font, ch)};

    // HarfBuzz gives the top left corner, and a height that is negative.
    return CharExtents{ink.x_bearing, ink.y_bearing, ink.x_bearing + ink.width, -(ink.y_bearing + ink.height)};
}

bool NVKGetOutputGlyphs(FontHandle font)
{
    return font && !font->IsSymbol();
}

bool NVKGetIndexAndStyle(FontHandle font, int& typeNum, FONTSTYLE& style)
{
    if (!font)
        return false;
    typeNum = font->GetFace().TypeNum();
    style = font->Style();
    return true;
}
