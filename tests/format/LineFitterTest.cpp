/*
 * Tests how a line is fitted into a segment: where it ends, how wide it is, which closing mark it
 * gets and how far indents push it in. Most widths are multiples of one letter's advance, so the
 * expected ends can be counted by hand. Fitting a line takes over the clusters of its characters,
 * so a later break can empty a line that was fitted earlier, and the order of the calls matters in
 * several tests.
 */
#include "FittingTest.h"

namespace {

using LineBreaking = FittingTest;

TEST_F(LineBreaking, EndsAtTheLastOpportunityThatFits)
{
    // The width is given in letters. Trailing blanks may hang over it, so ten characters stand on
    // a line of seven letters; a word with no opportunity is cut, but a combining mark stays with
    // its letter and takes no width.
    const struct
    {
        std::u16string_view text;
        int32_t letters;
        Lines lines;
    } cases[] = {
        {u"one two three", 9, {u"one two ", u"three"}},
        {u"one two   three", 7, {u"one two   ", u"three"}},
        {u"one two", 7, {u"one two"}},
        {u"well-known", 8, {u"well-", u"known"}},
        {u"unbreakable", 4, {u"unbr", u"eaka", u"ble"}},
        {u"an a\u00A0b\u2011c", 7, {u"an ", u"a\u00A0b\u2011c"}},
        {u"one\rtwo\r\rsix", 20, {u"one", u"\rtwo", u"\r", u"\rsix"}},
        {u"one\u2063two", 20, {u"one\u2063", u"two"}},
        {u"xx\u0301x\u0301x", 2, {u"xx\u0301", u"x\u0301x"}},
    };
    for (const auto& [text, letters, lines] : cases) {
        Given(text);
        EXPECT_EQ(LinesAt(letters * kLetter), lines);
        EXPECT_EQ(LinesAt((letters + 1) * kLetter - 1), lines) << "broken again, with nearly a letter to spare";
    }
}

TEST_F(LineBreaking, CorrectsAnEstimateFromStaleClusters)
{
    Given(u"abcdefgh").ShapeAllRuns();
    // Cluster 1 is now four letters wide, so the estimate reaches six letters at character 2 (1 +
    // 4 + 1). The break measures afresh and fits six characters.
    ClusterOf(1)->AddTrailingGlyph({.advance = 3 * kLetter});
    EXPECT_EQ(Formatter().EstimateLineEnd(Paragraph(), 0, 6 * kLetter, false).lastChar, 2);
    EXPECT_EQ(Break(0, {6 * kLetter})->lastChar, 5);

    // The opposite error: a cluster of minus one letter would let seven characters seem to fit in
    // five letters.
    ClusterOf(1)->AddTrailingGlyph({.advance = -2 * kLetter});
    EXPECT_EQ(Break(0, {5 * kLetter})->lastChar, 4);
}

TEST_F(LineBreaking, CountsSpacingBetweenCharactersButNotAfterTheLast)
{
    Given(u"abcdef");
    // This spacing comes to one letter per gap: three letters and two gaps fill five letters
    // exactly, and one unit less leaves room for two letters.
    Style().SetInterCharSpacing(1000000);
    EXPECT_EQ(LinesAt(5 * kLetter), (Lines{u"abc", u"def"}));
    EXPECT_EQ(LinesAt(5 * kLetter - 1), (Lines{u"ab", u"cd", u"ef"}));
}

TEST_F(LineBreaking, ReportsWidthsWithAndWithoutTrailingBlanks)
{
    Given(u"one\u00A0  two");
    const auto fit = Break(0, {7 * kLetter});
    // The total counts the no-break space and both blanks, 3 + 3 letters; the core leaves all
    // three out.
    EXPECT_EQ(fit->totalWidth, 6 * kLetter);
    EXPECT_EQ(fit->coreWidth, 3 * kLetter);
}

TEST_F(LineBreaking, ClosesALineWithTheMarkForItsEnd)
{
    Given(u"ab\rcd\u2063ef");
    // A return opens the following line, so this one ends at character 1 and is closed by a
    // separator that is not in the text.
    EXPECT_EQ(Shown(*Break(0, {kInch})), u"ab\u2028");
    EXPECT_EQ(Shown(*Break(2, {kInch})), u"\rcd\u2063");
    const auto last = Break(6, {kInch});
    EXPECT_EQ(Shown(*last), u"ef\r");
    // The closing mark of the last line has no width and does not count as a character: the last
    // index stays 7.
    EXPECT_EQ(last->clusters->GetAt(2)->GetAdvance(), 0);
    EXPECT_EQ(last->clusters->GetLastCharIndex(), 7);

    Given(u"");
    Style().SetFirstLineIndent(500);
    const auto empty = Break(0, {kInch});
    // An empty paragraph still gets a line, ending before character 0. Its mark has a width, and
    // the first line indent is not applied.
    EXPECT_EQ(empty->lastChar, -1);
    EXPECT_EQ(empty->leftOffset, 0);
    EXPECT_EQ(Shown(*empty), u"\r");
    EXPECT_EQ(empty->clusters->GetAt(0)->GetAdvance(), kLetter);

    Given(u"\u05D0\u05D1", kHebrew);
    EXPECT_EQ(Shown(*Break(0, {kInch})), u"\r\u05D1\u05D0");
}

TEST_F(LineBreaking, ArtisticAndFittedTextDoNotWrap)
{
    Given(u"one two\rthree four", kEnglish, /*artistic=*/true);
    EXPECT_EQ(LinesAt(0), (Lines{u"one two", u"\rthree four"}));
    EXPECT_EQ(Break(0, {0})->totalWidth, 7 * kLetter);

    Given(u"one two\rthree");
    // Fitted text runs on through the return to character 12, but in the uniform mode below it
    // wraps at the blank again.
    EXPECT_EQ(Break(0, {.width = kLetter, .fitted = true})->lastChar, 12);
    m_text->GetSharedData().editMode = EditMode::Uniform;
    EXPECT_EQ(Break(0, {.width = 5 * kLetter, .fitted = true})->lastChar, 3);
}

TEST_F(LineBreaking, AFailedLineLeavesTheClustersWhereTheyWere)
{
    Given(u"on three");
    const auto whole = Break(0, {kInch});
    const auto cluster = ClusterOf(1);

    m_info->initData.minLineChars = 4;
    EXPECT_FALSE(Break(0, {0}));
    EXPECT_FALSE(Break(0, {kLetter - 1}));
    // "on th" goes back to the blank after "on", which leaves three characters where four are
    // required. Four letters from character 3 give "thre", which is just enough.
    EXPECT_FALSE(Break(0, {5 * kLetter})) << "three characters before the opportunity";
    EXPECT_FALSE(Break(3, {3 * kLetter})) << "three before a forced cut";
    EXPECT_EQ(ClusterOf(1), cluster);
    EXPECT_EQ(Shown(*whole), u"on three\r");
    EXPECT_TRUE(Break(3, {4 * kLetter}));
}

TEST_F(LineBreaking, EmptiesOnlyTheLinesThatItTakesCharactersFrom)
{
    Given(u"one two three");
    const auto first = Break(0, {6 * kLetter});
    const auto second = Break(4, {6 * kLetter});

    // This line covers characters 0 to 3 again and so empties `first` alone. The wider one below
    // reaches character 7 and takes those of `second` too.
    Break(0, {6 * kLetter});
    EXPECT_EQ(first->clusters->GetCount(), 0);
    EXPECT_EQ(Shown(*second), u"two ");
    EXPECT_EQ(ClusterOf(4)->GetList(), second->clusters);

    Break(0, {9 * kLetter});
    EXPECT_EQ(second->clusters->GetCount(), 0);
}

TEST_F(LineBreaking, KeepsAGivenEnd)
{
    Given(u"one two");
    LINEFITDATA known;
    known.keepEnd = true;
    known.lastChar = 4;
    EXPECT_EQ(Shown(*Break(0, {kLetter}, known)), u"one t");
}

TEST_F(LineBreaking, FitsAgainOnceItsTabsHaveTheirWidths)
{
    Given(u"a\tone two");
    Style().SetNumberOfTabs(1);
    Style().SetTab(0, {.position = 5 * kLetter});
    // With a tab of no width all would fit, at 8 letters of 10. With the stop at 5 the text needs
    // 12, so "two" moves down. An origin of 2 leaves 3 letters up to the stop, and 3 + 7 fills the
    // line exactly.
    EXPECT_EQ(LinesAt(10 * kLetter), (Lines{u"a\tone ", u"two"}));
    EXPECT_EQ(Break(0, {.width = 10 * kLetter, .tabOrigin = 2 * kLetter})->lastChar, 8);
}

TEST_F(LineBreaking, FitsAgainOnceForInkThatReachesOutOnTheLeft)
{
    Given(u"abcdefgh");
    Style().SetJustify(TXT_Justify::Left);
    Style().SetFirstLineIndent(10);
    Paragraph().ShapeAllRuns();
    // The ink reaches 200 to the left, so the offset grows from 10 to 210 and the fourth letter no
    // longer fits. The clusters must exist before this can be set.
    ClusterOf(0)->SetX(-200);
    const auto fit = Break(0, {4 * kLetter + 10});
    EXPECT_EQ(fit->lastChar, 2);
    EXPECT_EQ(fit->leftOffset, 210);

    // A negative indent leaves the core wider than the segment however often it is fitted.
    Style().SetFirstLineIndent(-kLetter);
    EXPECT_EQ(Break(0, {4 * kLetter})->leftOffset, 200 - kLetter);
}

class Indents : public FittingTest
{
protected:
    void SetIndents()
    {
        Style().SetFirstLineIndent(3 * kLetter);
        Style().SetRestOfLinesIndent(kLetter);
        Style().SetRightMargin(2 * kLetter);
    }

