#pragma once

#include <algorithm>
#include <cstdint>

#include <QmkTxt/Export.h>
#include <QmkTxt/Ranges.h>

/// The selection of a text: the fixed point where it was anchored, and the movable point where the caret is. A point
/// (p, c) lies before character c of paragraph p.
///
/// It also remembers the range it has visited since SetSelection, which is where the highlight may need redrawing.
/// Every operation takes its points as CharIndex values or as pairs of paragraph and character.
class QMKTXT_API SELECTION
{
public:
    using CharIndex = QmkTxt::CharIndex;
    using CharRange = QmkTxt::CharRange;

    SELECTION() : SELECTION(0, 0) {}
    explicit SELECTION(CharIndex point);
    SELECTION(CharIndex fixed, CharIndex movable);
    SELECTION(int32_t p, int32_t c) : SELECTION(CharIndex(p, c)) {}
    SELECTION(int32_t p1, int32_t c1, int32_t p2, int32_t c2) : SELECTION(CharIndex(p1, c1), CharIndex(p2, c2)) {}

    /// Starts anew, visited range included. Here and in the next two, a negative character counts as 0.
    void SetSelection(CharIndex point);
    void SetSelection(const CharRange& fixedToMovable);
    void SetSelection(int32_t p, int32_t c) { SetSelection(CharIndex(p, c)); }
    void SetSelection(int32_t p1, int32_t c1, int32_t p2, int32_t c2) { SetSelection(CharRange(p1, c1, p2, c2)); }

    /// Anchors the selection at the point, which empties it.
    void SetFixedSelectionPoint(CharIndex point);
    void SetFixedSelectionPoint(int32_t p, int32_t c) { SetFixedSelectionPoint({p, c}); }
    void SetMovableSelectionPoint(CharIndex point);
    void SetMovableSelectionPoint(int32_t p, int32_t c) { SetMovableSelectionPoint({p, c}); }

    /// Moves whichever point is the start, or the end; of an empty selection, the movable one.
    void SetSelectionStart(CharIndex point);
    void SetSelectionStart(int32_t p, int32_t c) { SetSelectionStart({p, c}); }
    void SetSelectionEnd(CharIndex point);
    void SetSelectionEnd(int32_t p, int32_t c) { SetSelectionEnd({p, c}); }

    CharIndex GetFixedSelectionPoint() const { return m_fixed; }
    CharIndex GetMovableSelectionPoint() const { return m_movable; }
    CharIndex GetSelectionPoint() const { return m_movable; }
    CharIndex GetSelectionStart() const { return std::min(m_fixed, m_movable); }
    CharIndex GetSelectionEnd() const { return std::max(m_fixed, m_movable); }

    /// These skip an output that is null.
    void GetFixedSelectionPoint(int32_t* p, int32_t* c) const { Unpack(m_fixed, p, c); }
    void GetMovableSelectionPoint(int32_t* p, int32_t* c) const { Unpack(m_movable, p, c); }
    void GetSelectionPoint(int32_t* p, int32_t* c) const { Unpack(m_movable, p, c); }
    void GetSelectionStart(int32_t* p, int32_t* c) const { Unpack(GetSelectionStart(), p, c); }
    void GetSelectionEnd(int32_t* p, int32_t* c) const { Unpack(GetSelectionEnd(), p, c); }

    bool IsSelectionEmpty() const { return m_fixed == m_movable; }
    /// Collapses to the start, or else to the end.
    void MakeSelectionEmpty(bool toStart);
    /// Exchanges the points where needed to make the fixed one the start, or else the end.
    void ReorderSelection(bool fixedFirst);

    /// The start and the end count as inside unless `inner` is set. An empty selection holds just its own point.
    bool PointInSelection(CharIndex point, bool inner) const;
    bool PointInSelection(int32_t p, int32_t c, bool inner) const { return PointInSelection({p, c}, inner); }
    bool PointBeforeSelection(CharIndex point) const { return point < GetSelectionStart(); }
    bool PointBeforeSelection(int32_t p, int32_t c) const { return PointBeforeSelection({p, c}); }

    /// Widens the visited range, whose paragraphs and characters grow apart from each other. Two points in one
    /// paragraph widen the characters only, and any negative value leaves the range as it is.
    void UpdateVisited(CharIndex a, CharIndex b);
    void UpdateVisited(int32_t p1, int32_t c1, int32_t p2, int32_t c2) { UpdateVisited({p1, c1}, {p2, c2}); }
    CharRange ReturnVisited() const { return m_visited; }
    /// Writes nothing unless all four outputs are given.
    void ReturnVisited(int32_t* fromP, int32_t* fromC, int32_t* toP, int32_t* toC) const;

    /// Whether the caret goes with the character after it. Only an empty selection takes a new value, and moving the
    /// caret clears it.
    bool IsSelectedNext() const { return m_selectedNext; }
    void SetSelectedNext(bool selectedNext);

    /// Follows the text when what `removed` selects has been taken out of it.
    SELECTION& operator-=(const SELECTION& removed);

    /// Does nothing: the engine keeps no log.
    void DebugDump() const {}

private:
    static void Unpack(CharIndex point, int32_t* p, int32_t* c);
    void MovePoint(CharIndex& point, CharIndex to);

    CharIndex m_fixed;
    CharIndex m_movable;
    CharRange m_visited;
    bool m_selectedNext = false;
};
