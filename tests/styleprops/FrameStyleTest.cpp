/*
 * Checks how a frame keeps columns, fill, outline and other properties in its style, and how these
 * follow parents, copies and JSON. Column lengths in the style are proportions: getters scale them
 * to the frame's width, while setters for a single length store real lengths and resize the frame.
 * Tests therefore compare the stored value with the scaled one. Fill and outline also exist as
 * handles, which have to follow the style when it is read, reverted or copied to another sheet.
 */
#include "StyleHolders.h"
#include "support/StyleTest.h"

#include <BvnFOM/PaintStyles.h>
#include <BvnUtils/Json.h>

#include <gmock/gmock.h>

namespace {

using FrameColumns = StyleTest;
using FrameStyles = StyleTest;

using Styles::MakePath;
using ::testing::ElementsAre;

// Builds a value whose count matches the list; the remaining columns stay zero. The list may hold
// at most eight entries, since the copy does not check the array's bounds.
TXT_Columns Columns(std::initializer_list<TXT_Column> list, bool equalWidth = false, bool rightToLeft = false)
{
    TXT_Columns columns{static_cast<int32_t>(list.size()), equalWidth, rightToLeft};
    std::ranges::copy(list, columns.column.begin());
    return columns;
}

// Reads the property exactly as stored, without the scaling and the limit on the count that the
// frame's getters apply.
const TXT_Columns& Stored(const BareFrame& frame)
{
    return QmkTxt::GetValue(frame.style, Frame_Columns);
}

TEST_F(FrameColumns, StoredProportionsAreScaledToTheFrame)
{
    BareFrame frame;
    EXPECT_EQ(frame.GetColumns(), Columns({{1000000, 0}}, true));

    SetColumnsStyleProperty(frame.style, Columns({{1, 2}, {1, 9}}));
    // The last gutter separates nothing and is left out: 1 + 2 + 1 = 4. In a frame 1000000 wide,
    // the first column gets 1/4 and its gutter 2/4.
    EXPECT_EQ(frame.GetStyleWidth(), 4);
    EXPECT_EQ(frame.GetColumnWidth(0), 250000);
    EXPECT_EQ(frame.GetColumnGutter(0), 500000);

    frame.width = 10;
    frame.SetRTLColumns(true);
    // A width of 10 * 1/4 = 2.5 is rounded up to 3, and the gutter is 10 * 2/4 = 5. The final
    // gutter of 9 is returned unscaled. The equal-width flag is a property of its own, still at
    // its default of true.
    EXPECT_EQ(frame.GetColumns(), Columns({{3, 5}, {3, 9}}, true, true));

    SetColumnsStyleProperty(frame.style, Columns({{0, 0}, {0, 0}}));
    // The stored widths add up to 0, so scaling has to avoid dividing by that sum.
    EXPECT_EQ(frame.GetColumnWidth(0), 0);
    EXPECT_TRUE(FrameStyle::IsEmpty(Stored(frame)));
    EXPECT_FALSE(FrameStyle::IsEmpty(Columns({{0, 0}, {1, 0}})));
}

TEST_F(FrameColumns, HugeStoredValuesDoNotWrapAround)
{
    BareFrame frame;
    SetColumnsStyleProperty(frame.style, Columns({{INT32_MAX, INT32_MAX}, {INT32_MAX, INT32_MAX}, {INT32_MAX, 0}}));
    // The sum is five times INT32_MAX, which does not fit in 32 bits. Each part is one fifth of
    // 1000000, and column 2 starts after four such parts. The style width itself is capped.
    EXPECT_EQ(frame.GetColumnWidth(1), 200000);
    EXPECT_EQ(frame.GetColumnOrigin(2), 800000);
    EXPECT_EQ(frame.GetStyleWidth(), INT32_MAX);
}

TEST_F(FrameColumns, TheCountNeverExceedsEight)
{
    TXT_Columns many = Columns({{5, 1}});
    many.count = 1000;
    BareFrame frame;
    frame.SetColumns(many);
    EXPECT_EQ(Stored(frame).count, 8);
    frame.ClearColumns();
    frame.SetNumberOfColumns(12);
    EXPECT_EQ(Stored(frame).count, 8);

    // Writes the property directly, past the limit that the frame's setters apply, so the getters
    // have to limit the count themselves.
    QmkTxt::SetValue(frame.style, Frame_Columns, many);
    EXPECT_EQ(frame.GetNumberOfColumns(), 8);
    EXPECT_EQ(frame.GetColumns().count, 8);
    // Index 8 is one past the last possible column, and it throws rather than being ignored.
    EXPECT_THROW(frame.SetColumnWidth(8, 1), std::out_of_range);
}

TEST_F(FrameColumns, Origins)
{
    // Equal columns advance by one width and gutter, 10 + 2 = 12, counted from the other end when
    // running right to left. With unequal ones, the origin sums the columns in between: 10 + 1 +
    // 20 + 2 = 33, or 20 + 2 + 30 + 0 = 52 for the first column from the right.
    const std::pair<TXT_Columns, std::array<int32_t, 3>> cases[] = {
        {Columns({{10, 2}, {10, 2}, {10, 0}}, true), {0, 12, 24}},
        {Columns({{10, 2}, {10, 2}, {10, 0}}, true, true), {24, 12, 0}},
        {Columns({{10, 1}, {20, 2}, {30, 0}}), {0, 11, 33}},
        {Columns({{10, 1}, {20, 2}, {30, 0}}, false, true), {52, 30, 0}},
    };
    for (const auto& [columns, origins] : cases) {
        BareFrame frame;
        // This also sets the frame's width to that of the columns; at the default width the
        // origins would come out scaled.
        frame.SetColumns(columns);
        EXPECT_EQ((std::array{frame.GetColumnOrigin(0), frame.GetColumnOrigin(1), frame.GetColumnOrigin(2)}), origins);
    }
}

TEST_F(FrameColumns, WritingALengthResizesTheFrameAndChangingWhatIsStoredDoesNot)
{
    BareFrame frame;
    frame.SetColumns(Columns({{1, 2}, {1, 0}}));
    // Stretches the stored total of 4 to 400, so the real lengths are now 100, 200 and 100.
    frame.width = 400;
    frame.SetColumnWidth(1, 150);
    frame.SetColumnGutter(0, 50);
    // The scaled lengths were stored before the change: 100, 200, 150 after the first call, then
    // 100, 50, 150 after the second. The frame followed to 450 and then to 300.
    EXPECT_EQ(Stored(frame), Columns({{100, 50}, {150, 0}}));
    EXPECT_EQ(frame.width, 300);

    // Changes the stored 100 to 60 and, like the new count after it, leaves the width at 300 until
    // the recalculation is asked for.
    frame.AdjustColumnWidth(0, -40);
    frame.SetNumberOfColumns(1);
    EXPECT_EQ(frame.width, 300);
    frame.RecalculateRectangleWidth();
    EXPECT_EQ(frame.width, 60);
}

TEST_F(FrameColumns, ChangingTheCountWithSideEffectsResizesTheFrame)
{
    for (const bool startsWithoutColumns : {false, true}) {
        BareFrame frame;
        frame.width = 63500; // Too narrow to be split.
        if (startsWithoutColumns)
            frame.ClearColumns();
        // The frame is too narrow to share out, so each new column gets the whole old width and
        // the frame grows. A frame whose columns were cleared has to behave as one with a single
        // column.
        frame.SetNumberOfColumnsWithSideEffects(3);
        EXPECT_EQ(Stored(frame), Columns({{63500, 127000}, {63500, 127000}, {63500, 0}}, true));
        EXPECT_EQ(frame.width, 3 * 63500 + 2 * 127000);

        frame.SetNumberOfColumnsWithSideEffects(1);
        // Going back to one column leaves that column's width, without any gutter.
        EXPECT_EQ(frame.width, 63500);
    }
}

TEST_F(FrameColumns, EveningOutWritesOnlyWhatChanges)
{
    BareFrame parent;
    parent.SetColumns(Columns({{10, 5}, {20, 6}, {30, 7}}));
    parent.SetColumnsEqual();
    // The first column's width and gutter are repeated, and the last gutter becomes 0. The
    // equal-width flag is not touched by this.
    EXPECT_EQ(Stored(parent), Columns({{10, 5}, {10, 5}, {10, 0}}));
    EXPECT_FALSE(parent.GetColumnsEqualWidth());

    BareFrame child;
    child.SetAppliedFrameStyle(&parent.style, nullptr);
    // The inherited columns are even already, so nothing may be written; an own value would cut
    // the child off from later changes to the parent.
    child.SetColumnsEqual();
    EXPECT_FALSE(child.style.HasOwnProperties());
}

TEST_F(FrameColumns, ComparingLooksAtTheColumnsThatCountAndAtTheFlagProperties)
{
    BareFrame a;
    BareFrame b;
    a.SetColumns(Columns({{10, 5}, {20, 0}}));
    b.SetColumns(Columns({{10, 5}, {20, 0}, {30, 0}}));
    EXPECT_FALSE(a.IsColumnCountEqual(b));
    EXPECT_FALSE(a.IsColumnsEqual(b));
    b.SetNumberOfColumns(2);
    // Columns past the count play no part, so the third one that b had before does not matter.
    EXPECT_TRUE(a.IsColumnsEqual(b));
    // The direction is stored apart from the lengths, yet it takes part in the comparison.
    b.SetRTLColumns(true);
    EXPECT_FALSE(a.IsColumnsEqual(b));

    a.ClearColumns();
    b.SetNumberOfColumns(1);
    // A frame with cleared columns counts as having one.
    EXPECT_TRUE(a.IsColumnCountEqual(b));
}

TEST_F(FrameStyles, FillAndOutlineTravelInTheStyle)
{
    BvnFOM::FOMStyleSheet sheet;
    BareFrame source;
    source.SetFrameFill(RedFill());
    source.SetFrameOutline(OutlineOfWidth(700));
    source.SetVJustify(TXT_VJustify::Bottom);
    const Json::Object json = Json::Parse(source.style.Serialize(sheet)).value();

    BareFrame read;
    read.SetFrameMargin(5);
    read.DeserializeFrameStyle(true, sheet, json);
    // The margin set before reading is gone, so the JSON replaces the style instead of adding to
    // it.
    EXPECT_EQ(read.GetFrameMargin(), 0);
    EXPECT_EQ(read.GetVJustify(), TXT_VJustify::Bottom);
    ASSERT_TRUE(read.UseFrameFill() && read.UseFrameOutline());
    EXPECT_TRUE(read.GetFrameFill()->SameContentsAs(*RedFill()));
    EXPECT_EQ(read.GetFrameOutline()->GetPLMOutline()->width, 700);

    source.SetFrameFill(nullptr);
    read.SetFrameStyle(source.style, &sheet);
    EXPECT_FALSE(read.UseFrameFill());
    // Copying from a frame without an outline removes the override as well as the handle.
    read.CopyFrameOutline(BareFrame());
    EXPECT_FALSE(read.UseFrameOutline());
    EXPECT_FALSE(read.style.DoesOverrideProperty(Frame_Outline));
}

TEST_F(FrameStyles, APartialFillIsLaidOverTheFramesOwn)
{
    Styles::Style colourOnly(nullptr, FillStyleCategoryName);
    colourOnly.SetProperty(FillStyleProperty::PrimaryColor, CLR_COLORSPEC::MakeRGB(9, 0, 0));
    BareFrame frame;
    frame.SetFrameFill(RedFill());

    frame.SetFrameFill(colourOnly, nullptr, true);
    ASSERT_TRUE(frame.UseFrameFill());
    // Only the colour is replaced; the rest of the frame's red fill is kept, so the result matches
    // RedFill(9).
    EXPECT_TRUE(frame.GetFrameFill()->SameContentsAs(*RedFill(9)));

    frame.SetFrameFill(colourOnly, nullptr, false);
    // Without the partial mode the substyle is replaced outright, and nothing of the earlier fill
    // remains in it.
    EXPECT_EQ(*frame.style.GetSubstyle(Frame_Fill), colourOnly);
    frame.SetFrameOutline(OutlineOfWidth(700));
    frame.SetFrameUseFlags({FrameUse::Columns, FrameUse::ColumnCount, FrameUse::PartialFrameFill}, true);
    // The flag for the columns stands for three properties, and the one for their count adds no
    // path here. A partial fill is listed by the colour it overrides, not as a whole.
    EXPECT_THAT(frame.GetUsedFrameProperties(),
                ElementsAre(QmkTxt::PropertyPath{Frame_Outline}, QmkTxt::PropertyPath{Frame_Columns},
                            QmkTxt::PropertyPath{Frame_ColumnsEqualWidth}, QmkTxt::PropertyPath{Frame_ColumnsRTL},
                            MakePath(Frame_Fill, FillStyleProperty::PrimaryColor)));
}

TEST_F(FrameStyles, RevertingBringsBackTheParentsValuesAndHandles)
{
    BvnFOM::FOMStyleSheet sheet;
    BareFrame parent;
    parent.SetFrameFill(RedFill(1));
    BareFrame frame;
    frame.SetFrameMargin(5);
    // Without a parent nothing is reverted, and the margin is kept.
    EXPECT_FALSE(frame.RevertToFrameParent(&sheet));

    frame.SetAppliedFrameStyle(&parent.style, &sheet);
    frame.SetFrameMargin(5);
    frame.SetFrameFill(RedFill(2));
    const QmkTxt::PropertyPaths fillPath = {MakePath(GetFrameStyleCategoryName(), Frame_Fill)};
    EXPECT_TRUE(frame.RevertToFrameStyleProperties(fillPath, &sheet));
    // The fill's override went with the first call, so the second has nothing to do.
    EXPECT_FALSE(frame.RevertToFrameStyleProperties(fillPath, &sheet));
    EXPECT_TRUE(frame.GetFrameFill()->SameContentsAs(*RedFill(1)));
    EXPECT_EQ(frame.GetFrameMargin(), 5);

    // Applying the same frame style again clears the own values, whereas a character record keeps
    // them in that case.
    frame.SetAppliedFrameStyle(&parent.style, &sheet);
    EXPECT_EQ(frame.GetFrameMargin(), 0);

    frame.SetFrameOutline(OutlineOfWidth(700));
    EXPECT_TRUE(frame.RevertToFrameParent(&sheet));
    // The parent has no outline, so the handle must go together with the override.
    EXPECT_FALSE(frame.UseFrameOutline());
}

TEST_F(FrameStyles, CopyingSwappingAndClearing)
{
    BareFrame source;
    source.width = 77;
    source.SetUseVJustify(true);
    source.SetFrameMargin(5);
    source.SetFrameFill(RedFill());

    QmkTxt::DuplicationContext withinTheDocument(QmkTxt::TextHome{});
    BareFrame copy;
    copy.CopyFrom(source, &withinTheDocument, true);
    // The width is a member of the frame and not part of its style, so the copy has to carry it
    // over separately.
    EXPECT_EQ(copy.width, 77);

    BareFrame other;
    other.Swap(copy);
    EXPECT_TRUE(other.UseVJustify());
    EXPECT_EQ(other.GetFrameMargin(), 5);
    // The copy stays within one document, so it shares the source's handle, and swapping moves
    // that handle along.
    EXPECT_EQ(other.GetFrameFill(), source.GetFrameFill());
    // The swap hands over the empty state of the other frame: flags, handles and style properties
    // alike.
    EXPECT_FALSE(copy.UseVJustify() || copy.UseFrameFill() || copy.style.HasOwnProperties());

    other.Clear();
    EXPECT_FALSE(other.UseVJustify() || other.UseFrameFill() || other.style.HasOwnProperties());
}

/// Copies from one document's style sheet to another's.
class ToAnotherSheet final : public QmkTxt::IDuplicationContext,
                             public BvnUtl::DuplicationContextImpl,
                             public QmkSty::DuplicationContextImpl,
                             public BvnFOM::DuplicationContextImpl
{
public:
    ToAnotherSheet() : QmkSty::DuplicationContextImpl(nullptr, nullptr) {}

    BvnFOM::FOMStyleSheet* GetDestinationStyleSheet() const override { return &m_destination; }
    // Records the call instead of changing the style, so a test can tell which styles were
    // remapped and how often.
    void RemapStyleDependencies(Styles::Style* style, bool) const override { remapped.push_back(style); }

    bool IsDeepCopy() const override { return true; }
    TEXTINFO* GetDestinationTextInfo() const override { return nullptr; }
    bool GetPreserveFittedTextInfo() const override { return false; }
    bool GetPreserveSelectedText() const override { return false; }
    bool GetNoCharsForBackupForNewParagraphs() const override { return false; }
    SHAREDDATA* GetSharedDataForNewParagraphs() const override { return nullptr; }
    bool GetShouldDuplicateLevelForNewParagraphs() const override { return false; }
    bool GetOnlyDuplicateLevelListIndirectly() const override { return false; }

    // Mutable because the const override above appends to it. The pointers are not owned and are
    // valid only as long as the copied frames.
    mutable std::vector<Styles::Style*> remapped;

private:
    mutable BvnFOM::FOMStyleSheet m_destination;
};

TEST_F(FrameStyles, ACopyForAnotherSheetGetsHandlesOfItsOwnAndIsRemappedOnRequest)
{
    BareFrame source;
    source.SetFrameFill(RedFill());
    source.SetFrameOutline(OutlineOfWidth(700));
    ToAnotherSheet context;
    BareFrame copy;
    copy.CopyFrom(source, &context, false);
    copy.CopyFrom(source, &context, true);

    // The first copy passed false and must not remap, so the style appears once although it was
    // copied twice.
    EXPECT_THAT(context.remapped, ElementsAre(&copy.style));
    // Handles belong to a sheet, so the copy needs new ones with the same contents.
    EXPECT_NE(copy.GetFrameFill(), source.GetFrameFill());
    EXPECT_TRUE(copy.GetFrameFill()->SameContentsAs(*source.GetFrameFill()));
    EXPECT_NE(copy.GetFrameOutline(), source.GetFrameOutline());
    EXPECT_TRUE(copy.GetFrameOutline()->SameContentsAs(*source.GetFrameOutline()));
}

} // namespace
