/*
 * Pins down how a selection answers for and changes its two ends, one fixed and one movable, each
 * a paragraph and a character. The tests work on plain values without any text, and compare whole
 * ranges so that the order of the ends counts too.
 */
#include <QmkTxt/Selection.h>

#include <gtest/gtest.h>

#include "support/Printers.h"

using QmkTxt::CharIndex;
using QmkTxt::CharRange;

namespace {

// Gives the fixed end first, even when it lies later in the text, so comparisons also see which
// way the selection was dragged.
CharRange Points(const SELECTION& selection)
{
    return {selection.GetFixedSelectionPoint(), selection.GetMovableSelectionPoint()};
}

TEST(Selection, HoldsThePointsBetweenItsEnds)
{
    // The stricter test (inner) leaves out both ends: in (2,4)-(2,9), character 5 passes but 4 and
    // 9 do not. An empty selection still holds its own point.
    const struct
    {
        SELECTION selection;
        CharIndex point;
        bool inside, inner, before;
    } cases[] = {
        {{2, 9, 2, 4}, {2, 4}, true, false, false}, {{2, 9, 2, 4}, {2, 9}, true, false, false},
        {{2, 9, 2, 4}, {2, 5}, true, true, false},  {{1, 7, 3, 2}, {2, 99}, true, true, false},
        {{1, 7, 3, 2}, {1, 6}, false, false, true}, {{1, 7, 3, 2}, {3, 3}, false, false, false},
        {{2, 4, 2, 4}, {2, 4}, true, true, false},
    };
    for (const auto& [selection, point, inside, inner, before] : cases) {
        SCOPED_TRACE(testing::PrintToString(point));
        EXPECT_EQ(selection.PointInSelection(point, false), inside);
        EXPECT_EQ(selection.PointInSelection(point, true), inner);
        EXPECT_EQ(selection.PointBeforeSelection(point), before);
    }
}

TEST(Selection, EndsAreMovedWhicheverWayItWasDragged)
{
    // Dragged backwards, so the start is the movable end (3,8) and the end is the fixed one (5,2).
    SELECTION selection(5, 2, 3, 8);
    selection.SetSelectionStart(3, -5);
    selection.SetSelectionEnd(6, 0);
    EXPECT_EQ(Points(selection), CharRange(6, 0, 3, -5));

    selection.SetMovableSelectionPoint(3, -5);
    selection.ReorderSelection(true);
    EXPECT_EQ(Points(selection), CharRange(3, 0, 6, 0));

    SELECTION toEnd = selection;
    toEnd.MakeSelectionEmpty(false);
    selection.MakeSelectionEmpty(true);
    EXPECT_EQ(Points(toEnd), CharRange(6, 0, 6, 0));
    EXPECT_EQ(Points(selection), CharRange(3, 0, 3, 0));
}

TEST(Selection, OnlyACaretAtRestSelectsNext)
{
    SELECTION selection(1, 1, 1, 2);
    selection.SetSelectedNext(true);
    EXPECT_FALSE(selection.IsSelectedNext());

    selection.SetSelection(1, 1);
    selection.SetSelectedNext(true);
    // The caret has become a range, yet the mark stays. Moving the movable end drops it, although
    // both ends then meet at (1,4).
    selection.SetFixedSelectionPoint(1, 4);
    EXPECT_TRUE(selection.IsSelectedNext());
    selection.SetMovableSelectionPoint(1, 4);
    EXPECT_FALSE(selection.IsSelectedNext());
}

TEST(Selection, VisitedRangeGrowsUntilTheSelectionIsSetAnew)
{
    SELECTION selection(2, 5);
    selection.SetMovableSelectionPoint(4, 1);
    selection.SetMovableSelectionPoint(1, 7);
    // (1,5) was never an end: the least paragraph and the least start character are found
    // separately.
    EXPECT_EQ(selection.ReturnVisited(), CharRange(1, 5, 4, 5));

    selection.UpdateVisited(0, -1, 9, 9);
    selection.UpdateVisited(8, 9, 8, 2);
    EXPECT_EQ(selection.ReturnVisited(), CharRange(1, 2, 4, 9));

    selection.SetSelection(3, 6, 3, 2);
    EXPECT_EQ(selection.ReturnVisited(), CharRange(3, 2, 3, 6));
}

TEST(Selection, FollowsTheTextWhenARangeIsTakenOut)
{
    // A caret at (4,10) behind the removed (2,5)-(4,3) lands at 10 - 3 + 5 = 12 in paragraph 2.
    // Points inside fall to the start of the gap, and the removed range may be given backwards.
    const struct
    {
        SELECTION selection, removed;
        CharRange expected;
    } cases[] = {
        {{6, 1}, {2, 5, 4, 3}, {4, 1, 4, 1}},       {{4, 10}, {4, 3, 2, 5}, {2, 12, 2, 12}},
        {{1, 8}, {2, 5, 4, 3}, {1, 8, 1, 8}},       {{2, 4}, {2, 5, 2, 8}, {2, 4, 2, 4}},
        {{2, 7}, {2, 5, 2, 8}, {2, 5, 2, 5}},       {{4, 1, 3, 9}, {2, 5, 4, 3}, {2, 5, 2, 5}},
        {{5, 2, 2, 1}, {2, 5, 4, 3}, {3, 2, 2, 1}},
    };
    // Taken by value, because -= changes the selection and the table is const.
    for (auto [selection, removed, expected] : cases)
        EXPECT_EQ(Points(selection -= removed), expected);
}

} // namespace
