/*
 * Checks where caret moves land and which side of an ambiguous index the caret then belongs to.
 * MovedFrom uses the public move, which answers Done even where the caret cannot go on; Work uses
 * the overload that hands back position and affinity and answers NothingDone there. One index can
 * show in two places, at the end of a line and the start of the next or on either side of a change
 * of direction, and the affinity chooses between them. Moves by line or column depend on the
 * layout, so those tests format the text and often assert its lines first. Later tests send key
 * presses, and a random walk checks the limits.
 */
#include <QmkTxt/OnscreenEditing.h>
#include <Windows/Messages.h>
#include <Windows/VirtualKeys.h>
#include <control/DeviceContexts.h>
#include <control/Window.h>

#include <random>

#include "support/Layout.h"

namespace {

using QmkTxt::CharIndex;
using Move = MOVEMENTTYPE;

constexpr CGlbLang kEnglish{"ENU"};
constexpr CGlbLang kArabic{"ARA"};

class CaretMovement : public TextTest
{
protected:
    static CharIndex Caret(const TextImp& text) { return text.GetStreamInfo().selection.GetMovableSelectionPoint(); }
    static SELECTION& Selection(TextImp& text) { return text.GetStreamInfo().selection; }

    // Affinity true ties the caret to the text before the index, false to the text after it. It
    // matters where these two show in different places.
    static void Place(TextImp& text, CharIndex at, bool affinity = false)
    {
        Selection(text).SetSelection(at);
        Selection(text).SetSelectedNext(affinity);
    }

    /// The caret after one public move from `from`.
    static CharIndex MovedFrom(TextImp& text, CharIndex from, Move type)
    {
        // Starts with affinity false, so an ambiguous index is taken with the text after it.
        Place(text, from);
        EXPECT_EQ(text.MoveCaret(nullptr, type), TXT_RESULT::Done);
        EXPECT_TRUE(Selection(text).IsSelectionEmpty());
        return Caret(text);
    }

    /// The worker's answer, position and affinity, from a position with the given old affinity.
    struct Worked
    {
        TXT_RESULT result;
        CharIndex position;
        bool affinity;
    };
    // The old affinity has no parameter, so it is passed by way of the selection. The position
    // comes back in `from`. The answer starts as the opposite of the old affinity, so a result
    // equal to the old one must have been written by the move.
    static Worked Work(TextImp& text, CharIndex from, Move type, bool oldAffinity = false, CaretStep step = {})
    {
        Place(text, from, oldAffinity);
        bool affinity = !oldAffinity;
        const TXT_RESULT result = text.MoveCaret(nullptr, type, from, &affinity, step);
        return {result, from, affinity};
    }

