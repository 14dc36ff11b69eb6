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

/// The word at the position as spell checking sees it: with the spaces after it, then trimmed. Nothing where there is
/// nothing to check.
inline std::optional<QmkTxt::SimpleCharRange> SpellingWordAt(const PARAGRAPH& paragraph, int32_t position)
{
    QmkTxt::SimpleCharRange word = paragraph.GetWordBounds(position, {.extendOverTrailing = true});
    if (word.IsInvalid() || !paragraph.TrimWordRange(word))
        return std::nullopt;
    return word;
}
