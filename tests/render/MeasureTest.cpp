/*
 * Checks measured boxes at two levels: the extents a formatted line reports for itself, and the
 * boxes the bounding-box device gathers from drawing calls. The line tests compare a line with the
 * union of its runs' own extents. The page tests draw shapes, images, runs and labels under clips,
 * transforms or frames, then read the device's total box or the boxes heard through its callback.
 * The last test puts the measuring decorator over a recording device and renders a whole frame, so
 * that both levels must agree on the ink.
 */
#include <BvnMath/Matrix.h>
#include <QmkCrv/Polycurve.h>
#include <QmkFnt/DeviceText.h>
#include <QmkGfx/Paint.h>

#include "glyphs/GlyphRun.h"
#include "render/BBoxDevice.h"
#include "render/RecordingDevice.h"
#include "render/RenderMgr.h"
#include "support/FormattingTest.h"
#include "support/Layout.h"

using namespace QmkTxt;

namespace {

using LineMeasure = TextTest;

// The extent is passed as a pointer to member, so one loop serves both kinds of box. The union
// starts from the empty rectangle, which is also the result for a line without runs.
RECT UnionOf(const WRunArray& runs, RECT (IBvnGlyphRun::*extent)() const)
{
    RECT all = BvnMath::kEmptyRect;
    for (const std::shared_ptr<WGlyphRun>& run : runs.All())
        BvnMath::UnionRect(all, (*run.*extent)());
    return all;
}

TEST_F(LineMeasure, ALineCoversWhatItsRunsDrawAndNoMore)
{
    TextImp& text = ParagraphText({u"plain bold", u"next"});
    PARAGRAPH& paragraph = text._Paragraph(0);
    // Characters 6 to 9 are the word "bold". The change of style in mid-line is what splits the
    // line into at least two runs.
    for (int32_t i = 6; i < 10; ++i)
        paragraph.Characters().ApplyAttributes(i, Bold(), paragraph.GetAttributes());
    Formatted(text);

    WLine& line = text._Line(0);
    ASSERT_GE(line.GetRuns().GetCount(), 2);
    const RECT ink = UnionOf(line.GetRuns(), &IBvnGlyphRun::GetExtent1);
    const RECT cells = UnionOf(line.GetRuns(), &IBvnGlyphRun::GetExtent2);
    ASSERT_TRUE(BvnMath::HasArea(ink));
    // The overhangs widen the ink box in x only; top and bottom stay those of the runs.
    EXPECT_EQ(line.GetExtents(Measure::IfNeeded),
              (RECT{ink.left - line.leadingOverhang, ink.top, ink.right + line.trailingOverhang, ink.bottom}));
    EXPECT_EQ(line.GetExtent2(Measure::IfNeeded), cells);
    EXPECT_EQ(line.GetWidth(), cells.right - cells.left);

    // Each line measures only itself.
    const RECT next = text._Line(1).GetExtent2(Measure::IfNeeded);
    // Y grows upwards, so a line further down the page has the smaller top.
    EXPECT_LT(next.top, cells.top);
    EXPECT_EQ(next, UnionOf(text._Line(1).GetRuns(), &IBvnGlyphRun::GetExtent2));
}

TEST_F(LineMeasure, AFrameFillIsNotPartOfALine)
{
    FRAMEDATA frame = RectangleFrame(6 * kInch, 9 * kInch);
    frame.SetFrameFill(UniformFill(CLR_COLORSPEC::MakeRGB(10, 20, 30)));
    TextImp& text = Formatted(MakeText({u"ab"}, frame));
    EXPECT_EQ(text._Line(0).GetExtents(Measure::IfNeeded),
              UnionOf(text._Line(0).GetRuns(), &IBvnGlyphRun::GetExtent1));
}

// ---- The collector on the page

class PageBox : public TextTest
{
protected:
    // The first argument selects page mode, in which clips and transforms count. The callback only
    // captures this: m_heard is constructed after m_device, so no box may be reported while the
    // device is being constructed.
    PageBox() : m_device(true, [this](const RECT& box) { m_heard.push_back(box); }) {}

    // The device takes a clip as four corner points. A failed assertion here leaves only this
    // helper, and the calling test goes on.
    void Clip(const RECT& rect)
    {
        const std::array<POINT, 4> corners = BvnMath::GetRectCorners(rect);
        ASSERT_TRUE(m_device.AddClipRect(corners.data()));
    }

