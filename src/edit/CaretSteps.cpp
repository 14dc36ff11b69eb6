// How the caret steps inside one paragraph.

#include "core/CharConstants.h"
#include "core/Paragraph.h"

namespace {

/// Shaping marks the characters that a caret may stand before; the inner characters of a cluster are passed over.
int32_t NextCaretStop(const PARAGRAPH& paragraph, int32_t position)
{
    // The end of the paragraph is a stop too: the loop ends at the first position without a
    // character, so the caret can stand after the last one.
    while (paragraph.HasCharacter(position) && !paragraph.GetCharacter(position).GetByteFlag2())
        ++position;
    return position;
}

int32_t PreviousCaretStop(const PARAGRAPH& paragraph, int32_t position)
{
    // Position 0 is accepted without a look at its mark. The caller must pass a position that
    // holds a character.
    while (position > 0 && !paragraph.GetCharacter(position).GetByteFlag2())
        --position;
    return position;
}

/// A word that starts with a blank is no place for the caret to stop at.
bool IsBlankWordStart(const CHARACTER& character)
{
    const CGlbChar code = character.GetGlbChar();
    const bool ordinary = character.IsKind(CharKind::Plain) || character.IsKind(CharKind::DropCap);
    return (code <= SPACE && ordinary) || character.IsDBSpace() ||
           code.IsSpecialSpaceChar(character.IsSymbolFont());
}

} // namespace

// Each way out with false comes before the position is written, so the caller still has the old
// one.
bool PARAGRAPH::StepCaret(int32_t& position, MOVEMENTTYPE type, bool singleStep) const
{
    const int32_t count = NumCharacters();
    switch (type) {
    case MOVEMENTTYPE::NextChar:
        if (position >= count)
            return false;
        // Moving on by one first makes sure that the caret leaves its place. With stops at 0, 1
        // and 3, a step from 1 searches from 2 on and lands on 3, while a single step lands on 2,
        // inside the cluster.
        position = singleStep ? position + 1 : NextCaretStop(*this, position + 1);
        return true;
    case MOVEMENTTYPE::PrevChar:
        if (position <= 0)
            return false;
        position = singleStep ? position - 1 : PreviousCaretStop(*this, position - 1);
        return true;
    case MOVEMENTTYPE::NextWord:
        if (position >= count)
            return false;
        position = GetWordBounds(position, kWordWithTrailing).last + 1;
        return true;
    case MOVEMENTTYPE::PrevWord:
    case MOVEMENTTYPE::PrevWordStart: {
        if (position <= 0)
            return false;
        int32_t start = GetWordBounds(position, kWordWithTrailing).first;
        // A caret already at a word's start would stay there, so the word before it is taken. The
        // check for position 0 above keeps start - 1 from going negative.
        if (start == position)
            start = GetWordBounds(start - 1, kWordWithTrailing).first;
        if (type == MOVEMENTTYPE::PrevWordStart && IsBlankWordStart(GetCharacter(start)))
            return false;
        position = start;
        return true;
    }
    case MOVEMENTTYPE::NextWordStart: {
        if (position >= count)
            return false;
        const std::optional<SimpleCharRange> next =
            GetAdjacentWord(GetWordBounds(position, kWordWithTrailing), WordDirection::Forward, true);
        // Unlike NextWord, which moves to the end of the last word, this fails when no word
        // follows.
        if (!next)
            return false;
        position = next->first;
        return true;
    }
    case MOVEMENTTYPE::SentenceStart:
    case MOVEMENTTYPE::SentenceEnd: {
        if (IsEmpty())
            return false;
        const CharInterval sentence = GetSentenceBounds(position);
        position = type == MOVEMENTTYPE::SentenceStart ? sentence.start : sentence.end;
        return true;
    }
    default:
        return false;
    }
}
