// Placing the caret and dragging the selection with the pointer.

#include <algorithm>
#include <limits>
#include <optional>

#include "clipboard/FieldImp.h"
#include "core/Paragraph.h"
#include "core/TextImp.h"
#include "edit/SelectionUndo.h"
#include "format/LineArray.h"

using QmkTxt::CharIndex;
using QmkTxt::LineRange;
using QmkTxt::LineScope;
using QmkTxt::SimpleCharRange;
using Move = MOVEMENTTYPE;

namespace {

/// The column under a point of the frame: the first, from the left, whose right edge and half its gutter lie beyond
/// it; the rightmost takes the rest.
int32_t ColumnAt(const WFrame& frame, int32_t x)
{
    const int32_t count = frame.GetNumberOfColumns();
    int32_t chosen = -1;
    int64_t chosenOrigin = std::numeric_limits<int64_t>::max();
    int32_t rightmost = 0;
    for (int32_t column = 0; column < count; ++column) {
        const int64_t origin = frame.GetColumnOrigin(column);
        if (origin > frame.GetColumnOrigin(rightmost))
            rightmost = column;
        const int64_t reach = origin + frame.GetColumnWidth(column) + frame.GetColumnGutter(column) / 2;
        if (reach > x && origin < chosenOrigin) {
            chosen = column;
            chosenOrigin = origin;
        }
    }
    return chosen >= 0 ? chosen : rightmost;
}

/// The point as the frame's lines are placed, undoing the frame's transformation; nothing where that cannot be
/// undone.
std::optional<POINT> InFrameSpace(const WFrame& frame, POINT point)
{
    MATRIX inverse = frame.GetTransfo();
    if (!inverse.Invert())
        return std::nullopt;
    return inverse.Transform(point);
}

bool HoldsHeight(const WLine& line, int32_t y)
{
    const int64_t baseline = line.GetPosition().y;
    return baseline + line.ascent >= y && y >= baseline - line.descent;
}

bool AnyHoldsHeight(const TextImp& text, LineRange lines, int32_t y)
{
    for (int32_t index = lines.first; index <= lines.last; ++index) {
        if (HoldsHeight(text._Line(index), y))
            return true;
    }
    return false;
}

/// The lines that a point of the frame, in the frame's own space, can hit: those of the column under it where the
/// frame has several.
std::optional<LineRange> LinesUnder(const TextImp& text, int32_t frame, POINT local)
{
    const std::optional<LineRange> lines = text._Lines().GetFirstAndLastLinesInFrame(frame, LineScope::Valid);
    const WFrame& shown = text.Frame(frame);
    if (lines && shown.GetNumberOfColumns() > 1)
        return text.GetFirstAndLastLinesInColumn(ColumnAt(shown, local.x), *lines);
    return lines;
}

} // namespace

int TextImp::GetClosestParaAndChar(int32_t frame, POINT point, int32_t& paragraph, int32_t& character, bool exact,
                                   bool* side) const
{
    paragraph = character = QmkTxt::kNoIndex;
    if (side)
        *side = false;
    if (frame < 0 || frame >= NumFrames())
        return 0;

    const std::optional<POINT> local = InFrameSpace(Frame(frame), point);
    if (!local)
        return 0;
    const std::optional<LineRange> lines = LinesUnder(*this, frame, *local);
    if (!lines)
        return 0;
    const bool anyHoldsHeight = AnyHoldsHeight(*this, *lines, local->y);

    QmkTxt::CharHit best;
    for (int32_t index = lines->first; index <= lines->last; ++index) {
        const WLine& line = _Line(index);
        if (anyHoldsHeight && !HoldsHeight(line, local->y))
            continue;
        const bool improved = line.HitTest(*local, exact, best);
        const PARAGRAPH& owner = _Paragraph(line.paragraphIndex);
        if (improved) {
            paragraph = line.paragraphIndex;
            character = best.CaretIndex();
            if (side)
                *side = best.after;
        }
        // An empty paragraph shows nothing to hit; the caret goes there when the point is at its height.
        if (owner.IsEmpty() && anyHoldsHeight) {
            paragraph = line.paragraphIndex;
            character = 0;
        } else if (improved && line.IsEmptyParagraphLine()) {
            character = std::min(line.lastChar + 1, owner.NumCharacters());
            if (side)
                *side = true;
        }
    }
    return paragraph >= 0 && character >= 0 ? 1 : 0;
}

