/*
 * Checks how the width a line lacks is shared out when its paragraph is justified, among blanks,
 * letters and Arabic kashidas, and which characters get none of it. Most tests build a one-line
 * paragraph, set its spacing limits, measure it left-aligned, lay it out again a known amount
 * wider and read from the clusters what was added. The paragraph is changed in place, so its
 * limits have to be set before the line is placed.
 */
#include "support/PlacedLine.h"

namespace {

constexpr int32_t kWidth = 6 * kInch;
constexpr int32_t kWhole = TXT_Spacing::kWhole;

class Justification : public TextTest
{
protected:
    PARAGRAPH& Paragraph(std::u16string_view chars) { return ParagraphText({chars})._Paragraph(0); }

    /// Stretches the paragraph's only line by that much.
    static PlacedLine Stretched(PARAGRAPH& paragraph, int32_t extra)
    {
        // The natural width is measured left-aligned, as a justified line would already be filled
        // to kWidth. ForcedFull then stretches even a last line, which the only line is. The new
        // line is `extra` wider than its content, so that is the amount to share out.
        paragraph.GetAttributes().SetJustify(TXT_Justify::Left);
        const int32_t natural = PlacedLine(paragraph, kWidth).fit.coreWidth;
        paragraph.GetAttributes().SetJustify(TXT_Justify::ForcedFull);
        paragraph.GetAttributes().SetMinInterWordSpacing(kWhole);
        return {paragraph, natural + extra};
    }

    // Gives back the paragraph it was handed, so that Stretched(Limited(...), extra) sets the
    // limits before the line is laid out.
    static PARAGRAPH& Limited(PARAGRAPH& paragraph, int32_t word, int32_t letter)
    {
        paragraph.GetAttributes().SetMaxInterWordSpacing(word);
        paragraph.GetAttributes().SetMaxInterCharSpacing(letter);
        return paragraph;
    }

