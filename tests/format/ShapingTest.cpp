/*
 * Tests shaping: how runs of characters become glyph clusters with advances, offsets and fonts,
 * and how clusters are put in visual order on a line. The fixture sets attributes on the
 * paragraph, appends text, shapes it and reads the clusters back through the characters. Several
 * tests switch the text between formatter versions 15 to 18, which differ in features, fallback
 * fonts and spacing. Trial lines borrow characters that may stand on a stored line, so those tests
 * also check who owns a cluster afterwards.
 */
#include "format/FormatterVersions.h"
#include "format/GCPHelper.h"
#include "glyphs/GlyphCluster.h"
#include "glyphs/GlyphClusterFontInfo.h"
#include "glyphs/GlyphClusterList.h"
#include "styleprops/BulletChars.h"
#include "support/FormattingTest.h"

#include <thread>

using namespace QmkTxt;
using HostControl::TypeNumOf;
using testing::ElementsAre;

namespace {

// Liberation Sans has 2048 units to the em, so at this size its advances are those of its own tables.
constexpr int32_t kEm = 2048;
constexpr CGlbLang kHebrew("HEB");

class Shaping : public FormattingTest
{
protected:
    Shaping()
    {
        UseFont(u"Liberation Sans");
        m_attrs.SetTypeSize(kEnglish, kEm);
    }

    void UseFont(std::u16string_view family) { m_attrs.SetTypeNum(kEnglish, TypeNumOf(family)); }
    void UseFontWithLigatures()
    {
        UseFont(u"EB Garamond");
        m_attrs.SetItalic(kEnglish, true);
    }

    // Asked from the text each time, because tests switch formatters between calls.
    const WFormatter& Formatter() const { return m_text._Formatter(); }
    // Spans include both ends, so the last index is the count less one.
    CharSpan All() const { return {0, m_chars.GetCount() - 1}; }
    // Needs shaped text: the cluster pointer is dereferenced without a check.
    WGlyphCluster& Cluster(int32_t index) const { return *At(index).GetGlyphCluster(); }
    uint32_t GlyphAt(int32_t index) const { return Cluster(index).GetGlyph(0).GetGlyphIndex(); }
    // The plain glyph for a code, before any feature. Tests compare against it to tell whether
    // shaping has put in another one.
    uint32_t GlyphOf(char32_t code) const { return QMKFNTGetFontEngine().GetGlyph(Font(), CGlbChar(code)); }
    ScopedFont Font() const { return ScopedFont({m_attrs.GetTypeNum(kEnglish), At(0).GetFontStyle(kStored), kEm}); }

    void Shape(std::u16string_view more = {})
    {
        Append(more);
        // Tests change attributes on the records directly. Clearing the run ends makes the runs be
        // found again from the present attributes.
        m_chars.ClearRunEnds();
        ASSERT_TRUE(m_paragraph.ShapeAllRuns());
    }

    /// For each character, the first one of its cluster.
    std::vector<int32_t> ClusterStarts() const
    {
        return Each([](const CHARACTER& character) { return character.GetGlyphCluster()->GetFirstCharIndex(); });
    }
    std::vector<int32_t> Advances() const
    {
        return Each([](const CHARACTER& character) { return character.GetGlyphCluster()->GetAdvance(); });
    }

    TrialLine Line(CharSpan range)
    {
        // A trial starts with an empty cluster list, its first character and no replaced clusters.
        // Shaping fills the list, and the same trial can be passed in again with another end.
        TrialLine line{std::make_shared<WGlyphClusterList>(), range.first, {}};
        EXPECT_TRUE(Formatter().ShapeParagraphRange(m_paragraph, range, &line, true));
        return line;
    }

