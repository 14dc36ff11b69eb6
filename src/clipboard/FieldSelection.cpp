// How the caret and the selection treat the characters of fields: a field is stepped over or selected whole, except
// an edit field, among whose members the caret may stand.

#include "clipboard/FieldImp.h"
#include "clipboard/FieldMarkers.h"
#include "core/StreamInfo.h"
#include "core/TextImp.h"

namespace {

using QmkTxt::CharIndex;
using QmkTxt::CharRange;
using Move = MOVEMENTTYPE;

bool IsForward(Move move)
{
    switch (move) {
    case Move::NextChar:
    case Move::NextWord:
    case Move::NextWordStart:
    case Move::LineDown:
    case Move::NextParagraph:
    case Move::ParagraphEnd:
    case Move::LineEnd:
    case Move::SentenceEnd:
    case Move::ColumnDown:
    case Move::ColumnEnd:
    case Move::TextEnd: return true;
    default: return false;
    }
}

/// Whether a character stands there. Validation lets an empty paragraph's character -1 pass, which names none.
bool HasCharAt(const TextImp& text, CharIndex at)
{
    return at.paragraph >= 0 && at.paragraph < text.NumParagraphs() &&
           text._Paragraph(at.paragraph).HasCharacter(at.character);
}

} // namespace

std::optional<CharIndex> FieldImp::PreviousPosition(CharIndex position) const
{
    m_text.DecrementCharIndex(position, /*skipEmptyParagraphs=*/true);
    if (!HasCharAt(m_text, position))
        return std::nullopt;
    return position;
}

bool FieldImp::IsEditFieldIndex(const CharIndex& position, bool& edit) const
{
    if (!m_text.IsValid(position, true))
        return false;
    // Asked at every typed character, which mostly stands in no field: that is told before the step back. The
    // position is known to be valid, so the character before one past a paragraph's end is found without asking again.
    CharIndex here = position;
    if (here.character >= m_text.NumCharacters(here.paragraph)) {
        if (here.character > 0)
            --here.character;
        else
            m_text.DecrementCharIndex(here, false);
    }
    if (!HasCharAt(m_text, here) || !m_text._Paragraph(here.paragraph).GetCharacter(here.character).IsFieldMember())
        return false;
    const std::optional<CharIndex> previous = PreviousPosition(position);
    if (!previous || !m_text._Character(*previous).IsFieldMember())
        return false;

    const CharIndex marker = GetFieldMarkerIndexForMemberChar(*previous);
    if (marker.IsInvalid())
        return false;
    const FieldData* field = FieldRecordAt(m_text._Paragraph(marker.paragraph), marker.character);
    if (!field)
        return false;
    edit = field->GetType() == FieldTypes::Edit;
    return true;
}

bool FieldImp::GetFieldCharRange(const CharIndex& position, CharRange& range) const
{
    if (!m_text.IsValid(position, true))
        return false;
    CharIndex at = position;
    if (at.character >= m_text.NumCharacters(at.paragraph))
        m_text.DecrementCharIndex(at, false);
    bool edit = false;
    if (!IsEditFieldIndex(position, edit) && !IsFieldMember(at))
        return false;

    range.start = GetFieldMarkerIndexForMemberChar(at);
    range.end = at;
    if (!range.start.IsInvalid() && !(range.end < range.start)) {
        const PARAGRAPH& paragraph = m_text._Paragraph(range.end.paragraph);
        while (IsMemberAt(paragraph, range.end.character + 1))
            ++range.end.character;
    }
    return true;
}

bool FieldImp::HandleFieldSelection(__DVXDC* dc, MOVEMENTTYPE move, CharIndex caret, bool extend)
{
    CharIndex validated = caret;
    if (caret.IsInvalid() || !m_text.ValidateCharIndex(validated, true, true))
        return false;
    const bool forward = IsForward(move);
    const std::optional<CharIndex> stepped = StepOverMarker(dc, caret, forward, extend);
    const bool selected = SelectWholeField(dc, stepped.value_or(caret), forward, extend);
    return selected || stepped.has_value();
}

std::optional<CharIndex> FieldImp::StepOverMarker(__DVXDC* dc, CharIndex caret, bool forward, bool extend)
{
    // A caret just after a marker would stand inside the field: it steps over the marker instead. A marker that ends
    // the paragraph before is not beside a caret at the start of the next one, which stays where it is.
    const std::optional<CharIndex> previous = PreviousPosition(caret);
    if (!previous || previous->paragraph != caret.paragraph || !m_text._Character(*previous).IsFieldMarker())
        return std::nullopt;
    CharIndex target = *previous;
    if (forward) {
        target = caret;
        if (target.character < m_text.NumCharacters(target.paragraph))
            ++target.character;
        else
            m_text.IncrementCharIndex(target, false);
    }
    if (target.IsInvalid())
        return std::nullopt;
    if (extend) {
        SetTempRenderMovableSelPoint(target);
        m_text.UpdateSelection(dc, target);
        SetTempRenderMovableSelPoint({QmkTxt::kNoIndex, QmkTxt::kNoIndex});
    } else {
        m_text.MoveCaret(dc, target.paragraph, target.character);
    }
    return target;
}

bool FieldImp::SelectWholeField(__DVXDC* dc, CharIndex caret, bool forward, bool extend)
{
    bool edit = false;
    CharRange field;
    if (!IsEditFieldIndex(caret, edit) || edit || !GetFieldCharRange(caret, field))
        return false;
    SELECTION& selection = Stream().selection;
    const CharIndex afterField(field.end.paragraph, field.end.character + 1);
    const CharIndex from = forward ? field.start : afterField;
    const CharIndex to = forward ? afterField : field.start;
    if (!extend) {
        selection.SetFixedSelectionPoint(from);
        selection.SetMovableSelectionPoint(from);
        selection.UpdateVisited(from, from);
    }
    m_text.UpdateSelection(dc, to);
    selection.UpdateVisited(to, to);
    return true;
}

void FieldImp::SetTempRenderMovableSelPoint(const CharIndex& point)
{
    Stream().pendingSelection = point;
}
