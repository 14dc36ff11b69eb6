/*
 * Moves and checks positions in a text, given as a paragraph and a character index. Most steps
 * first ask IsValid, then walk over paragraph ends, and mark the index invalid when the text runs
 * out. The place one past a paragraph's last character is accepted as a start, but stepping
 * forward does not stop there. An empty paragraph has no character to stand on, so -1 serves as
 * its position as well. The text itself is only read.
 */
#include <algorithm>

#include "core/Paragraph.h"
#include "core/TextImp.h"
#include "format/LineArray.h"

using namespace QmkTxt;

// Answers true only if the index was good as given; otherwise it is moved to a nearby place. With
// `negativeIsEnd` a negative paragraph means the last one and a negative character the last one in
// its paragraph; without it both mean 0.
bool TextImp::ValidateCharIndex(CharIndex& index, bool onePast, bool negativeIsEnd) const
{
    const int32_t lastParagraph = NumParagraphs() - 1;
    if (lastParagraph < 0) {
        index.Invalidate();
        return false;
    }

    const CharIndex given = index;
    if (index.paragraph > lastParagraph)
        index = {lastParagraph, NumCharacters(lastParagraph)};
    else if (index.paragraph < 0)
        index = negativeIsEnd ? CharIndex(lastParagraph, index.character) : CharIndex(0, 0);
    if (!negativeIsEnd)
        index.character = std::max(index.character, 0);

    const int32_t count = NumCharacters(index.paragraph);
    // `onePast` widens the limit by one. With 5 characters and `onePast`, 5 is accepted, but 6
    // falls back to 4. In an empty paragraph the fallback is -1.
    if (index.character < 0 || index.character >= count + onePast) {
        index.character = count - 1;
        return false;
    }
    return index == given;
}

bool TextImp::ValidateCharPosition(int32_t& paragraph, int32_t& character, bool onePast, bool negativeIsEnd) const
{
    CharIndex index(paragraph, character);
    const bool valid = ValidateCharIndex(index, onePast, negativeIsEnd);
    paragraph = index.paragraph;
    character = index.character;
    return valid;
}

bool TextImp::IsValid(CharIndex index, bool onePast) const
{
    // What validation would leave as it is, told without moving a copy: typing asks this of every character.
    if (index.paragraph < 0 || index.paragraph >= NumParagraphs())
        return false;
    const int32_t count = _Paragraph(index.paragraph).NumCharacters();
    const int32_t end = onePast ? count + 1 : count;
    // Stepping back leaves character -1 in an empty paragraph, and validation leaves that as it is.
    return (index.character >= 0 && index.character < end) || (count == 0 && index.character == QmkTxt::kNoIndex);
}

bool TextImp::IsOnePastParaEnd(CharIndex index) const
{
    return index.paragraph >= 0 && index.paragraph < NumParagraphs() &&
           index.character == NumCharacters(index.paragraph);
}

CharRange TextImp::ValidateCharRange(const CharRange& range) const
{
    auto [start, end] = range;
    // A negative start means the beginning and a negative end the last character, so -1 throughout
    // selects the whole text. The ends are sorted afterwards, since they may come in reverse.
    ValidateCharIndex(start, false, false);
    ValidateCharIndex(end, false, true);
    return {std::min(start, end), std::max(start, end)};
}

void TextImp::IncrementCharIndex(CharIndex& index, bool skipEmptyParagraphs) const
{
    if (!IsValid(index, true))
        return index.Invalidate();
    // The last character and the place after it lead to the same spot: with 3 characters, both
    // (0,2) and (0,3) go to (1,0).
    if (++index.character < NumCharacters(index.paragraph))
        return;
    do
        index = {index.paragraph + 1, 0};
    while (skipEmptyParagraphs && NumCharacters(index.paragraph) == 0);
    if (index.paragraph == NumParagraphs())
        index.Invalidate();
}

void TextImp::DecrementCharIndex(CharIndex& index, bool skipEmptyParagraphs) const
{
    if (!IsValid(index, true))
        return index.Invalidate();
    if (--index.character >= 0)
        return;
    do {
        if (--index.paragraph < 0)
            return index.Invalidate();
        // In an empty paragraph this gives -1, which ends the walk unless such paragraphs are
        // skipped.
        index.character = NumCharacters(index.paragraph) - 1;
    } while (skipEmptyParagraphs && index.character < 0);
}

