/*
 * Checks the boxes a glyph run computes for a stretch of its clusters, its selection box, and the
 * backgrounds drawn behind its characters. A text is styled first and then formatted, and a run is
 * reached through one of its characters. Expected edges are summed from cluster advances, starting
 * at the run's glyph origin, while a shift or turn is expected in a group's matrix and not in its
 * box. The closing test holds recorded background shapes against glyph outlines, point by point.
 */
#include <BvnMath/Rect.h>

#include "format/Line.h"
#include "format/PathShapes.h"
#include "format/fitpath/FitToPathImp.h"
#include "glyphs/GlyphCluster.h"
#include "glyphs/GlyphRun.h"
#include "glyphs/GlyphTest.h"
#include "glyphs/RecordingDevice.h"
#include "support/Paragraphs.h"

using namespace QmkTxt;
using Request = WGlyphRun::GlyphBoxRequest;

namespace {

class GlyphBoxGroups : public GlyphTest
{
protected:
    // Goes from character to cluster to run, so the text must be formatted first. The reference
    // shares no ownership and is good only as long as the text keeps that run.
    static const WGlyphRun& RunOf(const TextImp& text, int32_t index)
    {
        return *text._Paragraph(0).GetCharacter(index).GetGlyphCluster()->GetRun();
    }

    static int32_t AdvanceOf(const TextImp& text, int32_t index)
    {
        return text._Paragraph(0).GetCharacter(index).GetGlyphCluster()->GetAdvance();
    }