    /// Each cluster as its first index, and an "r" when it runs from the right.
    static std::string Shown(const TrialLine& line)
    {
        std::string shown;
        for (int32_t i = 0; i < line.clusters->GetCount(); ++i) {
            const auto cluster = line.clusters->GetAt(i);
            shown += (i > 0 ? " " : "") + std::to_string(cluster->GetFirstCharIndex()) +
                     (cluster->IsRightToLeft() ? "r" : "");
        }
        return shown;
    }
};

TEST_F(Shaping, AFormatterKeepsItsVersionAndFollowsItsTextIntoACopy)
{
    // The known versions are kept as asked; 1650 and 0 stand for none of them and give 1800.
    for (const auto& [asked, made] :
         {std::pair(1500, 1500), {1600, 1600}, {1700, 1700}, {1800, 1800}, {1650, 1800}, {0, 1800}}) {
        m_text.UseFormatter(EFormatterID{asked});
        const TextImp& copy = Keep(CreateTEXT(m_text, false));
        EXPECT_EQ(copy.Formatter().GetFormatterID(), EFormatterID{made});
        EXPECT_EQ(&copy.Formatter().GetText(), &copy);
        // A duplicate made for no text keeps the one of its source. The caller owns it, hence the
        // unique pointer.
        EXPECT_EQ(&std::unique_ptr<WFormatter>(Formatter().Duplicate(nullptr))->GetText(), &m_text);
    }
}

TEST_F(Shaping, LigaturesFollowTheStyleAndTheVersion)
{
    UseFontWithLigatures();
    Shape(u"office");
    EXPECT_THAT(ClusterStarts(), ElementsAre(0, 1, 1, 1, 4, 5));

    m_text.UseFormatter(EFormatterID::Version15);
    // Nothing is shaped by hand here: switching the formatter is enough to renew the clusters. The
    // last case goes back to version 18 with the feature off, so there it is the style that
    // prevents the ligature.
    EXPECT_THAT(ClusterStarts(), ElementsAre(0, 1, 2, 3, 4, 5));

    m_attrs.SetOpenTypeFeature(Styles::OpenType::liga, 0, false);
    m_text.UseFormatter(EFormatterID::Version18);
    EXPECT_THAT(ClusterStarts(), ElementsAre(0, 1, 2, 3, 4, 5));
}

TEST_F(Shaping, Version15OffersNoOtherForms)
{
    UseFontWithLigatures();
    Shape(u"office");
    m_text.UseFormatter(EFormatterID::Version15);
    const ScopedFont font = Font();
    const SuggestionQuery query{.font = font, .language = kEnglish};
    EXPECT_EQ(m_chars.GetRandomOpenTypeSuggestion(0, query), 0);

    const std::unique_ptr<GCPHelper> helper = Formatter().CreateGCPHelper(font);
    EXPECT_FALSE(helper->BuildOpenTypeSuggestions(m_chars, All(), {1, 3}, query, nullptr));
    int records = 0;
    // The callback counts records, to show that the catalogue is empty and not just that a call
    // returned.
    helper->EnumerateSuggestionCatalogue(font, kEnglish, false, [&](const SuggestionCatalogueRecord&) { ++records; });
    EXPECT_EQ(records, 0);
}

TEST_F(Shaping, AnEditReshapesItsWordAndKeepsWhatDidNotChange)
{
    UseFontWithLigatures();
    Shape(u"fine ofce fine");
    const auto before = Each([](const CHARACTER& character) { return character.GetGlyphCluster(); });

    // The other words would lose their ligatures if they were shaped again.
    m_attrs.SetOpenTypeFeature(Styles::OpenType::liga, 0, false);
    m_paragraph.InsertChar(7, {.code = CGlbChar(U'i')});
    // The new "fi" at 6 and 7 stays parted because its word was shaped with ligatures off. Both
    // words "fine" keep theirs, at 0 and at 11.
    EXPECT_THAT(ClusterStarts(), ElementsAre(0, 0, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 11, 13, 14));
    // The "e" has moved from 8 to 9 but has the very same cluster, although its word was shaped
    // again.
    EXPECT_EQ(At(9).GetGlyphCluster(), before[8]);

    m_attrs.SetOpenTypeFeature(Styles::OpenType::frac, 1, false);
    // Only character 7 is asked for, yet the ligature at 0 goes too.
    ASSERT_TRUE(m_paragraph.ShapeRange(7, 7));
    EXPECT_EQ(Cluster(0).GetCharacterCount(), 1) << "fractions ask for the whole run";
}

TEST_F(Shaping, ALigatureThatAnotherFontPartsShowsItsLettersAgain)
{
    UseFontWithLigatures();
    Shape(u"fi");
    const TXT_Attributes other = InFont(u"Liberation Mono");
    // The new character falls inside the cluster of "fi" and starts a run of its own, so the two
    // letters can no longer share a glyph.
    m_paragraph.InsertChar(1, {.code = CGlbChar(U'x'), .attributes = &other});
    EXPECT_THAT(ClusterStarts(), ElementsAre(0, 1, 2));
    EXPECT_EQ(GlyphAt(0), GlyphOf(U'f'));
    EXPECT_EQ(GlyphAt(2), GlyphOf(U'i'));
}

TEST_F(Shaping, FormattingCharactersGetNoGlyphsOrThoseOfPlainOnes)
{
    Append(u"i\t\r\u00AD\u2063\u2011i");
    Type(U'i', kEnglish, CharKind::FieldMarker);
    // A character can also hold a glyph index in place of a code. It is placed as that glyph, here
    // the one for "H".
    Insert(8, {.code = CGlbChar::FromGlyphIndex(static_cast<uint16_t>(GlyphOf(U'H')))});
    Shape();
    // Tab, return, soft hyphen, the invisible separator and the field marker take no width. The
    // no-break hyphen is as wide as a plain hyphen, 682.
    EXPECT_THAT(Advances(), ElementsAre(455, 0, 0, 0, 0, 682, 455, 0, 1479));
    EXPECT_EQ(GlyphAt(5), GlyphOf(U'-'));
    EXPECT_EQ(GlyphAt(8), GlyphOf(U'H'));
}

TEST_F(Shaping, ASpaceThatTheFontLacksIsAPlainOneOfItsOwnWidth)
{
    Append(u"\u2003");
    const ScopedFont font({TypeNumOf(u"Noto Sans Thai", THAI_CHARSET), FONTSTYLE(kWeightNormal), kEm});
    // The test means something only if this font really lacks the em space.
    ASSERT_FALSE(NVKIsCharDefined(font, GLBCHAR_EMSPACE));
    GCPHelper helper;
    ASSERT_TRUE(helper.PlaceRange(m_chars, All(), {}, kEnglish, font));
    EXPECT_THAT(helper.GetResults().lpGlyphs, ElementsAre(QMKFNTGetFontEngine().GetGlyph(font, SPACE)));
    // The glyph is that of an ordinary space, but the advance is the full em that the character
    // calls for.
    EXPECT_THAT(helper.GetResults().lpDx, ElementsAre(kEm));

    ASSERT_TRUE(helper.PlaceRange(m_chars, {0, 1}, {}, kEnglish, Font())) << "beyond the characters";
    EXPECT_THAT(helper.GetResults().lpDx, ElementsAre(569, 569));
    // Unlike the placement above, the one for reordering refuses a range that runs past the last
    // character.
    EXPECT_FALSE(helper.PlaceRangeForReorder(m_chars, {0, 1}, {}));
}

TEST_F(Shaping, ShiftsArePercentagesOfTheTypeSize)
{
    m_attrs.SetTypeSize(kEnglish, kInch);
    m_attrs.SetCharHShift(10);
    m_attrs.SetCharVShift(-5);
    Shape(u"a");
    // At a type size of one inch, 254000 units, 10 percent is 25400 and -5 percent is -12700.
    EXPECT_EQ(std::pair(Cluster(0).GetX(), Cluster(0).GetY()), std::pair(25400, -12700));
}

TEST_F(Shaping, ABulletIsOneClusterOfItsWholeText)
{
    TXT_Attributes numbered;
    numbered.SetUseLevelOn(true);
    numbered.SetLevelOn(true);
    Append(u"a");
    m_paragraph.SetParagraphAttributes(numbered);
    ASSERT_TRUE(m_paragraph.HasBullet());
    Shape();
    m_paragraph.Level()->SetLevelString(u"12.");
    // The bullet is a single character, but its cluster holds a glyph for each of "1", "2" and the
    // full stop. Setting the string renews the cluster without another call to shape.
    EXPECT_EQ(Cluster(0).GetGlyphCount(), 3);

    GCPHelper17 older;
    const ScopedFont symbols({TypeNumOf(u"Wingdings", SYMBOL_CHARSET), FONTSTYLE(kWeightNormal), kEm});
    At(0).SetGlbChar(CGlbChar(U'\u4E00'));
    ASSERT_TRUE(older.PlaceRange(m_chars, {0, 0}, {}, kEnglish, symbols));
    // The older helper gives a bullet character that is no symbol the glyph at U+F09F of the
    // symbol font.
    EXPECT_THAT(older.GetResults().lpGlyphs, ElementsAre(QMKFNTGetFontEngine().GetGlyph(symbols, CGlbChar(U'\uF09F'))));
}

TEST_F(Shaping, OlderVersionsDescribeBulletsAndMissingFontsInFontsOfTheirOwn)
{
    TXT_Attributes numbered;
    numbered.SetUseLevelOn(true);
    numbered.SetLevelOn(true);
    Append(u"ab");
    m_paragraph.SetParagraphAttributes(numbered);
    const int lost = NVKGetFaceFromFamily(u"Lost Grotesque", ANSI_CHARSET)->typeNum;
    Apply(UsingFontProperty(FontProperty::TypeNum, &CharacterStyle::SetTypeNum, lost), {1});
    ASSERT_TRUE(At(0).IsBullet());
    const auto typeNumIn = [&](EFormatterID version, int32_t index) {
        // The switch comes first, so that the font record is made by the version under test.
        m_text.UseFormatter(version);
        return Formatter().CreateGlyphClusterFontInfo(At(index), {})->GetFontRecord().typeNum;
    };
    const int bullet = m_attrs.GetBulletTypeNum(0);
    const int symbols = DefaultSymbolBulletFont().typeNum;
    const int reorder = NVKGetDefaultReorderFontNum();
    // The cases tell the bullet's own font from the symbol font, so the former must not be a
    // symbol font itself.
    ASSERT_EQ(NVKGetCharSet(bullet), ANSI_CHARSET);
    const struct
    {
        EFormatterID version;
        // Version 18 keeps both fonts. Version 17 replaces the missing one with the reorder font,
        // and 16 and 15 also draw the bullet in the default symbol font.
        int bullet, lost;
    } cases[] = {{EFormatterID::Version18, bullet, lost},
                 {EFormatterID::Version17, bullet, reorder},
                 {EFormatterID::Version16, symbols, reorder},
                 {EFormatterID::Version15, symbols, reorder}};
    for (const auto& [version, bulletFont, lostFont] : cases) {
        EXPECT_EQ(typeNumIn(version, 0), bulletFont) << static_cast<int>(version);
        EXPECT_EQ(typeNumIn(version, 1), lostFont) << static_cast<int>(version);
    }
}

TEST_F(Shaping, ClustersDrawnApartInOneRunKeepTheFontOfTheirVersion)
{
    Append(u"abc");
    const int lost = NVKGetFaceFromFamily(u"Lost Grotesque", ANSI_CHARSET)->typeNum;
    Apply(UsingFontProperty(FontProperty::TypeNum, &CharacterStyle::SetTypeNum, lost), {0, 1, 2});
    Apply(Filled(kRed), {2});
    m_text.UseFormatter(EFormatterID::Version17);
    Shape();
    // The red letter is drawn apart but belongs to the same run, so clusters made by splitting
    // that run must get the replacement font too.
    ASSERT_THAT(m_chars.GetRunEnds(), ElementsAre(2));
    const auto typeNum = [](const CHARACTER& character) {
        return character.GetGlyphCluster()->GetFontInfo()->GetFontRecord().typeNum;
    };
    const int reorder = NVKGetDefaultReorderFontNum();
    EXPECT_THAT(Each(typeNum), ElementsAre(reorder, reorder, reorder));
}

TEST_F(Shaping, FallsBackOnWidthsAndFailsWithoutAFont)
{
    Append(u"AV ");
    {
        const HostControl::ScopedFontSettings settings({.refuseFonts = true});
        EXPECT_FALSE(Formatter().ShapeRange(m_chars, All(), All(), nullptr));
        // A failed shaping leaves the characters without clusters.
        EXPECT_EQ(At(0).GetGlyphCluster(), nullptr);
    }
    const HostControl::ScopedFontSettings settings({.refusePlacement = true});
    Shape();
    // With placement refused, the advances come from character widths and are still kerned: "A"
    // loses 152 before "V". The space is still classed as a blank.
    EXPECT_THAT(Advances(), ElementsAre(1366 - 152, 1366, 569));
    EXPECT_EQ(Cluster(2).GetJustificationClass(), SCRIPT_JUSTIFY::Blank);
    // A span whose end lies before its start is refused.
    EXPECT_FALSE(Formatter().ShapeRange(m_chars, All(), {1, 0}, nullptr));
}

TEST_F(Shaping, APairIsKernedOnceInEveryVersion)
{
    Append(u"AV");
    for (EFormatterID version :
         {EFormatterID::Version18, EFormatterID::Version17, EFormatterID::Version16, EFormatterID::Version15}) {
        m_text.UseFormatter(version);
        Shape();
        // Counting the kerning twice would give 1366 - 304 for the first letter, and missing it
        // 1366.
        EXPECT_THAT(Advances(), ElementsAre(1366 - 152, 1366)) << static_cast<int>(version);
    }

    // Without a positioning table the pair is spaced by the font manager, which finds no kerning here.
    UseFont(u"IPAGothic");
    m_text.UseFormatter(EFormatterID::Version18);
    Shape();
    EXPECT_EQ(Advances().front(), NVKGetCharWidths(Font(), CGlbChar(U'A')));
}

TEST_F(Shaping, Version16SpacesRunsOfCapitals)
{
    Append(u"ABc D EF");
    // Writes each range as its number of characters followed by its feature tags, so "2ligacpsp;"
    // is two characters with both features.
    const auto rangesOf = [&](const GCPHelper& helper, CharSpan range) {
        GAPITextRangeProperties ranges;
        helper.BuildFeatureRanges(m_chars, range, range, ranges);
        std::string described;
        for (size_t i = 0; i < ranges.NumRanges(); ++i) {
            described += std::to_string(ranges.NumCharsPerRange(i));
            for (const opentype_feature_record& feature : ranges.RangeProperties(i))
                described += BvnPlatform::ToUtf8(GAPIOpenTypeFeatures::OPENTYPE_TAG2CString(feature.tag));
            described += ';';
        }
        return described;
    };
    EXPECT_EQ(rangesOf(GCPHelper(), All()), "8liga;");
    // The two capitals at either end get the spacing feature, but the single "D" in the middle
    // does not.
    EXPECT_EQ(rangesOf(GCPHelper16(), All()), "2ligacpsp;4liga;2ligacpsp;");
    // "B" is alone in this range and still counts as part of "AB": the text around the range is
    // looked at too.
    EXPECT_EQ(rangesOf(GCPHelper16(), {1, 2}), "1ligacpsp;1liga;");
    // Version 15 makes the same division but asks for no features.
    EXPECT_EQ(rangesOf(GCPHelper15(), All()), "2;4;2;");
}

TEST_F(Shaping, VerticalTextTakesTheUprightFormsOfAVerticalFont)
{
    m_paragraph.GetSharedData().farEastRules.SetVerticalText(1);
    Append(u"日、", kJapanese);
    const int typeNum = TypeNumOf(u"IPAGothic", SHIFTJIS_CHARSET);
    Apply(UsingFontProperty(FontProperty::TypeNum, &CharacterStyle::SetTypeNum, typeNum, kJapanese), {0, 1});
    const auto glyphIn = [&](EFormatterID version) {
        m_text.UseFormatter(version);
        Shape();
        // This checks the font that was really used, since a vertical glyph from a horizontal font
        // would prove nothing.
        EXPECT_TRUE(NVKIsVerticalFont(Cluster(1).GetFontInfo()->GetFontHandle().get()));
        return GlyphAt(1);
    };
    const ScopedFont upright({typeNum, FONTSTYLE(kWeightNormal), kEm});
    const uint32_t flat = QMKFNTGetFontEngine().GetGlyph(upright, CGlbChar(U'、'));
    // One version sets the reference glyph. It must differ from the upright font's own, and then
    // the others are held to it.
    const uint32_t turned = glyphIn(EFormatterID::Version17);
    EXPECT_NE(turned, flat);
    for (EFormatterID version : {EFormatterID::Version18, EFormatterID::Version16, EFormatterID::Version15})
        EXPECT_EQ(glyphIn(version), turned) << static_cast<int>(version);

    // The newest layout places a vertical font without positioning glyph by glyph, as the oldest does.
    const ScopedFont font({NVKGetAlternateFarEastFont(typeNum, true), FONTSTYLE(kWeightNormal), kEm});
    EXPECT_NE(dynamic_cast<GCPHelper15*>(MakeGCPHelperForFont(font).get()), nullptr);
    EXPECT_EQ(dynamic_cast<GCPHelper15*>(MakeGCPHelperForFont(upright).get()), nullptr);
}

TEST_F(Shaping, ALineListsItsClustersInVisualOrder)
{
    m_chars.SetRTLEnabled(true);
    Append(u"ab ");
    Append(u"ש\u05B8לם", kHebrew);
    Shape();
    // The Hebrew letters run from the right, so the last one, 6, stands first after the blank. The
    // point at 4 belongs to the cluster of 3 and does not appear.
    EXPECT_EQ(Shown(Line(All())), "0 1 2 6r 5r 3r");

    m_attrs.SetRTL(true);
    Shape();
    // In a right-to-left paragraph the Hebrew comes first from the left, while the English run
    // keeps its inner order.
    EXPECT_EQ(Shown(Line(All())), "6r 5r 3r 0 1 2");

    m_chars.SetRTLEnabled(false);
    // Without right-to-left support the clusters stay in the order of the text and none is marked
    // "r".
    EXPECT_EQ(Shown(Line(All())), "0 1 2 3 5 6");
}

TEST_F(Shaping, Version15OrdersLettersThatItsProbeJoins)
{
    // The probe makes one cluster of a letter and its point; in two sizes they are two.
    m_chars.SetRTLEnabled(true);
    Append(u"בש\u05B8ל", kHebrew);
    // The point gets another size than its letter, so 1 and 2 stay separate clusters and both must
    // appear in the order below.
    Apply(Sized(3 * kEm, kHebrew), {2});
    m_text.UseFormatter(EFormatterID::Version15);
    EXPECT_EQ(Shown(Line(All())), "3r 2r 1r 0r");
}

TEST_F(Shaping, ATrialLeavesOtherLinesTheirClusters)
{
    UseFontWithLigatures();
    Shape(u"a fit");
    // This line owns the ligature of characters 2 and 3. The first trial below ends at 2 and so
    // cuts through it.
    const TrialLine stored = Line({2, 4});
    const auto ligature = At(2).GetGlyphCluster();

    TrialLine trial = Line({0, 2});
    ASSERT_TRUE(Formatter().ShapeParagraphRange(m_paragraph, {0, 3}, &trial, true));
    EXPECT_EQ(Shown(trial), "0 1 2");
    // One entry for each character of the trial: 0 and 1 stood on no line, while 2 and 3 both name
    // the stored ligature, so that it can be put back.
    EXPECT_THAT(trial.replacedClusters, ElementsAre(nullptr, nullptr, ligature, ligature));
    // The characters now share a new cluster made for the trial, and the stored line still has its
    // own.
    EXPECT_NE(At(2).GetGlyphCluster(), ligature);
    EXPECT_EQ(At(2).GetGlyphCluster(), At(3).GetGlyphCluster());
    EXPECT_EQ(stored.clusters->GetAt(0), ligature);
    EXPECT_EQ(ligature->GetList(), stored.clusters);
    // The text ends at character 4, so a range up to 5 fails.
    EXPECT_FALSE(Formatter().ShapeParagraphRange(m_paragraph, {0, 5}, &trial, true));
}

TEST_F(Shaping, SpacingIsGivenAnewAndNotAfterTheLastCluster)
{
    Append(u"ii");
    At(0).SetKerning(20);
    At(1).SetKerning(20);
    Shape();
    const TrialLine line = Line(All());
    // Shaping the same range again must replace the spacing of 569 and not add a second one. The
    // last cluster stays at its bare 455.
    ASSERT_TRUE(Formatter().ShapeParagraphRange(m_paragraph, All(), nullptr, false));
    EXPECT_THAT(Advances(), ElementsAre(455 + 569, 455));
}

TEST_F(Shaping, AMovedTrialEndSpacesTheLineAsANewFillingWould)
{
    // A kerning of 20 adds Liberation Sans's space after each cluster but the line's last.
    constexpr int32_t kSpaceAdvance = 569;
    Append(u"ab cd ef");
    for (int32_t i = 0; i < m_chars.GetCount(); ++i)
        At(i).SetKerning(20);
    Shape();

    TrialLine trial = Line({0, 3});
    // The end moves forward to 6 and 7, far back to 2, then forward again. A cluster that was last
    // must gain its space and one that becomes last must lose it.
    for (const int32_t last : {6, 7, 2, 4, 5}) {
        ASSERT_TRUE(Formatter().ShapeParagraphRange(m_paragraph, {0, last}, &trial, true));
        // No letters join here, so each character has a cluster of its own.
        ASSERT_EQ(trial.clusters->GetCount(), last + 1);
        std::vector<int32_t> advances;
        std::vector<int32_t> expected;
        for (int32_t i = 0; i < trial.clusters->GetCount(); ++i) {
            const auto cluster = trial.clusters->GetAt(i);
            advances.push_back(cluster->GetAdvance());
            // The advance of the glyphs alone leaves the spacing out, so the expected width does
            // not depend on what earlier ends left behind.
            expected.push_back(cluster->GetGlyphsAdvance() + (i < last ? kSpaceAdvance : 0));
        }
        EXPECT_EQ(advances, expected) << last;
        EXPECT_EQ(trial.clusters->GetLastCharIndex(), last);
    }
}

TEST_F(Shaping, SmallCapitalsComeFromTheFontWhereAppliedAndOffered)
{
    const auto sizeAt = [&](int32_t index) { return Cluster(index).GetFontInfo()->GetFontRecord().typeSize; };
    UseFont(u"EB Garamond");
    m_attrs.SetEffect(kEnglish, EFFECT::SmallCaps);
    m_attrs.SetOpenTypeFeature(Styles::OpenType::smcp, 1, false);
    Shape(u"Aa");
    // The glyph is neither the letter's nor the capital's, so it is the font's own small capital,
    // and it stays at full size.
    EXPECT_THAT(GlyphAt(1), testing::Not(testing::AnyOf(GlyphOf(U'a'), GlyphOf(U'A'))));
    EXPECT_EQ(sizeAt(1), kEm);

    // A scaled small capital is the glyph of "A" at a smaller size, while the true capital at 0
    // keeps the whole em.
    const auto expectScaled = [&](EFormatterID version) {
        m_text.UseFormatter(version);
        EXPECT_EQ(GlyphAt(1), GlyphOf(U'A'));
        EXPECT_EQ(sizeAt(0), kEm);
        EXPECT_LT(sizeAt(1), kEm);
    };
    // Version 15 scales although the feature is applied; version 18 does so once the feature is
    // off.
    expectScaled(EFormatterID::Version15);
    m_attrs.SetOpenTypeFeature(Styles::OpenType::smcp, 0, false);
    expectScaled(EFormatterID::Version18);
}

TEST_F(Shaping, CapitalsReplaceLettersOnly)
{
    m_attrs.SetEffect(kEnglish, EFFECT::AllCaps);
    Append(u"A1a");
    Insert(3, {.code = CGlbChar::FromGlyphIndex(u'b')});
    GlbString text;
    // The result tells whether a letter was replaced: "A1" has nothing to change.
    EXPECT_FALSE(Formatter().BuildShapingText(m_chars, {0, 1}, text));
    EXPECT_TRUE(Formatter().BuildShapingText(m_chars, {1, 3}, text));
    // The digit stays, "a" becomes "A", and the glyph index passes through although its number
    // equals the code of "b".
    EXPECT_THAT(text, ElementsAre(CGlbChar(U'1'), CGlbChar(U'A'), CGlbChar::FromGlyphIndex(u'b')));
    EXPECT_FALSE(Formatter().BuildShapingText(m_chars, {1, 4}, text));
    // A range past the end fails and also empties the text left by the call before.
    EXPECT_THAT(text, ElementsAre());
}

TEST_F(Shaping, ASuperscriptIsRaisedUnlessTheFontDrawsIt)
{
    UseFont(u"EB Garamond");
    m_attrs.SetScript(kEnglish, SCRIPT::Superscript);
    m_attrs.SetOpenTypeFeature(Styles::OpenType::sups, 1, false);
    Shape(u"2");
    // The return value tells whether the cluster was shifted. The font's own superscript already
    // sits high, so raising it would lift it twice.
    EXPECT_FALSE(Formatter().ApplyClusterEffectShift(Cluster(0), kEm, At(0).GetFontStyle(kStored)));

    m_attrs.SetOpenTypeFeature(Styles::OpenType::sups, 0, false);
    EXPECT_TRUE(Formatter().ApplyClusterEffectShift(Cluster(0), kEm, At(0).GetFontStyle(kStored)));
    EXPECT_GT(Cluster(0).GetGlyphOffsetY(), 0);
}

TEST_F(Shaping, ACharacterIsDrawnAtTheSizeOfItsOwnScript)
{
    // Type sizes are held for each script. The Japanese letter is one em wide, so its advance
    // shows that it was measured at three times the Latin size.
    m_attrs.SetTypeSize(kJapanese, 3 * kEm);
    Append(u"あ", kJapanese);
    Shape();
    EXPECT_THAT(Advances(), ElementsAre(3 * kEm));
}

TEST_F(Shaping, SingleCharactersShareTheirShapeButNotTheirCluster)
{
    Append(u"a");
    const auto single = [&](CGlbChar ch, FontHandle font, ClusterKind kind = ClusterKind::Plain) {
        return Formatter().GetSingleCharCluster(ch, font, kEnglish, kind);
    };
    const auto dash = single(GLBCHAR_NORM_DASH, Font());
    const auto orphan = single(GLBCHAR_NORM_DASH, Font(), ClusterKind::Orphan);
    EXPECT_EQ(dash->GetAdvance(), 682);
    // The two kinds are separate clusters that point to the same shape data.
    EXPECT_EQ(&dash->GetData(), &orphan->GetData());
    EXPECT_TRUE(orphan->AsOrphan() && !dash->AsOrphan());

    EXPECT_EQ(single(GLBCHAR_CRETURN, Font())->GetAdvance(), NVKGetCharWidths(Font(), GLBCHAR_VSBL_HRDRET));
    // The font has no such letter, so a bullet stands in for it.
    EXPECT_EQ(single(CGlbChar(U'あ'), Font())->GetGlyph(0).GetGlyphIndex(), GlyphOf(U'•'));
    // Without a font the cluster still has a glyph, but an empty one.
    EXPECT_EQ(single(GLBCHAR_NORM_DASH, nullptr)->GetGlyph(0).Shaped(), ShapedGlyph{});
    EXPECT_EQ(single(CGlbChar::FromGlyphIndex(7), Font())->GetGlyph(0).Shaped(), ShapedGlyph{.index = 7});
}

TEST_F(Shaping, ASingleCharacterThatCannotBePlacedNowIsPlacedLater)
{
    Append(u"a");
    const auto glyphOfSingle = [&] {
        return Formatter().GetSingleCharCluster(CGlbChar(U'ŧ'), Font(), kEnglish, ClusterKind::Plain)->GetGlyph(0);
    };
    {
        const HostControl::ScopedFontSettings settings({.refusePlacement = true});
        // Glyph 0 is the answer while placement is refused. It must not be remembered, or the call
        // after the block would get it again.
        EXPECT_EQ(glyphOfSingle().GetGlyphIndex(), 0u);
    }
    EXPECT_EQ(glyphOfSingle().GetGlyphIndex(), GlyphOf(U'ŧ'));
    // If the font lacked the letter, the comparison before this would hold with 0 on both sides.
    EXPECT_NE(GlyphOf(U'ŧ'), 0u);
}

TEST_F(Shaping, ThreadsShareTheSingleCharactersBeyondWhatIsKept)
{
    const auto ask = [&] {
        // Each size is another font and so another shape to keep: 2199 of them, asked for by both
        // threads at once.
        for (int32_t size = 1; size < 2200; ++size) {
            const ScopedFont font({TypeNumOf(u"Liberation Sans"), FONTSTYLE(kWeightNormal), size});
            ASSERT_EQ(
                Formatter().GetSingleCharCluster(GLBCHAR_CRETURN, font, kEnglish, ClusterKind::Plain)->GetAdvance(),
                NVKGetCharWidths(font, GLBCHAR_VSBL_HRDRET));
        }
    };
    // The thread uses `ask` by reference, so it has to end first. It is declared later and joins
    // when it is destroyed, before `ask` goes.
    const std::jthread other(ask);
    ask();
}

TEST_F(Shaping, BaselinesSnapToTheNextGridLineDown)
{
    FRAMEDATA frame = RectangleFrame(kInch, kInch);
    frame.SetBaselineGridSpacing(100);
    constexpr BaselineGrid kGrid{.origin = 1000, .applies = true};
    // A baseline already on a line moves to the next one, 900 to 800. The rounding goes down below
    // zero as well: -1 gives -100 and not 0.
    for (const auto& [y, snapped] : {std::pair(950, 900), {900, 800}, {1000, 900}, {1050, 1000}, {-1, -100}})
        EXPECT_EQ(Formatter().SnapToBaselineGrid(frame, y, kGrid), snapped);

    bool moved = false;
    frame.GetTransfo().ty = 30.9;
    // The grid is fixed to the page, so the frame's offset counts, without its fraction: 950 + 30
    // = 980 snaps to 900, which is 870 within the frame.
    EXPECT_EQ(Formatter().SnapToBaselineGrid(frame, 950, kGrid, &moved), 870);
    EXPECT_TRUE(moved);
    EXPECT_EQ(WFormatter15(m_text).SnapToBaselineGrid(frame, 950, kGrid, &moved), 950);
    // The flag was true from the call before, so this also shows that it is cleared.
    EXPECT_FALSE(moved);

    // `applies` is left out here, so the grid is not in force and the baseline stays. Centring the
    // frame's text has the same effect below, even with the grid in force.
    EXPECT_EQ(Formatter().SnapToBaselineGrid(frame, 950, {.origin = 1000}), 950);
    frame.SetVJustify(TXT_VJustify::Centre);
    EXPECT_EQ(Formatter().SnapToBaselineGrid(frame, 950, kGrid), 950);
}

} // namespace
