// Dragging the selected text to another place of the same text.

#include <BvnPlatform/ScopeGuard.h>
#include <QmkTxt/DuplicationContext.h>

#include "core/Paragraph.h"
#include "core/ParagraphArray.h"
#include "core/TextImp.h"
#include "edit/UndoImp.h"

using QmkTxt::CharIndex;
using QmkTxt::CharRange;

namespace {

/// The host's drop effects that the text takes.
enum class DropEffect : uint32_t
{
    Copy = 1,
    Move = 2,
};

void AddEmptyParagraph(TextImp& text, int32_t index)
{
    const PARAGRAPH& neighbour = text._Paragraph(std::min(index, text.NumParagraphs() - 1));
    const NewParagraphOptions options{.style = &neighbour.GetParagraphStyle()};
    text._Paragraphs().InsertAt(index, std::make_unique<PARAGRAPH>(text, text.DetermineDefaultLang(), options));
}

/// A new text of exactly the selected characters and paragraph breaks. The copy of a range holds characters from a
/// first to a last one, so a selection that begins at a paragraph's end or ends at a paragraph's start gets the
/// empty paragraph on that side afterwards, and one of nothing but breaks is made of empty paragraphs alone.
std::unique_ptr<QmkTxt::Text> CopyOfSelection(TextImp& text, const SELECTION& selection)
{
    const CharIndex start = selection.GetSelectionStart();
    const CharIndex end = selection.GetSelectionEnd();
    const bool startsAtBreak = start.paragraph < end.paragraph && start.character >= text.NumCharacters(start.paragraph);
    const bool endsAtBreak = start.paragraph < end.paragraph && end.character == 0;

    const CharIndex first = startsAtBreak ? CharIndex(start.paragraph + 1, 0) : start;
    const CharIndex last = endsAtBreak ? CharIndex(end.paragraph - 1, text.NumCharacters(end.paragraph - 1) - 1)
                                       : CharIndex(end.paragraph, end.character - 1);
    // A range that ends before it starts would be copied the other way round, unselected characters and all; without
    // a selected character, one paragraph is copied and emptied.
    const bool breaksOnly = last < first;
    const CharIndex firstOfLast(end.paragraph, 0);
    QmkTxt::DuplicationContext context(text, &text);
    std::unique_ptr<QmkTxt::Text> copy =
        text.DuplicateTextRange(breaksOnly ? CharRange(firstOfLast, firstOfLast) : CharRange(first, last), context);
    if (!copy)
        return nullptr;

    TextImp& made = TextImp::From(*copy);
    if (breaksOnly)
        made._Paragraph(0).DeleteChars(0, made.NumCharacters(0));
    const int32_t paragraphs = end.paragraph - start.paragraph + 1;
    if (startsAtBreak)
        AddEmptyParagraph(made, 0);
    while (endsAtBreak && made.NumParagraphs() < paragraphs)
        AddEmptyParagraph(made, made.NumParagraphs());
    return copy;
}

/// Inserts the copy at the drop caret and, for a move, deletes what was dragged: the later of the two places first, so
/// that the earlier one keeps its indexes. Answers where the inserted text lies then; nothing when it could not go in.
std::optional<SELECTION> Drop(TextImp& text, QmkTxt::Text& copy, const SELECTION& dragged, CharIndex drop, bool move)
{
    SELECTION& selection = text.GetStreamInfo().selection;
    const auto deleteDragged = [&] {
        selection = dragged;
        text.DeleteChars(nullptr, DELETIONTYPE::NextChar);
    };
    const auto insertAtDrop = [&] {
        text.ClearSelection(nullptr, true);
        text.MoveCaret(nullptr, drop.paragraph, drop.character);
        if (!text.InsertAtCaret(copy, TextImp::From(copy).GetTextRange(), false))
            return std::optional<SELECTION>();
        return std::optional(SELECTION(drop, selection.GetMovableSelectionPoint()));
    };

    if (dragged.PointBeforeSelection(drop)) {
        if (move)
            deleteDragged();
        return insertAtDrop();
    }
    std::optional<SELECTION> inserted = insertAtDrop();
    if (inserted && move) {
        deleteDragged();
        *inserted -= dragged;
    }
    return inserted;
}

} // namespace

void TextImp::BeginDragAndDrop(__DVXDC* /*dc*/)
{
    m_stream->dragArmed = true;
}

TXT_RESULT TextImp::EndDragAndDrop(__DVXDC* dc, uint32_t effect)
{
    m_stream->dragArmed = false;
    if (effect != static_cast<uint32_t>(DropEffect::Copy) && effect != static_cast<uint32_t>(DropEffect::Move))
        return TXT_RESULT::NothingDone;
    const bool move = effect == static_cast<uint32_t>(DropEffect::Move);

    const CharIndex drop = m_stream->dropCaret.GetMovableSelectionPoint();
    const SELECTION dragged = m_stream->selection;
    // A caret has nothing to carry, and a move would take the character after it.
    if (dragged.IsSelectionEmpty() || dragged.PointInSelection(drop, false))
        return TXT_RESULT::NothingDone;
    const std::unique_ptr<Text> copy = CopyOfSelection(*this, dragged);
    if (!copy)
        return TXT_RESULT::NothingDone;

    std::unique_ptr<UndoImp::TEXTLOCALUNDO> group;
    if (m_undo->LocalUndoEnabled() && m_stream->localUndoSuspensions < 1) {
        group = m_undo->BeginGroupUndoRecord();
        if (!group)
            return TXT_RESULT::Failed;
    }
    // What is dropped is inserted as it stands.
    const BvnPlatform::ScopedValue typeAssistOff(m_shared->typeAssistOff, true);

    TXT_RESULT result = TXT_RESULT::Failed;
    if (const std::optional<SELECTION> inserted = Drop(*this, *copy, dragged, drop, move)) {
        MoveCaret(nullptr, inserted->GetSelectionStart().paragraph, inserted->GetSelectionStart().character);
        UpdateSelection(nullptr, inserted->GetSelectionEnd());
        result = TXT_RESULT::Done;
    }

    EraseAndRenderChangedScreenLines(dc, false);
    if (group)
        m_undo->EndGroupUndoRecord(std::move(group), UndoAPI::UNDOOPERATION::DragAndDrop);
    return result;
}
