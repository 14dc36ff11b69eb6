#include <algorithm>

#include "core/CharConstants.h"
#include "core/Paragraph.h"

using QmkTxt::SimpleCharRange;

namespace {

bool IsSpaceOrControl(const CHARACTER& character)
{
    return character.GetGlbChar() <= SPACE;
}

/// A symbol font has a glyph where others have such a space, so the font is asked, but only when it matters.
bool IsSpecialSpace(const CHARACTER& character)
{
    const CGlbChar code = character.GetGlbChar();
    return code.IsSpecialSpaceChar(false) && code.IsSpecialSpaceChar(character.IsSymbolFont());
}

bool IsSeparator(const CHARACTER& character, bool fieldsToo)
{
    // Printable ASCII other than the space, most of any text, is none of these; every word bound asks this of each
    // character it passes.
    const CGlbChar code = character.GetGlbChar();
    if (code.IsAscii() && code != SPACE)
        return false;
    return character.IsBreakingSpaceEx(fieldsToo) || IsSpecialSpace(character) || character.IsDBSpace();
}

bool IsWordByItself(const CHARACTER& character)
{
    return character.IsBullet() || character.IsKind3() || character.IsEmbeddedGraphic();
}

int32_t WordStart(const PARAGRAPH& paragraph, int32_t index)
{
    const bool inField = paragraph.GetCharacter(index).IsFieldCharacter();
    for (; index > 0 && !paragraph.GetCharacter(index).IsFieldMarker(); --index) {
        const CHARACTER& before = paragraph.GetCharacter(index - 1);
        if (IsSeparator(before, /*fieldsToo=*/false) || IsWordByItself(before) ||
            (!inField && before.IsFieldCharacter()))
            break;
    }
    return index;
}

inline int32_t WordEnd(const PARAGRAPH& paragraph, int32_t index, bool fieldsToo)
{
    const bool inField = paragraph.GetCharacter(index).IsFieldCharacter();
    for (; paragraph.HasCharacter(index + 1); ++index) {
        const CHARACTER& next = paragraph.GetCharacter(index + 1);
        if (IsSeparator(next, fieldsToo) || IsWordByItself(next) || next.IsFieldMarker() ||
            (inField && !next.IsFieldCharacter()))
            break;
    }
    return index;
}

int32_t EndOfTrailingBlanks(const PARAGRAPH& paragraph, int32_t last, CGlbLang language)
{
    const CGlbChar wideSpace = CGlbChar::GetDBSpace(language);
    for (; paragraph.HasCharacter(last + 1); ++last) {
        const CHARACTER& next = paragraph.GetCharacter(last + 1);
        if (!next.IsBreakingSpace() && !next.IsFormattingCode() && next.GetGlbChar() != wideSpace)
            break;
    }
    return last;
}

/// Where the search for the word at a position starts: there, or before the separators that it stands in.
inline int32_t LetterAtOrBefore(const PARAGRAPH& paragraph, int32_t index, bool fieldsToo)
{
    while (index > 0 && IsSeparator(paragraph.GetCharacter(index), fieldsToo))
        --index;
    return index;
}

/// A full stop that is followed by more than a blank, as in "3.14", ends nothing.
bool EndsSentence(const PARAGRAPH& paragraph, int32_t index)
{
    const CGlbChar code = paragraph.GetCharacter(index).GetGlbChar();
    if (code == CRETURN)
        return true;
    return (code == TXTCHAR_PERIOD || code == TXTCHAR_EXCLAMATION || code == TXTCHAR_QUESTION) &&
           (!paragraph.HasCharacter(index + 1) || IsSpaceOrControl(paragraph.GetCharacter(index + 1)));
}

/// The first index from here on that holds no blank. A line break is none.
int32_t SkipBlanks(const PARAGRAPH& paragraph, int32_t index)
{
    while (paragraph.HasCharacter(index) && IsSpaceOrControl(paragraph.GetCharacter(index)) &&
           !paragraph.IsCReturnAt(index))
        ++index;
    return index;
}

} // namespace

SimpleCharRange PARAGRAPH::GetWordBounds(int32_t position, WordOptions options) const
{
    if (IsEmpty())
        return {};
    position = std::clamp(position, 0, NumCharacters() - 1);
    if (IsWordByItself(GetCharacter(position)))
        return SimpleCharRange(position);

    const bool fieldsToo = !options.keepFieldsApart;
    const int32_t inWord = LetterAtOrBefore(*this, position, fieldsToo);
    SimpleCharRange word(WordStart(*this, inWord), WordEnd(*this, inWord, fieldsToo));
    if (options.extendOverTrailing)
        word.last = EndOfTrailingBlanks(*this, word.last, GetCharacter(position).GetGlbLang());
    return word;
}

SimpleCharRange PARAGRAPH::GetWordStartBounds(int32_t position) const
{
    if (IsEmpty())
        return {};
    position = std::clamp(position, 0, NumCharacters() - 1);
    if (IsWordByItself(GetCharacter(position)))
        return SimpleCharRange(position);
    const int32_t inWord = LetterAtOrBefore(*this, position, /*fieldsToo=*/true);
    return {WordStart(*this, inWord), inWord};
}

std::optional<SimpleCharRange> PARAGRAPH::GetAdjacentWord(SimpleCharRange word, WordDirection direction,
                                                          bool extendOverTrailing) const
{
    const WordOptions options{.extendOverTrailing = extendOverTrailing, .keepFieldsApart = true};
    if (direction == WordDirection::Backward) {
        const int32_t first = word.first < 0 ? GetWordBounds(word.last, options).first : word.first;
        return first > 0 && !IsEmpty() ? std::optional(GetWordBounds(first - 1, options)) : std::nullopt;
    }

    int32_t next = (word.last < 0 ? GetWordBounds(word.first, options).last : word.last) + 1;
    while (HasCharacter(next) && IsSeparator(GetCharacter(next), /*fieldsToo=*/false))
        ++next;
    return HasCharacter(next) ? std::optional(GetWordBounds(next, options)) : std::nullopt;
}

std::optional<int32_t> PARAGRAPH::LastOfWordBefore(int32_t position) const
{
    // Asked at every word that is typed or imported: neither the word at the position is walked to its end, nor the
    // word before to its start.
    const int32_t first = GetWordStartBounds(position).first;
    if (first <= 0)
        return std::nullopt;
    const int32_t before = first - 1;
    if (IsWordByItself(GetCharacter(before)))
        return before;
    return WordEnd(*this, LetterAtOrBefore(*this, before, /*fieldsToo=*/false), /*fieldsToo=*/false);
}

CharInterval PARAGRAPH::GetSentenceBounds(int32_t position) const
{
    if (IsEmpty())
        return {};
    position = std::clamp(position, 0, NumCharacters() - 1);

    int32_t start = position;
    while (start > 0 && !EndsSentence(*this, start - 1))
        --start;
    int32_t last = position;
    while (HasCharacter(last + 1) && !EndsSentence(*this, last))
        ++last;
    return {SkipBlanks(*this, start), SkipBlanks(*this, last + 1)};
}