int TextImp::IsPointOverSelection(int32_t frame, POINT point, bool inner) const
{
    CharIndex hit;
    if (!GetClosestParaAndChar(frame, point, hit.paragraph, hit.character, false, nullptr))
        return 0;
    const SELECTION& selection = m_stream->selection;
    if (selection.IsSelectionEmpty())
        return hit == selection.GetMovableSelectionPoint() ? 1 : 0;

    CharIndex start = selection.GetSelectionStart();
    CharIndex end = selection.GetSelectionEnd();
    if (inner) {
        ++start.character;
        --end.character;
    }
    return start <= hit && hit <= end ? 1 : 0;
}

int TextImp::IsPointOverSelection(FrameID frame, POINT point, bool inner) const
{
    return IsPointOverSelection(m_frames.GetIndex(frame), point, inner);
}

int TextImp::MoveCaret(__DVXDC* dc, FrameID frame, const POINT* point)
{
    return MoveCaret(dc, m_frames.GetIndex(frame), point);
}

int TextImp::MoveCaret(__DVXDC* dc, int32_t frame, const POINT* point)
{
    DiscardInsertAttributes();
    SetTextAttributesStale(true);
    const bool dragging = m_stream->dragArmed;
    if (!dragging)
        RecordSelectionChange(*m_undo, UndoAPI::UNDOOPERATION::MoveCaret);
    // While a drag is armed only the drop caret follows the pointer: the selection is what is being dragged.
    SELECTION& target = dragging ? m_stream->dropCaret : m_stream->selection;

    CharIndex hit;
    bool side = false;
    if (point && GetClosestParaAndChar(frame, *point, hit.paragraph, hit.character, false, &side)) {
        if (!m_field->HandleFieldSelection(dc, Move::PrevChar, hit, false)) {
            if (!dragging && dc && !m_stream->selection.IsSelectionEmpty())
                UpdateFrame(dc);
            target.SetSelection(hit);
            target.SetSelectedNext(side);
        }
        UpdateInputLanguageOnSelChange();
        return 1;
    }

    // Without a place to hit, the end of the text shown in this frame or the ones before it.
    for (int32_t shown = std::min(frame, NumFrames() - 1); shown >= 0; --shown) {
        if (const std::optional<LineRange> lines = m_lines->GetFirstAndLastLinesInFrame(shown, LineScope::Valid)) {
            const WLine& last = _Line(lines->last);
            target.SetSelection({last.paragraphIndex, std::max(last.lastChar, 0)});
            return 1;
        }
    }
    target.SetSelection({0, 0});
    return 1;
}

namespace {

/// Word drags, which keep the word where the drag began selected. Drags anchor the selection anew without
/// forgetting the range it has passed over, whose frames' borders are drawn again.
class WordDrag
{
public:
    WordDrag(TextImp& text, CharIndex pointer)
        : m_text(text), m_selection(text.GetStreamInfo().selection), m_pointer(pointer),
          m_fixed(m_selection.GetFixedSelectionPoint()), m_movable(m_selection.GetMovableSelectionPoint())
    {}