    // One entry for each character up to the line's last, so results compare by index. It reads
    // the space after a cluster; the Arabic tests ask for the leading justification instead, as a
    // blank there has its share before it.
    static std::vector<int32_t> SpaceAfterEach(const PlacedLine& line)
    {
        std::vector<int32_t> spaces;
        for (int32_t index = 0; index <= line.fit.lastChar; ++index)
            spaces.push_back(line.Cluster(index).GetTrailingJustification());
        return spaces;
    }
};

TEST_F(Justification, FillsEveryLineButTheLastUnlessForced)
{
    const std::u16string chars =
        u"Whereas recognition of the inherent dignity and of the equal rights of all is a start";
    for (TXT_Justify justify : {TXT_Justify::Full, TXT_Justify::ForcedFull}) {
        PARAGRAPH& paragraph = Paragraph(chars);
        paragraph.GetAttributes().SetJustify(justify);

        int lines = 0;
        for (int32_t first = 0; first < paragraph.NumCharacters(); ++lines) {
            const PlacedLine line(paragraph, 4 * kInch, first);
            const int32_t last = line.fit.lastChar;
            // Sharing out whole units can leave a remainder, so a filled line may be short by one
            // unit for each of its characters: with 20 characters, 20 units still count as filled.
            // The last line under Full has to be short by more than that.
            const int32_t shortBy = 4 * kInch - line.Right(last);
            EXPECT_EQ(line.Left(first), 0);
            EXPECT_EQ(line.fit.coreWidth, line.Right(last));
            EXPECT_GE(shortBy, 0);
            EXPECT_EQ(shortBy <= last - first + 1, paragraph.HasCharacter(last + 1) || justify != TXT_Justify::Full);
            first = last + 1;
        }
        EXPECT_GT(lines, 1);
    }
}

TEST_F(Justification, BlanksGrowUpToTheirLimitAndLettersTakeTheRest)
{
    const int32_t space = PlacedLine(Paragraph(u"a b"), kWidth).Cluster(1).GetGlyphsAdvance();
    struct Case
    {
        int32_t wordLimit, letterLimit, extra;
        std::vector<int32_t> spaces;
    };
    // The last cluster gets nothing, as it ends at the edge. In the second case the blank takes
    // one `space`, reaching twice its width, and the 900 left go to a, b and c as 300 each. With a
    // word limit of 0 the blank still takes half its width first. With a letter limit of kWhole
    // the letters come before the blank.
    const Case cases[] = {
        {2 * kWhole, 0, 900, {0, 0, 900, 0, 0}},
        {2 * kWhole, 0, space + 900, {300, 300, space, 300, 0}},
        // The word spacing itself is the least limit.
        {0, 0, space / 2 + 900, {300, 300, space / 2, 300, 0}},
        {2 * kWhole, kWhole, 900, {300, 300, 0, 300, 0}},
    };
    for (const auto& [wordLimit, letterLimit, extra, spaces] : cases)
        EXPECT_EQ(SpaceAfterEach(Stretched(Limited(Paragraph(u"ab cd"), wordLimit, letterLimit), extra)), spaces);
}

TEST_F(Justification, ArtisticTextHasLimitsOfItsOwn)
{
    PARAGRAPH& paragraph = Limited(ArtisticText(u"a b")._Paragraph(0), 0, 0);
    const int32_t letter = PlacedLine(paragraph, kWidth).Cluster(0).GetGlyphsAdvance();
    // With these zero limits a blank in ordinary text would first take half its width. Here the
    // letter grows first, by its own full width, and the blank takes the 70 that remain.
    EXPECT_EQ(SpaceAfterEach(Stretched(paragraph, letter + 70)), (std::vector{letter, 70, 0}));
}

TEST_F(Justification, SparesFixedSpacesAndAllUpToTheLastTab)
{
    const PlacedLine line = Stretched(Limited(Paragraph(u"a\tb\tc\u00A0d\u2003e"), 0, 0), 600);
    // Indices 1 and 3 are the tabs, 5 the no-break space, 7 the em space. Behind the tab at 3 that
    // leaves c and d to share the 600, since e ends the line.
    EXPECT_EQ(SpaceAfterEach(line), (std::vector{0, 0, 0, 0, 300, 0, 300, 0, 0}));
    EXPECT_EQ(line.fit.justification.lastFixedChar, 3);
}

TEST_F(Justification, ALineWithNothingToStretchStaysAsItIs)
{
    // In the last string the one cluster behind the tab also ends the line, so the inch has
    // nowhere to go.
    for (std::u16string_view chars : {u"", u"a", u"ab\tc"}) {
        PARAGRAPH& paragraph = Paragraph(chars);
        const int32_t natural = PlacedLine(paragraph, kWidth).fit.totalWidth;
        EXPECT_EQ(Stretched(paragraph, kInch).fit.totalWidth, natural);
    }
}

TEST_F(Justification, PassesOverAClassWhoseClustersHaveNoWidth)
{
    PARAGRAPH& paragraph = Limited(Paragraph(u"a b"), 0, kWhole);
    // The runs are shaped first so that there is a cluster whose advance can be set to 0. The
    // limit of kWhole puts letters first, but this one has no width to grow by.
    paragraph.ShapeAllRuns();
    paragraph.GetCharacter(0).GetGlyphCluster()->SetGlyphAdvance(0, 0);
    EXPECT_EQ(SpaceAfterEach(Stretched(paragraph, kInch)), (std::vector{0, kInch, 0}));
}

TEST_F(Justification, ARightToLeftLineReachesBothEdgesDespiteItsBlanks)
{
    PARAGRAPH& paragraph = Paragraph(u"");
    AppendRightToLeft(paragraph, u"אב גד  ");
    paragraph.GetAttributes().SetMinInterWordSpacing(kWhole);
    const int32_t natural = PlacedLine(paragraph, kWidth).fit.coreWidth;
    paragraph.GetAttributes().SetJustify(TXT_Justify::ForcedFull);
    // Also where the words fill the line exactly, and there is nothing to share out.
    for (const int32_t width : {natural, kWidth}) {
        const PlacedLine line(paragraph, width);
        // Character 4 is the last letter. The two blanks after it lie beyond the left edge and
        // take no part in the width.
        EXPECT_EQ(line.Left(4), 0) << width;
        EXPECT_NEAR(line.Right(0), width, 5) << width;
    }

    PARAGRAPH& artistic = ArtisticText(u"")._Paragraph(0);
    AppendRightToLeft(artistic, u"אב גד");
    EXPECT_EQ(Stretched(artistic, kInch).Right(0), 0);
}

TEST_F(Justification, ArabicWordsAreDrawnOutWithKashidas)
{
    // The second letter of each word joins the first, and nothing else in them joins.
    constexpr int32_t kJoints[] = {1, 5};
    constexpr int32_t kBlank = 3;
    PARAGRAPH& paragraph = Limited(Paragraph(u""), 0, 0);
    AppendRightToLeft(paragraph, u"باب باب", CGlbLang("ARA"));
    const PlacedLine natural(paragraph, kWidth);
    const ShapedGlyph kashida = natural.Cluster(1).GetKashida();
    const int32_t blankLimit = natural.Cluster(kBlank).GetGlyphsAdvance() / 2;
    // The 100 units added below must be too few for a sixth kashida.
    ASSERT_GT(kashida.advance, 100);

    // The blank first takes its limit, half its width. That leaves five kashidas and 100 units:
    // the first joint gets 5 / 2 = 2, the second the other 3, and the 100 go to the blank as well.
    const PlacedLine line = Stretched(paragraph, blankLimit + 5 * kashida.advance + 100);
    std::vector<int32_t> added;
    for (int32_t index : kJoints) {
        const WGlyphCluster& cluster = line.Cluster(index);
        added.push_back(cluster.GetGlyphCount() - 1);
        EXPECT_NE(cluster.GetGlyph(0).GetGlyphIndex(), kashida.index);
        EXPECT_EQ(cluster.GetGlyph(cluster.GetGlyphCount() - 1).GetGlyphIndex(), kashida.index);
    }
    EXPECT_EQ(added, (std::vector{2, 3}));
    EXPECT_EQ(line.Cluster(kBlank).GetLeadingJustification(), blankLimit + 100);

    EXPECT_EQ(Stretched(paragraph, 1).Cluster(1).GetGlyphCount(), 1);
}

TEST_F(Justification, AJointTakesABoundedNumberOfKashidasAndTheBlanksTheRest)
{
    constexpr int32_t kJoints[] = {1, 5};
    constexpr int32_t kBlank = 3;
    PARAGRAPH& paragraph = Limited(Paragraph(u""), 0, 0);
    paragraph.GetAttributes().SetTypeSize(CGlbLang("ARA"), 2048);
    AppendRightToLeft(paragraph, u"باب باب", CGlbLang("ARA"));
    const int32_t kashida = PlacedLine(paragraph, kWidth).Cluster(1).GetKashida().advance;
    // Three times what one joint may take, for two joints, so a third is left for the blank. The
    // product is made in 64 bits and checked before it is narrowed to int32_t.
    const int64_t extra = int64_t{3} * QmkTxt::kMaxAddedGlyphs * kashida;
    ASSERT_LT(extra, QmkTxt::kMaxLineWidth / 2);

    const PlacedLine line = Stretched(paragraph, static_cast<int32_t>(extra));
    for (int32_t index : kJoints)
        EXPECT_EQ(line.Cluster(index).GetGlyphCount() - 1, QmkTxt::kMaxAddedGlyphs);
    const int64_t rest = extra - int64_t{2} * QmkTxt::kMaxAddedGlyphs * kashida;
    EXPECT_NEAR(line.Cluster(kBlank).GetLeadingJustification(), rest, paragraph.NumCharacters());
}

TEST_F(Justification, ASeenTakesItsKashidasOnTheLeft)
{
    PARAGRAPH& paragraph = Paragraph(u"");
    AppendRightToLeft(paragraph, u"سر", CGlbLang("ARA"));
    paragraph.ShapeAllRuns();
    // Left alone, the letter after the seen would take them all.
    const WGlyphCluster& after = *paragraph.GetCharacter(1).GetGlyphCluster();
    const ClusterTraits rigid{GlyphDirection::RightToLeft, SCRIPT_JUSTIFY::None};
    const ShapedGlyph kashida = after.GetKashida();
    // The same glyphs, now marked SCRIPT_JUSTIFY::None, leave the seen as the one letter to
    // stretch. `after` refers to the cluster replaced here, so the kashida is copied out of it
    // beforehand.
    paragraph.GetCharacter(1).SetGlyphCluster(
        std::make_shared<WGlyphCluster>(POINT{}, rigid, after.GetData().Shape().glyphs, after.GetFontInfo()));

    const PlacedLine line = Stretched(paragraph, 2 * kashida.advance);
    ASSERT_EQ(line.Cluster(0).GetGlyphCount(), 3);
    // Two kashidas and the seen make three glyphs, with the seen last. In the joints tested above,
    // the letter's own glyph comes first.
    EXPECT_EQ(line.Cluster(0).GetGlyph(0).GetGlyphIndex(), kashida.index);
    EXPECT_NE(line.Cluster(0).GetGlyph(2).GetGlyphIndex(), kashida.index);
}

} // namespace
