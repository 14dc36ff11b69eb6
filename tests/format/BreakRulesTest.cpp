/*
 * Checks where lines break when Japanese prohibitions, hanging punctuation or a space at the edge
 * overrule plain filling. Each test gives the fixture a text and compares the lines cut at a
 * chosen width, often three full-width cells.
 */
#include "format/BreakRules.h"

#include "FittingTest.h"

namespace {

class BreakRules : public FittingTest
{
protected:
    void GivenJapanese(std::u16string_view chars, bool hanging = false)
    {
        // Given comes first: a text fresh from it has no such rules, as the last check of the
        // first test shows.
        Given(chars, kJapanese);
        TXT_FarEast rules(kJapanese.GetLangName());
        rules.SetLineHeadProhibited(1);
        rules.SetLineEndProhibited(1);
        rules.SetBurasage(hanging);
        m_text->GetSharedData().farEastRules.SetFarEastRules(kJapanese, rules);
    }

    static constexpr int32_t kThreeCells = 3 * kTypeSize;
};

TEST_F(BreakRules, ProhibitionsMoveTheBreakBack)
{
    // In the fourth case えおか would fill the second line, but 」 may not begin the third, so か moves
    // down with it.
    const std::pair<std::u16string_view, Lines> cases[] = {
        {u"あいうえお", {u"あいう", u"えお"}},
        {u"あいう。え", {u"あい", u"う。え"}},
        {u"あい「うえ", {u"あい", u"「うえ"}},
        {u"あいうえおか」。", {u"あいう", u"えお", u"か」。"}},
        {u"あいう\u2011え", {u"あい", u"う\u2011え"}},
        {u"あいこ\u3099。え", {u"あい", u"こ\u3099。え"}},
        {u"あいこ\u3099\u2011え", {u"あい", u"こ\u3099\u2011え"}},
        // Where the rules would leave nothing of a line, it is filled.
        {u"あ。。。。。。。", {u"あ。。", u"。。。", u"。。"}},
    };
    for (const auto& [text, lines] : cases) {
        GivenJapanese(text);
        EXPECT_EQ(LinesAt(kThreeCells), lines);
    }

    Given(u"あいう。え", kJapanese);
    EXPECT_EQ(LinesAt(kThreeCells), (Lines{u"あいう", u"。え"})) << "a text without rules";
}

TEST_F(BreakRules, PunctuationMayHangOverTheEdge)
{
    GivenJapanese(u"あいう、えお", /*hanging=*/true);
    EXPECT_EQ(LinesAt(kThreeCells), (Lines{u"あいう、", u"えお"}));
    // The hung comma counts towards the width, which gives four cells on a line of three.
    EXPECT_EQ(Break(0, {kThreeCells})->coreWidth, 4 * kTypeSize);
}

TEST_F(BreakRules, ASpaceHangsOnlyAtTheVisualEndOfTheLine)
{
    Given(u"\u05D0\u05D1 \u05D2", kHebrew).ShapeAllRuns();
    EXPECT_FALSE(QmkTxt::BreakAtOverflowingSpace(Paragraph(), {0, 2}));
    // This width holds exactly the two letters, so the space overflows and still stays on their
    // line.
    const int32_t word = ClusterOf(0)->GetGlyphsAdvance() + ClusterOf(1)->GetGlyphsAdvance();
    EXPECT_EQ(LinesAt(word), (Lines{u"\u05D0\u05D1 ", u"\u05D2"}));

    Given(u"", kHebrew);
    AppendChars(Paragraph(), u"ab cd");
    Paragraph().ShapeAllRuns();
    EXPECT_TRUE(QmkTxt::BreakAtOverflowingSpace(Paragraph(), {0, 2}));
    // Latin letters run against the Hebrew paragraph, so the estimate ends at index 1, the b, and
    // leaves the space out.
    EXPECT_EQ(Formatter().EstimateLineEnd(Paragraph(), 0, 2 * kLetter, false).lastChar, 1);
}

} // namespace