    void Drag(bool overSelection)
    {
        const bool afterFixed = m_pointer > m_fixed;
        if (!overSelection) {
            afterFixed ? Forward() : Backward();
            return;
        }
        const PARAGRAPH& pointed = m_text._Paragraph(m_pointer.paragraph);
        if (pointed.IsEmpty())
            return;
        const SimpleCharRange atMovable = pointed.GetWordBounds(m_movable.character, kWordWithTrailing);
        if (pointed.GetWordBounds(m_pointer.character, kWordWithTrailing).last == atMovable.last)
            return;
        // One word back towards the fixed point.
        m_selection.SetFixedSelectionPoint(m_fixed);
        if (afterFixed) {
            const auto before = pointed.GetAdjacentWord(atMovable, WordDirection::Backward, true);
            m_selection.SetMovableSelectionPoint({m_pointer.paragraph, before ? before->last : atMovable.last});
        } else {
            const auto next = pointed.GetAdjacentWord(atMovable, WordDirection::Forward, true);
            m_selection.SetMovableSelectionPoint(
                {m_pointer.paragraph, next ? next->first : pointed.NumCharacters()});
        }
    }

private:
    SimpleCharRange WordAt(CharIndex position) const
    {
        return m_text._Paragraph(position.paragraph).GetWordBounds(position.character, kWordWithTrailing);
    }
    bool IsEmpty(CharIndex position) const { return m_text.NumCharacters(position.paragraph) == 0; }

    /// From the pointer's word to the word where the drag began.
    void Backward()
    {
        m_selection.SetFixedSelectionPoint(
            {m_fixed.paragraph, IsEmpty(m_fixed) ? m_fixed.character : WordAt(m_fixed).last});
        m_selection.SetMovableSelectionPoint({m_pointer.paragraph, IsEmpty(m_pointer) ? 0 : WordAt(m_pointer).first});
    }

    void Forward()
    {
        m_selection.SetFixedSelectionPoint({m_fixed.paragraph, IsEmpty(m_fixed) ? 0 : WordAt(m_fixed).first});
        int32_t end = 0;
        if (!IsEmpty(m_pointer)) {
            const int32_t count = m_text.NumCharacters(m_pointer.paragraph);
            end = WordAt(m_pointer).last;
            if (end == count - 1)
                end = count;
        }
        m_selection.SetMovableSelectionPoint({m_pointer.paragraph, end});
    }

    TextImp& m_text;
    SELECTION& m_selection;
    const CharIndex m_pointer;
    const CharIndex m_fixed;
    const CharIndex m_movable;
};

void DragByParagraphs(TextImp& text, __DVXDC* dc, CharIndex pointer, bool overSelection)
{
    SELECTION& selection = text.GetStreamInfo().selection;
    const CharIndex start = selection.GetSelectionStart();
    const CharIndex end = selection.GetSelectionEnd();
    const CharIndex fixed = selection.GetFixedSelectionPoint();
    const CharIndex movable = selection.GetMovableSelectionPoint();
    const CharIndex pointedEnd(pointer.paragraph, text.NumCharacters(pointer.paragraph));

    if (pointer.paragraph == movable.paragraph)
        return;
    if (pointer.paragraph < movable.paragraph) {
        if (overSelection) {
            selection.SetFixedSelectionPoint(start);
            selection.SetSelectionEnd(pointedEnd);
        } else {
            selection.SetFixedSelectionPoint(end);
            selection.SetMovableSelectionPoint({pointer.paragraph, 0});
        }
        return;
    }
    if (overSelection && text.NumCharacters(pointer.paragraph) > 0) {
        selection.SetFixedSelectionPoint(fixed);
        CharIndex next(pointer.paragraph, 0);
        if (pointer.paragraph + 1 < text.NumParagraphs())
            text.MoveCaret(dc, Move::NextParagraph, next, nullptr, {.extend = true});
        // Both ends meet there when the pointer is back in the paragraph of the fixed point.
        selection.SetMovableSelectionPoint(next);
        selection.SetSelectionStart(next);
        return;
    }
    selection.SetFixedSelectionPoint(start);
    selection.SetMovableSelectionPoint(pointedEnd);
}

} // namespace

int TextImp::DragSelect(__DVXDC* dc, int32_t frame, POINT point, MOVEMENTTYPE type)
{
    if (type != Move::Word && type != Move::Paragraph)
        return 0;
    CharIndex pointer;
    if (!GetClosestParaAndChar(frame, point, pointer.paragraph, pointer.character, false, nullptr))
        return 0;
    const bool overSelection = IsPointOverSelection(frame, point, false) != 0;
    if (type == Move::Paragraph)
        DragByParagraphs(*this, dc, pointer, overSelection);
    else
        WordDrag(*this, pointer).Drag(overSelection);
    return 1;
}
