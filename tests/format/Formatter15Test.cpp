/*
 * Checks how the oldest formatter breaks, measures and justifies lines, mostly by laying a short
 * paragraph into a width derived from its natural width. The fixture builds a text, switches it to
 * the wanted formatter and hands out its first paragraph; a placed line then exposes the clusters
 * whose advances and added glyphs are compared. Expected amounts are worked out from measured
 * spaces, kashidas and glyphs, so they follow whatever font is in use. Some tests call the
 * formatter directly or put a newer version beside it to show where the rules part. The last test
 * draws a frame and examines its ink instead.
 */
#include <gmock/gmock.h>

#include "format/Formatter.h"
#include "format/Line.h"
#include "support/Layout.h"
#include "support/Pictures.h"
#include "support/PlacedLine.h"

using namespace QmkTxt;

namespace {

constexpr int32_t kWidth = 6 * kInch;
constexpr int32_t kWhole = TXT_Spacing::kWhole;
constexpr int32_t kStop = 500'000;
constexpr CGlbLang kArabic("ARA");

/// Lines laid out by the oldest rules.
class Formatter15 : public TextTest
{
protected:
    // Each call builds a new text, so paragraphs from two calls share neither characters nor
    // attributes. The formatter is chosen before the paragraph is handed out, so lines placed
    // afterwards follow that version.
    PARAGRAPH& Paragraph(std::u16string_view chars, EFormatterID version = EFormatterID::Version15)
    {
        TextImp& text = ParagraphText({chars});
        text.UseFormatter(version);
        return text._Paragraph(0);
    }

    static const WFormatter& FormatterOf(const PARAGRAPH& paragraph) { return paragraph._GetText()._Formatter(); }

    /// Justified to be that much wider than it is.
    static PlacedLine Stretched(PARAGRAPH& paragraph, int32_t extra)
    {
        // Left alignment comes first because the natural width must contain no justification, even
        // when an earlier call left the paragraph at ForcedFull. ForcedFull then stretches the
        // paragraph's only line, which Full would treat as a last line. It stays set on the
        // paragraph afterwards.
        paragraph.GetAttributes().SetJustify(TXT_Justify::Left);
        const int32_t natural = PlacedLine(paragraph, kWidth).fit.coreWidth;
        paragraph.GetAttributes().SetJustify(TXT_Justify::ForcedFull);
        // Justified lines are fitted with their narrowest word spaces, which would free more room.
        paragraph.GetAttributes().SetMinInterWordSpacing(kWhole);
        // A natural width of 3000 and an extra of 500 give a line of 3500, so the formatter has
        // exactly 500 to hand out.
        return {paragraph, natural + extra};
    }

    static std::vector<int32_t> JustificationOfEach(const PlacedLine& line)
    {
        // The index serves as both character and cluster position, and lastChar is included. A
        // cluster that took nothing contributes 0, which lets a test compare the whole line at
        // once.
        std::vector<int32_t> amounts;
        for (int32_t index = 0; index <= line.fit.lastChar; ++index)
            amounts.push_back(line.Cluster(index).GetTrailingJustification());
        return amounts;
    }

