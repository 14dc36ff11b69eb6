/*
 * Checks where the characters of a line land horizontally under different alignments, by placing a
 * paragraph in a given width and reading the edges of single characters. The fit kept by
 * PlacedLine gives the last character on the line, a core width without the blanks at the end and
 * a total width with them. Some tests shape the paragraph first and then alter its glyph clusters,
 * to get exact offsets and advances that do not depend on a font.
 */
#include "core/SharedData.h"
#include "support/PlacedLine.h"

namespace {

using enum TXT_Justify;

constexpr int32_t kWidth = 6 * kInch;

class Alignment : public TextTest
{
protected:
    static PARAGRAPH& Aligned(TextImp& text, TXT_Justify justify)
    {
        PARAGRAPH& paragraph = text._Paragraph(0);
        paragraph.GetAttributes().SetJustify(justify);
        return paragraph;
    }

    /// Three letters and two blanks.
    static PARAGRAPH& Hebrew(TextImp& text, TXT_Justify justify)
    {
        // The text passed in must be empty, so that the letters get indexes 0 to 2 and the blanks
        // 3 and 4. Index 0 is then the rightmost character.
        AppendRightToLeft(text._Paragraph(0), u"אבג  ");
        return Aligned(text, justify);
    }

    static void Shift(PARAGRAPH& paragraph, int32_t index, int32_t x)
    {
        // Shaping comes first because the cluster to be moved is a result of it.
        paragraph.ShapeAllRuns();
        paragraph.GetCharacter(index).GetGlyphCluster()->SetX(x);
    }
};

TEST_F(Alignment, PlacesTheVisibleTextAndLeavesBlanksAtTheEndOutside)
{
    for (TXT_Justify justify : {None, Left, Full})
        EXPECT_EQ(PlacedLine(Aligned(ParagraphText({u"ab cd  "}), justify), kWidth).Left(0), 0);

    const PlacedLine right(Aligned(ParagraphText({u"ab cd  "}), Right), kWidth);
    EXPECT_EQ(right.Right(4), kWidth);
    EXPECT_GT(right.Right(6), kWidth);
    EXPECT_EQ(right.fit.coreWidth, kWidth - right.Left(0));
    EXPECT_EQ(right.fit.totalWidth, right.Right(6) - right.Left(0));

    // The 11 spare units are halved and rounded down to 5. The blanks at the end take no part in
    // the sum.
    const PlacedLine centred(Aligned(ParagraphText({u"ab cd  "}), Centre), right.fit.coreWidth + 11);
    EXPECT_EQ(centred.Left(0), 5);
}

TEST_F(Alignment, ARightToLeftLineHasItsBlanksOnTheLeft)
{
    for (TXT_Justify justify : {None, Right, Full})
        EXPECT_EQ(PlacedLine(Hebrew(ParagraphText({u""}), justify), kWidth).Right(0), kWidth);

    const PlacedLine left(Hebrew(ParagraphText({u""}), Left), kWidth);
    EXPECT_EQ(left.Left(2), 0);
    EXPECT_LT(left.Left(4), 0);

    // With the last letter at 0, the right edge of the first one equals the width of the three
    // letters, so this width again leaves 11 units to share.
    const PlacedLine centred(Hebrew(ParagraphText({u""}), Centre), left.Right(0) + 11);
    EXPECT_EQ(centred.Left(2), 5);
}

TEST_F(Alignment, ArtisticTextStandsAroundItsAnchor)
{
    EXPECT_EQ(PlacedLine(Aligned(ArtisticText(u"ab  "), Left), kWidth).Left(0), 0);
    EXPECT_EQ(PlacedLine(Aligned(ArtisticText(u"ab  "), Right), kWidth).Right(1), 0);
    EXPECT_EQ(PlacedLine(Hebrew(ArtisticText(u""), None), kWidth).Right(0), 0);

    // Half of the advance of 11 is 5.5, and the start is rounded down to -6, not towards zero to
    // -5. The blank is not counted.
    PARAGRAPH& odd = Aligned(ArtisticText(u"a "), Centre);
    odd.ShapeAllRuns();
    odd.GetCharacter(0).GetGlyphCluster()->SetGlyphAdvance(0, 11);
    EXPECT_EQ(PlacedLine(odd, kWidth).Left(0), -6);
}

TEST_F(Alignment, AnAddedHyphenEndsAtTheEdge)
{
    PARAGRAPH& paragraph = Aligned(ParagraphText({u"a bbbb\u00ADcccccccc"}), Right);
    // One unit less than the unbroken text needs forces a break at the soft hyphen, after the last
    // b at index 5. The hyphen is the last cluster of the fit, and its advance has to fit within
    // the width too.
    const int32_t width = PlacedLine(paragraph, kWidth).fit.coreWidth - 1;

    const PlacedLine line(paragraph, width);
    ASSERT_EQ(line.fit.lastChar, 5);
    EXPECT_EQ(line.Right(5) + line.fit.clusters->GetLastCluster()->GetAdvance(), width);
}

TEST_F(Alignment, TheSharedAttributesDecideOnlyWhereTheyAreUsed)
{
    PARAGRAPH& paragraph = Aligned(ParagraphText({u"ab"}), Right);
    const QmkTxt::WFormatter& formatter = paragraph._GetText()._Formatter();
    TXT_Attributes& shared = OverrideAttributes(paragraph);
    // Setting the value alone changes nothing; the paragraph's own Right holds until the use flag
    // is set as well.
    shared.SetJustify(Centre);
    EXPECT_EQ(formatter.GetJustify(paragraph, false), Right);
    shared.SetUseJustify(true);
    EXPECT_EQ(formatter.GetJustify(paragraph, false), Centre);
}

TEST_F(Alignment, WidthsAreCapped)
{
    PARAGRAPH& paragraph = Aligned(ArtisticText(u"abc"), Left);
    paragraph.ShapeAllRuns();
    // Three such advances add up to 3,000,000,000, more than an int32_t holds, so the sum must be
    // capped and not merely added up.
    for (int32_t index = 0; index < 3; ++index)
        paragraph.GetCharacter(index).GetGlyphCluster()->SetGlyphAdvance(0, 1'000'000'000);

    const PlacedLine line(paragraph, kWidth);
    EXPECT_EQ(line.fit.totalWidth, 536'870'911);
    EXPECT_EQ(line.fit.coreWidth, 536'870'911);
}

TEST_F(Alignment, ACharacterShiftedOutOnTheLeftMovesTheLineIn)
{
    PARAGRAPH& paragraph = Aligned(ParagraphText({u"ab cd"}), Left);
    Shift(paragraph, 0, -200);
    const PlacedLine roomy(paragraph, kWidth);
    EXPECT_EQ(roomy.Left(0), 200);

    // The shift takes up room in the line: with exactly 200 units on top of the core width all
    // five characters fit, and with one less the line ends at the blank at index 2.
    const int32_t needed = roomy.fit.coreWidth + 200;
    EXPECT_EQ(PlacedLine(paragraph, needed).fit.lastChar, 4);
    const PlacedLine tight(paragraph, needed - 1);
    EXPECT_EQ(tight.fit.lastChar, 2);
    EXPECT_EQ(tight.Left(0), 200);

    paragraph.GetSharedData().editMode = EditMode::Uniform;
    EXPECT_EQ(PlacedLine(paragraph, kWidth).Left(0), 0);
}

TEST_F(Alignment, OnTheRightThatHoldsForRightToLeftLinesWithoutIndents)
{
    PARAGRAPH& paragraph = Hebrew(ParagraphText({u""}), Right);
    Shift(paragraph, 0, 200);
    EXPECT_EQ(PlacedLine(paragraph, kWidth).Right(0), kWidth - 200);

    // With an indent the shift no longer counts: the edge is at kWidth - 5000, not at kWidth -
    // 5200.
    paragraph.GetAttributes().SetFirstLineIndent(5000);
    EXPECT_EQ(PlacedLine(paragraph, kWidth).Right(0), kWidth - 5000);

    PARAGRAPH& latin = Aligned(ParagraphText({u"ab"}), Right);
    Shift(latin, 1, 200);
    EXPECT_EQ(PlacedLine(latin, kWidth).Right(1), kWidth);
}

} // namespace
