// Extending, collapsing, saving and reading the selection.

#include <algorithm>

#include "clipboard/FieldImp.h"
#include "core/Paragraph.h"
#include "core/TextImp.h"
#include "edit/CaretPosition.h"
#include "edit/SelectionUndo.h"

using QmkTxt::CharIndex;
using QmkTxt::CharRange;
using Move = MOVEMENTTYPE;

namespace {


/// The two worker moves that select a unit of a click: the first moves the caret end, the second the anchor.
struct UnitMoves
{
    Move caretEnd;
    Move anchor;
    /// The anchor starts where the first move ended rather than at the caret.
    bool anchorFollows = false;
};

std::optional<UnitMoves> MovesOfUnit(Move type)
{
    switch (type) {
    case Move::ParagraphEnd: return UnitMoves{Move::ParagraphStart, Move::ParagraphEnd};
    case Move::Word: return UnitMoves{Move::NextWord, Move::PrevWord, true};
    case Move::Line: return UnitMoves{Move::LineStart, Move::LineEnd};
    case Move::Sentence: return UnitMoves{Move::SentenceStart, Move::SentenceEnd};
    case Move::Paragraph: return UnitMoves{Move::ParagraphStart, Move::NextParagraph};
    default: return std::nullopt;
    }
}

/// The new movable point is known to the fields while the selection changes.
class PendingSelection
{
public:
    PendingSelection(STREAMINFO& stream, CharIndex point) : m_stream(stream) { m_stream.pendingSelection = point; }
    PendingSelection(const PendingSelection&) = delete;
    PendingSelection& operator=(const PendingSelection&) = delete;
    ~PendingSelection() { m_stream.pendingSelection = {}; }

private:
    STREAMINFO& m_stream;
};

TXT_RESULT SelectUnit(TextImp& text, __DVXDC* dc, const UnitMoves& unit)
{
    SELECTION& selection = text.GetStreamInfo().selection;
    if (!selection.IsSelectionEmpty())
        selection.MakeSelectionEmpty(selection.GetMovableSelectionPoint() == selection.GetSelectionStart());

    CharIndex caret = selection.GetMovableSelectionPoint();
    const int32_t count = text.NumCharacters(caret.paragraph);
    if (count == 0)
        return TXT_RESULT::Done;
    if (caret.character >= count)
        caret.character = count - 1;

    const CaretStep extending{.extend = true};
    CharIndex first = caret;
    text.MoveCaret(dc, unit.caretEnd, first, nullptr, extending);
    CharIndex second = unit.anchorFollows ? first : caret;
    bool affinity = false;
    text.MoveCaret(dc, unit.anchor, second, &affinity, extending);

    selection.SetSelection(first);
    TXT_RESULT result = text.FormatAndRender(dc, true);
    selection.SetMovableSelectionPoint(second);
    selection.ReorderSelection(true);
    selection.SetSelectedNext(affinity);
    if (!text.IsCharacterVisible(dc, selection.GetMovableSelectionPoint()))
        result = TXT_RESULT::CaretOutOfView;
    return result;
}

/// A pointer among the members of a field selects the field whole.
void SnapToField(const TextImp& text, CharIndex& position)
{
    const PARAGRAPH& paragraph = text._Paragraph(position.paragraph);
    if (!paragraph.HasCharacter(position.character) || !paragraph.GetCharacter(position.character).IsFieldMember())
        return;
    CharRange field;
    if (!text.ImpField().GetFieldCharRange(position, field))
        return;

    const CharIndex fixed = text.GetStreamInfo().selection.GetFixedSelectionPoint();
    if (fixed > position) {
        position = field.start;
        return;
    }
    if (fixed == position)
        return;
    // Extending forwards takes in the whole field, unless the field only just begins where the pointer is.
    CharIndex validated = position;
    const CharIndex twoBefore = text.SubtractFromCharIndex(position, 2);
    const bool startsHere = text.ValidateCharIndex(validated, false, false) && !twoBefore.IsInvalid() &&
                            text._Paragraph(twoBefore.paragraph).HasCharacter(twoBefore.character) &&
                            !text._Character(twoBefore).IsFieldMember();
    position = startsHere ? field.start : CharIndex(field.end.paragraph, field.end.character + 1);
}

/// What every change of the selection starts with.
void BeginSelectionChange(TextImp& text)
{
    RecordSelectionChange(text.ImpUndo(), UndoAPI::UNDOOPERATION::Select);
    text.DiscardInsertAttributes();
    text.SetTextAttributesStale(true);
}

} // namespace

void TextImp::DiscardInsertAttributes()
{
    if (m_stream->insertAttributesPending)
        m_stream->insertAttributes.Clear();
    m_stream->insertAttributesPending = false;
    m_stream->keyboardChanged = false;
}

TXT_RESULT TextImp::UpdateSelection(__DVXDC* dc, MOVEMENTTYPE type, bool singleStep)
{
    BeginSelectionChange(*this);
    SELECTION& selection = m_stream->selection;
    TXT_RESULT result = TXT_RESULT::Done;

    if (const std::optional<UnitMoves> unit = MovesOfUnit(type)) {
        if (!dc)
            return TXT_RESULT::Failed;
        result = SelectUnit(*this, dc, *unit);
    } else {
        CharIndex point = selection.GetMovableSelectionPoint();
        bool affinity = false;
        if (MoveCaret(dc, type, point, &affinity, {.extend = true, .singleStep = singleStep}) == TXT_RESULT::Done) {
            if (dc)
                result = FormatAndRender(dc, true);
            const PendingSelection pending(*m_stream, point);
            if (m_field->HandleFieldSelection(dc, type, point, true)) {
                result = TXT_RESULT::Done;
            } else {
                selection.SetMovableSelectionPoint(point);
                selection.SetSelectedNext(affinity);
                if (dc && !IsCharacterVisible(dc, selection.GetMovableSelectionPoint()))
                    result = TXT_RESULT::CaretOutOfView;
            }
        }
        if (!dc)
            result = TXT_RESULT::Done;
    }
    UpdateInputLanguageOnSelChange();
    return result;
}

