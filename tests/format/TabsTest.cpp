/*
 * Checks how wide a tab becomes and which leader glyphs fill it. The fixture builds a paragraph
 * with given stops and places it on one line with PlacedLine; tests then compare the edges of the
 * clusters after the tab with the stop's position, or read the tab cluster's glyphs and spacing.
 * Two tests also call the formatter's tab functions directly on clusters that are already placed.
 */
#include <control/UserSettings.h>

#include "core/SharedData.h"
#include "support/FreshProcess.h"
#include "support/PlacedLine.h"

namespace {

using enum TXT_TabAlign;

constexpr int32_t kWidth = 8 * kInch;
constexpr int32_t kStop = 500'000;

class Tabs : public TextTest
{
protected:
    PARAGRAPH& Paragraph(std::u16string_view chars, std::initializer_list<TXT_Tab> stops = {})
    {
        return WithStops(ParagraphText({chars})._Paragraph(0), stops);
    }

    static PARAGRAPH& WithStops(PARAGRAPH& paragraph, std::initializer_list<TXT_Tab> stops)
    {
        TXT_Attributes& style = paragraph.GetAttributes();
        // An empty list leaves the paragraph's present stops alone, which is how tests get the
        // default ones. Otherwise these are cleared, so that no stop but the given ones counts.
        if (stops.size() > 0)
            style.SetNumberOfTabs(0);
        // Writing at the index that equals the present count appends the stop.
        for (const TXT_Tab& stop : stops)
            style.SetTab(style.GetNumberOfTabs(), stop);
        return paragraph;
    }

    PlacedLine LineWithStop(std::u16string_view chars, TXT_TabAlign alignment)
    {
        return {Paragraph(chars, {{.alignment = alignment, .position = kStop}}), kWidth};
    }