    static std::vector<int32_t> AddedGlyphsOfEach(const PlacedLine& line)
    {
        // A letter has one glyph of its own in these lines, so anything above one was added by
        // justification. A letter with two kashidas has three glyphs and gives 2.
        std::vector<int32_t> added;
        for (int32_t index = 0; index <= line.fit.lastChar; ++index)
            added.push_back(line.Cluster(index).GetGlyphCount() - 1);
        return added;
    }
};

TEST_F(Formatter15, WordSpacesGrowToTheirLimitBeforeLettersTakeAny)
{
    PARAGRAPH& paragraph = Paragraph(u"ab cd ef");
    TXT_Attributes& style = paragraph.GetAttributes();
    style.SetInterWordSpacing(kWhole);
    style.SetMinInterWordSpacing(kWhole);
    style.SetMaxInterWordSpacing(kWhole * 3 / 2);
    style.SetMaxInterCharSpacing(kWhole / 10);

    // The limits are parts of the average space: half of it for words, a tenth for letters.
    const int32_t space = paragraph.GetCharacter(2).GetFontMetric3();
    // Adding half the divisor rounds to the nearest unit: a space of 1005 gives 503 and 101, where
    // plain division would give 502 and 100.
    const int32_t wordLimit = (space + 1) / 2;
    const int32_t letterLimit = (space + 5) / 10;
    ASSERT_GT(letterLimit, 0);

    // The two blanks share an extra of one word limit, so each takes half of what it may and the
    // letters are not needed.
    EXPECT_EQ(JustificationOfEach(Stretched(paragraph, wordLimit)),
              (std::vector{0, 0, wordLimit / 2, 0, 0, wordLimit / 2, 0, 0}));

    // Five letters are spaced, the last one not.
    const int32_t extra = 2 * space;
    const int32_t L = letterLimit;
    // With a space of 1000 the limits are 500 and 100. The blanks could absorb 1000 of the 2000,
    // so the five letters take their full 100 each and the blanks split the remaining 1500. That
    // is 750 apiece, beyond their own limit.
    const int32_t S = (extra - 5 * letterLimit) / 2;
    EXPECT_EQ(JustificationOfEach(Stretched(paragraph, extra)), (std::vector{L, L, S, L, L, S, L, 0}));
}

TEST_F(Formatter15, ArtisticTextSpacesWordsUpToThreeTimesTheSpace)
{
    TextImp& text = ArtisticText(u"ab cd");
    text.UseFormatter(EFormatterID::Version15);
    PARAGRAPH& paragraph = text._Paragraph(0);
    // A word maximum of one whole space and a letter maximum of 0 leave no growth in the
    // paragraph's own settings. The blank nevertheless takes twice its width and ends up three
    // times as wide.
    paragraph.GetAttributes().SetMaxInterWordSpacing(kWhole);
    paragraph.GetAttributes().SetMaxInterCharSpacing(0);
    const int32_t space = paragraph.GetCharacter(2).GetFontMetric3();
    // Twice the space fits the word limit of artistic text, which is not the paragraph's.
    EXPECT_EQ(JustificationOfEach(Stretched(paragraph, 2 * space)), (std::vector{0, 0, 2 * space, 0, 0}));
}

TEST_F(Formatter15, AnArabicWordTakesKashidasAtOneLetterAndTheRestGoesToTheSpace)
{
    // In each word only the first beh joins the letter after it.
    constexpr int32_t kJoints[] = {0, 4};
    constexpr int32_t kBlank = 3;
    PARAGRAPH& paragraph = Paragraph(u"");
    AppendRightToLeft(paragraph, u"باب باب", kArabic);
    const ShapedGlyph kashida = PlacedLine(paragraph, kWidth).Cluster(0).GetKashida();
    // The remainder of 100 used below has to be narrower than one kashida, or another glyph would
    // fill it and nothing would be left for the space.
    ASSERT_GT(kashida.advance, 100);

    // The words share whole kashidas, the one met first from the end of the line taking the odd one.
    const PlacedLine line = Stretched(paragraph, 5 * kashida.advance + 100);
    // Five kashidas do not divide evenly between two words, so the word nearer the end takes three
    // and the other two. The 100 beyond them lands on the blank.
    EXPECT_EQ(AddedGlyphsOfEach(line), (std::vector{2, 0, 0, 0, 3, 0, 0}));
    // Added glyphs stand before the letter's own glyph in the cluster, which is why glyph 0 is the
    // kashida.
    for (const int32_t index : kJoints)
        EXPECT_EQ(line.Cluster(index).GetGlyph(0).GetGlyphIndex(), kashida.index);
    EXPECT_EQ(line.Cluster(kBlank).GetTrailingJustification(), 100);
    EXPECT_EQ(line.fit.justification.perRTLSpace, 100);

    // A word takes a kashida only where more than one is left over; what no kashida fills goes to the space.
    const PlacedLine one = Stretched(paragraph, kashida.advance + 1);
    // With an advance of 400 the extra is 401: the word nearer the end takes one kashida and the
    // blank gets 1. An extra of exactly 400, tried next, goes to the blank whole.
    EXPECT_EQ(AddedGlyphsOfEach(one), (std::vector{0, 0, 0, 0, 1, 0, 0}));
    EXPECT_EQ(one.Cluster(kBlank).GetTrailingJustification(), 1);
    const PlacedLine none = Stretched(paragraph, kashida.advance);
    EXPECT_EQ(AddedGlyphsOfEach(none), (std::vector{0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(none.Cluster(kBlank).GetTrailingJustification(), kashida.advance);
}

TEST_F(Formatter15, AWordTakesABoundedNumberOfKashidasAndTheSpaceTheRest)
{
    constexpr int32_t kBlank = 3;
    PARAGRAPH& paragraph = Paragraph(u"");
    paragraph.GetAttributes().SetTypeSize(kArabic, 2048);
    AppendRightToLeft(paragraph, u"باب باب", kArabic);
    const int32_t kashida = PlacedLine(paragraph, kWidth).Cluster(0).GetKashida().advance;
    // Starting from a 64-bit 3 keeps the whole product in 64 bits. The assertion after it then
    // guarantees that the cast to 32 bits loses nothing and that the line stays well under the
    // widest one allowed.
    const int64_t extra = int64_t{3} * kMaxAddedGlyphs * kashida;
    ASSERT_LT(extra, kMaxLineWidth / 2);

    const PlacedLine line = Stretched(paragraph, static_cast<int32_t>(extra));
    // The extra is worth three times the glyph limit. Each word stops at the limit, which uses two
    // thirds, and the blank receives the last third.
    EXPECT_EQ(AddedGlyphsOfEach(line), (std::vector{kMaxAddedGlyphs, 0, 0, 0, kMaxAddedGlyphs, 0, 0}));
    EXPECT_EQ(line.Cluster(kBlank).GetTrailingJustification(), extra - int64_t{2} * kMaxAddedGlyphs * kashida);
}

TEST_F(Formatter15, ALineEndingInAnEastAsianCharacterAtItsStartReadsNothingBeforeIt)
{
    for (const bool rightToLeft : {false, true}) {
        PARAGRAPH& paragraph = Paragraph(u"");
        if (rightToLeft)
            AppendRightToLeft(paragraph, u"日", CGlbLang("JPN"));
        else
            AppendChars(paragraph, u"日", CGlbLang("JPN"));
        // The only character has index 0, so a look at its predecessor would reach index -1. The
        // inch to fill is given to nobody, and lastFixedChar stays at -1 in both directions.
        const PlacedLine line = Stretched(paragraph, kInch);
        EXPECT_EQ(line.fit.lastChar, 0);
        EXPECT_EQ(line.Cluster(0).GetTrailingJustification(), 0);
        EXPECT_EQ(line.fit.justification.lastFixedChar, -1);
    }
}

TEST_F(Formatter15, LaterCharactersOfAnEastAsianLineShareTheWidthBeforeTheLast)
{
    PARAGRAPH& paragraph = Paragraph(u"");
    AppendChars(paragraph, u"日本語", CGlbLang("JPN"));
    const PlacedLine line = Stretched(paragraph, 300);
    // Each counts as a word space; the last is left out of the count but still takes the amount.
    EXPECT_EQ(JustificationOfEach(line), (std::vector{150, 150, 150}));
}

TEST_F(Formatter15, AFullyJustifiedLastLineIsNotAligned)
{
    struct Case
    {
        EFormatterID version;
        bool rightToLeft;
        TXT_Justify last;
    };
    const Case cases[] = {
        {EFormatterID::Version15, false, TXT_Justify::None},
        {EFormatterID::Version15, true, TXT_Justify::None},
        {EFormatterID::Version18, false, TXT_Justify::Left},
        {EFormatterID::Version18, true, TXT_Justify::Right},
    };
    // The second argument of GetJustify tells whether the line is the paragraph's last. Version 15
    // answers None there, version 18 the side where reading starts; for other lines both keep
    // Full.
    for (const auto& [version, rightToLeft, last] : cases) {
        PARAGRAPH& paragraph = Paragraph(u"", version);
        if (rightToLeft)
            AppendRightToLeft(paragraph, u"אב");
        paragraph.GetAttributes().SetJustify(TXT_Justify::Full);
        EXPECT_EQ(FormatterOf(paragraph).GetJustify(paragraph, true), last);
        EXPECT_EQ(FormatterOf(paragraph).GetJustify(paragraph, false), TXT_Justify::Full);
    }
}

TEST_F(Formatter15, MeasuresTheLastCharacterWithoutItsSpacingAndCapsTheWidth)
{
    PARAGRAPH& paragraph = Paragraph(u"ab");
    paragraph.GetAttributes().SetInterCharSpacing(kWhole);
    const PlacedLine line(paragraph, kWidth);
    const WFormatter& formatter = FormatterOf(paragraph);
    const int32_t a = line.Cluster(0).GetAdvance();
    const int32_t b = line.Cluster(1).GetGlyphsAdvance();
    ASSERT_GT(a, line.Cluster(0).GetGlyphsAdvance());

    // The total runs up to cluster 1 and the core up to cluster 0. Each counts its final cluster
    // by glyphs alone, so the first letter's spacing is in the total, where a letter follows, but
    // not in the core.
    const LineWidths widths = formatter.MeasureLineClusters(*line.fit.clusters, 1, 0);
    EXPECT_EQ(widths.total, a + b);
    EXPECT_EQ(widths.core, line.Cluster(0).GetGlyphsAdvance());
    EXPECT_EQ(widths.leading, 0);
    EXPECT_EQ(widths.trailing, 0);

    // One glyph as wide as the widest line, plus the second letter, pushes the sum over the limit,
    // and the total is cut back to it.
    line.Cluster(0).SetGlyphAdvance(0, kMaxLineWidth);
    EXPECT_EQ(formatter.MeasureLineClusters(*line.fit.clusters, 1, 1).total, kMaxLineWidth);
}

TEST_F(Formatter15, ADropCapIsItsFirstCharacterAlone)
{
    PARAGRAPH& paragraph = Paragraph(u"X\u0301yz");
    // The combining accent U+0301 belongs visually to the X, yet the count is 1 and leaves it out.
    // A paragraph without a marked character gives 0.
    paragraph.GetCharacter(0).SetKind(CharKind::DropCap);
    EXPECT_EQ(FormatterOf(paragraph).GetDropCapCharCount(paragraph.Characters(), 3), 1);
    EXPECT_EQ(FormatterOf(Paragraph(u"plain")).GetDropCapCharCount(Paragraph(u"plain").Characters(), 3), 0);
}

TEST_F(Formatter15, NoHyphenIsShownInRightToLeftText)
{
    PARAGRAPH& hebrew = Paragraph(u"");
    AppendRightToLeft(hebrew, u"אבג");
    const PlacedLine line(hebrew, kWidth);
    // The count is saved as a number because the line's fit points to the same cluster list that
    // MakeHyphenCluster extends. Comparing the list with itself afterwards would show nothing.
    const int32_t clusters = line.fit.clusters->GetCount();
    EXPECT_EQ(FormatterOf(hebrew).MakeHyphenCluster(hebrew, 1), 0);
    EXPECT_EQ(line.fit.clusters->GetCount(), clusters);

    PARAGRAPH& latin = Paragraph(u"abc");
    const PlacedLine latinLine(latin, kWidth);
    const int32_t latinClusters = latinLine.fit.clusters->GetCount();
    EXPECT_GT(FormatterOf(latin).MakeHyphenCluster(latin, 1), 0);
    EXPECT_EQ(latinLine.fit.clusters->GetCount(), latinClusters + 1);
}

TEST_F(Formatter15, TabsOfCentredAndFarAlignedLinesAreOneSpaceWide)
{
    struct Case
    {
        bool rightToLeft;
        TXT_Justify justify;
        bool toStop;
    };
    const Case cases[] = {
        {false, TXT_Justify::Left, true}, {false, TXT_Justify::Centre, false}, {false, TXT_Justify::Right, false},
        {true, TXT_Justify::Right, true}, {true, TXT_Justify::Left, false},
    };
    for (const auto& [rightToLeft, justify, toStop] : cases) {
        PARAGRAPH& paragraph = Paragraph(u"");
        if (rightToLeft)
            AppendRightToLeft(paragraph, u"א\tב");
        else
            AppendChars(paragraph, u"a\tb");
        TXT_Attributes& style = paragraph.GetAttributes();
        style.SetNumberOfTabs(0);
        style.SetTab(0, {.position = kStop});
        style.SetJustify(justify);
        const PlacedLine line(paragraph, kWidth);
        const int32_t tab = line.Cluster(1).GetAdvance();
        const int32_t space = paragraph.GetCharacter(1).GetFontMetric3();
        // The near side, left or right according to direction, lets the tab reach its stop. Its
        // advance is then the stop less the letter before it, for instance 400'000 after a letter
        // of 100'000, hence the loose bound of half the stop.
        EXPECT_EQ(tab == space, !toStop) << rightToLeft << static_cast<int>(justify);
        EXPECT_EQ(tab > kStop / 2, toStop) << rightToLeft << static_cast<int>(justify);
    }
}

TEST_F(Formatter15, ARightToLeftStopTakesItsLeaderFromTheUnmirroredPosition)
{
    PARAGRAPH& paragraph = Paragraph(u"");
    AppendRightToLeft(paragraph, u"א");
    TXT_Attributes& style = paragraph.GetAttributes();
    style.SetNumberOfTabs(0);
    style.SetTab(0, {.leader = true, .position = kStop});
    style.SetTab(1, {.alignment = TXT_TabAlign::Right, .position = 3 * kStop});

    // Mirrored, 100 lies before the second stop; unmirrored, before the first, which has the leader.
    const TabStop stop = FormatterOf(paragraph).GetNextTabStop(paragraph, 100, 3 * kStop);
    // Mirrored in a width of 1'500'000, position 100 becomes 1'499'900, past the first stop at
    // 500'000, so position and alignment come from the second. The leader is looked up with the
    // plain 100 and comes from the first.
    EXPECT_EQ(stop.position, 3 * kStop);
    EXPECT_EQ(stop.alignment, TXT_TabAlign::Right);
    EXPECT_TRUE(stop.leader);
}

TEST_F(Formatter15, ASpaceEndingARightToLeftLineKeepsItsLetterSpacing)
{
    PARAGRAPH& paragraph = Paragraph(u"");
    AppendRightToLeft(paragraph, u"א ");
    paragraph.GetAttributes().SetInterCharSpacing(kWhole / 2);
    const SpacingRules rules(paragraph);
    const CHARACTER& space = paragraph.GetCharacter(1);
    const int32_t half = (space.GetFontMetric3() + 1) / 2;
    // With no following character given, the blank still receives half its space metric, rounded
    // up: 1001 gives 501. The letter asked about in the same way receives 0.
    EXPECT_EQ(FormatterOf(paragraph).GetInterCharSpacing(rules, space, nullptr), half);
    EXPECT_EQ(FormatterOf(paragraph).GetInterCharSpacing(rules, paragraph.GetCharacter(0), nullptr), 0);
    EXPECT_TRUE(FormatterOf(paragraph).ClassifyCharPair(rules, space, paragraph.GetCharacter(0)).letterSpace);

    PARAGRAPH& newer = Paragraph(u"", EFormatterID::Version18);
    AppendRightToLeft(newer, u"א ");
    EXPECT_EQ(FormatterOf(newer).GetInterCharSpacing(SpacingRules(newer), newer.GetCharacter(1), nullptr), 0);
}

TEST_F(Formatter15, LaysTextOutAsAnewWhateverItWasBrokenIntoBefore)
{
    const auto arabic = [&]() -> PARAGRAPH& {
        PARAGRAPH& paragraph = Paragraph(u"");
        for (int i = 0; i < 6; ++i)
            AppendRightToLeft(paragraph, u"السلام عليكم ورحمة ", kArabic);
        paragraph.GetAttributes().SetJustify(TXT_Justify::ForcedFull);
        return paragraph;
    };
    const auto ends = [](PARAGRAPH& paragraph, int32_t width) {
        // Each line starts one past the end of the previous one, so the loop ends only because a
        // line takes at least one character.
        std::vector<int32_t> lasts;
        for (int32_t first = 0; first < paragraph.NumCharacters();) {
            const PlacedLine line(paragraph, width, first);
            lasts.push_back(line.fit.lastChar);
            first = line.fit.lastChar + 1;
        }
        return lasts;
    };
    PARAGRAPH& rebroken = arabic();
    // The line ends are dropped here; the pass matters for the justification it leaves on the
    // paragraph's characters.
    ends(rebroken, 2 * kInch);
    // The kashidas of the narrower lines do not make the words look longer to the wider ones.
    const std::vector<int32_t> fresh = ends(arabic(), 3 * kInch);
    ASSERT_GT(fresh.size(), 2u);
    EXPECT_EQ(ends(rebroken, 3 * kInch), fresh);
}

TEST_F(Formatter15, JustifiedLatinAndArabicLinesReachBothEdgesOfTheFrame)
{
    constexpr int32_t kFrameWidth = 4 * kInch;
    constexpr int32_t kDotsPerInch = 150;
    // Side bearings keep the ink a little inside the line's ends.
    constexpr int32_t kBearing = kInch / 25;
    TextImp& text = ParagraphText({Words(40), u""}, kFrameWidth, 3 * kInch);
    for (int i = 0; i < 4; ++i)
        AppendRightToLeft(text._Paragraph(1), u"السلام عليكم ورحمة الله ", kArabic);
    for (PARAGRAPH& paragraph : text._Paragraphs().All())
        paragraph.GetAttributes().SetJustify(TXT_Justify::Full);
    text.UseFormatter(EFormatterID::Version15);
    Formatted(text);

    // The page reaches a quarter inch beyond the frame on the left and right, so ink that
    // overshoots an edge is still seen and measured.
    HostControl::PageBitmap page({-kInch / 4, kInch / 4, kFrameWidth + kInch / 4, -3 * kInch}, kDotsPerInch);
    ASSERT_TRUE(DrawFrame(text, 0, page, "justified-1500.png"));

    // The ink of a line, between its baseline and half its ascent.
    const auto inkOf = [&](const WLine& line) {
        const POINT low = page.PixelOf({0, line.GetPosition().y});
        const POINT high = page.PixelOf({0, line.GetPosition().y + line.ascent / 2});
        int32_t left = page.Width();
        int32_t right = -1;
        // The two rows are sorted because page heights grow upwards and pixel rows downwards. A
        // band without ink returns the page width and -1, which fails both comparisons with the
        // edges.
        for (int32_t y = std::min(low.y, high.y); y <= std::max(low.y, high.y); ++y) {
            for (int32_t x = 0; x < page.Width(); ++x) {
                if (page.ColorAt(x, y) != RGB(255, 255, 255)) {
                    left = std::min(left, x);
                    right = std::max(right, x);
                }
            }
        }
        return std::pair{left, right};
    };
    const int32_t leftEdge = page.PixelOf({0, 0}).x;
    const int32_t rightEdge = page.PixelOf({kFrameWidth, 0}).x;
    // At 150 dots per inch a 25th of an inch is 6 pixels. Subtracting two pixel positions cancels
    // the page's margin.
    const int32_t bearing = page.PixelOf({kBearing, 0}).x - leftEdge;
    int32_t stretched[2] = {0, 0};
    for (int32_t i = 0; i + 1 < text.NumLines(); ++i) {
        const WLine& line = text._Line(i);
        // A paragraph's last line is not stretched by Full, so a line whose successor belongs to
        // another paragraph is skipped. The loop bound leaves out the last line of the text for
        // the same reason.
        if (line.paragraphIndex != text._Line(i + 1).paragraphIndex)
            continue;
        const auto [left, right] = inkOf(line);
        EXPECT_NEAR(left, leftEdge, bearing) << "line " << i;
        EXPECT_NEAR(right, rightEdge, bearing) << "line " << i;
        ++stretched[line.paragraphIndex];
    }
    // Without these counts the test would pass even if no line had been compared.
    EXPECT_GE(stretched[0], 2);
    EXPECT_GE(stretched[1], 1);
}

} // namespace
