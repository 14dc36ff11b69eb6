/*
 * Checks how a text is turned into one curve plus parallel arrays that say which points belong to
 * which letter or shape. The tests call the text's outline functions on underlined, filled, blank,
 * graphic and selected content, and compare the arrays with the records behind them. Each colour
 * entry gives the index of its first point, and a negative index ends the array. The last test
 * drives the collecting device directly to check its clipping and its empty result.
 */
#include <QmkTxt/Outlines.h>

#include <BvnPlatform/ScopeGuard.h>

#include <cstdlib>

#include "render/OutlineDevice.h"
#include "support/FormattingTest.h"
#include "support/Layout.h"
#include "support/Paragraphs.h"

using namespace QmkTxt;

namespace {

/// Frees what the text hands over.
struct Received
{
    TXT_CharColors* colours = nullptr;
    TXT_CharOrigins* origins = nullptr;
    int32_t* graphicStarts = nullptr;

    // Entries before the negative index own their fill and outline, which are deleted one by one;
    // the arrays themselves come from the C allocator and need free. The paints must go first,
    // since the pointers to them live in the colour array. Null arrays are skipped.
    ~Received()
    {
        for (TXT_CharColors* entry = colours; entry && entry->PointIndex() >= 0; ++entry) {
            delete entry->fill;
            delete entry->outline;
        }
        std::free(colours);
        std::free(origins);
        std::free(graphicStarts);
    }
};

using TextOutlines = TextTest;

TEST_F(TextOutlines, UnderlinedLettersBecomeTwoGlyphsAndOneShapeThatEndsInTheTotal)
{
    TextImp& text = ParagraphText({u"A B"});
    PARAGRAPH& paragraph = text._Paragraph(0);
    // The space is underlined too, so the line runs unbroken beneath both letters and forms a
    // single shape.
    for (int32_t i = 0; i < 3; ++i) {
        paragraph.Characters().ApplyAttributes(
            i, UsingFontProperty(FontProperty::Underline, &CharacterStyle::SetUnderline, UNDERLINE::Thin),
            paragraph.GetAttributes());
    }

    QmkCrv::Polycurve outline;
    Received got;
    ASSERT_TRUE(text.GetOutlines(outline, &got.colours, &got.origins, false, FrameID{1}, &got.graphicStarts));
    ASSERT_NE(got.colours, nullptr);
    std::vector<int32_t> kinds;
    size_t count = 0;
    // The loop stops at the terminator, so count ends as the number of real entries and as the
    // terminator's index.
    for (; got.colours[count].PointIndex() >= 0 && count < 10; ++count)
        kinds.push_back(got.colours[count].flags & (TXT_CharColors::kGlyph | TXT_CharColors::kShape));
    EXPECT_THAT(kinds, testing::ElementsAre(TXT_CharColors::kGlyph, TXT_CharColors::kGlyph, TXT_CharColors::kShape));
    // The terminator holds the curve's total number of points, negated, which gives the last entry
    // an end as well as marking the end of the array.
    EXPECT_EQ(got.colours[count].PointIndex(), -static_cast<int32_t>(outline.GetCount()));
    // The difference between two neighbouring indices is the number of points in the first of the
    // two.
    EXPECT_GT(got.colours[1].PointIndex(), got.colours[0].PointIndex() + 4) << "a letter has a real contour";
    EXPECT_NE(got.colours[0].fill, nullptr);

    // The origins are the pen positions of the letters, in order.
    const std::vector<CharOutlineInfo> records = text.GetOutlineInfo(false, false, {-1, -1});
    // Records and array entries run in parallel, so records[i] can be compared with origins[i].
    ASSERT_EQ(records.size(), count);
    EXPECT_EQ(got.origins[0].x, records[0].position.x);
    EXPECT_LT(got.origins[0].x, got.origins[1].x);
    EXPECT_EQ(got.origins[1].y, records[1].position.y);
    EXPECT_EQ(got.graphicStarts, nullptr);
}

TEST_F(TextOutlines, AFrameFillIsAShapeWithItsOwnPaint)
{
    FRAMEDATA frame = RectangleFrame(2 * kInch, kInch);
    frame.SetFrameFill(UniformFill(kBlue));
    TextImp& text = MakeText({u"  "}, frame);

    QmkCrv::Polycurve outline;
    Received got;
    ASSERT_TRUE(text.GetOutlines(outline, &got.colours, &got.origins, false, FrameID{1}, &got.graphicStarts));
    ASSERT_NE(got.colours, nullptr);
    // Four corners and the return to the first make five points, hence the -5 in the terminator
    // below.
    ASSERT_EQ(outline.GetCount(), 5u) << "a closed rectangle, and nothing for the spaces";
    EXPECT_TRUE(got.colours[0].IsShape());
    EXPECT_FALSE(got.colours[0].IsGlyph());
    EXPECT_EQ(got.colours[0].PointIndex(), 0);
    EXPECT_TRUE(Paints(got.colours[0].fill, kBlue));
    EXPECT_EQ(got.colours[0].outline, nullptr);
    EXPECT_EQ(got.colours[1].PointIndex(), -5);
    EXPECT_EQ(got.colours[1].fill, nullptr);
    EXPECT_EQ(got.graphicStarts, nullptr) << "there is no inline graphic";

    // The frame starts at y 0 and extends downwards into negative y.
    EXPECT_EQ(outline.GetTightBBox(), (RECT{0, 0, 2 * kInch, -kInch}));
    EXPECT_TRUE(text.GetStreamInfo().outlineBoxValid);
    EXPECT_EQ(text.GetStreamInfo().outlineBox, outline.GetTightBBox());
}

TEST_F(TextOutlines, SpacesAloneLeaveTheCurveAsItWasAndTheArraysNull)
{
    TextImp& text = ParagraphText({u"   "});
    QmkCrv::Polycurve outline;
    // One point is in the curve beforehand, to show that the call neither clears it nor adds to
    // it.
    outline.MoveTo({1, 2});
    // The pointer starts out non-null so that the test can tell whether the call resets it. It
    // refers to a local object, so it must not be handed to Received, which would free it.
    TXT_CharColors stale;
    TXT_CharColors* colours = &stale;
    TXT_CharOrigins* origins = nullptr;
    EXPECT_TRUE(text.GetOutlines(outline, &colours, &origins, true, FrameID{1}, nullptr));
    EXPECT_EQ(colours, nullptr);
    EXPECT_EQ(origins, nullptr);
    EXPECT_EQ(outline.GetCount(), 1u);
    EXPECT_FALSE(text.GetStreamInfo().outlineBoxValid);

    // While formatting is suspended the call fails. The flag is set first, to show that a failed
    // call also withdraws a box that was valid before.
    text.GetStreamInfo().formattingSuspended = true;
    text.GetStreamInfo().outlineBoxValid = true;
    EXPECT_FALSE(text.GetOutlines(outline, nullptr, nullptr, false, FrameID{1}, nullptr));
    EXPECT_FALSE(text.GetStreamInfo().outlineBoxValid);
}

TEST_F(TextOutlines, TheRecordsOfLinesComeFromTheirFrameOnly)
{
    FRAMEDATA frame = RectangleFrame(2 * kInch, kInch);
    frame.SetFrameFill(UniformFill(kRed));
    TextImp& text = Formatted(MakeText({u" ", u" "}, frame));
    const std::vector<CharOutlineInfo> records = text.GetOutlineInfo(false, false, {-1, -1});
    // The two spaces give no record; the single one is the frame's fill.
    ASSERT_EQ(records.size(), 1u);
    EXPECT_TRUE(records[0].shape);
    EXPECT_EQ(records[0].fill->color, kRed);
    EXPECT_TRUE(text.GetOutlineInfo(false, false, {5, 6}).empty());
}

TEST_F(TextOutlines, EachInlineGraphicTellsWhereItsRecordsBegin)
{
    struct : CountedGraphic
    {
        // The width equals the height, so the graphic is a square at whatever height it is given.
        int32_t GetWidthForHeight(int32_t height) const override { return height; }
    } picture;
    const EmbeddedGraphic graphic = EmbeddedGraphic::Adopt(&picture);
    TextImp& text = ParagraphText({u"AxBxC"});
    // The graphic lives on the stack while the text refers to it. Locals are destroyed in reverse
    // order, so this guard deletes the text before the handle and the picture go; it must stay
    // declared after both.
    const BvnPlatform::ScopeExit drop([&] { Delete(text); });
    PARAGRAPH& paragraph = text._Paragraph(0);
    // Positions 1 and 3 are the two x characters, which leaves the letters A, B and C.
    for (const int32_t index : {1, 3})
        MakeInlineGraphic(paragraph, index, graphic);
    text.ReformatAllText();

    QmkCrv::Polycurve outline;
    Received got;
    ASSERT_TRUE(text.GetOutlines(outline, &got.colours, nullptr, false, FrameID{1}, &got.graphicStarts));
    ASSERT_NE(got.graphicStarts, nullptr);
    // The letters share a style and are drawn first, so the graphics come after all three.
    EXPECT_EQ(got.graphicStarts[0], 3);
    EXPECT_EQ(got.graphicStarts[1], 4) << "after the first graphic's box";
    // A negative entry ends this list too.
    EXPECT_EQ(got.graphicStarts[2], -1);
}

TEST_F(TextOutlines, OnlyTheMarkedCharactersOfTheSelectedLinesGiveOutlines)
{
    TextImp& text = Formatted(ParagraphText({u"abcd", u"efgh"}));
    text.GetSharedData().editMode = EditMode::TextTool;
    // The selection covers characters 1 to 3 of the first paragraph, in which b and c are marked.
    // The e marked in the second paragraph lies outside it and must be left out.
    text.GetStreamInfo().selection.SetSelection(0, 1, 0, 3);
    for (const int32_t index : {1, 2})
        text._Paragraph(0).GetCharacter(index).SetMarked(true);
    text._Paragraph(1).GetCharacter(0).SetMarked(true);

    const std::vector<CharOutlineInfo> all = text.GetOutlineInfo(true, false, {0, 1});
    const std::vector<CharOutlineInfo> selected = text.GetOutlineInfo(true, true, {0, 1});
    EXPECT_EQ(all.size(), 8u);
    ASSERT_EQ(selected.size(), 2u) << "the second line lies outside the selection, though it has a marked letter";
    EXPECT_EQ(selected[0].position, all[1].position);
    EXPECT_EQ(selected[1].position, all[2].position);
    EXPECT_EQ(text.GetOutlineInfo(true, true, {0, 40}).size(), 2u) << "a last line past the text is its last";
}

TEST_F(TextOutlines, TheCollectorCutsShapesToItsClipInXOnly)
{
    WRenderDevOutlines device(false, false);
    const std::array<POINT, 4> clip = BvnMath::GetRectCorners({100, 100, 200, 0});
    ASSERT_TRUE(device.AddClipRect(clip.data()));
    device.DrawRectangle({0, 50, 50, 0}, nullptr, nullptr, nullptr);
    EXPECT_TRUE(device.GetRecords().empty()) << "wholly to the left of the clip";

    // The clip spans x 100 to 200 and y 0 to 100. The right edge is cut from 300 to 200, while y
    // from 500 to -20 stays whole.
    device.DrawRectangle({150, 500, 300, -20}, nullptr, nullptr, nullptr);
    ASSERT_EQ(device.GetRecords().size(), 1u);
    EXPECT_EQ(device.GetRecords()[0].outline.GetTightBBox(), (RECT{150, 500, 200, -20}));

    TXT_CharColors* array = nullptr;
    WRenderDevOutlines empty(false, false);
    ASSERT_TRUE(empty.MakeOutlineArray(&array, true));
    // With no points the negated total would be 0, which a reader takes for a real entry, so the
    // terminator is -1.
    EXPECT_EQ(array[0].PointIndex(), -1);
    EXPECT_EQ(array[0].flags & (TXT_CharColors::kGlyph | TXT_CharColors::kShape), 0);
    std::free(array);
}

} // namespace