    PlacedLine HebrewWithStops(std::u16string_view chars, std::initializer_list<TXT_Tab> stops)
    {
        PARAGRAPH& paragraph = Paragraph(u"");
        AppendRightToLeft(paragraph, chars);
        return {WithStops(paragraph, stops), kWidth};
    }
};

TEST_F(Tabs, ReachTheNextStopOfTheColumnAndHaveNoWidthPastTheLast)
{
    // The default stops are 127'000 apart. From 130'000 the next is at 254'000, 124'000 away. An
    // origin exactly on a stop goes on to the next one, and at 12 * 127'000 none is left, so the
    // width is 0.
    const std::pair<int32_t, int32_t> cases[] = {
        {0, 127'000}, {100'000, 27'000}, {127'000, 127'000}, {130'000, 124'000}, {12 * 127'000, 0},
    };
    for (const auto& [origin, width] : cases) {
        const PlacedLine line(Paragraph(u"\ta"), {.width = kWidth, .tabOrigin = origin});
        EXPECT_EQ(line.Cluster(0).GetAdvance(), width) << origin;
        EXPECT_EQ(line.Cluster(0).GetGlyphCount(), 1);
    }

    PARAGRAPH& indented = Paragraph(u"\ta");
    indented.GetAttributes().SetFirstLineIndent(100'000);
    // Stops count from the column's edge, so the tab shrinks to 27'000 to make up for the indent.
    EXPECT_EQ(PlacedLine(indented, kWidth).Left(1), 127'000);
}

TEST_F(Tabs, AStopAlignsTheVisibleTextUpToTheNextTab)
{
    // After the first tab, 2 to 7 are visible and the blanks 8 and 9 do not count, so 7 is the
    // edge for Right and Centre. Of the two points, Decimal takes the first, at 4.
    constexpr std::u16string_view kChars = u"a\t12.5.0  \tb";
    EXPECT_EQ(LineWithStop(kChars, Left).Left(2), kStop);
    EXPECT_EQ(LineWithStop(kChars, Right).Right(7), kStop);
    EXPECT_EQ(LineWithStop(kChars, Decimal).Left(4), kStop);
    const PlacedLine centred = LineWithStop(kChars, Centre);
    EXPECT_NEAR(kStop - centred.Left(2), centred.Right(7) - kStop, 1);

    // Without a separator, and the comma is none here, Decimal puts the text's end at the stop.
    // Blanks alone count as no text, so the tab itself reaches the stop. Text too wide to fit
    // before the stop leaves the tab 0, not a negative width.
    EXPECT_EQ(LineWithStop(u"a\t12,5", Decimal).Right(5), kStop);
    EXPECT_EQ(LineWithStop(u"a\t  ", Right).Right(1), kStop);
    EXPECT_EQ(LineWithStop(u"\tWWWWWWWWWWWWWWWW", Right).Cluster(0).GetAdvance(), 0);
}

TEST_F(Tabs, EachCountsTheWidthsOfThoseBeforeIt)
{
    const PlacedLine line(
        Paragraph(u"a\tb\tc\td",
                  {{.position = 200'000}, {.alignment = Right, .position = 600'000}, {.position = 900'000}}),
        kWidth);
    EXPECT_EQ(line.Left(2), 200'000);
    EXPECT_EQ(line.Right(4), 600'000);
    EXPECT_EQ(line.Left(6), 900'000);
}

TEST_F(Tabs, RightToLeftStopsCountFromTheRightButKeepTheirSides)
{
    const auto withStop = [&](TXT_TabAlign alignment, std::u16string_view chars = u"א\tבגד ") {
        return HebrewWithStops(chars, {{.alignment = alignment, .position = kStop}});
    };
    // The stop lies at 2'032'000 - 500'000 = 1'532'000 from the left. Left and Right name the side
    // of the text that touches it, so a Right stop holds the start of Hebrew text and a Left one
    // its end.
    EXPECT_EQ(withStop(Right).Right(2), kWidth - kStop);
    EXPECT_EQ(withStop(Left).Left(4), kWidth - kStop);
    EXPECT_EQ(withStop(Decimal).Left(4), kWidth - kStop);
    EXPECT_EQ(withStop(Decimal, u"א\tב.ד").Right(3), kWidth - kStop);
    const PlacedLine centred = withStop(Centre);
    EXPECT_NEAR(centred.Left(4) + centred.Right(2), 2 * (kWidth - kStop), 1);

    const PlacedLine two = HebrewWithStops(
        u"א\tב\tג", {{.alignment = Right, .position = 200'000}, {.alignment = Left, .position = kStop}});
    EXPECT_EQ(two.Right(2), kWidth - 200'000);
    EXPECT_EQ(two.Left(4), kWidth - kStop);
}

TEST_F(Tabs, TheDecimalSeparatorIsThatOfTheUsersLocale)
{
    InFreshProcess([this] {
        const HostControl::ScopedUserSettings german({.locale = CGlbLang("DEU")});
        // The point at index 2 only groups digits under German settings; the comma at 6 is what
        // meets the stop.
        EXPECT_EQ(LineWithStop(u"\t1.000,5", Decimal).Left(6), kStop);
    });
}

TEST_F(Tabs, HaveOneWidthInThePlainEditorAndWhenAskedTo)
{
    PARAGRAPH& paragraph = Paragraph(u"a\tbb\tc");
    paragraph.GetSharedData().editMode = EditMode::Uniform;
    PlacedLine line(paragraph, kWidth);
    // Both tabs are equally wide although the text before them differs, so in this mode the width
    // does not depend on where a tab begins.
    EXPECT_EQ(line.Cluster(1).GetAdvance(), 127'000);
    EXPECT_EQ(line.Cluster(4).GetAdvance(), 127'000);

    paragraph._GetText()._Formatter().PositionTabs(paragraph, {0, 5}, line.fit, 0, /*fixedWidth=*/true);
    EXPECT_EQ(line.Cluster(4).GetAdvance(), paragraph.GetCharacter(4).GetFontMetric3());
}

TEST_F(Tabs, OnlyAStopWithALeaderFillsItsTab)
{
    PARAGRAPH& paragraph = Paragraph(u".\tb\tc", {{.leader = true, .position = kStop}, {.position = 2 * kStop}});
    // The second pass lays out a paragraph whose tab has had its leaders before, and has to give
    // the same result.
    for (int pass = 0; pass < 2; ++pass) {
        const PlacedLine line(paragraph, kWidth);
        const WGlyphCluster& tab = line.Cluster(1);
        EXPECT_EQ(line.Left(2), kStop);
        ASSERT_GT(tab.GetGlyphCount(), 3);
        for (int32_t i = 0; i < tab.GetGlyphCount(); ++i)
            EXPECT_EQ(tab.GetGlyph(i).GetGlyphIndex(), line.Cluster(0).GetGlyph(0).GetGlyphIndex());
        EXPECT_EQ(line.Cluster(3).GetGlyphCount(), 1);
    }
}

TEST_F(Tabs, AligningALineLeavesItsLeaders)
{
    // The stop at kWidth has no leader, so a tab matched with it once the line has moved right
    // would lose its dots.
    PARAGRAPH& paragraph = Paragraph(u".\tb", {{.leader = true, .position = kStop}, {.position = kWidth}});
    paragraph.GetAttributes().SetJustify(TXT_Justify::Right);
    EXPECT_GT(PlacedLine(paragraph, kWidth).Cluster(1).GetGlyphCount(), 3);
}

TEST_F(Tabs, ARightToLeftTabTakesTheLeaderOfTheStopThatItReaches)
{
    for (bool first : {false, true}) {
        const PlacedLine line = HebrewWithStops(u"א\tב\tג", {{first, Right, kStop}, {!first, Right, 2 * kStop}});
        EXPECT_EQ(line.Cluster(1).GetGlyphCount() > 1, first);
        EXPECT_EQ(line.Cluster(3).GetGlyphCount() > 1, !first);
        EXPECT_EQ(line.Right(4), kWidth - 2 * kStop);
    }
}

TEST_F(Tabs, LeadersAreCountedFromTheStopAndNeverFillTheWholeTab)
{
    PARAGRAPH& paragraph = Paragraph(u".\t");
    const PlacedLine line(paragraph, kWidth);
    const int32_t dot = line.Cluster(0).GetGlyphsAdvance();
    WGlyphCluster& tab = line.Cluster(1);

    struct Case
    {
        bool rightToLeft;
        int32_t spacing, width;
        int32_t leading;
        std::vector<int32_t> advances;
        int32_t trailing;
    };
    // A leader takes its dot plus the spacing in dots, here 1 + 2 = 3. In 7 dots two of them fit
    // and 1 dot is left over, away from the stop. An exact fit drops one leader, so 3 dots of
    // width hold two. Right to left is the mirror image: the outer 2 dots of spacing become
    // leading room and the rest trails.
    const Case cases[] = {
        {false, 0, 3 * dot + 1, 1, {dot, dot, dot}, 0},
        {false, 0, 3 * dot, dot, {dot, dot}, 0},
        {false, 0, dot, dot, {}, 0},
        {false, 2, 7 * dot, dot, {3 * dot, 3 * dot}, 0},
        {false, -1, 7 * dot, 7 * dot, {}, 0},
        {true, 2, 7 * dot, 2 * dot, {3 * dot, dot}, dot},
        {true, 2, 3 * dot, 0, {}, 3 * dot},
    };
    paragraph.Characters().SetRTLEnabled(true);
    for (const auto& [rightToLeft, spacing, width, leading, advances, trailing] : cases) {
        paragraph.SetParaRTL(rightToLeft);
        paragraph.GetAttributes().SetTabsLeaderSpacing(spacing);
        // The same cluster serves all cases, so each call must also replace the glyphs and spacing
        // left by the one before.
        paragraph._GetText()._Formatter().SetTabLeader(paragraph, tab, width, /*leader=*/true);

        std::vector<int32_t> found;
        for (int32_t i = 0; i < tab.GetGlyphCount(); ++i)
            found.push_back(tab.GetGlyph(i).GetAdvance());
        EXPECT_EQ(found, advances);
        EXPECT_EQ(tab.GetLeadingSpacing(), leading);
        EXPECT_EQ(tab.GetTrailingSpacing(), trailing);
        EXPECT_EQ(tab.GetAdvance(), width);
    }
}

TEST_F(Tabs, AStopFarOutGivesItsTabNoMoreLeadersThanABound)
{
    PARAGRAPH& paragraph = Paragraph(u".\tb", {{.leader = true, .position = 2'000'000'000}});
    paragraph.GetAttributes().SetTypeSize(CGlbLang("ENU"), 2048);
    paragraph.GetAttributes().SetTabsLeaderSpacing(0);
    const PlacedLine line(paragraph, kWidth);
    const int32_t dot = line.Cluster(0).GetGlyphsAdvance();
    const WGlyphCluster& tab = line.Cluster(1);
    // Makes sure that the bound is what limits the count: the tab has room for more than twice as
    // many dots.
    ASSERT_GT(int64_t{tab.GetAdvance()}, int64_t{dot} * 2 * QmkTxt::kMaxAddedGlyphs);

    EXPECT_EQ(tab.GetGlyphCount(), QmkTxt::kMaxAddedGlyphs);
    EXPECT_EQ(tab.GetLeadingSpacing(), tab.GetAdvance() - int64_t{dot} * QmkTxt::kMaxAddedGlyphs)
        << "the leaders end at the stop";
}

} // namespace