int TextImp::UpdateSelection(__DVXDC* dc, FrameID frame, POINT point, MOVEMENTTYPE type)
{
    return UpdateSelection(dc, m_frames.GetIndex(frame), point, type);
}

int TextImp::UpdateSelection(__DVXDC* dc, int32_t frame, POINT point, MOVEMENTTYPE type)
{
    BeginSelectionChange(*this);
    CharIndex hit;
    bool side = false;
    if (!GetClosestParaAndChar(frame, point, hit.paragraph, hit.character, false, &side))
        return 0;
    SnapToField(*this, hit);

    if (type == Move::Word || type == Move::Paragraph)
        return DragSelect(dc, frame, point, type);

    SELECTION& selection = m_stream->selection;
    {
        const PendingSelection pending(*m_stream, hit);
        selection.SetMovableSelectionPoint(hit);
        selection.SetSelectedNext(side);
    }
    UpdateInputLanguageOnSelChange();
    return 1;
}

int TextImp::UpdateSelection(__DVXDC* dc, int32_t paragraph, int32_t character)
{
    return UpdateSelection(dc, CharIndex(paragraph, character));
}

int TextImp::UpdateSelection(__DVXDC* /*dc*/, CharIndex index)
{
    // A host's index may lie past the text, where no selection may end.
    m_stream->selection.SetMovableSelectionPoint(CaretPositionInText(*this, index));
    return 1;
}

void TextImp::Select(__DVXDC* dc, const CharRange& range)
{
    MoveCaret(dc, range.start.paragraph, range.start.character);
    UpdateSelection(dc, range.end);
}

TXT_RESULT TextImp::ClearSelection(__DVXDC* /*dc*/, bool toStart)
{
    SetTextAttributesStale(true);
    SELECTION& selection = m_stream->selection;
    if (selection.IsSelectionEmpty())
        return TXT_RESULT::Done;
    RecordSelectionChange(*m_undo, UndoAPI::UNDOOPERATION::Select);
    selection.MakeSelectionEmpty(toStart);
    return TXT_RESULT::Done;
}

int TextImp::SaveOrRestoreSelection(bool save, __DVXDC* /*dc*/)
{
    const EditMode mode = GetEditMode();
    if (mode != EditMode::TextTool && mode != EditMode::Uniform)
        return 0;

    std::vector<SavedSelection>& saved = m_stream->savedSelections;
    if (save) {
        SavedSelection& record = saved.emplace_back(SavedSelection{m_stream->selection, nullptr});
        if (m_stream->insertAttributesPending)
            record.insertAttributes = std::make_unique<TXT_Attributes>(m_stream->insertAttributes);
        DiscardInsertAttributes();
        return 1;
    }

    if (saved.empty())
        return 0;
    SavedSelection record = std::move(saved.back());
    saved.pop_back();
    m_stream->selection = record.selection;
    m_stream->insertAttributesPending = record.insertAttributes != nullptr;
    if (record.insertAttributes)
        m_stream->insertAttributes = *record.insertAttributes;
    SetTextAttributesStale(true);
    return 1;
}

void TextImp::GetSelectionRange(int32_t* startParagraph, int32_t* startChar, int32_t* endParagraph,
                                int32_t* endChar) const
{
    m_stream->selection.GetSelectionStart(startParagraph, startChar);
    m_stream->selection.GetSelectionEnd(endParagraph, endChar);
}

CharRange TextImp::GetSelectionRange() const
{
    CharRange range;
    GetSelectionRange(&range.start.paragraph, &range.start.character, &range.end.paragraph, &range.end.character);
    return range;
}

CharRange TextImp::GetTextRange() const
{
    const int32_t last = NumParagraphs() - 1;
    return {{0, 0}, {last, NumCharacters(last)}};
}

int TextImp::GetInclusiveSelection(CharRange& range) const
{
    range = GetInclusiveSelection();
    // Two caret positions that differ have a character or a paragraph break between them.
    return m_stream->selection.IsSelectionEmpty() ? 0 : 1;
}

int TextImp::AreCharactersSelected() const
{
    switch (GetEditMode()) {
    case EditMode::None: return 0;
    case EditMode::CharacterNodes: return 1;
    default: return m_stream->selection.IsSelectionEmpty() ? 0 : 1;
    }
}

void TextImp::BeginPasteOperation(__DVXDC* /*dc*/)
{
    m_stream->pasting = true;
}

void TextImp::EndPasteOperation()
{
    m_stream->pasting = false;
}

void TextImp::SetKeyboardChange(int value)
{
    m_stream->keyboardChanged = (value & 1) != 0;
}

int32_t TextImp::GetColumnOrigin(FrameID frame, int32_t column) const
{
    const WFrame* found = FrameFromID(frame);
    return found ? found->GetColumnOrigin(column) : 0;
}
