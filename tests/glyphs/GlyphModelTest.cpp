/*
 * Checks the glyph model from the bottom up: pooled glyph records, the clusters that point at
 * them, the runs built from clusters, and the line that lists them. Many tests style a paragraph,
 * format it, and compare its clusters or runs with values worked out from advances, widths and
 * character indexes. A cluster changed after formatting shows in its run's extents once the line
 * rebuilds its runs or recalculates them. Some tests make clusters by hand to fix glyph numbers
 * and advances exactly, and the closing ones map non-printing characters to visible symbols and
 * back.
 */
#include <QmkFnt/FontManager.h>
#include <control/UserSettings.h>

#include <array>
#include <thread>

#include "format/Formatter.h"
#include "glyphs/GlyphCluster.h"
#include "glyphs/GlyphClusterFontInfo.h"
#include "glyphs/GlyphClusterList.h"
#include "glyphs/GlyphRun.h"
#include "glyphs/GlyphTest.h"
#include "support/Paragraphs.h"

using namespace QmkTxt;
using testing::ElementsAre;

namespace {

class GlyphModel : public GlyphTest
{
protected:
    static const WRunArray& RunsOf(const TextImp& text) { return text._Line(0).GetRuns(); }

    static std::vector<SimpleCharRange> RunRangesOf(const TextImp& text)
    {
        std::vector<SimpleCharRange> ranges;
        for (int32_t i = 0; i < RunsOf(text).GetCount(); ++i)
            ranges.push_back(RunsOf(text)._GetRun(i).GetCharRange());
        return ranges;
    }

