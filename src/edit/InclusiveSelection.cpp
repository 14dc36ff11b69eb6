#include "core/Paragraph.h"
#include "core/TextImp.h"

QmkTxt::CharRange TextImp::GetInclusiveSelection() const
{
    const CharIndex start = m_stream->selection.GetSelectionStart();
    CharIndex end = m_stream->selection.GetSelectionEnd();

    // A paragraph without text has no last character to step back to, and counts as selected where it is reached.
    const PARAGRAPH& last = _Paragraph(end.paragraph);
    if (end.character > 0 || last.NumCharacters() > (last.HasBullet() ? 1 : 0))
        --end.character;
    if (end.character < 0 && start.paragraph < end.paragraph)
        end = {end.paragraph - 1, NumCharacters(end.paragraph - 1)};
    return {start, end};
}
