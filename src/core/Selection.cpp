/*
 * Holds a text selection as a fixed and a movable point, together with the range that the two have
 * visited. Moves to a new place go through MovePoint or SetFixedSelectionPoint, which widen the
 * visited range, whereas SetSelection builds a new object and so starts that range over. A
 * selection can also be adjusted to the removal of text, by mapping both of its points through
 * AfterRemoval.
 */
#include <QmkTxt/Selection.h>

#include <utility>

using QmkTxt::CharIndex;

namespace {

CharIndex Clamped(CharIndex point)
{
    return {point.paragraph, std::max(point.character, 0)};
}

// Expects start <= end. With (1,4) to (3,2) removed, (2,9) falls back to (1,4), (3,5) becomes (1,
// 4 + 5 - 2) = (1,7), and (5,6) only moves up two paragraphs to (3,6).
CharIndex AfterRemoval(CharIndex point, CharIndex start, CharIndex end)
{
    if (point <= end)
        return std::min(point, start);
    if (point.paragraph == end.paragraph)
        return {start.paragraph, start.character + (point.character - end.character)};
    return {point.paragraph - (end.paragraph - start.paragraph), point.character};
}

} // namespace

SELECTION::SELECTION(CharIndex point) : m_fixed(point), m_movable(point), m_visited(point, point) {}

SELECTION::SELECTION(CharIndex fixed, CharIndex movable) : SELECTION(fixed)
{
    MovePoint(m_movable, movable);
}

void SELECTION::SetSelection(CharIndex point)
{
    *this = SELECTION(Clamped(point));
}

void SELECTION::SetSelection(const CharRange& fixedToMovable)
{
    *this = SELECTION(Clamped(fixedToMovable.start), Clamped(fixedToMovable.end));
}

void SELECTION::SetFixedSelectionPoint(CharIndex point)
{
    // Both points collapse here, so a range has to be set with the fixed point first and the
    // movable one second.
    m_fixed = m_movable = Clamped(point);
    UpdateVisited(m_fixed, m_movable);
}

void SELECTION::SetMovableSelectionPoint(CharIndex point)
{
    MovePoint(m_movable, Clamped(point));
}

void SELECTION::SetSelectionStart(CharIndex point)
{
    // In an empty selection this moves the movable point, as SetSelectionEnd does, so the fixed
    // one stays put.
    MovePoint(m_fixed >= m_movable ? m_movable : m_fixed, point);
}

void SELECTION::SetSelectionEnd(CharIndex point)
{
    MovePoint(m_fixed <= m_movable ? m_movable : m_fixed, point);
}

void SELECTION::MakeSelectionEmpty(bool toStart)
{
    m_fixed = m_movable = toStart ? GetSelectionStart() : GetSelectionEnd();
    m_selectedNext = false;
}

void SELECTION::ReorderSelection(bool fixedFirst)
{
    if (fixedFirst != (m_fixed < m_movable))
        std::swap(m_fixed, m_movable);
}

bool SELECTION::PointInSelection(CharIndex point, bool inner) const
{
    // An empty selection has no inside, so it falls through to the inclusive test and still
    // contains its own point.
    if (inner && !IsSelectionEmpty())
        return GetSelectionStart() < point && point < GetSelectionEnd();
    return GetSelectionStart() <= point && point <= GetSelectionEnd();
}

void SELECTION::UpdateVisited(CharIndex a, CharIndex b)
{
    if (std::min({a.paragraph, a.character, b.paragraph, b.character}) < 0)
        return;

    const auto [low, high] = std::minmax(a, b);
    auto& [from, to] = m_visited;
    if (low.paragraph == high.paragraph) {
        from.character = std::min(from.character, low.character);
        to.character = std::max(to.character, high.character);
        return;
    }
    // Paragraph and character are widened separately: a from of (1,8) and a low of (0,10) give
    // (0,8).
    if (low.paragraph <= from.paragraph)
        from = {low.paragraph, std::min(from.character, low.character)};
    if (high.paragraph >= to.paragraph)
        to = {high.paragraph, std::max(to.character, high.character)};
}

void SELECTION::ReturnVisited(int32_t* fromP, int32_t* fromC, int32_t* toP, int32_t* toC) const
{
    if (!fromP || !fromC || !toP || !toC)
        return;
    Unpack(m_visited.start, fromP, fromC);
    Unpack(m_visited.end, toP, toC);
}

void SELECTION::SetSelectedNext(bool selectedNext)
{
    if (IsSelectionEmpty())
        m_selectedNext = selectedNext;
}

SELECTION& SELECTION::operator-=(const SELECTION& removed)
{
    if (&removed == this || removed.IsSelectionEmpty())
        return *this;

    // Both results are worked out before either is stored, since SetFixedSelectionPoint overwrites
    // m_movable too.
    const CharIndex fixed = AfterRemoval(m_fixed, removed.GetSelectionStart(), removed.GetSelectionEnd());
    const CharIndex movable = AfterRemoval(m_movable, removed.GetSelectionStart(), removed.GetSelectionEnd());
    if (IsSelectionEmpty()) {
        SetSelection(movable);
    } else {
        SetFixedSelectionPoint(fixed);
        SetMovableSelectionPoint(movable);
    }
    return *this;
}

void SELECTION::Unpack(CharIndex point, int32_t* p, int32_t* c)
{
    if (p)
        *p = point.paragraph;
    if (c)
        *c = point.character;
}

void SELECTION::MovePoint(CharIndex& point, CharIndex to)
{
    // The reference is to m_fixed or m_movable, so it must be written before UpdateVisited is
    // handed both.
    point = to;
    UpdateVisited(m_fixed, m_movable);
    m_selectedNext = false;
}