bool TextImp::IncrementCharIndexBy(CharIndex& index, int32_t count) const
{
    const bool movable = IsValid(index, true) && count >= 0;
    if (movable && count == 0)
        return true;
    // Leaving the place past the end costs one step, as it does in IncrementCharIndex.
    if (movable && IsOnePastParaEnd(index)) {
        index = {index.paragraph + 1, 0};
        --count;
    }
    for (; movable && index.paragraph < NumParagraphs(); index = {index.paragraph + 1, 0}) {
        const int32_t rest = NumCharacters(index.paragraph) - std::max(index.character, 0);
        // With paragraphs of 3 and 4 characters, 4 steps from (0,1) use up the 2 left in the
        // first, and the other 2 lead to (1,2).
        if (count < rest) {
            index.character += count;
            return true;
        }
        count -= rest;
    }
    index.Invalidate();
    return false;
}

bool TextImp::DecrementCharIndexBy(CharIndex& index, int32_t count) const
{
    const bool movable = IsValid(index, true) && count >= 0;
    while (movable && count > std::max(index.character, 0) && index.paragraph > 0) {
        count -= std::max(index.character, 0);
        // Starting one past the end makes the move to the previous paragraph's last character cost
        // one step. With 3 characters there, 3 steps back from (1,1) pass through (0,3) with 2
        // left and end at (0,1).
        index = {index.paragraph - 1, NumCharacters(index.paragraph - 1)};
    }
    if (!movable || count > std::max(index.character, 0)) {
        index.Invalidate();
        return false;
    }
    index.character -= count;
    return true;
}

CharIndex TextImp::AddToCharIndex(CharIndex index, int32_t count) const
{
    IncrementCharIndexBy(index, count);
    return index;
}

CharIndex TextImp::SubtractFromCharIndex(CharIndex index, int32_t count) const
{
    DecrementCharIndexBy(index, count);
    return index;
}

int32_t TextImp::Difference(CharIndex a, CharIndex b) const
{
    // The result is negative when `a` comes before `b`, and kNoIndex when either is invalid.
    if (a.IsInvalid() || b.IsInvalid())
        return kNoIndex;
    const auto [earlier, later] = std::minmax(a, b);
    int64_t distance = int64_t{later.character} - earlier.character;
    for (int32_t paragraph = earlier.paragraph; paragraph < later.paragraph; ++paragraph)
        distance += NumCharacters(paragraph) - 1;
    // Summed in 64 bits and clamped, so that a very long text cannot overflow the result.
    return BvnMath::ClampToInt32(a < b ? -distance : distance);
}

CharIndex TextImp::GetFirstValidChar(EFindCharType type) const
{
    CharIndex index(0, 0);
    ValidateCharIndex(index, false, false);
    if (type == EFindCharType::NodeSelected) {
        // An empty first paragraph gives character -1, which must be tested before the character
        // is read. If no character is selected, the index ends up invalid.
        while (!index.IsInvalid() && (index.character < 0 || !_Character(index).IsNodeSelected()))
            IncrementCharIndex(index, true);
    }
    return index;
}

CharIndex TextImp::GetLastValidChar() const
{
    const int32_t last = NumParagraphs() - 1;
    // This is the place after the last character, not the character itself. A text with no
    // characters in its only paragraph answers a default index.
    return last < 0 || (last == 0 && NumCharacters(0) == 0) ? CharIndex() : CharIndex(last, NumCharacters(last));
}

int32_t TextImp::CurrentLine(CharIndex position, LineScope scope) const
{
    const int32_t count = scope == LineScope::All ? m_lines->Count() : NumLines();
    // A position beyond the counted lines is pulled back to the last of them, then rejected if
    // that line belongs to another paragraph.
    const int32_t line = std::min(m_lines->FindLineOfChar(position).value_or(kNoIndex), count - 1);
    if (line < 0 || _Line(line).paragraphIndex != position.paragraph)
        return kNoIndex;
    const bool startsWithBreak = position.character > 0 && position.character == _Line(line).GetFirstCharIndex() &&
                                 _Paragraph(position.paragraph).IsCReturnAt(position.character);
    return startsWithBreak ? line - 1 : line;
}

SimpleCharRange TextImp::CurrentLine(int32_t line) const
{
    return _Line(line).GetCharRange();
}
