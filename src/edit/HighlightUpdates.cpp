// At the end of an editing event, the lines whose selection highlight changed are drawn again.

#include "clipboard/FieldImp.h"
#include "core/TextImp.h"
#include "format/LineArray.h"

using QmkTxt::CharIndex;
using QmkTxt::CharRange;
using QmkTxt::LineRange;
using QmkTxt::LineScope;

namespace {

constexpr CharRange kNoRange{QmkTxt::kNoIndex, QmkTxt::kNoIndex, QmkTxt::kNoIndex, QmkTxt::kNoIndex};

bool IsEmpty(const CharRange& range)
{
    return range.start == range.end;
}

} // namespace

__DVXDC* TextImp::GetTextEditingEventDvxDC() const
{
    return m_stream->eventDC;
}

void TextImp::UpdateDvxDCForTextEditingEvent(__DVXDC* dc, bool beginning)
{
    if (!beginning) {
        if (__DVXDC* stored = m_stream->eventDC) {
            CharRange before = m_stream->eventStartSelection;
            CharRange now = GetSelectionRange();
            UpdateSelectionHilighting(stored, before, now);
        }
        m_stream->eventStartSelection = kNoRange;
        m_stream->eventDC = nullptr;
        return;
    }
    if (dc && !m_stream->eventDC) {
        m_stream->eventStartSelection = GetSelectionRange();
        m_stream->eventDC = dc;
    }
}

void TextImp::UpdateSelectionHilighting(__DVXDC* dc, CharRange& oldRange, CharRange& newRange)
{
    if (GetEditMode() == EditMode::None || !dc)
        return;
    for (CharIndex* index : {&oldRange.start, &oldRange.end, &newRange.start, &newRange.end})
        ValidateCharIndex(*index, true, false);

    const auto lineOf = [&](CharIndex index) { return CurrentLine(index, LineScope::Valid); };
    const LineRange oldLines(lineOf(oldRange.start), lineOf(oldRange.end));
    const LineRange newLines(lineOf(newRange.start), lineOf(newRange.end));
    const auto known = [](LineRange lines) { return lines.first >= 0 && lines.last >= lines.first; };
    const auto draw = [&](LineRange lines) {
        if (known(lines))
            RenderTextLines(dc, lines, false, true, false);
    };
    const LineRange both(std::min(oldLines.first, newLines.first), std::max(oldLines.last, newLines.last));
    // Lines that both ranges reach are drawn once.
    const bool overlap = oldLines.first <= newLines.last + 1 && newLines.first <= oldLines.last + 1;

    if (!IsEmpty(oldRange) && !IsEmpty(newRange)) {
        if (known(oldLines) && known(newLines))
            draw(both);
    } else if (known(oldLines) && known(newLines) && overlap) {
        draw(both);
    } else {
        draw(oldLines);
        draw(newLines);
    }

    UpdateFieldSelectionHilighting(oldRange.start, newRange.start);
    UpdateFieldSelectionHilighting(oldRange.end, newRange.end);
    if (oldRange.start != newRange.start || oldRange.end != newRange.end)
        UpdateFrame(dc);
}

void TextImp::UpdateFieldSelectionHilighting(const CharIndex& oldIndex, const CharIndex& newIndex)
{
    const CharIndex textEnd = GetTextRange().end;
    const auto inEditField = [&](const CharIndex& index) {
        bool edit = false;
        return index < textEnd && m_field->IsEditFieldIndex(index, edit) && edit;
    };
    const bool wasIn = inEditField(oldIndex);
    if (wasIn == inEditField(newIndex) || !m_stream->eventDC)
        return;

    CharRange field;
    if (!m_field->GetFieldCharRange(wasIn ? oldIndex : newIndex, field))
        return;
    const LineRange lines = m_lines->GetLineRange(field);
    if (lines.first >= 0 && lines.last >= lines.first)
        RenderTextLines(m_stream->eventDC, lines, false, true, false);
}
