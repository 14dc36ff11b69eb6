/*
 * Checks how clicks, drags, keys and programmatic calls change the selection, the caret and the
 * drop caret of a text. Points for the pointer tests are worked out from the formatted lines, so a
 * text must be laid out before a point is taken from it. The selection lives in the stream
 * information as a fixed and a movable point, and most tests compare that pair, whose order tells
 * the direction. Drops, saved selections and the keyboard language depend on further state of the
 * same stream, which the tests set before the call that reads it.
 */
#include <BvnInternationalization/Keyboard.h>
#include <control/DeviceContexts.h>
#include <control/UserSettings.h>

#include "edit/UndoImp.h"
#include "format/Formatter.h"
#include "support/Layout.h"

namespace {

using HostControl::PageBitmap;
using QmkTxt::CharIndex;
using QmkTxt::CharRange;
using Move = MOVEMENTTYPE;

class SelectionChanges : public TextTest
{
protected:
    static SELECTION& Selection(TextImp& text) { return text.GetStreamInfo().selection; }
    // The pair is not sorted: for a selection that runs backwards the first index is the later
    // one. Comparing it checks the direction along with the extent.
    static std::pair<CharIndex, CharIndex> FixedAndMovable(TextImp& text)
    {
        return {Selection(text).GetFixedSelectionPoint(), Selection(text).GetMovableSelectionPoint()};
    }

    /// The point of the frame at the left edge of a character, on its line's baseline.
    static POINT PointAt(const TextImp& text, CharIndex index)
    {
        // Finds the line that holds the character and lets the formatter measure along it. The
        // line's position must be up to date, so callers format the text first.
        const WLine& line = text._Line(text.CurrentLine(index, QmkTxt::LineScope::Valid));
        return text._Formatter().GetCharPosition(text._Paragraph(index.paragraph), line, index.character);
    }
    /// A little into the character, so that the nearest caret position is before it.
    static POINT Into(const TextImp& text, CharIndex index) { return Nudged(PointAt(text, index), kInch / 100); }
    static POINT Nudged(POINT point, int32_t dx) { return {point.x + dx, point.y}; }

    // Stands in for a click: it sets a caret at the index and then widens it by the unit. The
    // bitmap's context is passed because units such as a word fail without one. A result of
    // nothing done is accepted too; the caller judges by the selection.
    std::pair<CharIndex, CharIndex> Clicked(TextImp& text, CharIndex at, Move unit)
    {
        Selection(text).SetSelection(at);
        EXPECT_NE(text.UpdateSelection(m_page.DC(), unit, false), TXT_RESULT::Failed);
        return FixedAndMovable(text);
    }

