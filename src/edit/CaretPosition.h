#pragma once

#include <algorithm>

#include "core/TextImp.h"

/// The caret position nearest to an index that a caller gives: a position past a paragraph's end is that end, and one
/// past the last paragraph the end of the text.
inline QmkTxt::CharIndex CaretPositionInText(const TextImp& text, QmkTxt::CharIndex index)
{
    const bool inText = index.paragraph >= 0 && index.paragraph < text.NumParagraphs();
    QmkTxt::CharIndex position = index;
    text.ValidateCharIndex(position, true, false);
    if (inText)
        position.character = std::clamp(index.character, 0, text.NumCharacters(index.paragraph));
    return position;
}
