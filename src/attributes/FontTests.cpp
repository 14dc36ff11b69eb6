/*
 * Answers questions about a font by its number: which weights it offers, whether it can show a
 * character, whether it limits a language to ANSI, and what its vertical or upright form is. The
 * character test first sets aside characters that need no glyph and opens the font only for the
 * rest.
 */
#include "attributes/FontTests.h"

#include <QmkTxt/FontWeights.h>

#include <QmkFnt/Font.h>
#include <QmkFnt/FontManager.h>
#include <Windows/CharacterTypes.h>

#include <bit>

namespace {

bool NeedsNoGlyph(CGlbChar ch, int typeNum)
{
    // A glyph index is not a character code, so it must not reach the classification below.
    if (ch.IsGlyphIndex())
        return false;

    const uint16_t type = GetStringTypeW(CT_CTYPE1, ch.CodePoint());
    if (type & (C1_CNTRL | C1_BLANK))
        return true;

    // A symbol font may keep a picture at any of these codes.
    const bool isSpaceOrHyphen = (type & C1_SPACE) || ch.IsSpecialSpaceChar(false) || ch == GLBCHAR_NONBREAKHYPHEN;
    return isSpaceOrHyphen && NVKGetCharSet(typeNum) != SYMBOL_CHARSET;
}

} // namespace

bool TXTUTL_GetBoldAndNormalWeights(int typeNum, uint32_t* bold, uint32_t* normal)
{
    const std::optional<NVKFACE> face = NVKGetFace(typeNum);
    // An unknown font is treated as having just the normal weight. The outputs are then still
    // filled, and the result is false.
    const uint32_t upright = face ? face->weights & kUprightWeights : kWeightNormal;
    if (upright == 0)
        return false;

    // Keeps the weight bits up to and including normal. Were normal 001000, weights 110100 would
    // give 000100 as normal and 100000 as bold. Weights 110000 have nothing in that range, so the
    // lightest, 010000, serves as normal.
    const uint32_t upToNormal = upright & (2 * kWeightNormal - 1);
    if (bold)
        *bold = std::bit_floor(upright);
    if (normal)
        *normal = upToNormal != 0 ? std::bit_floor(upToNormal) : 1u << std::countr_zero(upright);
    return face.has_value();
}

std::optional<bool> TXTUTL_IsCharDefinedInFont(int typeNum, CGlbChar ch)
{
    if (NeedsNoGlyph(ch, typeNum))
        return true;

    FONTSTYLE style(kWeightNormal);
    if (!NVKValidateFontStyle(typeNum, style))
        return std::nullopt;

    const ScopedFont font({.typeNum = typeNum, .style = style});
    if (!font)
        return std::nullopt;
    return NVKIsCharDefined(font, ch);
}

bool TXTUTL_IsAnsiOnlyFontForLanguage(CGlbLang language, int typeNum)
{
    if (!language.IsLatin())
        return false;

    // Asked for every word that is spell-checked: the language's own character set answers it mostly, before its
    // identifier is looked up.
    const std::optional<uint8_t> charSet = NVKGetCharSet(typeNum);
    if (!charSet || *charSet == language.GetCharSet())
        return false;
    const std::optional<LANGID> id = language.GetWinLangID();
    if (!id)
        return false;

    return !NVKFindFontForLanguageID(*id, typeNum, {.exactCharSet = true}) && NVKAnsiOnlyFont(typeNum);
}

int OrientedFarEastFont(int typeNum, bool vertical)
{
    const int oriented = NVKGetAlternateFarEastFont(typeNum, vertical);
    return oriented < 0 ? typeNum : oriented;
}
