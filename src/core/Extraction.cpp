#include <algorithm>
#include <cstdlib>

#include "core/Paragraph.h"
#include "core/ParagraphArray.h"
#include "core/TextImp.h"
#include "format/LineArray.h"

using namespace QmkTxt;

int32_t TextImp::GetText(CGlbChar*& text) const
{
    const size_t slots = std::max<size_t>(NumCharacters() + NumParagraphs(), 1);
    text = new CGlbChar[slots];
    int32_t used = 0;
    for (const PARAGRAPH& paragraph : m_paragraphs->All()) {
        used += paragraph.CopyTextChars({text + used, slots - used});
        text[used++] = NEWPARAG;
    }
    used = std::max(used - 1, 0);
    text[used] = {};
    return used;
}

int32_t TextImp::GetParagraphText(CGlbChar*& text, int32_t paragraph) const
{
    const bool exists = paragraph >= 0 && paragraph < NumParagraphs();
    const size_t slots = exists ? NumCharacters(paragraph) + 1 : 0;
    text = exists ? static_cast<CGlbChar*>(std::malloc(slots * sizeof(CGlbChar))) : nullptr;
    if (!text)
        return kNoIndex;
    const int32_t used = _Paragraph(paragraph).CopyTextChars({text, slots});
    text[used] = {};
    return used;
}

std::optional<CGlbChar> TextImp::GetGlbChar(int32_t paragraph, int32_t position) const
{
    for (const CHARACTER& character : _Paragraph(paragraph).Characters()) {
        if ((character.IsKind(CharKind::Plain) || character.IsDropCap()) && position-- == 0)
            return character.GetGlbChar();
    }
    return std::nullopt;
}

std::optional<SimpleCharRange> TextImp::GetThisWord(CharIndex position, bool trim) const
{
    const PARAGRAPH& paragraph = _Paragraph(position.paragraph);
    SimpleCharRange word = paragraph.GetWordBounds(position.character, kWordWithTrailing);
    if (word.IsInvalid() || (trim && !paragraph.TrimWordRange(word)))
        return std::nullopt;
    return word;
}

SimpleCharRange TextImp::GetThisSentence(CharIndex position) const
{
    const CharInterval sentence = _Paragraph(position.paragraph).GetSentenceBounds(position.character);
    return {sentence.start, sentence.end};
}

TXT_RESULT TextImp::GetRangeStart(CharIndex& position, TEXT_RANGE unit) const
{
    const bool supported = unit >= TEXT_RANGE::Word && unit <= TEXT_RANGE::Selection;
    if (!supported || position.paragraph < 0 || position.paragraph >= NumParagraphs()) {
        position = {0, 0};
        return TXT_RESULT::Failed;
    }
    const PARAGRAPH& paragraph = _Paragraph(position.paragraph);
    switch (unit) {
    case TEXT_RANGE::Word: position.character = std::max(paragraph.GetWordBounds(position.character).first, 0); break;
    case TEXT_RANGE::Sentence:
        position.character = std::max(paragraph.GetSentenceBounds(position.character).start, 0);
        break;
    case TEXT_RANGE::Selection: position = m_stream->selection.GetSelectionStart(); break;
    default: position.character = 0;
    }
    return TXT_RESULT::Done;
}

std::optional<FrameContent> TextImp::GetFirstAndLastInFrame(FrameID frame, int32_t column) const
{
    if (!m_frames.IDExists(frame) || (column > 0 && column >= FrameFromID(frame)->GetNumberOfColumns()))
        return std::nullopt;
    const std::optional<LineRange> inFrame =
        m_lines->GetFirstAndLastLinesInFrame(m_frames.GetIndex(frame), LineScope::Valid);
    if (!inFrame)
        return std::nullopt;

    const std::optional<LineRange> lines = column < 0 ? inFrame : GetFirstAndLastLinesInColumn(column, *inFrame);
    return lines ? std::optional(m_lines->ContentOf(*lines)) : std::nullopt;
}
