/*
 * Checks the clusters a formatter adds to a line, hyphens and ellipses, by breaking text at widths
 * counted in letters and comparing what is shown.
 */
#include "FittingTest.h"

namespace {

using GeneratedClusters = FittingTest;

TEST_F(GeneratedClusters, AnOptionalHyphenSplitsAWordWhereTheHyphenStillFits)
{
    const struct
    {
        std::u16string_view text;
        int32_t letters;
        std::u16string_view firstLine;
    } cases[] = {
        {u"an in\u00ADter\u00ADnation", 10, u"an inter-"},
        {u"an in\u00ADter\u00ADnation", 9, u"an inter-"},
        {u"an in\u00ADter\u00ADnation", 8, u"an in-"},
        {u"an \u00ADinternation", 8, u"an "},
        {u"x-in\u00ADternation", 8, u"x-"},
    };
    for (const auto& [text, letters, firstLine] : cases) {
        Given(text);
        Style().SetAutoHyphenate(false);
        const auto fit = Break(0, {letters * kLetter});
        std::u16string shown = Shown(*fit);
        // The optional hyphens remain among the shown characters but add no width, so they are
        // removed before the comparison. At 8 letters "an inter" would fit, but its hyphen needs a
        // ninth, so the line falls back to "an in-".
        std::erase(shown, u'\u00AD');
        EXPECT_EQ(shown, firstLine);
        EXPECT_EQ(fit->totalWidth, static_cast<int32_t>(firstLine.size()) * kLetter);
    }
}

TEST_F(GeneratedClusters, AHyphenFollowsItsCharacterInReadingOrder)
{
    Given(u"ab\u00ADcdef");
    const auto latin = Break(0, {4 * kLetter});
    const auto hyphen = latin->clusters->GetAt(2);
    EXPECT_EQ(latin->lastChar, 1);
    EXPECT_TRUE(hyphen->IsExcluded());
    // The index 1.5 places the hyphen between characters 1 and 2.
    EXPECT_EQ(hyphen->GetCharIndexAsDouble(0), 1.5);

    Given(u"\u05D0\u05D1", kHebrew);
    const auto hebrew = Break(0, {kInch});
    EXPECT_GT(Formatter().MakeHyphenCluster(Paragraph(), 0), 0);
    EXPECT_EQ(Shown(*hebrew), u"\r\u05D1-\u05D0");
}

TEST_F(GeneratedClusters, AnEllipsisTakesThePlaceOfTheLastCharacters)
{
    Given(u"one two three");
    Style().SetEllipsis(true);
    Style().SetUseEllipsis(true);
    EXPECT_EQ(Shown(*Break(0, {10 * kLetter})), u"one two t\u2026");
    // Seven letters leave six beside the ellipsis. At one letter there is no room for both, and
    // the letter stays.
    EXPECT_EQ(Shown(*Break(0, {7 * kLetter})), u"one tw\u2026");
    EXPECT_EQ(Shown(*Break(0, {13 * kLetter})), u"one two three\r");
    EXPECT_EQ(Shown(*Break(0, {kLetter})), u"o");
}

} // namespace