    // The height is negative because y falls towards the bottom of the page, as it does for the
    // points used in these tests.
    PageBitmap m_page{{0, 0, 6 * kInch, -9 * kInch}, 72};
};

// Whatever character of a unit is hit, the fixed point goes to the unit's start and the movable
// one to its end.
TEST_F(SelectionChanges, UnitsOfClicksAreSelectedFromTheirStart)
{
    // The words start at 0, 4, 9 and 15, and the paragraph ends at 20. Index 11 lies in "Three",
    // which with its space covers 9 to 15; the last word takes its full stop and reaches 20. The
    // first sentence with its space ends at 9.
    TextImp& text = Formatted(ParagraphText({u"One two. Three four.", u"Next"}));
    const struct
    {
        CharIndex at;
        Move unit;
        CharIndex fixed;
        CharIndex movable;
    } cases[] = {
        // A word takes its trailing space.
        {{0, 11}, Move::Word, {0, 9}, {0, 15}},
        {{0, 9}, Move::Word, {0, 9}, {0, 15}},
        {{0, 18}, Move::Word, {0, 15}, {0, 20}},
        {{0, 20}, Move::Word, {0, 15}, {0, 20}},
        {{0, 11}, Move::Sentence, {0, 9}, {0, 20}},
        {{0, 2}, Move::Sentence, {0, 0}, {0, 9}},
        {{0, 11}, Move::ParagraphEnd, {0, 0}, {0, 20}},
        // At its first character, the paragraph before is taken too.
        {{1, 0}, Move::ParagraphEnd, {0, 0}, {1, 4}},
        {{0, 11}, Move::Paragraph, {0, 0}, {1, 0}},
        {{0, 11}, Move::Line, {0, 0}, {0, 20}},
    };
    // The distance from the start of the table is printed as the number of the failing case.
    for (const auto& c : cases)
        EXPECT_EQ(Clicked(text, c.at, c.unit), std::pair(c.fixed, c.movable)) << &c - cases;

    Selection(text).SetSelection({0, 3});
    EXPECT_EQ(text.UpdateSelection(nullptr, Move::Word, false), TXT_RESULT::Failed) << "a unit needs a context";
    // The failed call must leave the caret as it was, not half widened.
    EXPECT_TRUE(Selection(text).IsSelectionEmpty());
}

// Keyboard moves leave the fixed point at index 2 throughout and need no device context, unlike
// the units of a click.
TEST_F(SelectionChanges, KeyboardUnitsExtendFromTheMovablePoint)
{
    TextImp& text = Formatted(ParagraphText({u"one two", u"three"}));
    Selection(text).SetSelection({0, 2});
    EXPECT_EQ(text.UpdateSelection(nullptr, Move::NextWord, false), TXT_RESULT::Done);
    EXPECT_EQ(FixedAndMovable(text), std::pair(CharIndex(0, 2), CharIndex(0, 4)));
    EXPECT_EQ(text.UpdateSelection(nullptr, Move::NextWord, false), TXT_RESULT::Done);
    // The second word move has reached the end of the first paragraph at 7. One more character
    // crosses the break to the start of the next.
    EXPECT_EQ(text.UpdateSelection(nullptr, Move::NextChar, false), TXT_RESULT::Done);
    EXPECT_EQ(FixedAndMovable(text), std::pair(CharIndex(0, 2), CharIndex(1, 0)));
    EXPECT_EQ(text.UpdateSelection(nullptr, Move::TextEnd, false), TXT_RESULT::Done);
    // Where the move cannot go on, the selection stays.
    EXPECT_EQ(text.UpdateSelection(nullptr, Move::NextChar, false), TXT_RESULT::Done);
    EXPECT_EQ(FixedAndMovable(text), std::pair(CharIndex(0, 2), CharIndex(1, 5)));
    // The movable point passes over the fixed one, and the selection now runs backwards from 2 to
    // 0.
    EXPECT_EQ(text.UpdateSelection(nullptr, Move::TextStart, false), TXT_RESULT::Done);
    EXPECT_EQ(FixedAndMovable(text), std::pair(CharIndex(0, 2), CharIndex(0, 0)));
}

TEST_F(SelectionChanges, ClearingSavingAndRestoring)
{
    TextImp& text = Formatted(ParagraphText({u"abcdef"}));
    // The selection runs backwards from 4 to 1. Clearing it with false leaves the caret at 4, with
    // true at 1, so the flag decides at which end it collapses.
    Selection(text).SetSelection({{0, 4}, {0, 1}});
    EXPECT_EQ(text.ClearSelection(nullptr, false), TXT_RESULT::Done);
    EXPECT_EQ(FixedAndMovable(text), std::pair(CharIndex(0, 4), CharIndex(0, 4)));
    Selection(text).SetSelection({{0, 4}, {0, 1}});
    text.ClearSelection(nullptr, true);
    EXPECT_EQ(FixedAndMovable(text), std::pair(CharIndex(0, 1), CharIndex(0, 1)));

    EXPECT_EQ(text.SaveOrRestoreSelection(true, nullptr), 0) << "only while the text is edited";
    text.GetSharedData().editMode = EditMode::TextTool;
    EXPECT_EQ(text.SaveOrRestoreSelection(false, nullptr), 0) << "nothing saved";

    STREAMINFO& stream = text.GetStreamInfo();
    Selection(text).SetSelection({{0, 2}, {0, 5}});
    // Attributes waiting for the next typed character are saved with the selection. Saving takes
    // them off the stream, and restoring brings back both the flag and the language.
    stream.insertAttributesPending = true;
    stream.insertAttributes.SetUseLangID(true);
    stream.insertAttributes.SetGlbLang(CGlbLang("DEU"));
    EXPECT_EQ(text.SaveOrRestoreSelection(true, nullptr), 1);
    EXPECT_FALSE(stream.insertAttributesPending);

    // Moves the caret away, so that the selection found afterwards can only have come from the
    // saved one.
    text.MoveCaret(nullptr, 0, 0);
    EXPECT_EQ(text.SaveOrRestoreSelection(false, nullptr), 1);
    EXPECT_EQ(FixedAndMovable(text), std::pair(CharIndex(0, 2), CharIndex(0, 5)));
    EXPECT_TRUE(stream.insertAttributesPending);
    EXPECT_EQ(stream.insertAttributes.GetGlbLang(), CGlbLang("DEU"));
    // Restoring uses the saved entry up.
    EXPECT_TRUE(stream.savedSelections.empty());
}

TEST_F(SelectionChanges, RangesOfTheSelection)
{
    TextImp& text = ParagraphText({u"abc", u"de"});
    Selection(text).SetSelection({{1, 1}, {0, 2}});
    // The selection was made from the second paragraph back to the first, but the range comes out
    // in text order.
    EXPECT_EQ(text.GetSelectionRange(), CharRange(0, 2, 1, 1));
    EXPECT_EQ(text.GetTextRange(), CharRange(0, 0, 1, 2));

    // A range that reaches past the text ends where the text does.
    text.Select(nullptr, {0, 1, 0, 99});
    // "abc" has three characters, so 99 is cut to 3. A paragraph index of 5 is likewise cut to the
    // end of the last paragraph, 1 and 2.
    EXPECT_EQ(text.GetSelectionRange(), CharRange(0, 1, 0, 3));
    text.Select(nullptr, {0, 1, 5, 0});
    EXPECT_EQ(text.GetSelectionRange(), CharRange(0, 1, 1, 2));

    CharRange range;
    Selection(text).SetSelection({{0, 1}, {0, 2}});
    EXPECT_EQ(text.GetInclusiveSelection(range), 1) << "one character is selected";
    // The last index is included here: a selection from 1 to 2 holds one character and gives 1 to
    // 1.
    EXPECT_EQ(range, CharRange(0, 1, 0, 1));
    Selection(text).SetSelection({{0, 1}, {1, 0}});
    EXPECT_EQ(text.GetInclusiveSelection(range), 1);
    // The selection ends before the first character of the next paragraph, so the last index in it
    // is 3, the end of "abc" itself.
    EXPECT_EQ(range, CharRange(0, 1, 0, 3));
    Selection(text).SetSelection({0, 1});
    EXPECT_EQ(text.GetInclusiveSelection(range), 0);

    EXPECT_EQ(text.AreCharactersSelected(), 0) << "not being edited";
    text.GetSharedData().editMode = EditMode::TextTool;
    EXPECT_EQ(text.AreCharactersSelected(), 0);
    Selection(text).SetSelection({{0, 1}, {0, 2}});
    EXPECT_EQ(text.AreCharactersSelected(), 1);
}

TEST_F(SelectionChanges, ThePointerFindsTheNearestPosition)
{
    TextImp& text = Formatted(ParagraphText({u"abc def", u"", u"ghi"}));
    // The table goes from points inside the text to points beside and below it. "abc def" ends at
    // 7, so ten inches to the right of its last character still gives 7, and an inch to the left
    // of its first gives 0. The empty paragraph is hit through the height of its line.
    const struct
    {
        POINT point;
        CharIndex hit;
    } cases[] = {
        {Into(text, {0, 0}), {0, 0}},
        {Into(text, {0, 4}), {0, 4}},
        {Into(text, {2, 1}), {2, 1}},
        {Nudged(PointAt(text, {0, 6}), 10 * kInch), {0, 7}},
        {Nudged(PointAt(text, {0, 0}), -kInch), {0, 0}},
        {{0, text._Line(1).GetPosition().y}, {1, 0}},
        // Below every line, the nearest one still counts.
        {{Into(text, {2, 2}).x, -8 * kInch}, {2, 2}},
    };
    for (const auto& c : cases) {
        CharIndex hit;
        EXPECT_EQ(text.GetClosestParaAndChar(0, c.point, hit.paragraph, hit.character, false, nullptr), 1);
        EXPECT_EQ(hit, c.hit) << &c - cases;
    }
    CharIndex hit;
    // There is no frame with index 3. The call reports failure, and the fresh index must still
    // equal a default one.
    EXPECT_EQ(text.GetClosestParaAndChar(3, {0, 0}, hit.paragraph, hit.character, false, nullptr), 0);
    EXPECT_EQ(hit, CharIndex());
}

TEST_F(SelectionChanges, ThePointerFindsItsColumnAndLooksThroughTheFramesTransformation)
{
    TextImp& text = ParagraphText({u"aaaa aaaa aaaa aaaa"});
    text.SetFrameData(text.Frame(0).GetID(), ColumnsFrame(2, kInch / 2, kInch / 10, kInch / 2, 1));
    Formatted(text);
    // The point below counts as lying over the second column only if the third line has moved
    // there.
    ASSERT_EQ(text._Line(2).columnIndex, 1);
    EXPECT_EQ(text.GetColumnOrigin(text.Frame(0).GetID(), 1), kInch / 2 + kInch / 10);

    // Level with the first line, but over the second column.
    CharIndex hit;
    // Takes x from the second column and y from the first line. A search that went by height alone
    // would find a character of the first column.
    const POINT overSecond{Into(text, {0, 10}).x, text._Line(0).GetPosition().y};
    EXPECT_EQ(text.GetClosestParaAndChar(0, overSecond, hit.paragraph, hit.character, false, nullptr), 1);
    EXPECT_EQ(hit, CharIndex(0, 10));

    FRAMEDATA moved;
    text.GetFrameData(text.Frame(0).GetID(), moved);
    // Shifts the frame by an inch each way. The point is put through the same matrix, so the hit
    // test must undo the transformation to find character 1 again.
    UTLTranslateMatrix(moved.GetTransfo(), kInch, -kInch);
    text.SetFrameData(moved.GetID(), moved);
    Formatted(text);
    const POINT onPage = moved.GetTransfo().Transform(Into(text, {0, 1}));
    EXPECT_EQ(text.GetClosestParaAndChar(0, onPage, hit.paragraph, hit.character, false, nullptr), 1);
    EXPECT_EQ(hit, CharIndex(0, 1));
}

// Runs the overloads that take an identity in place of an index. Both passes must give the same
// results, since identity 7 belongs to no frame.
TEST_F(SelectionChanges, AHostNamesTheFrameOfAPointByItsIdentity)
{
    TextImp& text = Formatted(ParagraphText({u"abc def"}));
    AppendFrame(text, RectangleFrame(kInch, kInch, 2));
    Formatted(text);
    const POINT point = Into(text, {0, 5});
    // An identity that no frame has means the first.
    for (const QmkTxt::FrameID frame : {QmkTxt::FrameID{1}, QmkTxt::FrameID{7}}) {
        // Puts the caret back to 1, so that each pass starts from the same state and an extension
        // is measured from there.
        text.MoveCaret(nullptr, CharIndex(0, 1));
        EXPECT_EQ(FixedAndMovable(text), std::pair(CharIndex(0, 1), CharIndex(0, 1)));
        EXPECT_EQ(text.IsPointOverSelection(frame, point, false), 0);
        EXPECT_EQ(text.UpdateSelection(nullptr, frame, point, Move::ToPoint), 1);
        EXPECT_EQ(FixedAndMovable(text), std::pair(CharIndex(0, 1), CharIndex(0, 5)));
        EXPECT_EQ(text.UpdateSelection(nullptr, 0, 3), 1);
        EXPECT_EQ(FixedAndMovable(text), std::pair(CharIndex(0, 1), CharIndex(0, 3)));
        EXPECT_EQ(text.MoveCaret(nullptr, frame, &point), 1);
        EXPECT_EQ(FixedAndMovable(text), std::pair(CharIndex(0, 5), CharIndex(0, 5)));
        // The selection is empty here, but the point falls on the caret's own position, and that
        // counts as over it. With the caret at 1 the same point did not.
        EXPECT_EQ(text.IsPointOverSelection(frame, point, false), 1);
    }
    // The second frame shows no text.
    EXPECT_EQ(text.UpdateSelection(nullptr, QmkTxt::FrameID{2}, point, Move::ToPoint),
              text.UpdateSelection(nullptr, 1, point, Move::ToPoint));
}

// The same call moves either the caret or the drop caret, depending on whether a drag is armed.
TEST_F(SelectionChanges, APointPlacesTheCaretOrTheDropCaret)
{
    TextImp& text = Formatted(ParagraphText({u"abc def"}));
    AppendFrame(text, RectangleFrame(kInch, kInch, 2));
    Formatted(text);
    const POINT point = Into(text, {0, 5});
    Selection(text).SetSelection({{0, 0}, {0, 2}});
    EXPECT_EQ(text.MoveCaret(nullptr, 0, &point), 1);
    EXPECT_EQ(FixedAndMovable(text), std::pair(CharIndex(0, 5), CharIndex(0, 5)));

    // While a drag is armed, only the drop caret follows, also where the frame shows no text.
    Selection(text).SetSelection({{0, 0}, {0, 2}});
    // From here on the selection must stay as it is, because it is what would be dropped.
    text.BeginDragAndDrop(nullptr);
    EXPECT_EQ(text.MoveCaret(nullptr, 0, &point), 1);
    EXPECT_EQ(text.GetStreamInfo().dropCaret.GetMovableSelectionPoint(), CharIndex(0, 5));
    EXPECT_EQ(text.MoveCaret(nullptr, 1, &point), 1);
    // The second frame has no text, so the drop caret goes to 6, before the last character of the
    // seven in "abc def".
    EXPECT_EQ(text.GetStreamInfo().dropCaret.GetMovableSelectionPoint(), CharIndex(0, 6));
    EXPECT_EQ(FixedAndMovable(text), std::pair(CharIndex(0, 0), CharIndex(0, 2)));
    // A refused effect still ends the drag, so later calls move the ordinary caret again.
    EXPECT_EQ(text.EndDragAndDrop(nullptr, 7), TXT_RESULT::NothingDone) << "an effect the text does not take";
    EXPECT_FALSE(text.GetStreamInfo().dragArmed);

    // Without drag, the end of what the frames before show.
    EXPECT_EQ(text.MoveCaret(nullptr, 1, nullptr), 1);
    EXPECT_EQ(FixedAndMovable(text), std::pair(CharIndex(0, 6), CharIndex(0, 6)));
}

// The selection covers "two " from 4 to 8 and the drop caret is at 6, inside it. Moving the text
// there would put it into itself, so text and selection both stay.
TEST_F(SelectionChanges, ADropIntoTheSelectionChangesNothing)
{
    TextImp& text = Formatted(ParagraphText({u"one two three"}));
    Selection(text).SetSelection({{0, 4}, {0, 8}});
    text.BeginDragAndDrop(nullptr);
    text.GetStreamInfo().dropCaret.SetSelection({0, 6});
    EXPECT_EQ(text.EndDragAndDrop(nullptr, 2), TXT_RESULT::NothingDone);
    EXPECT_EQ(ParagraphsOf(text), std::vector<std::u16string>{u"one two three"});
    EXPECT_EQ(FixedAndMovable(text), std::pair(CharIndex(0, 4), CharIndex(0, 8)));

    // Nor does dropping an empty selection.
    Selection(text).SetSelection({0, 4});
    text.BeginDragAndDrop(nullptr);
    // The drop position is valid this time, at the end of the text, so the refusal is due to the
    // empty selection.
    text.GetStreamInfo().dropCaret.SetSelection({0, 13});
    EXPECT_EQ(text.EndDragAndDrop(nullptr, 2), TXT_RESULT::NothingDone);
    EXPECT_EQ(ParagraphsOf(text), std::vector<std::u16string>{u"one two three"});
}

// Each case drops a selection, then checks the text, the new selection and that a single undo
// brings the old text back.
TEST_F(SelectionChanges, ADroppedSelectionIsMovedOrCopiedAndUndoneInOneStep)
{
    constexpr uint32_t kCopy = 1;
    constexpr uint32_t kMove = 2;
    struct Case
    {
        Paragraphs before;
        CharRange dragged;
        // Counted in the text before the drop, while the selection expected at the end is counted
        // in the text after it.
        CharIndex drop;
        uint32_t effect;
        std::vector<std::u16string> after;
        std::pair<CharIndex, CharIndex> selected;
    };
    // In the first case "one " is taken from 0 to 4 and dropped at 8. The removal shifts the drop
    // position back by 4, so the text lands at 4 and is selected up to 8. A copy removes nothing,
    // so the third case lands at 13 as given. In the fourth, taking out "b", the break and "c"
    // joins the rest into "ad", and the drop at its end gives "adb" and "c".
    const Case cases[] = {
        {{u"one two three"}, {0, 0, 0, 4}, {0, 8}, kMove, {u"two one three"}, {{0, 4}, {0, 8}}},
        {{u"one two three"}, {0, 8, 0, 13}, {0, 0}, kMove, {u"threeone two "}, {{0, 0}, {0, 5}}},
        {{u"one two three"}, {0, 4, 0, 8}, {0, 13}, kCopy, {u"one two threetwo "}, {{0, 13}, {0, 17}}},
        {{u"ab", u"cd"}, {0, 1, 1, 1}, {1, 2}, kMove, {u"adb", u"c"}, {{0, 2}, {1, 1}}},
        // A paragraph break at either end of the selection is carried, and no character beside it.
        {{u"ab", u"cd"}, {0, 1, 1, 0}, {1, 2}, kCopy, {u"ab", u"cdb", u""}, {{1, 2}, {2, 0}}},
        {{u"ab", u"cd"}, {0, 1, 1, 0}, {1, 2}, kMove, {u"acdb", u""}, {{0, 3}, {1, 0}}},
        {{u"ab", u"cd"}, {0, 2, 1, 1}, {1, 2}, kCopy, {u"ab", u"cd", u"c"}, {{1, 2}, {2, 1}}},
        {{u"ab", u"cd"}, {0, 2, 1, 0}, {1, 2}, kCopy, {u"ab", u"cd", u""}, {{1, 2}, {2, 0}}},
    };
    for (const auto& [before, dragged, drop, effect, after, selected] : cases) {
        TextImp& text = Formatted(ParagraphText(before));
        // Editing has to begin and the local undo be enabled before the drop, so that the drop is
        // recorded as an operation.
        ASSERT_TRUE(text.BeginEdit(EditMode::TextTool, nullptr, false));
        text.ImpUndo().EnableLocalUndo(true);
        const std::vector<std::u16string> original = ParagraphsOf(text);
        Selection(text).SetSelection(dragged);
        text.BeginDragAndDrop(nullptr);
        text.GetStreamInfo().dropCaret.SetSelection(drop);

        EXPECT_EQ(text.EndDragAndDrop(nullptr, effect), TXT_RESULT::Done);
        EXPECT_EQ(ParagraphsOf(text), after);
        EXPECT_EQ(FixedAndMovable(text), selected) << "what was dropped is selected";
        // The drop must be recorded under its own kind, not as the deletion and insertion it
        // consists of.
        EXPECT_EQ(text.ImpUndo().GetOperationType(true), UndoAPI::UNDOOPERATION::DragAndDrop);
        UndoAPI::UNDOOPERATION operation{};
        EXPECT_NE(text.ImpUndo().LocalUndo(operation), 0);
        EXPECT_EQ(ParagraphsOf(text), original) << "one step undoes the drop";
        // Closes the editing begun for this case before the next one begins its own.
        text.EndEdit(nullptr, nullptr, false);
    }
}

// The word first clicked remains selected however the pointer moves, so the fixed point changes
// sides when the drag passes in front of it.
TEST_F(SelectionChanges, DraggingByWordsKeepsTheFirstWord)
{
    TextImp& text = Formatted(ParagraphText({u"alpha beta gamma delta"}));
    // Calls through the base class, so that the overloads a host sees are the ones chosen.
    QmkTxt::Text& host = text;
    const QmkTxt::FrameID frame = host.GetFrameID(0);
    // "beta" begins at 6 and takes its trailing space, which gives 11 as the end.
    Clicked(text, {0, 7}, Move::Word);
    ASSERT_EQ(FixedAndMovable(text), std::pair(CharIndex(0, 6), CharIndex(0, 11)));

    // Forward to "gamma", back to "beta", then before it.
    EXPECT_EQ(host.UpdateSelection(m_page.DC(), frame, Into(text, {0, 13}), Move::Word), 1);
    // The word under the pointer ends at 16, without its space, although the click took the space
    // along.
    EXPECT_EQ(FixedAndMovable(text), std::pair(CharIndex(0, 6), CharIndex(0, 16)));
    EXPECT_EQ(host.UpdateSelection(m_page.DC(), frame, Into(text, {0, 2}), Move::Word), 1);
    // Dragging in front of the first word moves the fixed point from its start to 10, the index of
    // its trailing space. The selection then runs backwards, and the next drag forwards must bring
    // the fixed point back to 6.
    EXPECT_EQ(FixedAndMovable(text), std::pair(CharIndex(0, 10), CharIndex(0, 0)))
        << "up to the last index of the first word";
    EXPECT_EQ(host.UpdateSelection(m_page.DC(), frame, Into(text, {0, 19}), Move::Word), 1);
    EXPECT_EQ(FixedAndMovable(text), std::pair(CharIndex(0, 6), CharIndex(0, 22))) << "the first word whole again";
    EXPECT_EQ(host.UpdateSelection(m_page.DC(), frame, Into(text, {0, 13}), Move::ToPoint), 1);
    // A plain move goes to the exact character and leaves the fixed point at the start of the
    // first word.
    EXPECT_EQ(FixedAndMovable(text), std::pair(CharIndex(0, 6), CharIndex(0, 13)));
}

TEST_F(SelectionChanges, DraggingByParagraphs)
{
    TextImp& text = Formatted(ParagraphText({u"one", u"two", u"three", u"four"}));
    QmkTxt::Text& host = text;
    // A click on the second paragraph selects up to the start of the third. The drags below each
    // continue from the selection left by the one before.
    Clicked(text, {1, 1}, Move::Paragraph);
    ASSERT_EQ(FixedAndMovable(text), std::pair(CharIndex(1, 0), CharIndex(2, 0)));

    EXPECT_EQ(host.DragSelect(m_page.DC(), 0, Into(text, {3, 1}), Move::Paragraph), 1);
    // The paragraph under the pointer is taken whole, so the movable point goes to 4, the end of
    // "four", although the pointer is at 1.
    EXPECT_EQ(FixedAndMovable(text), std::pair(CharIndex(1, 0), CharIndex(3, 4)));
    EXPECT_EQ(host.DragSelect(m_page.DC(), 0, Into(text, {0, 1}), Move::Paragraph), 1);
    EXPECT_EQ(FixedAndMovable(text), std::pair(CharIndex(3, 4), CharIndex(0, 0)));
    // A line is not a unit this call takes.
    EXPECT_EQ(host.DragSelect(m_page.DC(), 0, Into(text, {0, 1}), Move::Line), 0);

    // Back over a selection that runs backwards, to the start of the paragraph it is anchored in.
    Selection(text).SetSelection({{2, 0}, {0, 0}});
    EXPECT_EQ(host.DragSelect(m_page.DC(), 0, Into(text, {2, 0}), Move::Paragraph), 1);
    EXPECT_EQ(FixedAndMovable(text), std::pair(CharIndex(3, 0), CharIndex(3, 0)));

    // Drawing back leaves the range that the selection has passed over, whose frames' borders are drawn again.
    Selection(text).SetSelection({{1, 0}, {3, 4}});
    EXPECT_EQ(host.DragSelect(m_page.DC(), 0, Into(text, {2, 1}), Move::Paragraph), 1);
    EXPECT_EQ(FixedAndMovable(text), std::pair(CharIndex(1, 0), CharIndex(2, 5)));
    // The selection now ends at the end of "three", but the visited range still reaches to the end
    // of "four", where it was before being drawn back.
    EXPECT_EQ(Selection(text).ReturnVisited(), CharRange(1, 0, 3, 4));
}

TEST_F(SelectionChanges, TheInnerTestLeavesTheEndsOutAndACaretWithoutAPointGoesToTheFramesLastLine)
{
    TextImp& text = Formatted(ParagraphText({u"one two", u"three"}));
    QmkTxt::Text& host = text;
    const QmkTxt::FrameID frame = host.GetFrameID(0);
    const POINT atTwo = Into(text, {0, 4});
    EXPECT_EQ(host.MoveCaret(m_page.DC(), frame, &atTwo), 1);
    // The two numbers are a paragraph and a character, so the selection runs from "two" into the
    // second paragraph.
    EXPECT_EQ(host.UpdateSelection(m_page.DC(), 1, 3), 1);
    ASSERT_EQ(FixedAndMovable(text), std::pair(CharIndex(0, 4), CharIndex(1, 3)));

    EXPECT_EQ(host.IsPointOverSelection(frame, Into(text, {1, 1}), false), 1);
    EXPECT_EQ(host.IsPointOverSelection(frame, Into(text, {0, 1}), false), 0);
    // The point lies on the selection's first position. The wider test counts that as inside, and
    // the inner one does not.
    EXPECT_EQ(host.IsPointOverSelection(frame, atTwo, false), 1);
    EXPECT_EQ(host.IsPointOverSelection(frame, atTwo, true), 0) << "the inner test leaves the ends out";

    // With no point given, the caret goes to the frame's last line. "three" has five characters,
    // and 4 is the position before the last of them.
    EXPECT_EQ(host.MoveCaret(m_page.DC(), frame, nullptr), 1);
    EXPECT_EQ(FixedAndMovable(text), std::pair(CharIndex(1, 4), CharIndex(1, 4)))
        << "before the last character of the frame's last line";
}

TEST_F(SelectionChanges, TheKeyboardFollowsTheLanguageOfTheText)
{
    // Hebrew has to be listed among the user's keyboards for the switch to be possible. The
    // settings hold for the life of this object, so it is kept until the test ends.
    const HostControl::ScopedUserSettings settings({.otherKeyboards = {CGlbLang("HEB")}});
    TextImp& text = ParagraphText({u""});
    text.EnableRTLText(0);
    // Two runs make up the paragraph: indexes 0 to 2 are English and 3 to 4 Hebrew. The carets at
    // 1 and 4 each lie well inside one of them.
    AppendChars(text._Paragraph(0), u"ab ", CGlbLang("ENU"));
    AppendChars(text._Paragraph(0), u"\u05D0\u05D1", CGlbLang("HEB"));
    Formatted(text);
    text.GetStreamInfo().keyboardFollowsLanguage = true;

    text.MoveCaret(nullptr, 0, 4);
    EXPECT_EQ(WGlbKeyBoard::Instance().GetCurrentKeyBoardLanguage(), CGlbLang("HEB"));
    text.MoveCaret(nullptr, 0, 1);
    // This also prepares what follows: with English active, a caret set among the Hebrew letters
    // would show a switch that should not happen.
    EXPECT_EQ(WGlbKeyBoard::Instance().GetCurrentKeyBoardLanguage(), CGlbLang("ENU"));

    // Nor while text is pasted, nor without the setting.
    text.BeginPasteOperation(nullptr);
    text.MoveCaret(nullptr, 0, 4);
    EXPECT_EQ(WGlbKeyBoard::Instance().GetCurrentKeyBoardLanguage(), CGlbLang("ENU"));
    // The paste is ended before the setting is turned off, so that each of the two conditions is
    // tested alone.
    text.EndPasteOperation();
    text.GetStreamInfo().keyboardFollowsLanguage = false;
    text.MoveCaret(nullptr, 0, 4);
    EXPECT_EQ(WGlbKeyBoard::Instance().GetCurrentKeyBoardLanguage(), CGlbLang("ENU"));
}

// An empty paragraph has no character to take a language from, so its own attribute record is
// asked first, provided that its language is marked as used.
TEST_F(SelectionChanges, InAnEmptyParagraphTheKeyboardFollowsItsRecordElseTheLanguageOfItsEnd)
{
    const HostControl::ScopedUserSettings settings({.otherKeyboards = {CGlbLang("HEB")}});
    TextImp& text = ParagraphText({u"ab", u"", u""});
    text.EnableRTLText(1);
    TXT_Attributes& named = text._Paragraph(1).GetAttributes();
    named.SetGlbLang(CGlbLang("HEB"));
    named.SetUseLangID(true);
    TXT_Attributes& unnamed = text._Paragraph(2).GetAttributes();
    unnamed.SetGlbLang(CGlbLang("HEB"));
    // The record names Hebrew just as the one before does, but the language is marked as not in
    // use, and that alone makes the difference.
    unnamed.SetUseLangID(false);
    Formatted(text);
    text.GetStreamInfo().keyboardFollowsLanguage = true;

    // Hebrew comes first on purpose: the change to English afterwards then proves that the
    // keyboard was really switched and not just left alone.
    text.MoveCaret(nullptr, 1, 0);
    EXPECT_EQ(WGlbKeyBoard::Instance().GetCurrentKeyBoardLanguage(), CGlbLang("HEB"));
    text.MoveCaret(nullptr, 2, 0);
    EXPECT_EQ(WGlbKeyBoard::Instance().GetCurrentKeyBoardLanguage(), CGlbLang("ENU"))
        << "a language out of use gives way to the paragraph end's";
}

} // namespace
