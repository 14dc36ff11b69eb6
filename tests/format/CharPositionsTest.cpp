/*
 * Checks the points at which characters of a laid-out line start and end, and the extents and
 * bullet heights taken from its clusters. Each test gives a text and lays out one line from the
 * origin (1000, -500). Some then alter clusters by hand, so that the expected sums show which part
 * contributed.
 */
#include <BvnMath/Matrix.h>

#include "FittingTest.h"
#include "glyphs/GlyphClusterFontInfo.h"

namespace {

class CharPositions : public FittingTest
{
protected:
    void LayOutLine(int32_t width = kInch)
    {
        // Break must yield a fit here, also for an empty paragraph. Tests alter advances and
        // offsets after this call, so the break is made with the natural widths.
        m_fit = *Break(0, {width});
        m_line.lastChar = m_fit.lastChar;
        m_line.SetOrigin({1000, -500});
    }

    POINT At(int32_t index, QmkTxt::CharPositionOptions options = {}) const
    {
        return Formatter().GetCharPosition(Paragraph(), m_line, index, options);
    }

    LINEFITDATA m_fit;
    WLine m_line;
};

TEST_F(CharPositions, CountFromTheOriginOfTheLine)
{
    Given(u"ax\u0301\u0301 next");
    LayOutLine(4 * kLetter);
    // The x and its two marks share one cluster, so index 2 lies 900 / 3 = 300 into it.
    ClusterOf(1)->SetAdvance(900);
    EXPECT_EQ(At(-3), (POINT{1000, -500}));
    EXPECT_EQ(At(0, {.atEnd = true}).x, 1000 + kLetter);
    EXPECT_EQ(At(2).x, 1300 + kLetter) << "a third into its cluster";
    // An index off either end is held to the line: the a, the 900 and the space at index 4 make up
    // its full width.
    EXPECT_EQ(At(7).x, 1900 + 2 * kLetter) << "past the line";

    ClusterOf(0)->SetY(70);
    EXPECT_EQ(At(0).y, -500);
    EXPECT_EQ(At(0, {.rotate = true}).y, -430);
    const MATRIX doubled{.xx = 2, .yy = 2};
    EXPECT_EQ(At(0, {.matrix = &doubled}), (POINT{2000, -1000}));

    Given(u"");
    LayOutLine();
    EXPECT_EQ(At(0, {.atEnd = true}), (POINT{1000, -500}));
}

TEST_F(CharPositions, RunBackwardsThroughARightToLeftCluster)
{
    Given(u"\u05D1\u05BC\u05B8", kHebrew);
    LayOutLine();
    ClusterOf(0)->SetAdvance(900);
    // The first of the three characters takes the rightmost third of the cluster, which starts at
    // 1000 + 600.
    EXPECT_EQ(At(0).x, 1600);
    EXPECT_EQ(At(2).x, 1000);
}

TEST_F(CharPositions, TheEndOfATurnedCharacterTurnsWithIt)
{
    Given(u"ab");
    TXT_Attributes turned;
    // The angle is in millionths of a degree. This quarter turn sends the advance of the b up
    // instead of across.
    turned.SetCharAngle(90000000);
    turned.SetUseCharAngle(true);
    Paragraph().Characters().ApplyAttributes(1, turned, Style());
    LayOutLine();
    EXPECT_EQ(At(1, {.rotate = true, .atEnd = true}), (POINT{1000 + kLetter, kLetter - 500}));
    EXPECT_EQ(At(1, {.atEnd = true}), (POINT{1000 + 2 * kLetter, -500}));
}

TEST_F(CharPositions, ShiftedClustersWidenTheExtentOfTheirList)
{
    Given(u"abc");
    LayOutLine();
    // The b now starts at kLetter - kLetter - 40 = -40, and the a ends at 2 * kLetter + 30 +
    // kLetter, beyond the c.
    ClusterOf(1)->SetX(-kLetter - 40);
    ClusterOf(0)->SetX(2 * kLetter + 30);
    EXPECT_EQ(Formatter().GetClusterListExtent(*m_fit.clusters, false), -40);
    EXPECT_EQ(Formatter().GetClusterListExtent(*m_fit.clusters, true), 3 * kLetter + 30);
}

TEST_F(CharPositions, ABulletBorrowsTheHeightOfTheTextBesideIt)
{
    for (std::u16string_view text : {u"a", u""}) {
        Given(text);
        Style().SetLevelOn(true);
        Paragraph().UpdateBulletCharacter();
        LayOutLine();
        const auto metrics = Formatter().GetBulletFontMetrics(ClusterOf(0).get());
        // The bullet takes index 0 and the letter index 1. An empty text has no neighbour to
        // borrow from, so there are no metrics.
        ASSERT_EQ(metrics.has_value(), !text.empty());
        if (metrics) {
            const CHARACTER& letter = Paragraph().GetCharacter(1);
            EXPECT_EQ(*metrics, (AscentDescent{letter.GetFontMetric0(), letter.GetFontMetric1()}));
            EXPECT_FALSE(Formatter().GetBulletFontMetrics(ClusterOf(1).get()));
        }
    }
}

} // namespace