    /// Whether the point, drawn through the frame, lies in the rectangle as the device was told to place it.
    static bool IsInside(POINT point, const RecordingDevice::Shape& shape, const MATRIX& frame)
    {
        // Undoing the shape's matrix brings the drawn point into the outline's own coordinates,
        // where an upright box can be compared. A matrix that can't be inverted counts as a miss.
        MATRIX back = *shape.matrix;
        if (!back.Invert())
            return false;
        const BvnMath::Vector there = back.Transform(frame.Transform(BvnMath::ToVector(point)));
        const RECT box = shape.outline.GetTightBBox();
        constexpr double kRounding = 2;
        // The y axis points up, so bottom is the smaller bound.
        return there.x >= box.left - kRounding && there.x <= box.right + kRounding &&
               there.y >= box.bottom - kRounding && there.y <= box.top + kRounding;
    }
};

TEST_F(GlyphBoxGroups, AStretchStartsAndEndsPartWayIntoItsClusters)
{
    TextImp& text = Formatted(ParagraphText({u"abcde"}));
    const WGlyphRun& run = RunOf(text, 0);
    ASSERT_EQ(run.GetClusterCount(), 5);
    const int32_t origin = run.GetGlyphOrigin().x;
    int32_t sum = 0;
    for (int32_t i = 0; i < 5; ++i)
        sum += AdvanceOf(text, i);

    // Without an end fraction a stretch stops where cluster last begins. The second case runs from
    // the middle of cluster 1 to the start of cluster 3: with advances of 100 that is 150 to 300
    // from the origin. A last of 5, the cluster count, reaches the run's end.
    const struct
    {
        Request request;
        int32_t left;
        int32_t right;
    } cases[] = {
        {{.last = 5}, origin, origin + sum},
        {{.first = 1, .startFraction = 0.5, .last = 3},
         origin + AdvanceOf(text, 0) + AdvanceOf(text, 1) / 2,
         origin + AdvanceOf(text, 0) + AdvanceOf(text, 1) + AdvanceOf(text, 2)},
    };
    for (const auto& [request, left, right] : cases) {
        const std::vector<WGlyphRun::GlyphBoxGroup> groups = run.ComputeGlyphPositions(request);
        ASSERT_EQ(groups.size(), 1u);
        EXPECT_EQ(std::pair(groups[0].box.left, groups[0].box.right), std::pair(left, right));
        EXPECT_EQ(groups[0].transform, MATRIX{});
        EXPECT_EQ(std::pair(groups[0].first, groups[0].last), std::pair(request.first, request.last));
    }

    // Start and end meet halfway through cluster 2, and a stretch without width gives no group
    // instead of an empty box.
    EXPECT_TRUE(run.ComputeGlyphPositions({.first = 2, .startFraction = 0.5, .last = 2, .endFraction = 0.5}).empty());
}

TEST_F(GlyphBoxGroups, ACharacterShiftedOtherwiseStartsAGroupWithItsOwnShift)
{
    TextImp& text = ParagraphText({u"abc"});
    Apply(text, Shifted(30), 1, 1);
    const WGlyphRun& run = RunOf(Formatted(text), 0);
    ASSERT_EQ(run.GetClusterCount(), 3);
    const std::vector<WGlyphRun::GlyphBoxGroup> groups = run.ComputeGlyphPositions({.last = 3});
    ASSERT_EQ(groups.size(), 3u);
    const WGlyphCluster& lifted = *run.GetCluster(1);
    ASSERT_GT(lifted.GetY(), 0);
    MATRIX lift;
    UTLTranslateMatrix(lift, lifted.GetX(), lifted.GetY());
    EXPECT_EQ(groups[1].transform, lift);
    EXPECT_EQ(groups[2].transform, MATRIX{});
    EXPECT_EQ(std::pair(groups[1].first, groups[1].last), std::pair(1, 1));
    // The box is left unshifted and starts where its neighbour's ends; the group's matrix alone
    // carries the shift.
    EXPECT_EQ(groups[1].box.left, groups[0].box.right);
}

TEST_F(GlyphBoxGroups, ATurnedCharacterTurnsItsBoxAboutItsStart)
{
    TextImp& text = ParagraphText({u"abc"});
    Apply(text, Turned(30), 1, 1);
    // The turned letter stands in a run of its own, so the run is looked up through character 1.
    const WGlyphRun& run = RunOf(Formatted(text), 1);
    const std::vector<WGlyphRun::GlyphBoxGroup> groups = run.ComputeGlyphPositions({.last = 1});
    ASSERT_EQ(groups.size(), 1u);
    MATRIX turn;
    UTLRotateMatrixAround(turn, 30 * BvnMath::QUILLANGLE::kDegree, run.GetGlyphOrigin());
    EXPECT_EQ(groups[0].transform, turn);
}

TEST_F(GlyphBoxGroups, TheSelectionBoxHoldsOnlySelectedClusters)
{
    TextImp& text = Formatted(ParagraphText({u"abc"}));
    const WGlyphRun& run = RunOf(text, 0);
    EXPECT_EQ(run.GetTransformedBBox(), RECT{});

    // The selection's end is exclusive: 1 to 2 selects just the b, one advance after the origin.
    text.GetStreamInfo().selection.SetSelection(0, 1, 0, 2);
    const RECT selected = run.GetTransformedBBox();
    EXPECT_EQ(selected.left, run.GetGlyphOrigin().x + AdvanceOf(text, 0));
    EXPECT_EQ(selected.right, selected.left + AdvanceOf(text, 1));
}

TEST_F(GlyphBoxGroups, BackgroundsFollowTheirCharactersInATurnedFrameAndWhenEachIsPlacedAlone)
{
    // Characters that each stand on their own, turned and shifted, are placed as text on a curve places them; the
    // last case puts them on a real curve.
    enum class Placing { TurnedFrame, EachAlone, OnACircle };
    const MATRIX upright;
    MATRIX turnedFrame;
    UTLRotateMatrix(turnedFrame, 30 * BvnMath::QUILLANGLE::kDegree);
    for (const Placing placing : {Placing::TurnedFrame, Placing::EachAlone, Placing::OnACircle}) {
        SCOPED_TRACE(static_cast<int>(placing));
        const bool alone = placing != Placing::TurnedFrame;
        TextImp& text = ParagraphText({u"abc"});
        Apply(text, BackFilled(kBlue), 0, 2);
        if (placing == Placing::EachAlone) {
            for (int32_t i = 0; i < 3; ++i) {
                // Angles of 10, 20 and 30 degrees with shifts of 0, 10 and 20 give neighbours
                // different matrices, so a background using the wrong one can be noticed.
                Apply(text, Turned(10 * (i + 1)), i, i);
                Apply(text, Shifted(10 * i), i, i);
            }
            text._Paragraph(0).GetFitTxtScaleData().mirrorVertically = true;
        }
        text._Frame(0).SetTransformationMatrix(alone ? upright : turnedFrame);
        if (placing == Placing::OnACircle)
            ASSERT_TRUE(text.APIFitToPath().FitTextToPath(PathShapes::Circle(kInch, false),
                                                          {.verticalPlacement = FitPlacement::Baseline}, false,
                                                          text.GetFrameID(0), nullptr));
        else
            Formatted(text);

        RecordingDevice device;
        std::vector<CharOutlineInfo> glyphs;
        for (const std::shared_ptr<WGlyphRun>& run : text._Line(0).GetRuns().All())
            run->ConvertToOutlines(glyphs, true, false, IBvnGlyphRun::OtherDevice, true);
        for (const std::shared_ptr<WRunDecorator>& background : text._Line(0).GetBackgroundDecorators())
            background->Draw(device);
        ASSERT_EQ(glyphs.size(), 3u);
        // In the turned frame the three characters share one background. Placed alone, each has
        // its own, in character order, which lets i pair glyph and shape below.
        ASSERT_EQ(device.shapes.size(), alone ? 3u : 1u);
        for (size_t i = 0; i < glyphs.size(); ++i) {
            const RecordingDevice::Shape& shape = device.shapes[alone ? i : 0];
            const QmkCrv::Polycurve polyline = glyphs[i].outline.GetPolyline();
            for (const POINT point : polyline.GetPoints())
                EXPECT_TRUE(IsInside(point, shape, text._Frame(0).GetTransfo())) << alone << " " << i;
        }
    }
}

} // namespace
