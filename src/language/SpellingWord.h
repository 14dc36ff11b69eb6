#pragma once

#include <optional>

#include "core/Paragraph.h"

/// The word at the position as spell checking sees it: with the spaces after it, then trimmed. Nothing where there is
/// nothing to check.
inline std::optional<QmkTxt::SimpleCharRange> SpellingWordAt(const PARAGRAPH& paragraph, int32_t position)
{
    QmkTxt::SimpleCharRange word = paragraph.GetWordBounds(position, {.extendOverTrailing = true});
    if (word.IsInvalid() || !paragraph.TrimWordRange(word))
        return std::nullopt;
    return word;
}
