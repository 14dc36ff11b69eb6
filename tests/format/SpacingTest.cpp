/*
 * Checks the room that line layout puts beside characters, from letter, word and script spacing to
 * kerning, bullets, drop caps, graphics and vertical centring. A typical test builds a paragraph,
 * sets its attributes and hands it to PlacedLine, whose glyph clusters then hold the result. Gaps
 * turns that spacing into percentages of a space, so that expectations do not depend on the font.
 */
#include <control/UserSettings.h>

#include "core/SharedData.h"
#include "support/CountedGraphic.h"
#include "support/Paragraphs.h"
#include "support/PlacedLine.h"

namespace {

constexpr int32_t kWidth = 6 * kInch;
constexpr int32_t kWhole = TXT_Spacing::kWhole;
constexpr CGlbLang kJapanese("JPN");

class Spacing : public TextTest
{
protected:
    PARAGRAPH& Paragraph(std::u16string_view chars) { return ParagraphText({chars})._Paragraph(0); }

    /// The room after each character, in percent of a space in its font.
    static std::vector<int> Gaps(PARAGRAPH& paragraph)
    {
        const PlacedLine line(paragraph, kWidth);
        std::vector<int> gaps;
        for (int32_t index = 0; index <= line.fit.lastChar; ++index) {
            const WGlyphCluster& cluster = line.Cluster(index);
            // The gap lies on the side of the next character, which is the leading side of a
            // right-to-left cluster. The check below holds only if the other side has no room at
            // all.
            const int32_t after = cluster.IsRightToLeft() ? cluster.GetLeadingSpacing() : cluster.GetTrailingSpacing();
            EXPECT_EQ(cluster.GetLeadingSpacing() + cluster.GetTrailingSpacing(), after);
            gaps.push_back(
                static_cast<int>(std::lround(100.0 * after / paragraph.GetCharacter(index).GetFontMetric3())));
        }
        return gaps;
    }

