/*
 * Covers where laid out lines lie and how dragging a side, a column or a gutter changes a frame.
 * Line tests format a text and then read positions, hit tests and boxes from its lines. Drag tests
 * describe the movement with Drag, pass it to StretchTextFrame and compare the resulting columns,
 * height or offset. The recurring rules are that columns have a minimum width, gutters do not
 * become negative, and room taken from a gutter goes to the column beside it.
 */
#include <gmock/gmock.h>

#include <BvnMath/Matrix.h>

#include "format/LineArray.h"
#include "support/Layout.h"
#include "support/TextTest.h"

namespace {

using namespace QmkTxt;
using testing::ElementsAre;

// A quarter of 254000 units, that is 63500; the expected results below depend on it.
constexpr int32_t kMinColumnWidth = kInch / 4;

/// Two columns of different widths, with a gutter between them.
FRAMEDATA UnequalColumnsFrame(int32_t first, int32_t gutter, int32_t second)
{
    FRAMEDATA frame = RectangleFrame(first + gutter + second, 4 * kInch);
    frame.SetColumns({.count = 2, .equalWidth = false, .column = {{{first, gutter}, {second, 0}}}});
    return frame;
}

// Both the start and the end lie on a common arbitrary point, so the difference between them is
// the drag: positive dx is to the right and positive dy upward.
STRETCHINFO Drag(StretchKind kind, int32_t dx, int32_t dy = 0, int32_t column = 0)
{
    return {.kind = kind, .start = {kInch, kInch}, .end = {kInch + dx, kInch + dy}, .frame = FrameID(1),
            .column = column};
}

std::vector<TXT_Column> ColumnsOf(const TextImp& text)
{
    const TXT_Columns columns = text.Frame(0).GetColumns();
    return {columns.Used().begin(), columns.Used().end()};
}

class Geometry : public TextTest
{
protected:
    /// Until drawing is measured, the lines' rotated cells are given: from the frame's left to the line's width.
    static void GiveCells(TextImp& text)
    {
        for (int32_t index = 0; index < text.NumLines(); ++index) {
            WLine& line = text._Line(index);
            line.extents.rotatedCells = {line.GetPosition().x, line.GetPosition().y + line.ascent,
                                         line.GetPosition().x + kInch, line.GetPosition().y - line.descent};
        }
    }
};

TEST_F(Geometry, ALineCountsTheCharactersSinceThePreviousLineOfItsParagraph)
{
    const std::u16string first = u"abcdefghij\rklmnopqrst\ruv";
    TextImp& text = Formatted(ParagraphText({first, u"wxyz"}));
    ASSERT_THAT(LinesOf(text), ElementsAre(u"abcdefghij", u"\rklmnopqrst", u"\ruv", u"wxyz"));

    std::vector<TXT_LinePosData> data;
    ASSERT_TRUE(text.GetLinePosData(FrameID(1), data));
    std::vector<int32_t> counts;
    for (const TXT_LinePosData& line : data)
        counts.push_back(line.characters);
    // A line break opens the next line, so the second line counts 11: the break and ten letters.
    // The last line starts a new paragraph and counts from there.
    EXPECT_THAT(counts, ElementsAre(10, 11, 3, 4));
    EXPECT_EQ(data[1].frame, FrameID(1));
    EXPECT_EQ(data[1].baseline, text._Line(1).GetPosition().y);
    EXPECT_GT(data[1].top, data[1].baseline);
    EXPECT_LT(data[1].bottom, data[1].baseline);
    EXPECT_EQ(data[1].right, 6 * kInch) << "the column's right side";

    TextImp& artistic = Formatted(ArtisticText(first));
    ASSERT_TRUE(artistic.GetLinePosData(LineRange(0, 1), data));
    EXPECT_EQ(data[0].characters, 10);
    // In artistic text the break before the second line is not counted, so the same ten letters
    // give 10.
    EXPECT_EQ(data[1].characters, 10);
}

TEST_F(Geometry, ALineOfALaterColumnEndsAtThatColumnsRightSide)
{
    TextImp& text = Formatted(MakeText({Words(60)}, ColumnsFrame(2, kInch, kInch / 4, kInch)));
    const int32_t last = text.NumLines() - 1;
    ASSERT_EQ(text._Line(last).columnIndex, 1);
    TXT_LinePosData data;
    ASSERT_TRUE(text.GetLinePosData(last, data));
    // The right side is measured from the frame's left: first column, gutter and second column add
    // up to two and a quarter inches.
    EXPECT_EQ(data.right, kInch + kInch / 4 + kInch);
}

TEST_F(Geometry, LinePositionsOfNothing)
{
    TextImp& text = Formatted(ParagraphText({u"one"}));
    std::vector<TXT_LinePosData> data(2);
    EXPECT_FALSE(text.GetLinePosData(LineRange(3, 2), data));
    EXPECT_FALSE(text.GetLinePosData(LineRange(kNoIndex, 0), data));
    // A refused range leaves the caller's vector as it was.
    EXPECT_EQ(data.size(), 2u);
    EXPECT_FALSE(text.GetLinePosData(LineRange(0, 5), data)) << "past the last line";

    AppendFrame(text, RectangleFrame(kInch, kInch, 2));
    // A frame without lines is a valid question with an empty answer, unlike a range that does not
    // exist.
    EXPECT_TRUE(text.GetLinePosData(FrameID(2), data));
    EXPECT_TRUE(data.empty());
}

TEST_F(Geometry, APointIsOverTextWhereTheTurnedLineIs)
{
    TextImp& text = ParagraphText({u"one two"}, 2 * kInch, kInch);
    FRAMEDATA frame;
    ASSERT_TRUE(text.GetFrameData(FrameID(1), frame));
    frame.GetTransfo() = {.xx = 0, .xy = -1, .tx = 10 * kInch, .yx = 1, .yy = 0, .ty = 0};
    text.SetFrameData(FrameID(1), frame);
    Formatted(text);
    GiveCells(text);

    // A quarter turn anticlockwise takes the frame's (x, y) to (10 inches - y, x).
    const WLine& line = text._Line(0);
    const POINT inFrame{kInch / 2, line.GetPosition().y};
    const POINT over{10 * kInch - inFrame.y, inFrame.x};
    EXPECT_TRUE(text.IsPointOverText(FrameID(1), &over));
    // Three inches further along the line, beyond the one-inch cell.
    const POINT beside{10 * kInch - inFrame.y, inFrame.x + 3 * kInch};
    EXPECT_FALSE(text.IsPointOverText(FrameID(1), &beside));
    // The same point without the turn must miss, which proves that the frame's transformation is
    // applied.
    const POINT unturned = inFrame;
    EXPECT_FALSE(text.IsPointOverText(FrameID(1), &unturned));
    EXPECT_FALSE(text.IsPointOverText(FrameID(1), nullptr));
}

TEST_F(Geometry, TheTextBoxHoldsOnlyLinesThatAreLaidOut)
{
    TextImp& text = ParagraphText({u"one two"});
    // Starts out non-empty, so the check shows that the call overwrites it even when there is
    // nothing to enclose.
    RECT box{1, 1, 1, 1};
    EXPECT_TRUE(text.GetTextBBox(0, box, {.asItLies = true}));
    EXPECT_EQ(box, RECT{}) << "nothing is laid out";

    Formatted(text);
    GiveCells(text);
    // The line still exists and has cells, but it is marked for breaking anew; with asItLies it is
    // left out instead of being laid out again.
    text.SetRebreak(0, REBREAKTYPE::Rebreak);
    EXPECT_TRUE(text.GetTextBBox(0, box, {.asItLies = true, .extent = TextExtent::RotatedCells}));
    EXPECT_EQ(box, RECT{});

    QmkTxt::Text& host = text;
    // Without asItLies the text is laid out first, which replaces the cells given by hand.
    EXPECT_TRUE(host.GetTextBBox(host.GetFrameID(0), box, {.extent = TextExtent::RotatedCells}));
    EXPECT_TRUE(BvnMath::HasArea(box)) << "laid out anew, the line is measured again";
    EXPECT_EQ(box, text._Line(0).GetExtent3(Measure::No));
}

TEST_F(Geometry, DraggingAColumnsSideKeepsItAQuarterInchWide)
{
    TextImp& text = Formatted(MakeText({Words(40)}, UnequalColumnsFrame(120000, 20000, 2 * kInch)));
    const std::vector<std::u16string> before = LinesOf(text);

    // 120000 less 100000 would leave 20000, so the width stops at 63500. The second column keeps
    // its width, which means the frame as a whole gets narrower.
    EXPECT_EQ(text.StretchTextFrame(Drag(StretchKind::ColumnRight, -100000)), TXT_RESULT::Done);
    EXPECT_EQ(ColumnsOf(text)[0].width, kMinColumnWidth);
    EXPECT_EQ(ColumnsOf(text)[1].width, 2 * kInch);
    EXPECT_NE(LinesOf(Formatted(text)), before) << "the text wraps anew";

    // The last argument picks the second column. Its left side moves 10000 outward, and the
    // frame's origin shifts by the same amount so that the right side stays put.
    text.StretchTextFrame(Drag(StretchKind::ColumnLeft, -10000, 0, 1));
    EXPECT_EQ(ColumnsOf(text)[1].width, 2 * kInch + 10000);
    EXPECT_EQ(text.Frame(0).GetTransfo().tx, -10000) << "the frame's left side moves with the drag";
}

TEST_F(Geometry, DraggingTheBottomAboveTheTopLeavesTheFrameOneUnitHigh)
{
    TextImp& text = Formatted(ParagraphText({u"one"}, kInch, kInch));
    // The first drag halves the height; the second would carry the bottom past the top, where the
    // height stops at -1.
    for (const int32_t dy : {kInch / 2, 3 * kInch}) {
        text.StretchTextFrame(Drag(StretchKind::Bottom, 0, dy));
        EXPECT_LE(text.Frame(0).GetRectangleHeight(), -1);
    }
    EXPECT_EQ(text.Frame(0).GetRectangleHeight(), -1);

    text.StretchTextFrame(Drag(StretchKind::Top, 0, kInch));
    // Dragging the top up by an inch adds to the one unit that was left, and the origin rises with
    // it.
    EXPECT_EQ(text.Frame(0).GetRectangleHeight(), -kInch - 1);
    EXPECT_EQ(text.Frame(0).GetTransfo().ty, kInch);
}

TEST_F(Geometry, DraggingAGutterSharesItsRoomWithTheColumnBeside)
{
    // Moving a gutter's start trades room with the column before it, moving its end with the
    // column after it. By 50000 the first column can take just the 20000 the gutter has. By -90000
    // it would shrink to 30000 and stops at 63500, leaving 140000 - 63500 = 76500 for the gutter.
    const struct
    {
        StretchKind kind;
        int32_t dx;
        std::vector<TXT_Column> columns;
    } cases[] = {
        {StretchKind::GutterStart, 5000, {{125000, 15000}, {200000, 0}}},
        {StretchKind::GutterStart, 50000, {{140000, 0}, {200000, 0}}},
        {StretchKind::GutterStart, -90000, {{kMinColumnWidth, 76500}, {200000, 0}}},
        {StretchKind::GutterEnd, 5000, {{120000, 25000}, {195000, 0}}},
        {StretchKind::GutterEnd, -50000, {{120000, 0}, {220000, 0}}},
    };
    for (const auto& [kind, dx, columns] : cases) {
        TextImp& text = MakeText({u"one"}, UnequalColumnsFrame(120000, 20000, 200000));
        text.StretchTextFrame(Drag(kind, dx));
        EXPECT_EQ(ColumnsOf(text), columns) << static_cast<int>(kind) << " by " << dx;
    }
}

TEST_F(Geometry, EqualColumnsStayEqualAndFillTheFrame)
{
    TextImp& text = MakeText({u"one"}, ColumnsFrame(3, 100000, 20000, kInch));
    // The frame stays 340000 wide. The first gutter's end moves from 120000 to 126000, so column
    // and gutter together must be 126000, and three columns with two gutters must fill 340000: a
    // column gets 340000 - 2 * 126000 = 88000 and a gutter 38000.
    text.StretchTextFrame(Drag(StretchKind::GutterEnd, 6000));
    // The gutter after the last column lies outside the frame.
    EXPECT_EQ(ColumnsOf(text), (std::vector<TXT_Column>{{88000, 38000}, {88000, 38000}, {88000, 0}}));

    text.StretchTextFrame(Drag(StretchKind::GutterStart, 3000000, 0, 1));
    // With the gutters used up, 340000 is divided by three and rounded down.
    EXPECT_EQ(ColumnsOf(text), std::vector<TXT_Column>(3, {113333, 0})) << "as wide as the frame allows";

    text.StretchTextFrame(Drag(StretchKind::ColumnRight, 34000));
    // The 34000 is shared by the three columns, about 11333 each, instead of going to the dragged
    // one alone.
    EXPECT_EQ(ColumnsOf(text)[0].width, 124666);
}

TEST_F(Geometry, AGutterThatIsNotThereCannotBeDragged)
{
    // A single column has no gutter, the last column has none after it, and -1 is no column. The
    // call still answers Done; it just leaves the columns alone.
    const struct
    {
        FRAMEDATA frame;
        int32_t column;
    } cases[] = {
        {RectangleFrame(kInch, kInch), 0},
        {ColumnsFrame(3, 100000, 20000, kInch), 2},
        {UnequalColumnsFrame(120000, 20000, 200000), 1},
        {UnequalColumnsFrame(120000, 20000, 200000), -1},
    };
    for (const auto& [frame, column] : cases) {
        for (const StretchKind kind : {StretchKind::GutterStart, StretchKind::GutterEnd}) {
            TextImp& text = MakeText({u"one"}, frame);
            const std::vector<TXT_Column> before = ColumnsOf(text);
            EXPECT_EQ(text.StretchTextFrame(Drag(kind, 5000, 0, column)), TXT_RESULT::Done);
            EXPECT_EQ(ColumnsOf(text), before) << column;
        }
    }
}

TEST_F(Geometry, LinkedFramesAndTheCaretOfACopiedFrame)
{
    TextImp& text = ParagraphText({Words(30)}, kInch, kInch / 2);
    EXPECT_FALSE(text.IsLinked());
    AppendFrame(text, RectangleFrame(kInch, 4 * kInch, 2));
    EXPECT_TRUE(text.IsLinked());

    Formatted(text);
    const std::optional<FrameContent> second = text.Frame(1).GetRanges(LineScope::All);
    ASSERT_TRUE(second);
    // The selection collapses to the first character the second frame shows, and the visited range
    // with it, so nothing of an earlier selection carries over.
    text.InitFrameForTemporaryDuplication(FrameID(2));
    const SELECTION& selection = text.GetStreamInfo().selection;
    EXPECT_TRUE(selection.IsSelectionEmpty());
    EXPECT_EQ(selection.GetSelectionPoint(), second->characters.start);
    EXPECT_EQ(selection.ReturnVisited(), CharRange(second->characters.start, second->characters.start));
}

} // namespace
