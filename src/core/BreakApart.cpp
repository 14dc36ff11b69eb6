#include "core/CharConstants.h"
#include "core/Paragraph.h"

namespace {

/// What stands before the first word: blanks, controls and no-break spaces, though an inline graphic is a word even
/// when its code looks like such a space.
bool IsLeadingBlank(const CHARACTER& character)
{
    const CGlbChar code = character.GetGlbChar();
    if (code == SPACE_NB && !character.IsEmbeddedGraphic())
        return true;
    return !code.IsGlyphIndex() && code.Code() <= SPACE.Code();
}

} // namespace

bool PARAGRAPH::HasSeveralWords() const
{
    int32_t first = 0;
    while (HasCharacter(first) && IsLeadingBlank(GetCharacter(first)))
        ++first;
    if (!HasCharacter(first))
        return false;
    return GetAdjacentWord(GetWordBounds(first, kWordWithTrailing), WordDirection::Forward).has_value();
}