    /// Letters gain 10 percent of a space, words 50 and changes of script 200.
    static PARAGRAPH& Spaced(PARAGRAPH& paragraph)
    {
        TXT_Attributes& style = paragraph.GetAttributes();
        style.SetInterCharSpacing(kWhole / 10);
        // Word spacing includes the space itself, so 1.5 times kWhole widens the gap by 50
        // percent, whereas letter spacing is purely added.
        style.SetInterWordSpacing(kWhole + kWhole / 2);
        style.SetInterLangSpacing(2 * kWhole);
        return paragraph;
    }
};

TEST_F(Spacing, WidensTheGapsBetweenLettersAndBetweenWords)
{
    EXPECT_EQ(Gaps(Paragraph(u"ab cd")), (std::vector{0, 0, 0, 0, 0}));
    EXPECT_EQ(Gaps(Spaced(Paragraph(u"ab cd"))), (std::vector{10, 0, 50, 10, 0}));
    // In a row of blanks only the last one widens. A letter before an ordinary space gains
    // nothing, but the b before the no-break space still gets its 10 percent.
    EXPECT_EQ(Gaps(Spaced(Paragraph(u"a  b\u00A0c"))), (std::vector{0, 0, 50, 10, 50, 0}));

    PARAGRAPH& hebrew = Spaced(Paragraph(u""));
    AppendRightToLeft(hebrew, u"אב גד");
    EXPECT_EQ(Gaps(hebrew), (std::vector{10, 0, 50, 10, 0}));
}

TEST_F(Spacing, JustifiedParagraphTextIsFittedWithItsNarrowestWordGaps)
{
    const auto justified = [](PARAGRAPH& paragraph) -> PARAGRAPH& {
        paragraph.GetAttributes().SetJustify(TXT_Justify::Full);
        paragraph.GetAttributes().SetMinInterWordSpacing(800'000);
        return paragraph;
    };
    EXPECT_EQ(Gaps(justified(ArtisticText(u"a b")._Paragraph(0)))[1], 0);

    PARAGRAPH& paragraph = justified(Paragraph(u"a b"));
    TXT_Attributes& shared = OverrideAttributes(paragraph);
    shared.SetInterWordSpacing(2 * kWhole);
    // The minimum is 0.8 of a space, hence 0.8 - 1 = -20 percent. The override of two spaces
    // counts only once its use flag is set, and then gives 2 - 1 = 100 percent.
    EXPECT_EQ(Gaps(paragraph)[1], -20);
    shared.SetUseInterWordSpacing(true);
    EXPECT_EQ(Gaps(paragraph)[1], 100);
}

TEST_F(Spacing, KerningCountsInTwentiethsOfASpaceButNotAtTheEndOfTheLine)
{
    PARAGRAPH& latin = Paragraph(u"abc");
    PARAGRAPH& hebrew = Paragraph(u"");
    AppendRightToLeft(hebrew, u"אבג");
    for (PARAGRAPH* paragraph : {&latin, &hebrew}) {
        // The three values go to characters 0, 1 and 2. 20 twentieths make 100 percent and -10
        // make -50, while the last 20 is dropped at the line's end.
        for (int32_t index = 0; int32_t kerning : {20, -10, 20})
            paragraph->GetCharacter(index++).SetKerning(kerning);
        EXPECT_EQ(Gaps(*paragraph), (std::vector{100, -50, 0}));
    }
}

TEST_F(Spacing, AChangeOfScriptHasItsOwnGapExceptForKoreanUsers)
{
    PARAGRAPH& paragraph = Spaced(Paragraph(u""));
    AppendChars(paragraph, u"日本\u3000語a語 語", kJapanese);
    const int32_t farEastSpace = paragraph.GetCharacter(5).GetFontMetric3();

    std::vector<int> gaps = Gaps(paragraph);
    // The gap after the Latin letter is measured in the space of the character that follows, not
    // in its own, so it is checked in units and taken out of the percentages.
    EXPECT_EQ(paragraph.GetCharacter(4).GetGlyphCluster()->GetTrailingSpacing(), 2 * farEastSpace);
    gaps.erase(gaps.begin() + 4);
    EXPECT_EQ(gaps, (std::vector{10, 50, 50, 200, 50, 50, 0}));

    const HostControl::ScopedUserSettings korean({.locale = CGlbLang("KOR")});
    // With Korean settings both changes of script beside the a get the letter spacing of 10, and
    // the gap before the ordinary space closes to 0.
    EXPECT_EQ(Gaps(paragraph), (std::vector{10, 10, 50, 10, 10, 0, 50, 0}));
}

TEST_F(Spacing, ABulletIsFollowedByTheIndentOfItsLevel)
{
    PARAGRAPH& paragraph = Spaced(Paragraph(u"ab"));
    MakeListItem(paragraph);
    const int32_t bullet = PlacedLine(paragraph, kWidth).Cluster(0).GetGlyphsAdvance();

    // An indent that includes the bullet leaves what the bullet does not use, and 0 rather than -1
    // if the bullet is wider. An indent that excludes it is the gap itself.
    const std::tuple<int32_t, bool, int32_t> cases[] = {
        {bullet + 100, true, 100}, {bullet - 1, true, 0}, {70, false, 70}};
    for (const auto& [indent, includesBullet, gap] : cases) {
        paragraph.GetAttributes().SetBulletFirstCharIndent(0, indent);
        paragraph.GetAttributes().SetBulletFirstCharIndentIncludesBullet(0, includesBullet);
        EXPECT_EQ(PlacedLine(paragraph, kWidth).Cluster(0).GetTrailingSpacing(), gap);
    }

    // Unlike any other gap it stays at the end of a line, where the caret is to wait for the first letter.
    paragraph.DeleteChars(1, 3);
    EXPECT_EQ(PlacedLine(paragraph, kWidth).Cluster(0).GetTrailingSpacing(), 70);
}

TEST_F(Spacing, ADropCapKeepsItsDistanceFromTheText)
{
    PARAGRAPH& paragraph = Paragraph(u"Abc");
    TurnDropCapOn(paragraph);
    paragraph.GetAttributes().SetDropCapSpacingFromText(1234);
    EXPECT_EQ(PlacedLine(paragraph, kWidth).Cluster(0).GetTrailingSpacing(), 1234);
}

TEST_F(Spacing, AnInlineGraphicTakesItsOwnWidth)
{
    struct : CountedGraphic
    {
        int32_t GetWidthForHeight(int32_t height) const override { return 3 * height; }
    } picture;
    const EmbeddedGraphic graphic = EmbeddedGraphic::Adopt(&picture);
    TextImp& text = ParagraphText({u"ab"});
    PARAGRAPH& paragraph = text._Paragraph(0);
    MakeInlineGraphic(paragraph, 1, graphic);

    const int32_t height = paragraph.GetCharacter(1).GetExactExtents(LookMode::Shown).cy;
    EXPECT_EQ(PlacedLine(paragraph, kWidth).Cluster(1).GetAdvance(), 3 * height);
    // The picture lives on this function's stack, so the text that refers to it is deleted while
    // the picture still exists.
    Delete(text);
}

TEST_F(Spacing, VerticalTextCentresEastAsianCharactersInTheLine)
{
    PARAGRAPH& paragraph = Paragraph(u"");
    AppendChars(paragraph, u"日本a", kJapanese);
    const PlacedLine line(paragraph, kWidth);
    const AscentDescent own = paragraph.GetCharAscentDescent(1);
    const auto offsetOf = [&](int32_t index) {
        // Clearing the offset lets each call show its own shift alone. The line has 1000 more
        // ascent and 200 more descent than the character, so centring lifts it by (1000 - 200) / 2
        // = 400.
        line.Cluster(index).SetGlyphOffsetY(0);
        paragraph._GetText()._Formatter().CentreVerticalCluster(paragraph, line.Cluster(index),
                                                                {own.ascent + 1000, own.descent + 200});
        return line.Cluster(index).GetGlyphOffsetY();
    };
    EXPECT_EQ(offsetOf(1), 0);

    paragraph.GetSharedData().farEastRules.SetVerticalText(1);
    EXPECT_EQ(offsetOf(1), 400);
    EXPECT_EQ(offsetOf(0), 0);
    EXPECT_EQ(offsetOf(2), 0);

    paragraph.GetSharedData().editMode = EditMode::Uniform;
    EXPECT_EQ(offsetOf(1), 0);
}

} // namespace
