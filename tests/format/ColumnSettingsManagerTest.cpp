/*
 * Drives the column settings logic without a dialog: a derived editor starts from a list of widths
 * and gutters, receives a typed value or a count, and reports the layout that results. Tables of
 * such edits pin down which parts give up room, in which order, and where they stop. The typed
 * value has to be stored in the editor before the change handler is called, since the handler is
 * passed only the column number.
 */
#include <QmkTxt/ColumnSettingsManager.h>

#include <gmock/gmock.h>

#include <cmath>
#include <vector>

namespace {

using ::testing::DoubleNear;
using ::testing::Pointwise;

/// Widths and gutters from left to right, in inches.
using Layout = std::vector<double>;

enum class Frame
{
    // The total stays, so room for one part is taken from the others, and room that it frees goes
    // to them.
    Fixed,
    // The total follows the edit, up to 1000 inches: a middle column typed as 5000 stops at 997.5
    // beside 2.5 inches of other parts.
    Growing,
};

enum class Widths
{
    Own,
    // A typed width or gutter applies to all columns. In a fixed frame the other kind shares what
    // is left: three widths of 0.5 in 3.5 inches leave 2 inches, so 1 for each gutter.
    Equal,
};

class Editor : public WColumnSettingsManager
{
public:
    // The list starts and ends with a width, so five entries make (5 + 1) / 2 = 3 columns.
    Editor(const Layout& layout, Frame frame, Widths widths = Widths::Own)
    {
        TXT_Columns initial;
        initial.count = static_cast<int>(layout.size() + 1) / 2;
        initial.equalWidth = widths == Widths::Equal;
        for (size_t i = 0; i < layout.size(); ++i) {
            // Even entries are widths and odd ones gutters, converted at 254000 units to the inch
            // and rounded to the nearest unit.
            TXT_Column& column = initial.column[i / 2];
            (i % 2 ? column.gutter : column.width) = static_cast<int32_t>(std::lround(layout[i] * 254000));
        }
        OnInit(initial, 1, frame == Frame::Fixed);
    }

    void SetUiNumColumns(int count) override { shownCount = count; }
    void ShowAllData() override { ++timesShown; }

    // Gives the layout in the form that the constructor takes, so the gutter after the last column
    // is dropped. There must be at least one column in use.
    Layout Current() const
    {
        Layout layout;
        for (const TXT_Column& column : columns.Used())
            layout.insert(layout.end(), {DvxToInch(column.width), DvxToInch(column.gutter)});
        layout.pop_back();
        return layout;
    }