    /// The left offset in letters and the number of characters of a line in a segment ten letters wide.
    std::pair<int32_t, int32_t> Line(int32_t first, bool leftEdge = true, bool rightEdge = true, LINEFITDATA given = {})
    {
        // The result is used unchecked, so ask for lines that fit; a failing one is tested with
        // `Break` directly.
        const auto fit = Break(first, {10 * kLetter, leftEdge, rightEdge}, given);
        return {fit->leftOffset / kLetter, fit->lastChar - first + 1};
    }
};

TEST_F(Indents, ApplyAtTheEdgesOfTheColumn)
{
    Given(std::u16string(30, u'x'));
    SetIndents();
    // The width left is 10 - 3 - 2 = 5 letters for the first line and 10 - 1 - 2 = 7 for later
    // ones. An indent or margin drops out where the segment does not touch that edge of the
    // column.
    EXPECT_EQ(Line(0), std::pair(3, 5));
    EXPECT_EQ(Line(5), std::pair(1, 7));
    EXPECT_EQ(Line(5, false, true), std::pair(0, 8));
    EXPECT_EQ(Line(5, true, false), std::pair(1, 9));
    EXPECT_FALSE(Break(0, {5 * kLetter}));

    LINEFITDATA besideCap;
    besideCap.besideCap = true;
    besideCap.rightOffset = 4 * kLetter;
    // The offset given for the cap replaces the indent of 1 and is not added to it: 10 - 4 - 2 =
    // 4.
    EXPECT_EQ(Line(5, true, true, besideCap), std::pair(4, 4));
}

TEST_F(Indents, AreMirroredInARightToLeftParagraph)
{
    Given(u"", kHebrew);
    AppendChars(Paragraph(), std::u16string(30, u'x'));
    SetIndents();
    // The right margin of 2 is now on the left, and the indents shorten the line from the right.
    EXPECT_EQ(Line(0), std::pair(2, 5));
    EXPECT_EQ(Line(5), std::pair(2, 7));
}

TEST_F(Indents, ComeFromTheSharedAttributesAsFarAsThoseUseThem)
{
    Given(std::u16string(30, u'x'));
    SetIndents();
    SHAREDDATA& shared = m_text->GetSharedData();
    shared.editingOverride = std::make_unique<TXT_Attributes>();
    shared.editingOverride->SetFirstLineIndent(0);
    shared.editingOverride->SetUseFirstLineIndent(true);
    shared.overrideInForce = true;
    // The override supplies the first line indent, which it marks as used; the right margin still
    // comes from the paragraph, so 10 - 0 - 2 = 8.
    EXPECT_EQ(Line(0), std::pair(0, 8));
}

TEST_F(Indents, LaterLinesStartUnderTheTextAfterAHangingBullet)
{
    Given(std::u16string(30, u'x'));
    SetIndents();
    Style().SetLevelOn(true);
    Style().SetBulletHanging(0, true);
    Style().SetBulletFirstCharIndent(0, 2 * kLetter);
    Paragraph().UpdateBulletCharacter();
    ASSERT_TRUE(Paragraph().HasBullet());

    for (bool includesBullet : {true, false}) {
        Style().SetBulletFirstCharIndentIncludesBullet(0, includesBullet);
        const auto first = Break(0, {20 * kLetter});
        const int32_t textStart = first->leftOffset + ClusterOf(0)->GetAdvance();
        // With the bullet included, text starts no further than 3 + 2 letters in; otherwise the
        // bullet's own width comes on top.
        EXPECT_EQ(textStart > 5 * kLetter, !includesBullet);
        EXPECT_NEAR(Break(first->lastChar + 1, {20 * kLetter})->leftOffset, textStart, 1);
    }
}

} // namespace