    static std::vector<uint32_t> GlyphsOf(const WGlyphCluster& cluster)
    {
        std::vector<uint32_t> glyphs;
        for (const WGlyph& glyph : cluster.GetData().Glyphs())
            glyphs.push_back(glyph.GetGlyphIndex());
        return glyphs;
    }
};

TEST_F(GlyphModel, TextsOnTwoThreadsShareRecordsButNotPlaces)
{
    TextImp* texts[] = {&ParagraphText({u"a a"}), &ParagraphText({u"a a"})};
    {
        const auto measure = [](TextImp* text) { ClusterAt(Formatted(*text), 0).GetOutline(); };
        // The threads join when the block closes, so both texts are formatted and measured before
        // they are compared.
        const std::jthread one(measure, texts[0]), other(measure, texts[1]);
    }
    // Both characters are the letter a at different places, so equal addresses show that the
    // record is shared across texts and holds no position.
    EXPECT_EQ(&ClusterAt(*texts[0], 0).GetData(), &ClusterAt(*texts[1], 2).GetData());

    ClusterAt(*texts[0], 0).SetX(100);
    EXPECT_EQ(ClusterAt(*texts[1], 2).GetX(), 0);
    EXPECT_EQ(ClusterAt(*texts[0], 0).GetBBox().left, ClusterAt(*texts[1], 2).GetBBox().left + 100);
}

TEST_F(GlyphModel, ThePoolLetsGoOfUnsharedShapesAndKeepsTheSharedOnes)
{
    // Glyph indexes that no font has, so that every shape is new to the pool.
    constexpr uint32_t kUnused = 0x7000000;
    constexpr uint32_t kShared = 3000;
    constexpr uint32_t kPassing = 100000;
    // The advance equals the index, so a record can later be recognised by its glyph number and
    // its width together.
    const auto shape = [](uint32_t index) {
        return std::vector{ShapedGlyph{kUnused + index, static_cast<int32_t>(index)}};
    };

    std::vector<std::unique_ptr<WGlyphCluster>> kept;
    for (uint32_t i = 0; i < kShared; ++i)
        kept.push_back(std::make_unique<WGlyphCluster>(POINT{}, ClusterTraits{}, shape(i)));
    const WGlyphClusterData* firstRecord = &kept.front()->GetData();
    for (uint32_t i = kShared; i < kShared + kPassing; ++i)
        EXPECT_EQ(WGlyphCluster(POINT{}, ClusterTraits{}, shape(i)).GetGlyph(0).GetGlyphIndex(), kUnused + i);

    // Were nothing released, the pool would hold at least 103000 records; fewer than 50000 shows
    // that it drops unshared ones along the way.
    EXPECT_LT(WGlyphClusterData::PooledCount(), kPassing / 2);
    for (uint32_t i = 0; i < kShared; ++i) {
        ASSERT_EQ(kept[i]->GetGlyph(0).GetGlyphIndex(), kUnused + i);
        ASSERT_EQ(kept[i]->GetGlyphsAdvance(), static_cast<int32_t>(i));
    }
    const WGlyphCluster again(POINT{}, ClusterTraits{}, shape(0));
    EXPECT_EQ(&again.GetData(), firstRecord);
}

TEST_F(GlyphModel, AddedGlyphsAreKeptApartFromAClustersOwn)
{
    const ShapedGlyph own[] = {{1, 10}, {2, 20}};
    WGlyphCluster cluster({5, 6}, {}, own);
    const WGlyphClusterData* plain = &cluster.GetData();

    cluster.AddLeadingGlyph({8, 100});
    cluster.AddTrailingGlyph({9, 200}, 2);
    cluster.SetAdvance(1000);
    cluster.SetTrailingSpacing(7);
    EXPECT_THAT(GlyphsOf(cluster), ElementsAre(8, 1, 2, 9, 9));
    // Width is 100 + 10 + 20 + 2 × 200 = 530 plus the spacing of 7. The advance is the 1000 that
    // was set plus the same 7, so the glyphs no longer count in it.
    EXPECT_EQ(std::pair(cluster.GetWidth(), cluster.GetAdvance()), std::pair(537, 1007));

    const std::shared_ptr<WGlyphCluster> clone = cluster.CloneSharingData();
    // A new glyph goes after the cluster's own ones and before the trailing ones. Removing the own
    // glyphs leaves the added ones in place.
    clone->InsertNewGlyph(3);
    EXPECT_THAT(GlyphsOf(*clone), ElementsAre(8, 1, 2, 3, 9, 9));
    clone->RemoveOwnGlyphs();
    EXPECT_THAT(GlyphsOf(*clone), ElementsAre(8, 9, 9));

    // Resetting drops added glyphs, spacing and the set advance: the cluster is back on its first
    // pooled record, with an advance of 10 + 20 = 30 and the constructor's x of 5.
    cluster.ResetLayout();
    EXPECT_EQ(&cluster.GetData(), plain);
    EXPECT_EQ(std::pair(cluster.GetAdvance(), cluster.GetX()), std::pair(30, 5));
}

TEST_F(GlyphModel, ALigatureSharesItsWidthAmongItsCharacters)
{
    TextImp& text = ParagraphText({u"ffi"});
    Apply(text, InFont(u"EB Garamond"), 0, 2);
    Apply(text, UsingFontProperty(FontProperty::Italic, &CharacterStyle::SetItalic, true), 0, 2);
    const WGlyphCluster& ligature = ClusterAt(Formatted(text), 0);
    ASSERT_EQ(ligature.GetCharacterCount(), 3);

    const POINT origin = text._Line(0).GetPosition();
    // Thirds of the width are the character starts. At 0, 1 and 2 thirds the hit is that
    // character; at 3 thirds there is no next start, so it is the last character, index 2, with
    // after set.
    for (int32_t third = 0; third <= 3; ++third) {
        CharHit hit;
        EXPECT_TRUE(text._Line(0).HitTest({origin.x + ligature.GetWidth() * third / 3, origin.y}, false, hit));
        EXPECT_EQ(std::pair(hit.character, hit.after), std::pair(std::min(third, 2), third == 3));
    }
}

TEST_F(GlyphModel, AHitTakesTheNearestCharacterStartCountedFromTheEndInRightToLeftClusters)
{
    TextImp& text = Formatted(ParagraphText({u"abc"}));
    const CHARACTERARRAY& chars = text._Paragraph(0).Characters();
    const auto threeCharacters = [&](GlyphDirection direction) {
        const ShapedGlyph wide[] = {{1, 300}};
        auto cluster = std::make_unique<WGlyphCluster>(POINT{}, ClusterTraits{.direction = direction}, wide);
        for (int32_t i = 0; i < 3; ++i)
            cluster->AddCharacter(&chars.GetAt(i));
        return cluster;
    };
    struct Case
    {
        GlyphDirection direction;
        bool reversed;
        int32_t x;
        CharHit expected;
    };
    using enum GlyphDirection;
    // Three characters share 300 units, so their cells start at 0, 100 and 200. The distance is
    // the squared way to the nearest cell's left edge: 90 is 10 from 100, giving 100, and 290 is
    // 90 from 200, giving 8100. Right to left the cells count down, so 290 hits the start of
    // character 0 and 40 the end of character 2. When reversed, 40 is measured to 100 instead,
    // giving 60 squared, 3600.
    const Case cases[] = {
        {LeftToRight, false, 40, {0, false, 1600}},  {LeftToRight, false, 90, {1, false, 100}},
        {LeftToRight, false, 290, {2, true, 8100}},  {RightToLeft, false, 40, {2, true, 1600}},
        {RightToLeft, false, 290, {0, false, 8100}}, {LeftToRight, true, 40, {0, false, 3600}},
        {RightToLeft, true, 40, {2, true, 3600}},
    };
    for (const auto& [direction, reversed, x, expected] : cases) {
        const auto cluster = threeCharacters(direction);
        CharHit hit;
        ASSERT_TRUE(cluster->HitTest({}, {x, 0}, reversed, hit));
        EXPECT_EQ(std::tuple(hit.character, hit.after, hit.distance),
                  std::tuple(expected.character, expected.after, expected.distance))
            << x << reversed;

        // A nearer hit of another cluster stands; one as near gives way.
        CharHit nearer{.character = 7, .distance = expected.distance - 1};
        EXPECT_FALSE(cluster->HitTest({}, {x, 0}, reversed, nearer));
        // A refused hit is left as it came in, so clusters can be tried one after another with the
        // same object.
        EXPECT_EQ(std::pair(nearer.character, nearer.distance), std::pair(7, expected.distance - 1));
        CharHit asNear{.character = 7, .distance = expected.distance};
        EXPECT_TRUE(cluster->HitTest({}, {x, 0}, reversed, asNear));
        EXPECT_EQ(asNear.character, expected.character);
    }
}

TEST_F(GlyphModel, ASpaceIsAsWideAsTheSymbolThatShowsItAndALetterOnlyAsItsInk)
{
    TextImp& text = Formatted(ParagraphText({u"a b"}));
    const WGlyphCluster& space = ClusterAt(text, 1);
    ASSERT_TRUE(space.GetGlyph(0).GetOutline().IsEmpty());
    const std::shared_ptr<WGlyphCluster> dot = text._Formatter().GetSingleCharCluster(
        GLBCHAR_VSBL_SPACE, space.GetFontInfo()->GetFontHandle().get(), CGlbLang("ENU"), ClusterKind::Plain);
    // The symbol's cluster gets the space's font information before its box is asked for, so that
    // both are measured in the same font.
    dot->SetFontInfo(space.GetFontInfo());
    ASSERT_TRUE(BvnMath::IsValidRect(dot->GetBBox()));
    EXPECT_EQ(space.GetGlyphBBox(), dot->GetBBox());

    const WGlyphCluster& letter = ClusterAt(text, 0);
    EXPECT_EQ(letter.GetGlyphBBox(), letter.GetGlyph(0).GetBBox());
}

TEST_F(GlyphModel, ALigatureKeepsItsCharactersAndItsShiftApart)
{
    TextImp& text = ParagraphText({u"ffi"});
    Apply(text, InFont(u"EB Garamond"), 0, 2);
    Apply(text, UsingFontProperty(FontProperty::Italic, &CharacterStyle::SetItalic, true), 0, 2);
    WGlyphCluster& ligature = ClusterAt(Formatted(text), 0);
    ASSERT_EQ(ligature.GetCharacterCount(), 3);
    const CHARACTERARRAY& chars = text._Paragraph(0).Characters();

    ligature.SetGlyphOffsetX(40);
    ligature.SetGlyphOffsetY(-30);
    ligature.SetAdvance(ligature.GetWidth() + 9);
    const std::shared_ptr<WGlyphCluster> clone = ligature.CloneSharingData();
    EXPECT_EQ(std::tuple(clone->GetCharacterCount(), clone->GetFirstCharacter(), clone->GetGlyphOffsetX(),
                         clone->GetGlyphOffsetY(), clone->GetAdvance() - clone->GetWidth()),
              std::tuple(3, &chars.GetAt(0), 40, -30, 9));

    // Resetting clears offsets and advance but not the characters. The clone's offset of 40
    // stands, because placement belongs to the cluster and not to the shared record.
    ligature.ResetLayout();
    EXPECT_EQ(std::tuple(ligature.GetCharacterCount(), ligature.GetGlyphOffsetX(), ligature.GetGlyphOffsetY(),
                         ligature.GetAdvance()),
              std::tuple(3, 0, 0, ligature.GetWidth()));
    EXPECT_EQ(clone->GetGlyphOffsetX(), 40);

    // Characters go from the front, then the back, then the one left: 0, 1, 2 becomes 1, 2, then
    // 1, then none. The first character follows along and is null once the cluster is empty.
    clone->RemoveCharacter(&chars.GetAt(0));
    EXPECT_EQ(std::tuple(clone->GetCharacterCount(), clone->GetFirstCharacter(), clone->GetLastCharIndex()),
              std::tuple(2, &chars.GetAt(1), 2));
    clone->RemoveCharacter(&chars.GetAt(2));
    EXPECT_EQ(std::tuple(clone->GetCharacterCount(), clone->GetFirstCharacter(), clone->GetGlyphOffsetY()),
              std::tuple(1, &chars.GetAt(1), -30));
    clone->RemoveCharacter(&chars.GetAt(1));
    EXPECT_EQ(std::pair(clone->GetCharacterCount(), clone->GetFirstCharacter()),
              std::pair(0, static_cast<CHARACTER*>(nullptr)));
}

TEST_F(GlyphModel, AKashidaIsWeldedToItsLetterAndNeverLost)
{
    TextImp& text = ParagraphText({u""});
    AppendChars(text._Paragraph(0), u"\u0633\u0645", CGlbLang("ARA"));
    Apply(text,
          UsingFontProperty(FontProperty::TypeNum, &CharacterStyle::SetTypeNum,
                            HostControl::TypeNumOf(u"Noto Sans Arabic", ARABIC_CHARSET), CGlbLang("ARA")),
          0, 1);
    WGlyphCluster& seen = ClusterAt(Formatted(text), 0);
    ASSERT_TRUE(seen.IsRightToLeft());
    const size_t subpaths = seen.GetOutline().GetSubpaths().size();
    const RECT alone = seen.GetOutline().GetTightBBox();

    seen.AddLeadingGlyph(seen.GetKashida());
    // Welding merges the overlapping outlines into one, so the number of subpaths doesn't grow.
    EXPECT_EQ(seen.GetOutline().GetSubpaths().size(), subpaths);
    // The leading glyph takes the pen first and pushes the letter to the right by its advance; 2
    // units allow for rounding.
    EXPECT_NEAR(seen.GetOutline().GetTightBBox().right, alone.right + seen.GetKashidaAdvance(), 2);

    const std::unique_ptr<WGlyphCluster> withoutCharacters(seen.Duplicate(nullptr));
    withoutCharacters->AddLeadingGlyph(seen.GetKashida());
    EXPECT_EQ(withoutCharacters->GetOutline().GetSubpaths().size(), subpaths);

    // With the letter's glyph replaced by a blank one, the kashida is the remaining ink and must
    // still be in the outline.
    seen.RemoveOwnGlyphs();
    seen.InsertNewGlyph(QMKFNTGetFontEngine().GetGlyph(seen.GetFontInfo()->GetFontHandle().get(), SPACE));
    EXPECT_FALSE(seen.GetOutline().IsEmpty());
}

TEST_F(GlyphModel, AxisValuesTellFontsAndOutlinesApart)
{
    TextImp& text = ParagraphText({u"a"});
    Apply(text, InFont(u"Inter"), 0, 0);
    const CHARACTER& letter = text._Paragraph(0).Characters().GetAt(0);
    VariableAxisMap axes =
        INVKFONT::Create(letter.GetTypeNum(LookMode::Shown), FONTSTYLE(kWeightNormal))->GetVariableAxes();
    ASSERT_FALSE(axes.empty());
    // The second information keeps its font handle, which the glyph lookup below needs, and still
    // compares equal: the handle isn't part of what makes fonts the same.
    const WGlyphClusterFontInfo regular(letter, {}, &axes), same(letter, {.keepHandle = true}, &axes);
    // Changing the map after the first two are built also shows that they hold the axis values
    // themselves. If they read through the pointer, regular and heavy would be equal.
    for (auto& [tag, axis] : axes)
        axis.value = axis.maxValue;
    const WGlyphClusterFontInfo heavy(letter, {}, &axes);

    EXPECT_TRUE(regular.IsSame(&same));
    EXPECT_FALSE(regular.IsSame(&heavy));
    const uint32_t glyph = QMKFNTGetFontEngine().GetGlyph(same.GetFontHandle().get(), letter.GetGlbChar());
    EXPECT_NE(regular.GetGlyphOutline(glyph).outline, heavy.GetGlyphOutline(glyph).outline);
}

TEST_F(GlyphModel, TheCaretWidensWithItsHeightAndSurvivesAFlatTransform)
{
    const WGlyphCluster& cluster = ClusterAt(Formatted(ParagraphText({u"a"})), 0);
    const int32_t height = cluster.GetFontInfo()->GetAscent() + cluster.GetFontInfo()->GetDescent();
    // Between 24 and 25 pixels of height the caret goes from one pixel wide to two. The division
    // is in whole numbers: a height of 2400 gives pixels of 100 and 96, and so widths of 100 and
    // 192.
    for (const auto& [pixelsHigh, pixelsWide] : {std::pair(24, 1), {25, 2}}) {
        const double pixel = height / pixelsHigh;
        EXPECT_EQ(cluster.GetCaretCurve(CaretFoot::None, {pixel, pixel}, {}).outline.GetTightBBox(),
                  (RECT{0, height, static_cast<int32_t>(pixel) * pixelsWide, 0}));
    }
    // A transform with yy at 0 flattens the caret to no height, but the width of two 10-unit
    // pixels must remain.
    EXPECT_EQ(cluster.GetCaretCurve(CaretFoot::None, {10, 10}, {.yy = 0}).outline.GetTightBBox(), (RECT{0, 0, 20, 0}));
}

TEST_F(GlyphModel, ARunKnowsItsPlaceAndTheNextInItsStyle)
{
    // A paragraph's last line would have one more run, for its mark.
    TextImp& text = ParagraphText({u"abc mmmmmmm"}, kInch);
    Apply(text, Bold(), 1, 1);
    const WRunArray& runs = RunsOf(Formatted(text));
    ASSERT_EQ(runs.GetCount(), 3);
    // A run's value is the index of the next run in the same style, or -1. Run 0 points past the
    // bold letter to run 2, and nothing follows runs 1 and 2 in theirs.
    EXPECT_THAT((std::vector{runs.GetRunValue(0), runs.GetRunValue(1), runs.GetRunValue(2)}), ElementsAre(2, -1, -1));
    EXPECT_EQ(runs._GetRun(2).GetCharRange().first, 2);
    EXPECT_EQ(runs._GetRun(2).GetGlyphOrigin().x - text._Line(0).GetPosition().x,
              ClusterAt(text, 0).GetAdvance() + ClusterAt(text, 1).GetAdvance());
    EXPECT_EQ(runs._GetRun(0).GetNeighbourAfter().get(), &runs._GetRun(1));
    EXPECT_FALSE(runs._GetRun(0).ContinuesIntoNext());
}

TEST_F(GlyphModel, LeadingClustersWithoutAdvanceStartOnlyTheFirstRunEarlier)
{
    TextImp& text = ParagraphText({u"abcd mmmmmmm"}, kInch);
    Apply(text, Bold(), 2, 2);
    Formatted(text);
    for (const int32_t index : {0, 2})
        ClusterAt(text, index).SetAdvance(0);
    // The runs were built during formatting, so they have to be rebuilt to take in the new
    // advances.
    text._Line(0).RebuildRuns();
    const WRunArray& runs = RunsOf(text);
    ASSERT_EQ(runs._GetRun(1).GetCharRange(), SimpleCharRange(2));

    const POINT origin = text._Line(0).GetPosition();
    // The first run starts one glyph width before the line, as its leading cluster has a width but
    // moves the pen by nothing. The second run leads with such a cluster too and still reports the
    // line's origin.
    EXPECT_EQ(runs._GetRun(0).GetStartPoint(), (POINT{origin.x - ClusterAt(text, 0).GetWidth(), origin.y}));
    EXPECT_EQ(runs._GetRun(1).GetStartPoint(), origin);
}

TEST_F(GlyphModel, ARunsSelectedCharactersAreThoseTheSelectionHighlights)
{
    TextImp& text = ParagraphText({u"abcdefghijklmnop"});
    Apply(text, Bold(), 4, 9);
    const WGlyphRun& run = RunsOf(Formatted(text))._GetRun(1);
    ASSERT_EQ(run.GetCharRange(), SimpleCharRange(4, 9));
    SELECTION& selection = text.GetStreamInfo().selection;

    struct Case
    {
        int32_t first;
        int32_t end;
        bool selectedNext;
        SimpleCharRange expected;
    };
    // The selection's end is exclusive and the result is cut to the run's 4 to 9: 6 to 12 gives 6
    // to 9, and 1 to 4 stops just before the run. In the last case the selection has no length,
    // and the selected-next flag alone selects nothing.
    const Case cases[] = {
        {6, 12, false, SimpleCharRange(6, 9)},
        {1, 4, false, SimpleCharRange()},
        {5, 5, true, SimpleCharRange()},
    };
    for (const auto& [first, end, selectedNext, expected] : cases) {
        selection.SetSelection(0, first, 0, end);
        selection.SetSelectedNext(selectedNext);
        EXPECT_EQ(run.GetCharRange(RunPart::Selected), expected) << first << " " << end;
    }
    EXPECT_EQ(run.GetCharRange(), SimpleCharRange(4, 9));
}

TEST_F(GlyphModel, AClusterJoinsARunOnlyWhereItsCharactersFollowOnInTheRunsDirection)
{
    TextImp& text = Formatted(ParagraphText({u"abcdefgh"}));
    PARAGRAPH& paragraph = text._Paragraph(0);
    using enum GlyphDirection;
    const auto clusterOf = [&](std::vector<int32_t> indexes, GlyphDirection direction) {
        const ShapedGlyph glyph[] = {{1, 100}};
        auto cluster = std::make_shared<WGlyphCluster>(POINT{}, ClusterTraits{.direction = direction}, glyph);
        for (const int32_t index : indexes)
            cluster->AddCharacter(&paragraph.GetCharacter(index));
        return cluster;
    };
    struct Case
    {
        std::vector<int32_t> last;
        std::vector<int32_t> next;
        GlyphDirection direction;
        GlyphDirection nextDirection;
        bool joins;
    };
    // Left to right, the next cluster must begin one after the last character: 4 then 5 joins, 3
    // then 5 leaves a gap, and 4 then 4 repeats one. Right to left, it must end one before: 3 is
    // followed by 1 and 2, but not by 0 and 1 or by 4. Unlike directions don't join even when the
    // indexes follow on.
    const Case cases[] = {
        {{3, 4}, {5, 6}, LeftToRight, LeftToRight, true},  {{3}, {5, 6}, LeftToRight, LeftToRight, false},
        {{3, 4}, {4, 5}, LeftToRight, LeftToRight, false}, {{3}, {1, 2}, RightToLeft, RightToLeft, true},
        {{3}, {0, 1}, RightToLeft, RightToLeft, false},    {{3}, {4}, RightToLeft, RightToLeft, false},
        {{3}, {4}, LeftToRight, RightToLeft, false},
    };
    for (const auto& [last, next, direction, nextDirection, joins] : cases) {
        WGlyphRun run(&paragraph, nullptr, {});
        const auto entries = std::make_shared<const ClusterEntries>(
            ClusterEntries{clusterOf(last, direction), clusterOf(next, nextDirection)});
        const FONTSTYLE style = paragraph.GetCharacter(last.front()).GetFontStyle(LookMode::Shown);
        ASSERT_TRUE(run.AddCluster(style, entries, 0));
        EXPECT_EQ(run.AddCluster(style, entries, 1), joins) << testing::PrintToString(next);
        EXPECT_EQ(run.GetClusterCount(), joins ? 2 : 1);
    }
}

TEST_F(GlyphModel, ARunCrossesEntriesThatDrawAlikeAndEndsWhereTheFeaturesChange)
{
    // Characters on an entry of their own that draws like its neighbours, as typed ones are, join their run; a run of
    // them that follows another feature set starts a run of its own and is ended by the next change.
    TXT_Attributes smallCaps;
    smallCaps.SetOpenTypeFeature(Styles::OpenType::smcp, 1, false);
    TextImp& text = ParagraphText({u"abcdefghi"});
    Apply(text, Shifted(0), 1, 2);
    Apply(text, smallCaps, 4, 4);
    Apply(text, Shifted(0), 5, 6);
    // The zero shift doesn't change how characters 1, 2, 5 and 6 look, so 0 to 3 and 5 to 8 stay
    // whole, with the small capital at 4 between them. A superset is asked for because the line
    // can also hold a run for the paragraph's mark.
    EXPECT_THAT(RunRangesOf(Formatted(text)), testing::IsSupersetOf({SimpleCharRange(0, 3), SimpleCharRange(4), SimpleCharRange(5, 8)}));
}

TEST_F(GlyphModel, AGlyphNumberOnItsNeighboursEntryStandsInARunOfItsOwn)
{
    // All six characters share one entry, so only the third's own code tells it apart. Any glyph number will do.
    constexpr uint16_t kGlyphOfAnyLetter = 40;
    TextImp& text = ParagraphText({u"abcdef"});
    text._Paragraph(0).GetCharacter(2).SetGlbChar(CGlbChar::FromGlyphIndex(kGlyphOfAnyLetter));
    EXPECT_THAT(RunRangesOf(Formatted(text)), testing::IsSupersetOf({SimpleCharRange(0, 1), SimpleCharRange(2), SimpleCharRange(3, 5)}));
}

TEST_F(GlyphModel, ALineStandsAsHighAndAsLowAsItsLargestFontWhereverItComes)
{
    // The large font comes between stretches of the small one, and a medium one after it.
    TextImp& text = ParagraphText({u"abcdefgh"});
    Apply(text, Sized(kInch / 2), 2, 2);
    Apply(text, Sized(kInch / 4), 5, 5);
    Formatted(text);
    const auto extentOf = [&](int32_t index) {
        AscentDescent extent;
        ClusterAt(text, index).GetAscentDescent(extent.ascent, extent.descent);
        return extent;
    };
    ASSERT_GT(extentOf(2).ascent, extentOf(5).ascent);
    ASSERT_GT(extentOf(5).ascent, extentOf(0).ascent);
    EXPECT_EQ(text._Paragraph(0).GetMaxAscentDescent(0, 7, false), extentOf(2));
    // Starting at 3 leaves the largest font out, so the quarter-inch letter at 5 decides, though
    // small letters come before and after it.
    EXPECT_EQ(text._Paragraph(0).GetMaxAscentDescent(3, 7, false), extentOf(5));
}

TEST_F(GlyphModel, ADropCapAMultiColorBulletAndATurnedCharacterPartRuns)
{
    TextImp& capped = ParagraphText({u"abc"});
    TurnDropCapOn(capped._Paragraph(0));
    EXPECT_TRUE(RunsOf(Formatted(capped))._GetRun(0).IsDropCapRun());
    EXPECT_EQ(RunsOf(capped)._GetRun(1).GetCharRange(), SimpleCharRange(1, 2));

    TextImp& listed = ParagraphText({u"abc"});
    MakeListItem(listed._Paragraph(0));
    listed._Paragraph(0).GetAttributes().SetBulletMultiColor(0, true);
    EXPECT_TRUE(RunsOf(Formatted(listed)).GetRun(0).IsMultiColorBullet());
    // The bullet takes index 0, so the three letters move up to 1 to 3.
    EXPECT_EQ(RunsOf(listed)._GetRun(1).GetCharRange(), SimpleCharRange(1, 3));

    TextImp& turned = ParagraphText({u"abc"});
    Apply(turned, Turned(30), 1, 2);
    // Two neighbours turned by the same angle still get a run apiece, since a turn is taken about
    // the origin of its run.
    EXPECT_EQ(RunsOf(Formatted(turned))._GetRun(1).GetCharRange(), SimpleCharRange(1));
    EXPECT_EQ(RunsOf(turned)._GetRun(2).GetCharRange(), SimpleCharRange(2));
}

TEST_F(GlyphModel, InkFollowsTheLineAndCountsGlyphOffsetsOnce)
{
    TextImp& text = Formatted(ParagraphText({u"a"}));
    const RECT before = RunsOf(text).GetRun(0).GetExtent1();
    ClusterAt(text, 0).SetGlyphOffsetY(500);
    // The order matters: the offset enters the extents here, and the baseline's move must then
    // carry them along without counting it again. The top rises by 500 + 30 = 530; a second count
    // would give 1030.
    text._Line(0).RecalculateExtents();
    text._Line(0).SetBaselineY(text._Line(0).GetPosition().y + 30);
    EXPECT_EQ(RunsOf(text).GetRun(0).GetExtent1().top, before.top + 530);
}

TEST_F(GlyphModel, ARunCoversEachGlyphAndCellAtItsPenClampedAtTheEdgeOfTheCoordinates)
{
    using BvnMath::ClampToInt32;
    TextImp& text = Formatted(ParagraphText({u"Wavy lines"}));
    WLine& line = text._Line(0);
    // The pen is clamped first and the edges after it, with 64-bit sums in between, because adding
    // near the largest coordinate in 32 bits would overflow.
    const auto placed = [](const RECT& rect, int64_t x, int64_t y) {
        const int32_t left = ClampToInt32(x);
        const int32_t base = ClampToInt32(y);
        return RECT{ClampToInt32(int64_t{rect.left} + left), ClampToInt32(int64_t{rect.top} + base),
                    ClampToInt32(int64_t{rect.right} + left), ClampToInt32(int64_t{rect.bottom} + base)};
    };
    const auto covered = [&] {
        // Each cluster's rectangles placed at its pen, clamped one by one: its ink and its cell moved by its own
        // shift, and its cell where the pen leaves it.
        const WGlyphRun& run = line.GetRuns()._GetRun(0);
        const POINT origin = run.GetOrigin();
        std::array<RECT, 3> extents{BvnMath::kEmptyRect, BvnMath::kEmptyRect, BvnMath::kEmptyRect};
        int64_t pen = origin.x;
        int64_t cellPen = origin.x;
        for (const auto& cluster : run.Clusters()) {
            const int64_t shiftedY = int64_t{origin.y} + cluster->GetY();
            BvnMath::UnionRect(extents[0], placed(cluster->GetGlyphBBox(), pen + cluster->GetX(), shiftedY));
            int32_t ascent = 0;
            int32_t descent = 0;
            cluster->GetAscentDescent(ascent, descent);
            const RECT cell{0, ascent, cluster->GetAdvance(), -descent};
            // Cells are placed from a clamped pen and the shift is added to that, while the ink
            // above clamps the whole sum. With a pen 100 beyond the edge and a shift of -40, ink
            // starts at the maximum and the shifted cell 40 before it.
            const int32_t cellX = ClampToInt32(cellPen);
            BvnMath::UnionRect(extents[1], placed(cell, cellX, origin.y));
            BvnMath::UnionRect(extents[2], placed(cell, int64_t{cellX} + cluster->GetX(), shiftedY));
            pen += cluster->GetWidth();
            cellPen += cluster->GetAdvance();
        }
        return extents;
    };
    const auto extents = [&line] {
        const WGlyphRun& run = line.GetRuns()._GetRun(0);
        return std::array<RECT, 3>{run.GetExtent1(), run.GetExtent2(), run.GetExtent3()};
    };

    // Cells follow the advances, and ink the widths.
    ClusterAt(text, 1).SetAdvance(ClusterAt(text, 1).GetWidth() + 500);
    line.RebuildRuns();
    ASSERT_GT(line.GetRuns()._GetRun(0).GetClusterCount(), 4);
    EXPECT_EQ(extents(), covered());

    ClusterAt(text, 2).SetX(-40);
    ClusterAt(text, 2).SetY(3000);
    line.RebuildRuns();
    ASSERT_GT(line.GetRuns()._GetRun(0).GetClusterCount(), 4);
    // The second extent leaves a cluster's own shift out and the third includes it, so they part
    // as soon as a cluster is moved.
    EXPECT_NE(extents()[1], extents()[2]);
    EXPECT_EQ(extents(), covered());

    // The third cluster's pen lies beyond the largest coordinate.
    const int32_t twoClusters = ClusterAt(text, 0).GetWidth() + ClusterAt(text, 1).GetWidth();
    line.SetOrigin({std::numeric_limits<int32_t>::max() - twoClusters, line.GetPosition().y});
    line.RebuildRuns();
    ASSERT_EQ(line.GetRuns()._GetRun(0).GetOrigin().x, std::numeric_limits<int32_t>::max() - twoClusters);
    EXPECT_EQ(extents()[0].right, std::numeric_limits<int32_t>::max());
    EXPECT_EQ(extents(), covered());
}

TEST_F(GlyphModel, AMixedLineIsListedAsShownAndKnowsItsLogicalEnds)
{
    TextImp& text = ParagraphText({u"ab"});
    AppendChars(text._Paragraph(0), u"\u05D0\u05D1\u05D2", CGlbLang("HEB"));
    const WGlyphClusterList& list = *Formatted(text)._Line(0).GetGlyphClusterList();
    std::vector<int32_t> order;
    for (int32_t i = 0; i < list.GetCount(); ++i) {
        if (!list.GetAt(i)->IsExcluded())
            order.push_back(list.GetAt(i)->GetFirstCharIndex());
    }
    // The Latin letters come first, then the Hebrew ones from last to first, as they are shown.
    // The list's ends are logical: 0 and 4, although the final entry shown is character 2.
    EXPECT_THAT(order, ElementsAre(0, 1, 4, 3, 2));
    EXPECT_EQ(std::pair(list.GetFirstCharIndex(), list.GetLastCharIndex()), std::pair(0, 4));
    EXPECT_TRUE(RunsOf(text)._GetRun(1).IsRightToLeft());
    EXPECT_EQ(RunsOf(text)._GetRun(1).GetClusterCount(), 3);
}

TEST_F(GlyphModel, AGeneratedHyphenFollowsItsHost)
{
    TextImp& text = ParagraphText({u"mmmmmmmm"}, kInch * 2);
    AppendChars(text._Paragraph(0), GLBCHAR_OPTIONALHYPHEN.GetUnicode().View());
    AppendChars(text._Paragraph(0), u"mmmmmmmmmmmm");
    ASSERT_TRUE(Formatted(text)._Line(0).EndsWithHyphen());
    const std::shared_ptr<WGlyphCluster> hyphen = text._Line(0).GetGlyphClusterList()->GetLastCluster();
    EXPECT_TRUE(hyphen->IsExcluded());
    // An index of 7.5 places the hyphen just after its host, character 7, and before the next
    // whole index.
    EXPECT_EQ(hyphen->GetCharIndexAsDouble(0), 7.5);
    // Moving the host after formatting must show in the hyphen at once, without another layout.
    ClusterAt(text, 7).SetY(900);
    EXPECT_EQ(hyphen->GetY(), 900);
}

TEST_F(GlyphModel, AClusterKeptLongerThanItsTextNamesNoLineAndNoRun)
{
    TextImp& text = Formatted(ParagraphText({u"one two"}));
    const std::shared_ptr<WGlyphCluster> kept = text._Paragraph(0).GetCharacter(4).GetGlyphCluster();
    ASSERT_EQ(kept->GetList(), text._Line(0).GetGlyphClusterList());
    ASSERT_EQ(kept->GetRun().get(), &RunsOf(text)._GetRun(0));

    // Once the text is gone, list and run must read as null and not dangle, while what the cluster
    // holds itself, its glyph, remains.
    Delete(text);
    EXPECT_EQ(kept->GetList(), nullptr);
    EXPECT_EQ(kept->GetRun(), nullptr);
    EXPECT_FALSE(kept->IsExcluded());
    EXPECT_EQ(kept->GetGlyphCount(), 1);
}

TEST_F(GlyphModel, ACopyOfATextHasRunsOfItsOwn)
{
    TextImp& text = Formatted(ParagraphText({u"one two"}));
    // The layout is written down and the source deleted before the copy is read, so a copy still
    // leaning on the source's lines can show up here.
    const std::vector<std::string> layout = LayoutOf(text);
    TextImp& copy = Keep(CreateTEXT(text, /*preserveFittedTextInfo=*/false));
    Delete(text);

    EXPECT_EQ(LayoutOf(copy), layout);
    const WGlyphRun& run = RunsOf(copy)._GetRun(0);
    EXPECT_EQ(run.GetLine(), &copy._Line(0));
    EXPECT_EQ(ClusterAt(copy, 4).GetRun().get(), &run);

    // Adding a character, even a null one, marks the line for breaking again and takes its
    // clusters off the list, including cluster 0, which wasn't touched.
    ClusterAt(copy, 4).AddCharacter(nullptr);
    EXPECT_EQ(copy._Line(0).GetRebreakType(), REBREAKTYPE::Rebreak);
    EXPECT_EQ(ClusterAt(copy, 0).GetList(), nullptr);
}

TEST_F(GlyphModel, ARunKeepsTheClustersItWasBuiltWithWhateverItsLineListDoesLater)
{
    TextImp& text = Formatted(ParagraphText({u"one two"}));
    const std::shared_ptr<WGlyphRun> run = RunsOf(text).All()[0];
    const std::span<const std::shared_ptr<WGlyphCluster>> shown = run->Clusters();
    const std::vector<std::shared_ptr<WGlyphCluster>> built(shown.begin(), shown.end());
    ASSERT_EQ(built.size(), 7u);

    const std::shared_ptr<WGlyphClusterList> list = text._Line(0).GetGlyphClusterList();
    // Cutting the list to 2 and adding one gives 3, and clearing it gives 0, while the run goes on
    // showing the 7 clusters it was built with.
    list->Truncate(2);
    list->Append(built[0]);
    EXPECT_EQ(list->GetCount(), 3);
    EXPECT_THAT(run->Clusters(), testing::ElementsAreArray(built));
    list->Clear(/*rebreak=*/false);
    EXPECT_EQ(list->GetCount(), 0);
    EXPECT_THAT(run->Clusters(), testing::ElementsAreArray(built));
}

TEST_F(GlyphModel, ARunPassesOverAListedClusterWithoutCharacters)
{
    TextImp& text = Formatted(ParagraphText({u"one two"}));
    const std::shared_ptr<WGlyphClusterList> list = text._Line(0).GetGlyphClusterList();
    // Collects addresses grouped by run, so that a replaced cluster and a moved run boundary both
    // count as a change.
    const auto shown = [&] {
        std::vector<std::vector<WGlyphCluster*>> runs;
        for (const std::shared_ptr<WGlyphRun>& run : RunsOf(text).All()) {
            runs.emplace_back();
            for (const std::shared_ptr<WGlyphCluster>& cluster : run->Clusters())
                runs.back().push_back(cluster.get());
        }
        return runs;
    };
    const std::vector<std::vector<WGlyphCluster*>> built = shown();

    list->InsertAt(std::make_shared<WGlyphCluster>(), 2);
    text._Line(0).RebuildRuns();
    EXPECT_EQ(shown(), built);
    EXPECT_EQ(ClusterAt(text, 2).GetRun().get(), &RunsOf(text)._GetRun(0));
}

TEST(NonPrinting, SymbolsLeadBackOnlyToWhatCanBeTyped)
{
    // An entry holds a character, its symbol and what the symbol leads back to. The tab's symbol
    // leads back to itself, so the reverse lookup reports failure and its output holds the symbol.
    // A letter has no symbol and leaves the output empty.
    const std::tuple<CGlbChar, CGlbChar, CGlbChar> cases[] = {
        {SPACE, GLBCHAR_VSBL_SPACE, SPACE},
        {GLBCHAR_OPTIONALHYPHEN, GLBCHAR_NORM_DASH, GLBCHAR_OPTIONALHYPHEN},
        {GLBCHAR_HTABCHAR, GLBCHAR_VSBL_TAB, GLBCHAR_VSBL_TAB},
        {CGlbChar(U'a'), {}, {}},
    };
    for (const auto& [character, expectedSymbol, expectedBack] : cases) {
        CGlbChar symbol, back;
        EXPECT_EQ(TXTGetVisualRepForNonPrintingChar(character, symbol, false, false), expectedSymbol != CGlbChar{});
        EXPECT_EQ(TXTGetNonPrintingCharFromVisualRep(symbol, back), expectedBack == character);
        EXPECT_EQ(std::pair(symbol, back), std::pair(expectedSymbol, expectedBack));
        EXPECT_FALSE(TXTGetVisualRepForNonPrintingChar(character, symbol, true, false));
    }
}

TEST(NonPrinting, EastAsianSymbolsNeedAJapaneseUserAndFarEastTextExceptTheIdeographicSpace)
{
    struct Case
    {
        CGlbChar character;
        bool farEast;
        CGlbLang locale;
        CGlbChar symbol;
    };
    // The Japanese tab and return symbols need both a Japanese locale and far-east text; dropping
    // either gives the common ones. U+3000 gets the Japanese space symbol with neither.
    const Case cases[] = {
        {GLBCHAR_HTABCHAR, true, CGlbLang("JPN"), GLBCHAR_JPN_VSBL_TAB},
        {GLBCHAR_HTABCHAR, true, CGlbLang("ENU"), GLBCHAR_VSBL_TAB},
        {GLBCHAR_HTABCHAR, false, CGlbLang("JPN"), GLBCHAR_VSBL_TAB},
        {GLBCHAR_CRETURN, true, CGlbLang("JPN"), GLBCHAR_JPN_VSBL_HRDRET},
        {GLBCHAR_CRETURN, false, CGlbLang("JPN"), GLBCHAR_VSBL_HRDRET},
        {CGlbChar(U'\u3000'), false, CGlbLang("ENU"), GLBCHAR_JPN_VSBL_SPACE},
    };
    for (const auto& [character, farEast, locale, expected] : cases) {
        // The locale is tied to this object's scope, so the object must outlive the lookup below.
        const HostControl::ScopedUserSettings user({.locale = locale});
        CGlbChar symbol;
        EXPECT_TRUE(TXTGetVisualRepForNonPrintingChar(character, symbol, false, farEast));
        EXPECT_EQ(symbol, expected) << locale.IsJapanese() << farEast;
    }
}

TEST(NonPrinting, AGlyphIndexIsNoSpaceAndAMissKeepsOnlyTheHostsFlagsOfTheOutput)
{
    // The glyph index of a space in some font has the space's code unit.
    const CGlbChar glyph = CGlbChar::FromGlyphIndex(SPACE.Code());
    constexpr uint16_t kHostFlags = 0x0C;
    constexpr uint16_t kRightToLeftFlag = 0x02;
    // The output starts with a letter and the flags 0x0C | 0x02 = 0x0E. The miss wipes the letter
    // and the right-to-left bit and leaves 0x0C.
    CGlbChar symbol(u'x', CGlbExtraData::FromWord(kHostFlags | kRightToLeftFlag));
    EXPECT_FALSE(TXTGetVisualRepForNonPrintingChar(glyph, symbol, false, false));
    EXPECT_EQ(symbol, CGlbChar(u'\0', CGlbExtraData::FromWord(kHostFlags)));
}

} // namespace