    /// Lines of "aaaa " each, in a frame too narrow for two of them.
    TextImp& Column(int words)
    {
        std::u16string chars;
        // The last word has no space, so word n starts at 5n and three words make 14 characters,
        // with lines at 0, 5 and 10.
        for (int i = 0; i < words; ++i)
            chars += i + 1 < words ? u"aaaa " : u"aaaa";
        TextImp& text = Formatted(ParagraphText({chars}, kInch / 2));
        std::vector<std::u16string> lines(static_cast<size_t>(words), u"aaaa ");
        lines.back() = u"aaaa";
        EXPECT_EQ(LinesOf(text), lines);
        return text;
    }
};

TEST_F(CaretMovement, CharacterStepsPassCombiningMarksAndCrossParagraphs)
{
    TextImp& text = Formatted(ParagraphText({u"e\u0301x", u"yz"}));
    // Character 0 is the letter, 1 its mark and 2 the x. The flag tells whether the caret may stop
    // before a character.
    ASSERT_FALSE(text._Paragraph(0).GetCharacter(1).GetByteFlag2()) << "the mark is no caret stop";

    EXPECT_EQ(MovedFrom(text, {0, 0}, Move::NextChar), CharIndex(0, 2));
    EXPECT_EQ(MovedFrom(text, {0, 2}, Move::PrevChar), CharIndex(0, 0));
    // Going from the end of a paragraph to the start of the next is a step of its own; no
    // character is passed.
    EXPECT_EQ(MovedFrom(text, {0, 3}, Move::NextChar), CharIndex(1, 0));
    EXPECT_EQ(MovedFrom(text, {1, 0}, Move::PrevChar), CharIndex(0, 3));
    EXPECT_TRUE(text.IsSelNext()) << "the end of a paragraph goes with what comes before it";

    // A single step ignores the stops and goes to index 1, between the letter and its mark.
    const Worked single = Work(text, {0, 0}, Move::NextChar, false, {.singleStep = true});
    EXPECT_EQ(single.position, CharIndex(0, 1));
}

TEST_F(CaretMovement, StopsAtTheEndsOfTheText)
{
    TextImp& text = Formatted(ParagraphText({u"ab"}));
    const Worked right = Work(text, {0, 2}, Move::NextChar);
    EXPECT_EQ(right.result, TXT_RESULT::NothingDone);
    EXPECT_EQ(right.position, CharIndex(0, 2));
    EXPECT_TRUE(right.affinity);

    const Worked left = Work(text, {0, 0}, Move::PrevChar);
    EXPECT_EQ(left.result, TXT_RESULT::NothingDone);
    EXPECT_EQ(left.position, CharIndex(0, 0));

    // The public move reports no failure for that, and leaves the caret where it was.
    EXPECT_EQ(MovedFrom(text, {0, 2}, Move::NextChar), CharIndex(0, 2));
    // A move type that gives the caret no target is a failure, unlike a move that is stopped by
    // the end of the text.
    EXPECT_EQ(text.MoveCaret(nullptr, Move::Word), TXT_RESULT::Failed);
}

TEST_F(CaretMovement, ASelectionCollapsesBeforeTheMove)
{
    TextImp& text = Formatted(ParagraphText({u"abcdef"}));
    // Made from right to left: the movable point is the start.
    Selection(text).SetSelection({{0, 4}, {0, 1}});
    EXPECT_EQ(text.MoveCaret(nullptr, Move::NextChar), TXT_RESULT::Done);
    // The step counts from the start of the selection, 1 + 1 = 2. The next case has its movable
    // point at 4 and still counts from 1, giving 0.
    EXPECT_EQ(Caret(text), CharIndex(0, 2));
    EXPECT_TRUE(Selection(text).IsSelectionEmpty());

    Selection(text).SetSelection({{0, 1}, {0, 4}});
    EXPECT_EQ(text.MoveCaret(nullptr, Move::PrevChar), TXT_RESULT::Done);
    EXPECT_EQ(Caret(text), CharIndex(0, 0));

    // A move that means nothing with a selection changes nothing.
    Selection(text).SetSelection({{0, 1}, {0, 4}});
    // A refused move must leave both ends of the selection alone, so the collapse may not happen
    // before the move is known to be possible.
    EXPECT_EQ(text.MoveCaret(nullptr, Move::NextWordStart), TXT_RESULT::Failed);
    EXPECT_EQ(Selection(text).GetSelectionStart(), CharIndex(0, 1));
    EXPECT_EQ(Selection(text).GetSelectionEnd(), CharIndex(0, 4));
}

TEST_F(CaretMovement, LinesKeepTheHorizontalPosition)
{
    TextImp& text = Column(3);
    // The words are alike, so the same horizontal position is the same offset in the line: 2
    // becomes 5 + 2 = 7.
    EXPECT_EQ(MovedFrom(text, {0, 2}, Move::LineDown), CharIndex(0, 7));
    EXPECT_EQ(MovedFrom(text, {0, 12}, Move::LineUp), CharIndex(0, 7));
    EXPECT_EQ(MovedFrom(text, {0, 13}, Move::LineDown), CharIndex(0, 13)) << "the last line goes no further";
    EXPECT_EQ(Work(text, {0, 13}, Move::LineDown).result, TXT_RESULT::NothingDone);
    EXPECT_EQ(Work(text, {0, 2}, Move::LineUp).result, TXT_RESULT::NothingDone);

    EXPECT_EQ(MovedFrom(text, {0, 7}, Move::LineStart), CharIndex(0, 5));
    EXPECT_EQ(MovedFrom(text, {0, 7}, Move::LineEnd), CharIndex(0, 9)) << "before the space that ends the line";
    EXPECT_EQ(MovedFrom(text, {0, 11}, Move::LineEnd), CharIndex(0, 14));
    EXPECT_TRUE(text.IsSelNext());
}

TEST_F(CaretMovement, TheEndOfALineGoesDownAlsoWhereRightToLeftIsEnabled)
{
    // "aaaa " on each line; after its space the caret goes with the first line.
    TextImp& text = ParagraphText({u""}, kInch / 2);
    // The text is short and wholly Latin; enabling right-to-left alone must not change how up and
    // down work.
    text.EnableRTLText(0);
    AppendChars(text._Paragraph(0), u"aaaa aaaa aaaa", kEnglish);
    Formatted(text);
    ASSERT_EQ(LinesOf(text), (std::vector<std::u16string>{u"aaaa ", u"aaaa ", u"aaaa"}));

    const Worked down = Work(text, {0, 5}, Move::LineDown, true);
    EXPECT_EQ(down.result, TXT_RESULT::Done);
    EXPECT_GT(down.position.character, 5);
    EXPECT_LE(down.position.character, 10) << "on the second line";
    EXPECT_EQ(Work(text, {0, 5}, Move::LineUp, true).result, TXT_RESULT::NothingDone) << "it shows on the first";
    EXPECT_LE(Work(text, {0, 10}, Move::LineUp, true).position.character, 5);
}

TEST_F(CaretMovement, UpAndDownGoToTheRowAboveOrBelowWhereAHoleCutsRowsInPieces)
{
    TextImp& text = Formatted(MakeText({Words(100)}, RingFrame()));
    const auto lineOf = [&](CharIndex at) { return text.CurrentLine(at, QmkTxt::LineScope::Valid); };
    const auto rowY = [&](int32_t line) { return text._Line(line).GetPosition().y; };
    int32_t cut = 0;
    // Stops at the first line whose successor continues its row, so `cut` and `cut + 1` are pieces
    // of the same row.
    while (cut + 1 < text.NumLines() && !text._Line(cut + 1).continuesRow)
        ++cut;
    ASSERT_LT(cut + 1, text.NumLines()) << "a row beside the hole";
    ASSERT_TRUE(cut + 3 < text.NumLines() && text._Line(cut + 3).continuesRow) << "and a cut row below it";

    // From each piece of a cut row to the piece on the same side of the next row, and back.
    for (const int32_t piece : {cut, cut + 1}) {
        // One character into the piece, because its first index is also the end of the piece
        // before it.
        const CharIndex from(0, text._Line(piece).GetFirstCharIndex() + 1);
        const CharIndex down = MovedFrom(text, from, Move::LineDown);
        // Lines are numbered piece by piece, so the next line would be the other piece of the same
        // row or the far side of the hole; the same side below is two further on.
        EXPECT_EQ(lineOf(down), piece + 2) << piece;
        EXPECT_LT(rowY(lineOf(down)), rowY(piece));
        const CharIndex up = MovedFrom(text, down, Move::LineUp);
        EXPECT_EQ(lineOf(up), piece) << piece;
    }
}

TEST_F(CaretMovement, LinesReachTheNeighbouringParagraphs)
{
    TextImp& text = Formatted(ParagraphText({u"abcd", u"", u"abcd"}));
    // An empty paragraph still has a line to stop on, with 0 as its sole index, whatever
    // horizontal position the caret comes from.
    EXPECT_EQ(MovedFrom(text, {0, 3}, Move::LineDown), CharIndex(1, 0));
    EXPECT_EQ(MovedFrom(text, {1, 0}, Move::LineDown), CharIndex(2, 0));
    EXPECT_EQ(MovedFrom(text, {2, 4}, Move::LineUp), CharIndex(1, 0));
}

// Shows how the two kinds of word move differ: from the start of the second paragraph, PrevWord
// stops at the end of the first, at 14, while PrevWordStart goes on to the start of its last word,
// at 9.
TEST_F(CaretMovement, WordsAndSentences)
{
    TextImp& text = Formatted(ParagraphText({u"one two  three", u"four", u"It is 3.14 now. Next"}));
    // In the first paragraph the words start at 0, 4 and 9 with two spaces at 7 and 8, and the
    // length is 14. In the third the point inside 3.14 ends no sentence: the first sentence runs
    // to 16, its trailing space included, where Next begins.
    const struct
    {
        CharIndex from;
        Move type;
        CharIndex to;
    } cases[] = {
        {{0, 0}, Move::NextWord, {0, 4}},
        {{0, 5}, Move::NextWord, {0, 9}},
        {{0, 14}, Move::NextWord, {1, 0}},
        {{0, 9}, Move::PrevWord, {0, 4}},
        {{0, 10}, Move::PrevWord, {0, 9}},
        {{1, 0}, Move::PrevWord, {0, 14}},
        {{0, 1}, Move::NextWordStart, {0, 4}},
        // From a space the start of the word after it is only the first of two.
        {{0, 3}, Move::NextWordStart, {0, 9}},
        {{0, 9}, Move::NextWordStart, {1, 0}},
        {{1, 0}, Move::PrevWordStart, {0, 9}},
        {{0, 4}, Move::PrevWordStart, {0, 0}},
        {{0, 6}, Move::ParagraphStart, {0, 0}},
        {{1, 0}, Move::ParagraphStart, {0, 0}},
        {{0, 6}, Move::NextParagraph, {1, 0}},
        {{2, 3}, Move::NextParagraph, {2, 20}},
        {{0, 6}, Move::ParagraphEnd, {0, 14}},
        {{2, 2}, Move::SentenceEnd, {2, 16}},
        {{2, 18}, Move::SentenceStart, {2, 16}},
        {{2, 8}, Move::SentenceStart, {2, 0}},
        {{1, 2}, Move::TextStart, {0, 0}},
        {{1, 2}, Move::TextEnd, {2, 20}},
    };
    // `c` is a reference into the array, so the pointer difference names the failing row.
    for (const auto& c : cases)
        EXPECT_EQ(MovedFrom(text, c.from, c.type), c.to) << &c - cases;

    EXPECT_EQ(Work(text, {2, 20}, Move::NextWordStart).result, TXT_RESULT::NothingDone);
    EXPECT_EQ(Work(text, {0, 0}, Move::PrevWordStart).result, TXT_RESULT::NothingDone);
    // In the last paragraph NextParagraph goes to the end of the text, so it has nothing left to
    // do from there.
    EXPECT_EQ(Work(text, {2, 20}, Move::NextParagraph).result, TXT_RESULT::NothingDone);
    EXPECT_EQ(Work(text, {0, 0}, Move::ParagraphStart).result, TXT_RESULT::NothingDone);
}

TEST_F(CaretMovement, ColumnsAreEnteredAndLeft)
{
    // Two lines in each column of a frame, and the rest in a second frame.
    TextImp& text = ParagraphText({u"aaaa aaaa aaaa aaaa aaaa aaaa"});
    text.SetFrameData(text.Frame(0).GetID(), ColumnsFrame(2, kInch / 2, kInch / 10, kInch / 2, 1));
    AppendFrame(text, RectangleFrame(kInch / 2, kInch, 2));
    Formatted(text);
    std::vector<int32_t> starts;
    for (int32_t i = 0; i < text.NumLines(); ++i) {
        const WLine& line = text._Line(i);
        // The first line opens a column by definition; testing that first keeps line -1 from being
        // asked for.
        if (i == 0 || !line.IsInSameColumn(text._Line(i - 1)))
            starts.push_back(line.GetFirstCharIndex());
    }
    // A column holds two lines of five characters, hence steps of 10. The third start lies in the
    // second frame.
    ASSERT_EQ(starts, (std::vector<int32_t>{0, 10, 20}));

    EXPECT_EQ(MovedFrom(text, {0, starts[1] + 6}, Move::ColumnStart), CharIndex(0, starts[1]));
    // From inside a column, up goes to its own start; from that start, it goes on to the start of
    // the column before.
    EXPECT_EQ(MovedFrom(text, {0, starts[1] + 6}, Move::ColumnUp), CharIndex(0, starts[1]));
    EXPECT_EQ(MovedFrom(text, {0, starts[1]}, Move::ColumnUp), CharIndex(0, starts[0]));
    EXPECT_EQ(MovedFrom(text, {0, 1}, Move::ColumnDown), CharIndex(0, starts[1]));
    // Going down from the last column of a frame leads into the frame linked after it.
    EXPECT_EQ(MovedFrom(text, {0, starts[1]}, Move::ColumnDown), CharIndex(0, starts[2]));
    // The column's last character is the space at 9, and its end is before that space, as for a
    // line.
    EXPECT_EQ(MovedFrom(text, {0, 1}, Move::ColumnEnd), CharIndex(0, starts[1] - 1));
}

TEST_F(CaretMovement, ADirectionBoundaryIsReachedWithBothAffinities)
{
    TextImp& text = ParagraphText({u""});
    text.EnableRTLText(0);
    AppendChars(text._Paragraph(0), u"ab", kEnglish);
    AppendChars(text._Paragraph(0), u"\u0633\u0645", kArabic);
    Formatted(text);
    // Index 2 is after the b and also before the first Arabic letter, which shows at the right end
    // of its run.
    ASSERT_TRUE(text.IsAmbiguous(0, 2));

    // Going right, the stops are 1, then 2 on the Latin side, 2 on the Arabic side, and 3. The
    // position stays the same in the middle step, so a caller has to look at the affinity to see
    // that something happened.
    const Worked arrive = Work(text, {0, 1}, Move::NextChar);
    EXPECT_EQ(arrive.position, CharIndex(0, 2));
    EXPECT_TRUE(arrive.affinity);
    const Worked turn = Work(text, {0, 2}, Move::NextChar, true);
    EXPECT_EQ(turn.position, CharIndex(0, 2)) << "only the side changes";
    EXPECT_FALSE(turn.affinity);
    EXPECT_EQ(Work(text, {0, 2}, Move::NextChar, false).position, CharIndex(0, 3));

    // Back again, the first step only changes the side.
    const Worked back = Work(text, {0, 3}, Move::PrevChar);
    EXPECT_EQ(back.position, CharIndex(0, 2));
    const Worked side = Work(text, {0, 2}, Move::PrevChar);
    // Here the caret starts on the Arabic side, with affinity false, and comes over to the Latin
    // side before it can go on to 1.
    EXPECT_EQ(side.position, CharIndex(0, 2));
    EXPECT_TRUE(side.affinity);
    EXPECT_EQ(Work(text, {0, 2}, Move::PrevChar, true).position, CharIndex(0, 1));
}

TEST_F(CaretMovement, HomeInALeftToRightLineThatStartsWithArabic)
{
    TextImp& text = ParagraphText({u""});
    text.EnableRTLText(0);
    AppendChars(text._Paragraph(0), u"\u0633\u0645", kArabic);
    AppendChars(text._Paragraph(0), u" ab", kEnglish);
    Formatted(text);
    // The leading Arabic letters do not make the paragraph right-to-left, so its lines still start
    // at the left.
    ASSERT_FALSE(text._Paragraph(0).IsRTL());

    const Worked home = Work(text, {0, 4}, Move::LineStart);
    // The leftmost cluster shows the last Arabic letter.
    EXPECT_EQ(home.position, CharIndex(0, 2));
    // Index 2 is also where the space begins, at the right of the Arabic letters. Affinity true
    // ties the caret to the letter before it and so to the left edge.
    EXPECT_TRUE(home.affinity);
    // The logical variant goes to the lowest index of the line, wherever that shows.
    EXPECT_EQ(Work(text, {0, 4}, Move::LineStart, false, {.logical = true}).position, CharIndex(0, 0));
}

TEST_F(CaretMovement, PlacingByIndexClampsAndCollapses)
{
    TextImp& text = ParagraphText({u"abc", u"de"});
    Selection(text).SetSelection({{0, 1}, {1, 1}});
    // The second paragraph has two characters, so 99 becomes 2. The old selection spanned both
    // paragraphs and is given up.
    EXPECT_EQ(text.MoveCaret(nullptr, 1, 99), 1);
    EXPECT_EQ(Caret(text), CharIndex(1, 2));
    EXPECT_TRUE(Selection(text).IsSelectionEmpty());
    // A paragraph past the last one means the end of the text; the character asked for, 1, is then
    // not used.
    EXPECT_EQ(text.MoveCaret(nullptr, 7, 1), 1);
    EXPECT_EQ(Caret(text), CharIndex(1, 2));
    EXPECT_EQ(text.MoveCaret(nullptr, 0, -4), 1);
    EXPECT_EQ(Caret(text), CharIndex(0, 0));

    int32_t paragraph = -1;
    int32_t character = -1;
    text.MoveCaret(nullptr, 1, 1);
    text.GetCaretPosition(&paragraph, &character);
    EXPECT_EQ(CharIndex(paragraph, character), CharIndex(1, 1));
}

TEST_F(CaretMovement, LineQueries)
{
    TextImp& text = Column(2);
    // Preset to a value that is no line, so that the query must have written the 1.
    int32_t line = -2;
    Place(text, {0, 7});
    EXPECT_EQ(text.GetCurrentLine(&line), 2);
    EXPECT_EQ(line, 1);

    POINT origin{1, 1};
    int32_t ascent = -1;
    int32_t descent = -1;
    EXPECT_EQ(text.GetLinePosition(1, &origin, &ascent, &descent), 1);
    EXPECT_EQ(origin, text._Line(1).GetPosition());
    EXPECT_EQ(ascent, text._Line(1).ascent);
    EXPECT_EQ(text.GetLinePosition(-1, &origin, &ascent, nullptr), 1);
    EXPECT_EQ(origin, POINT());
    EXPECT_EQ(ascent, 0);
    EXPECT_EQ(text.GetLinePosition(2, &origin, nullptr, nullptr), 0);
}

class CaretKeys : public CaretMovement
{
protected:
    // The window's state is shared between tests, so it is reset before and after each one.
    CaretKeys() { HostControl::ResetWindow(); }
    ~CaretKeys() override { HostControl::ResetWindow(); }

