#include "format/fitpath/FitToPathImp.h"

#include <control/DeviceContexts.h>
#include <control/Fonts.h>
#include <gmock/gmock.h>

#include <cmath>
#include <numbers>

#include "core/StreamInfo.h"
#include "format/LineArray.h"
#include "format/FittedTextValues.h"
#include "format/PathShapes.h"
#include "format/fitpath/FitPathGeometry.h"
#include "glyphs/GlyphCluster.h"
#include "glyphs/GlyphRun.h"
#include "support/Layout.h"
#include "support/Pictures.h"

using FitToPathAPI::FittedTextKernInfo;
using FitToPathAPI::SnapLine;
using FitToPathAPI::SnapPtsSubSet;
using QmkCrv::Polycurve;
using QmkTxt::FrameID;

namespace {

using namespace FittedTextValues;
/// A flattened circle is a little shorter than the true one.
constexpr double kArcTolerance = kRadius / 1000.0;

constexpr FrameID kFirstFrame{1};

/// A straight path upwards, so that fitted characters stand turned a quarter turn.
Polycurve Upwards()
{
    return PathShapes::Line({0, 0}, {0, 10 * kInch});
}

POINT OnCircle(double degrees)
{
    const double turn = degrees * std::numbers::pi / 180;
    return {static_cast<int32_t>(std::lround(kRadius * std::cos(turn))),
            static_cast<int32_t>(std::lround(kRadius * std::sin(turn)))};
}

class FittedMove : public TextTest
{
protected:
    /// Laid out straight, in letters of one width.
    TextImp& Typed(std::u16string_view chars)
    {
        TextImp& text = ArtisticText(u"");
        text._Paragraph(0).GetAttributes().SetTypeNum(kEnglish, HostControl::TypeNumOf(u"Liberation Mono"));
        text._Paragraph(0).GetAttributes().SetTypeSize(kEnglish, kTypeSize);
        AppendChars(text._Paragraph(0), chars, kEnglish);
        return text;
    }

    TextImp& Fitted(std::u16string_view chars, const Polycurve& path, int32_t alignment = 1)
    {
        TextImp& text = Typed(chars);
        Formatted(text);
        EXPECT_TRUE(Fitting(text).FitTextToPath(
            path, {.verticalPlacement = FitPlacement::Baseline, .alignment = alignment}, false, kFirstFrame,
            nullptr));
        return text;
    }

    static FitToPathImp& Fitting(TextImp& text) { return text.ImpFitToPath(); }

    static std::vector<FittedTextKernInfo> Records(TextImp& text)
    {
        std::vector<FittedTextKernInfo> records(text._Paragraph(0).NumCharacters());
        EXPECT_EQ(Fitting(text).GetFittedTextKernInfo(records, 0), static_cast<int32_t>(records.size()));
        return records;
    }

    /// Selects the characters' nodes and drags them from one point of the page to the others in turn.
    void Drag(TextImp& text, std::initializer_list<int32_t> selected, POINT from, std::initializer_list<POINT> to)
    {
        ASSERT_TRUE(text.BeginEdit(EditMode::CharacterNodes, kFirstFrame, m_page.DC(), false));
        for (const int32_t i : selected)
            text._Character({0, i}).SetNodeSelected(true);
        POINT mapped;
        ASSERT_EQ(text.StartMove(from, mapped), 1);
        for (const POINT point : to) {
            Polycurve outlines;
            ASSERT_EQ(text.Move(nullptr, point, false, true, nullptr, outlines, nullptr, nullptr), 1);
            EXPECT_FALSE(outlines.IsEmpty()) << "the host is shown the dragged text";
        }
    }