    // Stays 0 when the manager does not set the count in the UI, which is what a 0 under "shown"
    // expects in the count cases.
    int shownCount = 0;
    int timesShown = 0;
};

// Room is taken in thousandths of an inch, each of which may drop a unit.
auto Is(const Layout& layout, double tolerance = 0.005)
{
    // Pointwise also demands equal lengths, so a wrong number of columns fails too.
    return Pointwise(DoubleNear(tolerance), layout);
}

struct Edit
{
    const char* what;
    Layout before;
    Frame frame;
    Widths widths;
    // Counted from 1. A number outside the columns in use leaves the layout as it was.
    int column;
    double typed;
    Layout after;
};

TEST(ColumnSettings, AWiderColumnTakesItsRoomInStepsAndTheFrameKeepsItsWidth)
{
    Editor editor({1, 0.25, 1, 0.25, 1}, Frame::Fixed);
    editor.editWidth = 1.5;
    editor.OnChangeWidth(2);

    EXPECT_THAT(editor.Current(), Is({1, 0.25, 1.499, 0.25, 0.501}, 0.0005));
    // The field is set to the width that was reached, not left at the 1.5 that was typed.
    EXPECT_NEAR(editor.editWidth, 1.499, 1e-9);
    EXPECT_EQ(editor.frameWidth, 3.5);
    EXPECT_EQ(editor.timesShown, 1);
}

TEST(ColumnSettings, TypingAWidth)
{
    using enum Frame;
    using enum Widths;
    const Layout three = {1, 0.25, 1, 0.25, 1};
    // Widths stop at 0.25 and gutters at 0. For 2.05 the second column needs 1.05 more: the third
    // gives 0.75 and the gutters 0.15 each. For 2.5 it needs 1.5: 0.75 from the third, 0.5 from
    // both gutters and the last 0.25 from the first.
    const Edit edits[] = {
        {"gutters give way after later columns", three, Fixed, Own, 2, 2.05, {1, 0.1, 2.05, 0.1, 0.25}},
        {"earlier columns give way last", three, Fixed, Own, 2, 2.5, {0.75, 0, 2.5, 0, 0.25}},
        {"no more than there is", three, Fixed, Own, 2, 50, {0.25, 0, 3, 0, 0.25}},
        {"later columns share the loss", three, Fixed, Own, 1, 0.1, {0.25, 0.25, 1.375, 0.25, 1.375}},
        {"gutters take the last column's loss", three, Fixed, Own, 3, 0.5, {1, 0.5, 1, 0.5, 0.5}},
        {"a single column cannot grow", {2}, Fixed, Own, 1, 3, {2}},
        {"nor shrink", {2}, Fixed, Own, 1, 1, {2}},
        {"no such column", three, Fixed, Own, 4, 2, three},
        {"the frame grows", three, Growing, Own, 2, 4, {1, 0.25, 4, 0.25, 1}},
        {"up to its limit", three, Growing, Own, 2, 5000, {1, 0.25, 997.5, 0.25, 1}},
        {"gutters take the rest", three, Fixed, Equal, 1, 0.5, {0.5, 1, 0.5, 1, 0.5}},
        {"too narrow", three, Fixed, Equal, 1, 0.1, {0.25, 1.375, 0.25, 1.375, 0.25}},
        {"too wide", {1, 1, 1}, Fixed, Equal, 1, 9, {1.5, 0, 1.5}},
        {"all grow", three, Growing, Equal, 1, 2, {2, 0.25, 2, 0.25, 2}},
        {"up to the limit", {1, 2, 1}, Growing, Equal, 1, 499.5, {499, 2, 499}},
    };
    for (const Edit& edit : edits) {
        Editor editor(edit.before, edit.frame, edit.widths);
        editor.editWidth = edit.typed;
        editor.OnChangeWidth(edit.column);
        EXPECT_THAT(editor.Current(), Is(edit.after)) << edit.what;
    }
}

TEST(ColumnSettings, TypingAGutter)
{
    using enum Frame;
    using enum Widths;
    const Layout three = {1, 0.25, 1, 0.25, 1};
    // A second gutter of 1.5 needs 1.25 more: the third column gives 0.75, then the first two 0.25
    // each. A negative gutter becomes 0, and in a growing frame a gutter stops at 200 inches.
    const Edit edits[] = {
        {"later columns give way first", three, Fixed, Own, 1, 0.75, {1, 0.75, 0.75, 0.25, 0.75}},
        {"then earlier ones", three, Fixed, Own, 2, 1.5, {0.75, 0.25, 0.75, 1.5, 0.25}},
        {"then the other gutters", three, Fixed, Own, 2, 300, {0.25, 0, 0.25, 2.75, 0.25}},
        {"later columns share the loss", three, Fixed, Own, 1, -1, {1, 0, 1.125, 0.25, 1.125}},
        {"the last column has no gutter to take room for", three, Fixed, Own, 3, 1, three},
        {"no such column", three, Fixed, Own, 0, 1, three},
        {"the frame grows", three, Growing, Own, 1, 300, {1, 200, 1, 0.25, 1}},
        {"widths take the rest", three, Fixed, Equal, 1, 1, {0.5, 1, 0.5, 1, 0.5}},
        {"too wide", three, Fixed, Equal, 1, 9, {0.25, 1.375, 0.25, 1.375, 0.25}},
        {"all grow", three, Growing, Equal, 1, 2, {1, 2, 1, 2, 1}},
    };
    for (const Edit& edit : edits) {
        Editor editor(edit.before, edit.frame, edit.widths);
        editor.editGutter = edit.typed;
        editor.OnChangeGutter(edit.column);
        EXPECT_THAT(editor.Current(), Is(edit.after)) << edit.what;
    }
}

TEST(ColumnSettings, ChangingTheCount)
{
    using enum Frame;
    using enum Widths;
    // Asked for eight columns in 0.9 inch, the manager settles on three of 0.3, as four would fall
    // below 0.25. In "the last is copied", 3, 1, 2, 1, 2 would take 9 inches, so all parts shrink
    // by 6 / 9 to keep the frame.
    const struct
    {
        const char* what;
        Layout before;
        Frame frame;
        Widths widths;
        int asked;
        int shown;
        Layout after;
    } cases[] = {
        {"split", {6}, Fixed, Equal, 4, 4, {1.125, 0.5, 1.125, 0.5, 1.125, 0.5, 1.125}},
        {"split as far as it goes", {1.5}, Fixed, Equal, 8, 2, {0.5, 0.5, 0.5}},
        {"gutters give way", {0.25, 0.75, 0.25}, Fixed, Equal, 3, 3, {0.25, 0.25, 0.25, 0.25, 0.25}},
        {"then the count", {0.4, 0.1, 0.4}, Fixed, Equal, 8, 3, {0.3, 0, 0.3, 0, 0.3}},
        {"joined", {2, 0.5, 2}, Fixed, Equal, 1, 1, {4.5}},
        {"repeated", {2}, Growing, Equal, 3, 0, {2, 0.5, 2, 0.5, 2}},
        {"halved", {2.5}, Fixed, Own, 2, 0, {1, 0.5, 1}},
        {"the last is copied", {3, 1, 2}, Fixed, Own, 3, 0, {2, 2.0 / 3, 4.0 / 3, 2.0 / 3, 4.0 / 3}},
        {"the rest is stretched", {1, 1, 2, 1, 3}, Fixed, Own, 2, 0, {2, 2, 4}},
        {"one is left", {1, 1, 2, 1, 3}, Fixed, Own, 0, 0, {8}},
        {"appended", {1, 1, 2}, Growing, Own, 4, 4, {1, 1, 2, 0.5, 0.25, 0.5, 0.25}},
        {"with smaller gutters", {999}, Growing, Own, 3, 3, {999, 0.25, 0.25, 0.25, 0.25}},
        {"as many as fit", {999.6}, Growing, Own, 5, 2, {999.6, 0, 0.25}},
        {"cut off", {1, 1, 2, 1, 3}, Growing, Own, 2, 0, {1, 1, 2}},
    };
    for (const auto& [what, before, frame, widths, asked, shown, after] : cases) {
        Editor editor(before, frame, widths);
        editor.OnChangeNumColumns(asked);
        EXPECT_THAT(editor.Current(), Is(after, 0.001)) << what;
        EXPECT_EQ(editor.shownCount, shown) << what;
        // Current leaves this gutter out, so it needs a check of its own.
        EXPECT_EQ(editor.columns.Used().back().gutter, 0) << what;
    }
}

TEST(ColumnSettings, NeverHoldsMoreThanEightColumns)
{
    Editor editor({20}, Frame::Fixed);
    editor.OnChangeNumColumns(100);
    // The count already stands at eight, so one more column must change neither it nor the frame.
    editor.AddOneColumn();
    EXPECT_EQ(editor.columns.count, 8);
    EXPECT_NEAR(editor.GetFrameWidth(), 20, 0.001);
}

TEST(ColumnSettings, SwitchingEqualWidthsOnEvensTheColumnsOutAroundTheFirstGutter)
{
    Editor editor({1, 0.5, 2, 1.5, 2}, Frame::Fixed);
    editor.SetEqualWidth(true, 2);
    // The frame is 7 inches wide. Two gutters of 0.5 leave 6, which makes 2 for each column.
    EXPECT_THAT(editor.Current(), Is({2, 0.5, 2, 0.5, 2}));
}

} // namespace
