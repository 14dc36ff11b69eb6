/*
 * Formats short texts whose characters carry spell states, draws the resulting squiggle decorators
 * into a recording device and checks the recorded outlines against a zigzag computed here
 * independently. Spell states go on first, then the text is formatted, and only then is a
 * decorator fetched and drawn. The expected ends of a band come from the glyph run's origin and
 * cluster advances, so no pixel output is involved. Later tests also rebuild a decorator by hand,
 * duplicate it and move its run.
 */
#include "chars/Character.h"
#include "format/Line.h"
#include "glyphs/GlyphRun.h"
#include "glyphs/GlyphTest.h"
#include "glyphs/RecordingDevice.h"
#include "glyphs/SquiggleDecorator.h"
#include "support/Layout.h"

using namespace QmkTxt;

namespace {

constexpr int32_t kPoint = kInch / 72;
constexpr CLR_COLORSPEC kMarkedRed = CLR_COLORSPEC::MakeRGB(255, 100, 100);
constexpr CLR_COLORSPEC kIgnoredBlue = CLR_COLORSPEC::MakeRGB(0, 100, 255);
constexpr CLR_COLORSPEC kQuestionableGreen = CLR_COLORSPEC::MakeRGB(20, 200, 20);

/// The upper edge of a band, below the baseline: a zigzag of slope one between 1500 and 4500 units down, at its
/// highest on even multiples of 3000 in x.
int32_t UpperEdgeAt(int64_t x)
{
    // The remainder of a negative x is negative in C++, so 6000 is added and the remainder taken
    // again to bring the phase into 0 to 5999. For x = -1000 this gives 5000.
    const int64_t phase = ((x % 6000) + 6000) % 6000;
    // The depth grows up to phase 3000 and shrinks after it: phase 0 gives -1500, phase 3000 gives
    // -4500, and phase 5000 gives -2500, the same as phase 1000.
    return static_cast<int32_t>(-1500 - (phase <= 3000 ? phase : 6000 - phase));
}

class Squiggles : public GlyphTest
{
protected:
    // Sets the state on characters first to last of paragraph 0, both ends included. The tests
    // call it before Formatted when the new state is meant to show in the bands.
    static void Mark(TextImp& text, int32_t first, int32_t last, SpellState state)
    {
        for (int32_t i = first; i <= last; ++i)
            text._Paragraph(0).GetCharacter(i).SetSpellState(state);
    }

    static WSquiggleDecorator& SquigglesOf(const TextImp& text, int32_t run = 0)
    {
        // The cast to a reference throws std::bad_cast if the decorator at this index is of
        // another type, so a wrong decorator cannot pass as one with nothing to draw.
        return dynamic_cast<WSquiggleDecorator&>(text._Line(0).GetSquiggleDecorators().GetAt(run));
    }

    // Draws into a fresh device and returns its shapes, so each call sees just the bands the
    // decorator holds at that moment. Draw has to report success even with refuses set.
    static std::vector<RecordingDevice::Shape> Drawn(WSquiggleDecorator& squiggles)
    {
        RecordingDevice device;
        device.refuses = true;
        EXPECT_TRUE(squiggles.Draw(device));
        return device.shapes;
    }

    static const WGlyphRun& RunOf(const TextImp& text, int32_t index)
    {
        return *text._Paragraph(0).GetCharacter(index).GetGlyphCluster()->GetRun();
    }
    // Adds up the advances of the clusters before index, starting at the run's glyph origin. The
    // index serves both as a character of the paragraph and as a cluster of its run, so this holds
    // only while the run begins at character 0 and each character has a cluster of its own.
    static int64_t LeftOf(const TextImp& text, int32_t index)
    {
        const WGlyphRun& run = RunOf(text, index);
        int64_t x = run.GetGlyphOrigin().x;
        for (int32_t i = 0; i < index; ++i)
            x += run.GetCluster(i)->GetAdvance();
        return x;
    }
    static int64_t RightOf(const TextImp& text, int32_t index)
    {
        return LeftOf(text, index) + RunOf(text, index).GetCluster(index)->GetAdvance();
    }