    WRenderDevBBox m_device;
    std::vector<RECT> m_heard;
};

TEST_F(PageBox, AnOutlineWidensARectangleByWhereItsPenRuns)
{
    struct Case
    {
        PlmOutlineAlignment alignment;
        int32_t reach;
    };
    // The pen is 10 wide. Centred, it reaches 5 beyond the edge, so {100, 200, 300, 100} grows to
    // {95, 205, 305, 95}; outside it reaches the full 10, and inside it adds nothing.
    const Case cases[] = {
        {PlmOutlineAlignment::Centre, 5}, {PlmOutlineAlignment::Outside, 10}, {PlmOutlineAlignment::Inside, 0}};
    for (const Case& each : cases) {
        // The total box accumulates over calls, so each case needs a device of its own.
        WRenderDevBBox device(true, {});
        PLM_OUTLINE pen = PLM_OUTLINE::MakeSolid(10, CLR_COLORSPEC::MakeRGB(0, 0, 0));
        pen.alignment = each.alignment;
        device.DrawRectangle({100, 200, 300, 100}, nullptr, &pen, nullptr);
        EXPECT_EQ(device.GetTotalBox(), (RECT{100 - each.reach, 200 + each.reach, 300 + each.reach, 100 - each.reach}));
    }
    WRenderDevBBox device(true, {});
    // A default outline is passed by address, not as null, and still must not widen the box.
    const PLM_OUTLINE none;
    device.DrawRectangle({100, 200, 300, 100}, nullptr, &none, nullptr);
    EXPECT_EQ(device.GetTotalBox(), (RECT{100, 200, 300, 100}));
}

TEST_F(PageBox, NestedClipsLetThroughWhatEitherLetsThrough)
{
    // The clips span x 0 to 100 and 200 to 300, with a gap between. The rectangle from 50 to 250
    // comes through whole, gap included, where an intersection of the clips would leave nothing.
    Clip({0, 100, 100, 0});
    Clip({200, 100, 300, 0});
    m_device.DrawRectangle({50, 50, 250, 20}, nullptr, nullptr, nullptr);
    EXPECT_EQ(m_device.GetTotalBox(), (RECT{50, 50, 250, 20}));

    EXPECT_TRUE(m_device.RemoveClipRegion());
    EXPECT_TRUE(m_device.RemoveClipRegion());
    // Two clips were added, so the third removal finds none and says so.
    EXPECT_FALSE(m_device.RemoveClipRegion());
}

TEST_F(PageBox, APointCountsOnlyInsideTheClip)
{
    Clip({0, 100, 100, 0});
    // A clipped point still counts as drawn: the call returns true, but nothing is reported.
    EXPECT_TRUE(m_device.DrawPoint({150, 50}, nullptr));
    EXPECT_TRUE(m_heard.empty());
    EXPECT_TRUE(m_device.DrawPoint({40, 60}, nullptr));
    // The box of a point has neither width nor height, yet it must not be taken for an empty one.
    EXPECT_EQ(m_device.GetTotalBox(), (RECT{40, 60, 40, 60}));
    EXPECT_EQ(m_heard.size(), 1u);
}

TEST_F(PageBox, AnImageCoversThePartOfThePageItIsDrawnOn)
{
    // Only rectangles are measured: the image itself is not looked at.
    const RECT placed{0, 100, 200, 0}, leftHalf{0, 100, 100, 0};
    // Without the second rectangle the call fails and reports nothing. With both, the result is
    // the part they share.
    EXPECT_FALSE(m_device.DrawImage(nullptr, &placed, nullptr, false));
    EXPECT_TRUE(m_heard.empty());
    EXPECT_TRUE(m_device.DrawImage(nullptr, &placed, &leftHalf, false));
    EXPECT_EQ(m_device.GetTotalBox(), leftHalf);
}

TEST_F(PageBox, ATurnedRectangleCoversAllFourOfItsCorners)
{
    MATRIX quarterTurn;
    // Angles are in millionths of a degree. The turn takes (x, y) to (-y, x), so (100, 200) lands
    // on (-200, 100) and (100, 0) on (0, 100).
    UTLRotateMatrix(quarterTurn, 90'000'000);
    m_device.DrawRectangle({0, 200, 100, 0}, nullptr, nullptr, &quarterTurn);
    EXPECT_EQ(m_device.GetTotalBox(), (RECT{-200, 100, 0, 0}));

    // Mirroring swaps the sides: x 10 to 100 becomes -10 to -100, and the box must be put back in
    // order with -100 on the left.
    MATRIX mirror{.xx = -1};
    WRenderDevBBox mirrored(true, {});
    mirrored.DrawRectangle({10, 200, 100, 0}, nullptr, nullptr, &mirror);
    EXPECT_EQ(mirrored.GetTotalBox(), (RECT{-100, 200, -10, 0}));
}

TEST_F(PageBox, InLineModeClipsAndTransformsAreIgnored)
{
    // False selects line mode. The rectangle lies wholly outside the clip and the shift would move
    // it by 1000, so either one would show if it were applied.
    WRenderDevBBox line(false, {});
    const std::array<POINT, 4> corners = BvnMath::GetRectCorners({0, 10, 10, 0});
    EXPECT_TRUE(line.AddClipRect(corners.data()));
    MATRIX shift;
    UTLTranslateMatrix(shift, 1000, 0);
    line.DrawRectangle({50, 60, 70, 40}, nullptr, nullptr, &shift);
    EXPECT_EQ(line.GetTotalBox(), (RECT{50, 60, 70, 40}));
}

TEST_F(PageBox, RunsAreMappedByTheFrameAndCellsAreKeptAsTheyAre)
{
    TextImp& text = Formatted(ParagraphText({u"ab"}));
    const WGlyphRun& run = text._Line(0).GetRuns()._GetRun(0);

    IRenderDev::FrameInfo frame;
    UTLRotateMatrix(frame.transform, 90'000'000);
    frame.upright = false;
    m_device.BeginFrame(&frame, {});
    const IBvnGlyphRun* runs[] = {&run};
    EXPECT_TRUE(m_device.DrawRunChars(runs, 1));
    EXPECT_FALSE(m_device.DrawRunChars(runs, 0));

    EXPECT_EQ(m_device.GetTotalBox(), BvnMath::GetTransformedBBox(run.GetExtent1(), frame.transform));
    EXPECT_EQ(m_device.GetCellBox(), run.GetExtent2());
    EXPECT_EQ(m_device.GetRotatedCellBox(), run.GetExtent3());
}

TEST_F(PageBox, ASkewedFrameWidensWhatItMapsUnlessItHasNoHeight)
{
    // A point slants by its y times the skew over the frame's height: half the skew at half the height.
    const struct
    {
        int32_t height;
        RECT page;
    } cases[] = {{-1000, {100, 0, 700, -500}}, {0, {100, 0, 200, -500}}};
    // At height -1000 the corner (200, -500) moves by 1000 * -500 / -1000 = 500 to x 700, while
    // points at y 0 stay. A height of zero must switch the slant off, as it cannot be divided by.
    for (const auto& [height, page] : cases) {
        IRenderDev::FrameInfo frame;
        frame.upright = true;
        frame.skew = 1000;
        frame.height = height;
        WRenderDevBBox device(true, {});
        device.BeginFrame(&frame, {});
        GCP_RUN label;
        label.boxCorners[0] = {100, -500};
        label.boxCorners[1] = {200, 0};
        device.DrawGCPRUN(label);
        EXPECT_EQ(device.GetTotalBox(), page) << height;
    }
}

TEST_F(PageBox, AMeasuredRenderDrawsAsUsualAndTellsWhatItTouched)
{
    TextImp& text = Formatted(ParagraphText({u"aaaa bbbb cccc dddd"}, kInch / 2));
    ASSERT_GT(text.NumLines(), 1);
    auto wrapped = std::make_shared<RecordingDevice>();
    // The refusal shows that the ink is measured even when the wrapped device fails, and that the
    // failure still reaches the caller.
    wrapped->refusesChars = true;
    std::vector<RECT> heard;
    WRenderDevBBoxDecorator device(wrapped, [&](const RECT& box) { heard.push_back(box); });
    EXPECT_TRUE(device.GetShouldCombineRunsAccrossLines()) << "whatever the device beneath answers";

    RenderMgr manager(device, nullptr);
    LineRange lines(-1, -1);
    EXPECT_EQ(manager.RenderFrame(text._Frame(0), lines, false), TXT_RESULT::Failed) << "the device beneath answers";
    EXPECT_EQ(wrapped->chains.size(), 1u) << "the paragraph's lines in one chain";
    ASSERT_FALSE(heard.empty());

    RECT ink = BvnMath::kEmptyRect;
    for (int32_t line = 0; line < text.NumLines(); ++line)
        BvnMath::UnionRect(ink, UnionOf(text._Line(line).GetRuns(), &IBvnGlyphRun::GetExtent1));
    // The last box heard already covers the ink of every line, in agreement with the running
    // total.
    EXPECT_EQ(heard.back(), ink);
    EXPECT_EQ(device.GetMeasure().GetTotalBox(), ink);
}

} // namespace
