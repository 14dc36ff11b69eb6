#pragma once

#include <optional>

#include "chars/Character.h"
#include "core/Paragraph.h"
#include "core/TextInfo.h"

/// Whether the state is one that spell assist shows: ignored, or a verdict against the word.
constexpr bool IsSpellMark(SpellState state)
{
    return static_cast<int>(state) >= static_cast<int>(SpellState::Ignored);
}

/// The most characters of a word that spell checking looks at; a longer word is judged on these alone.
inline constexpr int32_t kLongestSpellingWord = static_cast<int32_t>(TEXTSCRATCH::kWordBufferSize) - 1;

/// The character at the index as the speller and the writing tools read it: a formatting code as the plain character
/// it stands for. Only the few codes that read otherwise in a symbol font ask which font the character has.
inline CGlbChar SpellingFormAt(const PARAGRAPH& paragraph, int32_t index)
{
    const CGlbChar ch = paragraph.GetCharacter(index).GetGlbChar();
    // Printable ASCII holds no formatting code, so it reads as itself in any font. It is most of the text, and
    // asking the host about each character of it would cost more than the rest of the copy.
    if (ch.IsAscii())
        return ch;
    const CGlbChar plain = ch.GetCharForSpellChecking(false);
    const bool fontMatters = plain != ch.GetCharForSpellChecking(true);
    return fontMatters ? ch.GetCharForSpellChecking(paragraph.IsSymbolFont(index)) : plain;
}

/// The word at the position as spell checking sees it: with the spaces after it, then trimmed. Nothing where there is
/// nothing to check.
inline std::optional<QmkTxt::SimpleCharRange> SpellingWordAt(const PARAGRAPH& paragraph, int32_t position)
{
    QmkTxt::SimpleCharRange word = paragraph.GetWordBounds(position, {.extendOverTrailing = true});
    if (word.IsInvalid() || !paragraph.TrimWordRange(word))
        return std::nullopt;
    return word;
}