    HostControl::PageBitmap m_page{RECT{-3 * kInch, 3 * kInch, 3 * kInch, -3 * kInch}, 150};
};

// ---- Dragging characters along the path

TEST_F(FittedMove, ADragSlidesOnlyTheSelectedCharactersAlongThePath)
{
    TextImp& text = Fitted(u"ABCDEF", Upwards());
    const std::vector<FittedTextKernInfo> before = Records(text);
    constexpr int32_t kBy = 3 * kLetter;
    // Across the path the pointer may stray; only how far it went along the path counts.
    Drag(text, {1, 2}, {kInch / 10, kLetter}, {{-kInch / 10, kLetter + kBy / 2}, {kInch / 5, kLetter + kBy}});

    const std::vector<FittedTextKernInfo> after = Records(text);
    for (size_t i = 0; i < after.size(); ++i) {
        SCOPED_TRACE(i);
        const bool moved = i == 1 || i == 2;
        EXPECT_EQ(after[i].pathShift, before[i].pathShift + (moved ? kBy : 0));
        EXPECT_EQ(after[i].angle, kQuarterTurn);
        // Up the path the straight line's x becomes y: the moved ones stand kBy higher.
        EXPECT_NEAR((after[i].vShift - before[i].vShift) / 100.0 * kTypeSize, moved ? kBy : 0, 2 * kShiftTolerance);
        EXPECT_NEAR((after[i].hShift - before[i].hShift) / 100.0 * kTypeSize, 0, 2 * kShiftTolerance);
    }

    // At once, the dragged clusters are shown where they now stand.
    const WGlyphCluster& dragged = *text._Character({0, 2}).GetGlyphCluster();
    EXPECT_NEAR(dragged.GetY(), after[2].vShift / 100.0 * kTypeSize, kShiftTolerance);
    EXPECT_EQ(dragged.GetRun()->GetAttributes()->GetAngle(), kQuarterTurn);
    EXPECT_TRUE(DrawFrame(text, 0, m_page, "fitted-move-upwards.png"));

    // Letting go keeps them there when the line is placed on the path again.
    EXPECT_EQ(text.EndMove(m_page.DC(), true), 1);
    text.EndEdit(m_page.DC(), nullptr, false);
    Formatted(text);
    const std::vector<FittedTextKernInfo> kept = Records(text);
    for (size_t i = 0; i < kept.size(); ++i) {
        EXPECT_EQ(kept[i].pathShift, after[i].pathShift) << i;
        EXPECT_NEAR(kept[i].vShift, after[i].vShift, 1) << i;
    }
}

TEST_F(FittedMove, ADragLetGoWithoutKeepingItPutsTheCharactersBack)
{
    TextImp& text = Fitted(u"ABCDEF", Upwards());
    const std::vector<FittedTextKernInfo> before = Records(text);
    const int32_t shownBefore = text._Character({0, 1}).GetGlyphCluster()->GetY();
    Drag(text, {1}, {0, kLetter}, {{0, 3 * kLetter}});
    ASSERT_NE(Records(text), before);

    EXPECT_EQ(text.EndMove(m_page.DC(), false), 1);
    text.EndEdit(m_page.DC(), nullptr, false);
    Formatted(text);
    EXPECT_EQ(Records(text), before);
    EXPECT_EQ(text._Character({0, 1}).GetGlyphCluster()->GetY(), shownBefore);
}

TEST_F(FittedMove, AcrossTheStartOfACircleCharactersTakeTheShortWayRound)
{
    for (const bool clockwise : {false, true}) {
        SCOPED_TRACE(clockwise);
        TextImp& text = Fitted(u"ABCDEFGH", PathShapes::Circle(kRadius, clockwise));
        const std::vector<FittedTextKernInfo> before = Records(text);
        // The circle starts at (radius, 0): the drag runs from just before its start to just after it.
        const double sense = clockwise ? -1 : 1;
        Drag(text, {0}, OnCircle(-5 * sense), {OnCircle(-1 * sense), OnCircle(5 * sense)});

        const std::vector<FittedTextKernInfo> after = Records(text);
        const double tenDegrees = kRadius * std::numbers::pi / 18;
        EXPECT_NEAR(after[0].pathShift - before[0].pathShift, tenDegrees, kArcTolerance);
        for (size_t i = 1; i < after.size(); ++i)
            EXPECT_EQ(after[i], before[i]) << i;
        // Turned with the tangent where it now stands, ten degrees further round than before.
        EXPECT_LT(PathShapes::AngleBetween(after[0].angle,
                                           PathShapes::Normalized(before[0].angle + sense * 10 * 1000000)),
                  1000000);
        if (!clockwise) {
            EXPECT_TRUE(DrawFrame(text, 0, m_page, "fitted-move-across-start.png"));
        }
        text.EndMove(m_page.DC(), true);
        text.EndEdit(m_page.DC(), nullptr, false);
    }
}

TEST_F(FittedMove, AStepOfHalfAnOddLengthIsTakenAsItIs)
{
    // Along a path of odd length the step of half its length has no twin in the short range, and is kept.
    constexpr int32_t kLength = 4 * kInch + 1;
    TextImp& text = Fitted(u"AB", PathShapes::Line({0, 0}, {kLength, 0}));
    const std::vector<FittedTextKernInfo> before = Records(text);
    Drag(text, {0}, {0, 0}, {{kLength / 2, 0}});
    EXPECT_EQ(Records(text)[0].pathShift - before[0].pathShift, kLength / 2);
    // A step that does not change the distance along the path does nothing.
    const std::vector<FittedTextKernInfo> moved = Records(text);
    Polycurve outlines;
    ASSERT_EQ(text.Move(nullptr, {kLength / 2, kInch}, false, true, nullptr, outlines, nullptr, nullptr), 1);
    EXPECT_EQ(Records(text), moved);
}

TEST_F(FittedMove, InAMovedFrameTheDragIsMeasuredAlongThePathWhereItIsPlaced)
{
    // Upright in path space places on the document's path and the others on the frame's: either way the pointer,
    // given on the page, must be measured in that same space.
    for (const FitOrientation orientation : {FitOrientation::Rotated, FitOrientation::UprightInPathSpace}) {
        SCOPED_TRACE(static_cast<int>(orientation));
        TextImp& text = Typed(u"ABCDEF");
        MATRIX raised;
        UTLTranslateMatrix(raised, kInch, 3 * kInch);
        text._Frame(0).SetTransformationMatrix(raised);
        Formatted(text);
        ASSERT_TRUE(Fitting(text).FitTextToPath(
            Upwards(), {.orientation = orientation, .verticalPlacement = FitPlacement::Baseline}, false, kFirstFrame,
            nullptr));
        const std::vector<FittedTextKernInfo> before = Records(text);
        // Low on the path, where the frame's own space would put the pointer before the path's start.
        constexpr int32_t kBy = 3 * kLetter;
        Drag(text, {1}, {0, kLetter}, {{0, kLetter + kBy}});
        EXPECT_EQ(Records(text)[1].pathShift - before[1].pathShift, kBy);
        text.EndMove(m_page.DC(), true);
        text.EndEdit(m_page.DC(), nullptr, false);
    }
}

// ---- Preview

/// The records of the fitted line as the preview takes them: in the straight line, about each character's origin.
std::vector<QmkTxt::CharOutlineInfo> StraightOutlines(TextImp& text)
{
    std::vector<QmkTxt::CharOutlineInfo> kept;
    for (QmkTxt::CharOutlineInfo& record : text.GetOutlineInfo(false, false, {0, 0})) {
        if (record.glyph)
            kept.push_back(std::move(record));
    }
    return kept;
}

TEST_F(FittedMove, APreviewAnswersOnlyWhileItRuns)
{
    TextImp& text = Fitted(u"Agpd", Upwards());
    FitToPathImp& fitting = Fitting(text);
    Polycurve outlines;
    std::array<SnapLine, FitToPathAPI::kSnapLineCount> lines{};
    EXPECT_FALSE(fitting.GetPreviewOutlines(outlines));
    EXPECT_FALSE(fitting.GetPreviewSnappingPoints(SnapPtsSubSet::All, lines));

    fitting.BeginPreview(kFirstFrame);
    ASSERT_TRUE(fitting.GetPreviewOutlines(outlines));
    EXPECT_FALSE(outlines.IsEmpty());
    ASSERT_TRUE(fitting.GetPreviewSnappingPoints(SnapPtsSubSet::All, lines));
    // Lowest point, baseline, middle, highest point; each at the start, middle and end of the text.
    const int32_t verticalKinds[] = {1, 4, 3, 2};
    const int32_t horizontalKinds[] = {1, 3, 2};
    for (size_t i = 0; i < lines.size(); ++i) {
        for (size_t k = 0; k < 3; ++k) {
            EXPECT_EQ(lines[i].points[k].verticalKind, verticalKinds[i]) << i;
            EXPECT_EQ(lines[i].points[k].horizontalKind, horizontalKinds[k]) << k;
        }
    }

    // A cleared cache is built again by the next question.
    fitting.ClearPreviewCache();
    Polycurve again;
    ASSERT_TRUE(fitting.GetPreviewOutlines(again));
    EXPECT_EQ(again, outlines);

    fitting.EndPreview();
    EXPECT_FALSE(fitting.GetPreviewOutlines(outlines));
    EXPECT_TRUE(outlines.IsEmpty());
    EXPECT_FALSE(fitting.GetPreviewSnappingPoints(SnapPtsSubSet::All, lines));

    // A frame without lines has nothing to show.
    TextImp& empty = ArtisticText(u"");
    Fitting(empty).BeginPreview(kFirstFrame);
    EXPECT_FALSE(Fitting(empty).GetPreviewOutlines(outlines));
    EXPECT_FALSE(Fitting(empty).GetPreviewSnappingPoints(SnapPtsSubSet::BaselineOnly, lines));
}

TEST_F(FittedMove, PreviewOutlinesAreTheFittedCharactersAsTheyAreDrawn)
{
    TextImp& text = Fitted(u"ABCDEF", PathShapes::Circle(kRadius, false));
    FitToPathImp& fitting = Fitting(text);
    fitting.BeginPreview(kFirstFrame);
    Polycurve preview;
    const auto expectAsDrawn = [&] {
        ASSERT_TRUE(fitting.GetPreviewOutlines(preview));
        Polycurve drawn;
        ASSERT_TRUE(text.GetOutlines(drawn, nullptr, nullptr, true, kFirstFrame, nullptr));
        ASSERT_EQ(preview.GetPoints().size(), drawn.GetPoints().size());
        // Only the rounding of the stored shifts to whole percent sets them apart.
        for (size_t i = 0; i < drawn.GetPoints().size(); ++i) {
            EXPECT_NEAR(preview.GetPoints()[i].x, drawn.GetPoints()[i].x, 2 * kShiftTolerance) << i;
            EXPECT_NEAR(preview.GetPoints()[i].y, drawn.GetPoints()[i].y, 2 * kShiftTolerance) << i;
        }
    };
    expectAsDrawn();
    // The tool tries other paths and settings: the same cached characters follow where each puts them.
    const FITTEXTDATA tries[] = {
        {.orientation = FitOrientation::Rotated, .verticalPlacement = FitPlacement::OnPath, .alignment = 3},
        {.orientation = FitOrientation::Upright, .verticalPlacement = FitPlacement::Baseline},
        {.orientation = FitOrientation::VerticalSkew, .verticalPlacement = FitPlacement::Centred},
        {.orientation = FitOrientation::HorizontalSkew, .verticalPlacement = FitPlacement::UnderPath},
        {.otherSide = true, .verticalPlacement = FitPlacement::Baseline, .mirrorVertically = true},
        {.verticalPlacement = FitPlacement::Baseline, .mirrorHorizontally = true},
    };
    for (size_t i = 0; i < std::size(tries); ++i) {
        SCOPED_TRACE(i);
        ASSERT_TRUE(
            fitting.FitTextToPath(PathShapes::Circle(kRadius / 2, i % 2 == 0), tries[i], false, kFirstFrame, nullptr));
        expectAsDrawn();
    }

    // Typing on screen into the fitted text empties the cache, and the preview then shows the new character too.
    ASSERT_TRUE(text.BeginEdit(EditMode::TextTool, m_page.DC(), false));
    text.GetStreamInfo().selection.SetSelection(QmkTxt::CharRange({0, 6}, {0, 6}));
    ASSERT_EQ(text.InsertChar(InsertCharType::Plain, CGlbChar(u'G'), m_page.DC(), {}), TXT_RESULT::Done);
    text.EndEdit(m_page.DC(), nullptr, false);
    Polycurve longer;
    ASSERT_EQ(CharsOf(text._Paragraph(0)), u"ABCDEFG");
    ASSERT_TRUE(fitting.GetPreviewOutlines(longer));
    EXPECT_GT(longer.GetPoints().size(), preview.GetPoints().size());
}

TEST_F(FittedMove, SnapLinesLieWhereEachVerticalPlacementWouldRunThePath)
{
    TextImp& text = Fitted(u"Agpd", Upwards());
    FitToPathImp& fitting = Fitting(text);
    fitting.BeginPreview(kFirstFrame);
    std::array<SnapLine, FitToPathAPI::kSnapLineCount> straight{};
    ASSERT_TRUE(fitting.GetPreviewSnappingPoints(SnapPtsSubSet::BaselineOnly, straight));

    // In the straight line each line lies minus the offset that the placement would give the path.
    Polycurve joined;
    const std::vector<QmkTxt::CharOutlineInfo> records = StraightOutlines(text);
    for (const QmkTxt::CharOutlineInfo& record : records)
        joined.PushBack(record.outline);
    const FitPlacement placements[] = {FitPlacement::OnPath, FitPlacement::Baseline, FitPlacement::Centred,
                                       FitPlacement::UnderPath};
    const int32_t startX = records.front().position.x;
    const int32_t endX = records.back().position.x + kLetter;
    for (size_t i : {0u, 2u, 3u}) {
        SCOPED_TRACE(i);
        const int32_t offset = GetFittedTextVerticalOffset(
            joined, {.verticalPlacement = placements[i]}, text._Frame(0).GetTransfo());
        EXPECT_NE(offset, 0) << "the text reaches below and above its baseline";
        for (const auto& point : straight[i].points)
            EXPECT_EQ(point.y, -offset);
        EXPECT_EQ(straight[i].points[0].x, startX);
        EXPECT_EQ(straight[i].points[1].x, (endX - startX) / 2);
        EXPECT_EQ(straight[i].points[2].x, endX);
    }

    // The baseline line alone is put on the page: up the path, from its start to the text's end.
    const SnapLine& baseline = straight[1];
    const int32_t xs[] = {0, 0, 0};
    const int32_t ys[] = {0, 2 * kLetter, 4 * kLetter};
    for (size_t k = 0; k < 3; ++k) {
        EXPECT_NEAR(baseline.points[k].x, xs[k], 2 * kShiftTolerance) << k;
        EXPECT_NEAR(baseline.points[k].y, ys[k], 2 * kShiftTolerance) << k;
    }

    // Asked for all, the others turn with the path too: the lowest point's line lies right of the path going up.
    std::array<SnapLine, FitToPathAPI::kSnapLineCount> all{};
    ASSERT_TRUE(fitting.GetPreviewSnappingPoints(SnapPtsSubSet::All, all));
    EXPECT_EQ(all[1], baseline);
    for (size_t i : {0u, 2u, 3u}) {
        for (size_t k = 0; k < 3; ++k) {
            EXPECT_NEAR(all[i].points[k].x, -straight[i].points[k].y, 2 * kShiftTolerance) << i << k;
            EXPECT_NEAR(all[i].points[k].y, ys[k], 2 * kShiftTolerance) << i << k;
        }
    }
    EXPECT_GT(all[0].points[0].x, 0);
    EXPECT_LT(all[3].points[0].x, 0);
}

TEST_F(FittedMove, OneCharactersSnapPointsAllFollowItsOwnOutline)
{
    TextImp& text = Fitted(u"W", Upwards());
    FitToPathImp& fitting = Fitting(text);
    fitting.BeginPreview(kFirstFrame);
    std::array<SnapLine, FitToPathAPI::kSnapLineCount> lines{};
    ASSERT_TRUE(fitting.GetPreviewSnappingPoints(SnapPtsSubSet::BaselineOnly, lines));
    const int32_t ys[] = {0, kLetter / 2, kLetter};
    for (size_t k = 0; k < 3; ++k) {
        EXPECT_NEAR(lines[1].points[k].x, 0, 2 * kShiftTolerance) << k;
        EXPECT_NEAR(lines[1].points[k].y, ys[k], 2 * kShiftTolerance) << k;
    }
}

} // namespace
