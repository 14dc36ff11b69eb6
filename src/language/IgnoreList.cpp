// The words that the user chose to ignore, kept for the host state and rebuilt from the characters after a load.

#include "chars/Character.h"
#include "core/Paragraph.h"
#include "language/SpellAssistContext.h"

using QmkTxt::SimpleCharRange;

// Ignored words are held both as marks on characters and as entries in the spell-assist context's
// list; adding and finding use the list and yield false without a context or word, while
// collecting refills it from the marks.
bool PARAGRAPH::AddWordToIgnoreList(const CGlbChar* word)
{
    SPELLASSIST_CONTEXT* context = GetSpellAssistContext();
    bool added = false;
    return context && word && context->ignoreList.Add(word, false, &added);
}

bool PARAGRAPH::IsInIgnoreList(const CGlbChar* word) const
{
    const SPELLASSIST_CONTEXT* context = GetSpellAssistContext();
    return context && word && context->ignoreList.Find(word, false);
}

void PARAGRAPH::CollectIgnoredWords()
{
    for (int32_t i = 0; i < NumCharacters(); ++i) {
        if (GetCharacter(i).GetSpellState() != SpellState::Ignored)
            continue;
        SimpleCharRange word = GetWordBounds(i, {.extendOverTrailing = true});
        if (word.IsInvalid() || !TrimWordRange(word) || !AddWordToIgnoreList(GetWordForSpelling(i))) {
            continue;
        }
        // One marked character is enough to have the whole trimmed word marked.
        for (int32_t k = word.first; k <= word.last; ++k)
            GetCharacter(k).SetSpellState(SpellState::Ignored);
        // The trimmed word may end before i: with i at 6 and word.last at 4, stepping back would
        // meet the mark at 6 again, endlessly.
        i = std::max(i, word.last);
    }
}