    /// Every point of the band's upper half lies on the zigzag, its lower half 3000 below, and it is cut exactly at
    /// the stretch's ends.
    static void ExpectBand(const QmkCrv::Polycurve& band, int64_t left, int64_t right, int32_t baseline)
    {
        // The outline goes left to right along the upper edge and comes back along the lower one.
        // With 8 points, 0 to 3 are the upper edge, and point 0 pairs with 7 and point 3 with 4.
        const std::span<const POINT> points = band.GetPoints();
        // A failed ASSERT leaves only this helper, and the calling test carries on. Here it also
        // guards the indexing below.
        ASSERT_GE(points.size(), 4u);
        ASSERT_EQ(points.size() % 2, 0u);
        const size_t half = points.size() / 2;
        EXPECT_EQ(points.front().x, left);
        EXPECT_EQ(points[half - 1].x, right);
        EXPECT_EQ(points.back().x, left);
        for (size_t i = 0; i < half; ++i) {
            EXPECT_EQ(points[i].y - baseline, UpperEdgeAt(points[i].x)) << "point " << i << " x " << points[i].x;
            const POINT& below = points[points.size() - 1 - i];
            EXPECT_EQ(below.x, points[i].x);
            EXPECT_EQ(below.y, points[i].y - 3000);
        }
        EXPECT_EQ(band.GetNodeTypes().front(), QmkCrv::Node::kClosedStart);
        EXPECT_EQ(band.GetNodeTypes().back(), QmkCrv::Node::kClosingLine);
    }
};

// The same band is expected at 8 and 72 points, so its depth and period must not scale with the
// type.
TEST_F(Squiggles, AMarkedWordGetsAFixedZigzagBandFromTheBaselineAtEveryTypeSize)
{
    for (const int32_t size : {8 * kPoint, 72 * kPoint}) {
        TextImp& text = ParagraphText({u"wrod"});
        Apply(text, Sized(size), 0, 3);
        Mark(text, 0, 3, SpellState::Repeated);
        Formatted(text);
        const std::vector<RecordingDevice::Shape> shapes = Drawn(SquigglesOf(text));
        ASSERT_EQ(shapes.size(), 1u) << size;
        ASSERT_TRUE(shapes[0].fill);
        EXPECT_EQ(shapes[0].fill->type, PlmFillType::Uniform);
        EXPECT_EQ(shapes[0].fill->color, kMarkedRed);
        ASSERT_NE(shapes[0].outlinePen, nullptr);
        EXPECT_TRUE(shapes[0].outlinePen->IsNone());

        const int32_t baseline = text._Line(0).GetPosition().y;
        // A word starting at x = 0 starts at a high point of the zigzag, and one wider than 6000
        // has its first three points uncut. Both are needed for the literal points compared below.
        ASSERT_EQ(LeftOf(text, 0), 0);
        ASSERT_GT(RightOf(text, 3), 6000);
        const std::span<const POINT> points = shapes[0].outline.GetPoints();
        // Phases 0, 3000 and 0 again give depths of 1500, 4500 and 1500 below the baseline.
        EXPECT_EQ((std::vector<POINT>{points[0], points[1], points[2]}),
                  (std::vector<POINT>{{0, baseline - 1500}, {3000, baseline - 4500}, {6000, baseline - 1500}}));
        ExpectBand(shapes[0].outline, 0, RightOf(text, 3), baseline);
    }
}

TEST_F(Squiggles, ABandLeftOfTheOriginStartsWhereItsStretchDoes)
{
    // Right-aligned artistic text ends at its anchor, so the word lies at negative x.
    TextImp& text = ArtisticText(u"wrod");
    text._Paragraph(0).GetAttributes().SetJustify(TXT_Justify::Right);
    Apply(text, Sized(24 * kPoint), 0, 3);
    Mark(text, 0, 3, SpellState::Misspelled);
    Formatted(text);
    // These two conditions make the case worth testing: the start lies at negative x and in the
    // middle of a slope, so the cut needs a height of its own. A start at -7000, for example, has
    // phase 5000 and must lie 2500 below the baseline.
    ASSERT_LT(LeftOf(text, 0), -3000);
    ASSERT_NE(LeftOf(text, 0) % 3000, 0);
    const std::vector<RecordingDevice::Shape> shapes = Drawn(SquigglesOf(text));
    ASSERT_EQ(shapes.size(), 1u);
    ExpectBand(shapes[0].outline, LeftOf(text, 0), RightOf(text, 3), text._Line(0).GetPosition().y);
}

TEST_F(Squiggles, StretchesOfOneKindShareABandAndEachKindHasItsColour)
{
    using enum SpellState;
    // Each case gives one state per character, the expected stretches as first and last character,
    // both included, and one colour per stretch. Repeated and Misspelled count as one kind and
    // join into a single red band, while a Questionable character between two Repeated ones splits
    // the band in three.
    const struct
    {
        std::u16string_view chars;
        std::vector<SpellState> states;
        std::vector<std::pair<int32_t, int32_t>> stretches;
        std::vector<CLR_COLORSPEC> colours;
    } cases[] = {
        {u"abc", {Repeated, Misspelled, Repeated}, {{0, 2}}, {kMarkedRed}},
        {u"abc", {Repeated, Questionable, Repeated}, {{0, 0}, {1, 1}, {2, 2}}, {kMarkedRed, kQuestionableGreen, kMarkedRed}},
        // The breaking space between two marked words has no band of its own.
        {u"ab cd", {Misspelled, Misspelled, Misspelled, Ignored, Ignored}, {{0, 1}, {3, 4}}, {kMarkedRed, kIgnoredBlue}},
        {u"abc", {Accepted, Pending, Unchecked}, {}, {}},
    };
    for (const auto& [chars, states, stretches, colours] : cases) {
        TextImp& text = ParagraphText({chars});
        for (int32_t i = 0; i < static_cast<int32_t>(states.size()); ++i)
            Mark(text, i, i, states[i]);
        Formatted(text);
        const std::vector<RecordingDevice::Shape> shapes = Drawn(SquigglesOf(text));
        // Stops the test on a wrong number of bands, since the loop below indexes stretches and
        // colours by shape.
        ASSERT_EQ(shapes.size(), stretches.size()) << std::string(chars.begin(), chars.end());
        for (size_t i = 0; i < shapes.size(); ++i) {
            ExpectBand(shapes[i].outline, LeftOf(text, stretches[i].first), RightOf(text, stretches[i].second),
                       text._Line(0).GetPosition().y);
            EXPECT_EQ(shapes[i].fill->color, colours[i]) << i;
        }
    }
}

TEST_F(Squiggles, MarkedSpacesThatEndAWrappedLineGetNoBand)
{
    // Formats the text once without the narrow width to measure it. One unit more than the right
    // edge of the second space leaves room for "ab" and both spaces but not for "cd", which wraps.
    const int32_t width = static_cast<int32_t>(RightOf(Formatted(ParagraphText({u"ab  cd"})), 3)) + 1;
    TextImp& text = ParagraphText({u"ab  cd"}, width);
    Mark(text, 2, 3, SpellState::Misspelled);
    Formatted(text);
    // Confirms that the marked spaces do end the first line; otherwise the missing band would say
    // nothing about line ends.
    ASSERT_EQ(LinesOf(text).front(), u"ab  ");
    EXPECT_TRUE(Drawn(SquigglesOf(text)).empty());
}

TEST_F(Squiggles, ARebuildAfterCorrectionDropsTheBandButRedrawsWhereItWas)
{
    TextImp& text = ParagraphText({u"wrod"});
    Mark(text, 0, 3, SpellState::Misspelled);
    Formatted(text);
    WSquiggleDecorator& squiggles = SquigglesOf(text);
    // Keeps the shapes from before the correction, because the old band's box is still needed
    // after the rebuild has dropped it.
    const std::vector<RecordingDevice::Shape> before = Drawn(squiggles);
    ASSERT_EQ(before.size(), 1u);

    // The text is not formatted again after this change. The rebuild comes from the direct call to
    // BuildSquiggles.
    Mark(text, 0, 3, SpellState::Accepted);
    WGlyphRun& run = const_cast<WGlyphRun&>(RunOf(text, 0));
    // Clears the run's box first, so that what it covers afterwards reflects the rebuild and not
    // the earlier formatting.
    run.ResetBBox();
    squiggles.BuildSquiggles();
    EXPECT_TRUE(Drawn(squiggles).empty());
    const RECT band = before[0].outline.GetLooseBBox();
    const RECT updated = run.GetBBox();
    // With y pointing up, a smaller bottom lies lower. The run's box must reach at least as far
    // down and left as the old band, so that the area it occupied is painted again although no
    // band is left.
    EXPECT_LE(updated.bottom, band.bottom);
    EXPECT_LE(updated.left, band.left);
}

TEST_F(Squiggles, ACopyKeepsItsBandsAndAMovedRunTakesThemAlong)
{
    TextImp& text = ParagraphText({u"wrod"});
    Mark(text, 0, 3, SpellState::Misspelled);
    Formatted(text);
    WSquiggleDecorator& squiggles = SquigglesOf(text);
    const QmkCrv::Polycurve band = Drawn(squiggles)[0].outline;

    // The caller owns what Duplicate returns, hence the unique_ptr.
    std::unique_ptr<WSquiggleDecorator> copy(squiggles.Duplicate(nullptr));
    EXPECT_EQ(Drawn(*copy)[0].outline, band);

    WGlyphRun& run = const_cast<WGlyphRun&>(RunOf(text, 0));
    // Has to be read before the run moves, as the expected shift is the difference between the new
    // start point and this one.
    const POINT start = copy->GetRunStartPoint();
    run.SetOrigin({run.GetOrigin().x + 500, run.GetOrigin().y - 700});
    // The copy's start point follows the run as soon as its origin changes, but the test calls
    // OnRunMoved itself before it expects the bands to have moved.
    ASSERT_NE(copy->GetRunStartPoint(), start);
    copy->OnRunMoved();
    QmkCrv::Polycurve moved = band;
    moved.TranslatePoints({double(copy->GetRunStartPoint().x - start.x), double(copy->GetRunStartPoint().y - start.y)});
    EXPECT_EQ(Drawn(*copy)[0].outline, moved);
}

} // namespace