    // Does not place the caret, so presses in a row carry on from one another, affinity included.
    static CharIndex Pressed(TextImp& text, WPARAM key)
    {
        uint32_t message = WM_KEYDOWN;
        uint32_t flags = 0;
        EXPECT_EQ(HandleKeyStroke(nullptr, &message, key, 0, &text, &flags, nullptr), OnscreenMessageResult::Handled);
        EXPECT_EQ(flags & OnscreenEventFlags::Failed, 0u);
        return Caret(text);
    }

    // Packs the place into one number, frame ID times 10 plus column: 10 and 11 are the two
    // columns of frame 1, and 20 is the first column of frame 2. Columns have to stay below 10 for
    // this.
    static int32_t ColumnOfCaret(TextImp& text)
    {
        QmkTxt::FrameID frame;
        int32_t column = -1;
        text.GetCaretPosition(&frame, &column, nullptr, false);
        return static_cast<int32_t>(static_cast<uint64_t>(frame)) * 10 + column;
    }
};

TEST_F(CaretKeys, ArrowsInColumnsLinkedToAnotherFrame)
{
    // Two lines in each column of the first frame, the rest in the second.
    TextImp& text = ParagraphText({u"aaaa aaaa aaaa aaaa aaaa aaaa", u"e\u0301x ab"});
    text.SetFrameData(text.Frame(0).GetID(), ColumnsFrame(2, kInch / 2, kInch / 10, kInch / 2, 1));
    AppendFrame(text, RectangleFrame(2 * kInch, kInch, 2));
    text.EnableRTLText(1);
    AppendChars(text._Paragraph(1), u"\u0633\u0645", kArabic);
    Formatted(text);
    // Four lines fill the two columns; the wider second frame takes the rest of the first
    // paragraph on one line and the second paragraph on another.
    ASSERT_EQ(LinesOf(text).size(), 6u);

    Place(text, {0, 2});
    EXPECT_EQ(Pressed(text, VK_DOWN), CharIndex(0, 7)) << "the same place in the line below";
    EXPECT_EQ(ColumnOfCaret(text), 10);
    // The next column lies to the right of the caret's horizontal position, so the nearest place
    // in its first line is that line's start.
    EXPECT_EQ(Pressed(text, VK_DOWN), CharIndex(0, 10));
    EXPECT_EQ(ColumnOfCaret(text), 11) << "into the next column";
    EXPECT_EQ(Pressed(text, VK_DOWN), CharIndex(0, 15));
    EXPECT_GT(Pressed(text, VK_DOWN).character, 20);
    EXPECT_EQ(ColumnOfCaret(text), 20) << "into the next frame";

    Place(text, {1, 0});
    EXPECT_EQ(Pressed(text, VK_RIGHT), CharIndex(1, 2)) << "the letter and its mark in one step";
    EXPECT_EQ(Pressed(text, VK_LEFT), CharIndex(1, 0));

    // Into the Arabic word: the boundary is reached on the Latin side first, then passed on the other.
    Place(text, {1, 5});
    EXPECT_EQ(Pressed(text, VK_RIGHT), CharIndex(1, 6));
    EXPECT_TRUE(text.IsSelNext());
    EXPECT_EQ(Pressed(text, VK_RIGHT), CharIndex(1, 6));
    EXPECT_FALSE(text.IsSelNext());
    EXPECT_EQ(Pressed(text, VK_RIGHT), CharIndex(1, 7));
}

TEST_F(CaretMovement, ALineBreakStartsTheLineAfterIt)
{
    TextImp& text = Formatted(ParagraphText({u"abc\rdef"}));
    // The break at index 3 is the first character of the second line, though the caret before it
    // shows on the first. So the second line's first caret place is 4, not the line's first
    // character index.
    ASSERT_EQ(LinesOf(text), (std::vector<std::u16string>{u"abc", u"\rdef"}));

    // Before the break the caret shows at the end of the first line, after it at the start of the second.
    EXPECT_EQ(MovedFrom(text, {0, 1}, Move::LineEnd), CharIndex(0, 3));
    EXPECT_EQ(MovedFrom(text, {0, 6}, Move::LineStart), CharIndex(0, 4));
    EXPECT_EQ(MovedFrom(text, {0, 6}, Move::LineEnd), CharIndex(0, 7));
    // One letter into the first line matches one letter after the break, 4 + 1 = 5, and back up
    // from 5 gives 1.
    EXPECT_EQ(MovedFrom(text, {0, 1}, Move::LineDown).character, 5);
    EXPECT_EQ(Work(text, {0, 3}, Move::LineUp).result, TXT_RESULT::NothingDone) << "the caret is on the first line";
    EXPECT_EQ(MovedFrom(text, {0, 5}, Move::LineUp).character, 1);
    EXPECT_EQ(MovedFrom(text, {0, 2}, Move::NextChar), CharIndex(0, 3));
    EXPECT_TRUE(text.IsSelNext()) << "before the break, with the line it ends";
    EXPECT_EQ(MovedFrom(text, {0, 3}, Move::NextChar), CharIndex(0, 4));
    EXPECT_EQ(MovedFrom(text, {0, 4}, Move::PrevChar), CharIndex(0, 3));
    EXPECT_TRUE(text.IsSelNext());
}

TEST_F(CaretKeys, TheEditorTellsTheHostOfANewColumn)
{
    TextImp& text = ParagraphText({u"aaaa aaaa aaaa aaaa aaaa aaaa"});
    text.SetFrameData(text.Frame(0).GetID(), ColumnsFrame(2, kInch / 2, kInch / 10, kInch / 2, 1));
    AppendFrame(text, RectangleFrame(2 * kInch, kInch, 2));
    text.GetSharedData().typeAssistOff = true;
    Formatted(text);

    const HostControl::PageBitmap page({0, 0, 4 * kInch, -4 * kInch}, 72);
    TXT_OnscreenEditRecord record;
    record.text = &text;
    // Makes the editor start at the paragraph and character given below, here index 2 on the first
    // line.
    record.flags = OnscreenEditFlags::PlaceAtIndex;
    record.editMode = EditMode::TextTool;
    record.frame = text.Frame(0).GetID();
    record.paragraph = 0;
    record.character = 2;
    TXT_OnscreenEditStateData* state = TXTEDT_BeginOnscreenEditing(nullptr, page.DC(), &record);
    ASSERT_NE(state, nullptr);
    // The flags start at zero for each press, so a change of column reported earlier cannot show
    // up again.
    const auto down = [&] {
        uint32_t flags = 0;
        TXTEDT_OnscreenEditingProc(state, page.DC(), WM_KEYDOWN, VK_DOWN, 0, nullptr, &flags, nullptr);
        return flags & OnscreenEventFlags::CaretChangedColumn;
    };
    // With two lines to a column, the first and third presses stay in their column, and the second
    // and fourth leave it.
    EXPECT_EQ(down(), 0u);
    EXPECT_EQ(Caret(text), CharIndex(0, 7));
    EXPECT_NE(down(), 0u) << "the second column";
    EXPECT_EQ(Caret(text), CharIndex(0, 10));
    EXPECT_EQ(down(), 0u);
    EXPECT_NE(down(), 0u) << "the second frame";
    TXTEDT_EndOnscreenEditing(&state, page.DC());
}

TEST_F(CaretMovement, RandomMovesKeepTheCaretInTheText)
{
    // Mixes what the moves treat specially: a line break, an empty paragraph that gets Arabic
    // below, combining marks, and enough words to fill columns and a second frame.
    TextImp& text = ParagraphText({u"one two\rthree", u"", u"e\u0301e\u0301 four. Five", u"six seven eight nine ten"});
    text.SetFrameData(text.Frame(0).GetID(), ColumnsFrame(2, kInch, kInch / 10, kInch / 2, 1));
    AppendFrame(text, RectangleFrame(kInch, kInch, 2));
    text.EnableRTLText(1);
    AppendChars(text._Paragraph(1), u"\u0633\u0645 ab \u0644\u0627", kArabic);
    Formatted(text);
    const HostControl::PageBitmap page({0, 0, 4 * kInch, -4 * kInch}, 72);

    // The seed is fixed and the generator's sequence is laid down by the standard, so a failing
    // step number can be run again.
    std::mt19937 random(20261228);
    // The character may equal the paragraph's length, since the caret can stand after the last
    // character.
    const auto valid = [&](CharIndex index) {
        return index.paragraph >= 0 && index.paragraph < text.NumParagraphs() && index.character >= 0 &&
               index.character <= text.NumCharacters(index.paragraph);
    };
    for (int step = 0; step < 3000; ++step) {
        const auto type = static_cast<Move>(random() % 26);
        __DVXDC* dc = random() % 2 ? page.DC() : nullptr;
        // About a third of the steps extend the selection, so later moves also start from a range.
        // Return values are not looked at: a move may be refused, as long as both ends stay valid.
        if (random() % 3 == 0)
            text.UpdateSelection(dc, type, random() % 2 == 0);
        else
            text.MoveCaret(dc, type);
        const SELECTION& selection = Selection(text);
        ASSERT_TRUE(valid(selection.GetFixedSelectionPoint()) && valid(selection.GetMovableSelectionPoint()))
            << "step " << step << ", move " << static_cast<int>(type);
    }

    // In left-to-right text a step to the right and one back come home.
    for (int32_t paragraph : {0, 2, 3}) {
        // Paragraph 1 is left out because of its Arabic, where a step may change just the side.
        // The end of each paragraph is not tried as a start.
        for (int32_t character = 0; character < text.NumCharacters(paragraph); ++character) {
            // A combining mark is no caret stop, so a step back would come to its letter instead
            // of the start.
            if (!text._Paragraph(paragraph).GetCharacter(character).GetByteFlag2())
                continue;
            const CharIndex start(paragraph, character);
            Place(text, start);
            text.MoveCaret(nullptr, Move::NextChar);
            text.MoveCaret(nullptr, Move::PrevChar);
            EXPECT_EQ(Caret(text), start);
        }
    }
}

} // namespace
