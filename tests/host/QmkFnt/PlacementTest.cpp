/*
 * Shapes short texts with GBavGetCharacterPlacement and checks the glyphs, their order, advances
 * and properties. Place opens a font, converts the text, passes on the ranges, options and
 * direction classes of a How, and returns the filled results. In these, lpOrder is indexed by
 * character and leads to a glyph, while glyph properties and advances are indexed by glyph in
 * display order. The last tests ask the font itself about kerning, features and its cache key.
 */
#include <QmkFnt/Placement.h>

#include <control/Fonts.h>

#include <gmock/gmock.h>

using HostControl::TypeNumOf;
using testing::Each;
using testing::ElementsAre;
using testing::Field;

namespace {

// The size of each font opened here. The face behind Arial has 2048 units to the em, so its
// advances come out in design units, such as 1366 for an A.
constexpr int32_t kEm = 2048;
constexpr CGlbLang kEnglish("ENU");
constexpr opentype_feature_record kLigatures[] = {{MakeOpenTypeTag(u"liga"), 1}};

FontRequest Font(std::u16string_view family, uint8_t charSet = ANSI_CHARSET)
{
    return {TypeNumOf(family, charSet), FONTSTYLE(kWeightNormal), kEm};
}

// Each member has a default, so a test names only what it changes.
struct How
{
    GAPITextRangeProperties ranges{};
    PlacementOptions options{};
    std::vector<GCPCLASS> classes{};
};

GCP_RESULTSW Place(const FontRequest& font, std::u16string_view text, const How& how = {})
{
    GCP_RESULTSW results;
    // The classes are input within the results structure, so they must be set before the call. The
    // temporary font closes when the call is over, and the results are used without it.
    results.lpClass = how.classes;
    EXPECT_TRUE(GBavGetCharacterPlacement(ScopedFont(font), CGlbChar::WStrToGlbStr(text), results, kEnglish, how.ranges,
                                          how.options));
    return results;
}

/// "L", "R" or "-" for each character.
std::vector<GCPCLASS> Classes(std::string_view letters)
{
    std::vector<GCPCLASS> classes;
    for (char letter : letters)
        classes.push_back(letter == 'L'   ? GCPCLASS::LeftToRight
                          : letter == 'R' ? GCPCLASS::RightToLeft
                                          : GCPCLASS::Natural);
    return classes;
}

TEST(Placement, FeaturesHoldOnlyInTheirRanges)
{
    How how;
    // The numbers are lengths: characters 0 to 2 have no feature, 3 and 4 to 9 have ligatures, and
    // the last two are in no range. The second "fi" lies across two ranges with equal features and
    // still joins, so characters 3 and 4 share glyph 3. The first and last "fi" stay two glyphs
    // each, and so does the third, parted by the hyphen at character 7.
    how.ranges.AddNewRange({}) = 3;
    how.ranges.AddNewRange(kLigatures) = 1;
    how.ranges.AddNewRange(kLigatures) = 6;
    // An optional hyphen parts a ligature too, so that a line can end at it.
    const FontRequest italic{TypeNumOf(u"EB Garamond"), FONTSTYLE(kWeightNormal << 1), kEm};
    EXPECT_THAT(Place(italic, u"fi fi f\u00ADi fi", how).lpOrder, ElementsAre(0, 1, 2, 3, 3, 4, 5, 6, 7, 8, 9, 10));
}

TEST(Placement, OrdersMixedDirectionsForDisplayAndForAProbe)
{
    const struct
    {
        std::u16string_view text;
        bool rightToLeft;
        // One letter for each character, or empty to let the text decide. In the third case LLLRR
        // ties the blank to "ab", which moves it from place 2 to place 4.
        std::string_view classes;
        // The place of each character's glyph, counted from the left. In the second case "ab"
        // stands at 3 and 4, the blank at 2, and the Hebrew letters run leftwards at 1 and 0. The
        // last case has three characters in six UTF-16 units, and three entries.
        std::vector<uint32_t> order;
    } cases[] = {
        {u"ab אב", false, "", {0, 1, 2, 4, 3}},
        {u"ab אב", true, "", {3, 4, 2, 1, 0}},
        {u"ab אב", true, "LLLRR", {2, 3, 4, 1, 0}},
        {u"abc", false, "LRR", {0, 2, 1}},
        {u"א 1.5 ב", false, "RRLLLRR", {6, 5, 2, 3, 4, 1, 0}},
        {u"\U0001D400\U00010900\U00010901", false, "", {0, 2, 1}},
    };
    for (const auto& [text, rightToLeft, classes, order] : cases) {
        // A probe has to give the same order as a display.
        for (PlacementMode mode : {PlacementMode::Display, PlacementMode::Probe}) {
            How how{.options = {.mode = mode}, .classes = Classes(classes)};
            how.ranges.rightToLeft = rightToLeft;
            EXPECT_EQ(Place(Font(u"Arial"), text, how).lpOrder, order) << BvnPlatform::ToUtf8(text) << classes;
        }
    }
}

TEST(Placement, AMarkSharesItsLettersClusterAndCaretStop)
{
    const GCP_RESULTSW results = Place(Font(u"Arial"), u"q\u0301 ל\u05B8ב");
    EXPECT_THAT(results.lpOrder, ElementsAre(0, 0, 2, 4, 4, 3));
    // The first two strings run over glyphs from left to right, the third over characters in text
    // order. The Hebrew letter with its mark is therefore glyphs 4 and 5, but characters 3 and 4,
    // and in both counts only the first of the two is marked.
    std::string starts, directions, stops;
    for (const SCRIPT_GLYPHPROP_EX& glyph : results.glyphProperties) {
        starts += glyph.clusterStart ? '1' : '0';
        directions += glyph.rightToLeft ? 'R' : 'L';
    }
    for (SCRIPT_LOGATTR attributes : results.logicalAttributes)
        stops += attributes.charStop ? '1' : '0';
    EXPECT_EQ(starts, "101110");
    EXPECT_EQ(directions, "LLLRRR");
    EXPECT_EQ(stops, "101101");
    EXPECT_EQ(GBavGetClusterGlyphCount(results, 4), 2u);
    EXPECT_TRUE(Place(Font(u"Arial"), u"\u0301").glyphProperties.back().diacritic);
}

TEST(Placement, GrowsItsResultsForAFontThatDecomposes)
{
    // Each sara am is drawn as two glyphs.
    const GCP_RESULTSW results = Place(Font(u"Noto Sans Thai", THAI_CHARSET), std::u16string(100, u'\u0E33'));
    // A hundred characters need at least two hundred glyphs, so arrays sized by the text would be
    // too short.
    EXPECT_GE(results.NumGlyphs(), 200u);
    EXPECT_EQ(results.lpDx.size(), results.NumGlyphs());
}

TEST(Placement, TellsWhereArabicTakesAKashida)
{
    using enum SCRIPT_JUSTIFY;
    // Seen, lam, alef, meem; a blank; beh, seen, reh.
    const GCP_RESULTSW results = Place(Font(u"Noto Naskh Arabic", ARABIC_CHARSET), u"سلام بسر");
    std::vector<SCRIPT_JUSTIFY> classes;
    // These are character positions, which lpOrder turns into glyphs. The alef at position 2 is
    // left out.
    for (size_t position : {0, 1, 3, 4, 5, 6, 7})
        classes.push_back(results.glyphProperties[results.lpOrder[position]].justification);
    EXPECT_THAT(classes, ElementsAre(ArabicSeen, ArabicNormal, None, ArabicBlank, None, ArabicSeenMedial, ArabicRa));

    EXPECT_THAT(Place(Font(u"Arial"), u"a b").glyphProperties,
                ElementsAre(Field(&SCRIPT_GLYPHPROP_EX::justification, Character),
                            Field(&SCRIPT_GLYPHPROP_EX::justification, Blank),
                            Field(&SCRIPT_GLYPHPROP_EX::justification, Character)));

    const ScopedFont font(Font(u"Arial"));
    // The vowel mark between the two letters does not break their joining. An alef never joins to
    // the letter after it, so the second answer is no.
    EXPECT_EQ(GBavCanCharBeConnectedtoNextChar(font, CGlbChar::WStrToGlbStr(u"ب\u064Eا")), true);
    EXPECT_EQ(GBavCanCharBeConnectedtoNextChar(font, CGlbChar::WStrToGlbStr(u"اب")), false);
}

TEST(Placement, AGlyphIndexReplacesItsSpace)
{
    const ScopedFont font(Font(u"Arial"));
    // The entry names character 1, the space, and the glyph to show there.
    const GlyphIndexChar capitalH[] = {{1, QMKFNTGetFontEngine().GetGlyph(font, CGlbChar(U'H'))}};
    const GCP_RESULTSW results = Place(Font(u"Arial"), u"i i", {.options = {.glyphIndexChars = capitalH}});
    EXPECT_EQ(results.lpGlyphs[1], capitalH[0].glyph);
    // The middle advance is that of the H, not that of a space, and the glyph is justified as a
    // character rather than as a blank.
    EXPECT_THAT(results.lpDx, ElementsAre(455, 1479, 455));
    EXPECT_EQ(results.glyphProperties[1].justification, SCRIPT_JUSTIFY::Character);
}

TEST(Placement, APairIsKernedAlikeByShapingAndByAsking)
{
    const GCP_RESULTSW results = Place(Font(u"Arial"), u"AV");
    // Both glyphs of the pair are marked as kerned, though only the first advance shrinks, from
    // 1366 to 1214.
    EXPECT_THAT(results.glyphProperties, Each(Field(&SCRIPT_GLYPHPROP_EX::kerned, true)));
    EXPECT_THAT(results.lpDx, ElementsAre(1366 - 152, 1366));

    const ScopedFont font(Font(u"Arial"));
    const KernedAdvance kerned = NVKGetNormalCharSpacing(font, CGlbChar(U'A'), CGlbChar(U'V')).value();
    // A null as second character asks for the advance without a neighbour.
    const KernedAdvance plain = NVKGetNormalCharSpacing(font, CGlbChar(U'A'), GLBCHAR_NULL).value();
    EXPECT_EQ(std::pair(kerned.advance, kerned.kerned), std::pair(1366 - 152, true));
    EXPECT_EQ(std::pair(plain.advance, plain.kerned), std::pair(1366, false));
}

TEST(Placement, AVerticalFaceHasItsOwnPunctuation)
{
    const FontRequest upright = Font(u"IPAGothic", SHIFTJIS_CHARSET);
    FontRequest vertical = upright;
    // The vertical face has a type number of its own, reached from the upright one.
    vertical.typeNum = NVKGetAlternateFarEastFont(upright.typeNum, true);

    const GCP_RESULTSW turned = Place(vertical, u"。", {.options = {.vertical = true}});
    EXPECT_NE(turned.lpGlyphs, Place(upright, u"。").lpGlyphs);
    // Looking the character up directly in the vertical face must give the same glyph as shaping
    // does.
    EXPECT_THAT(turned.lpGlyphs, ElementsAre(QMKFNTGetFontEngine().GetGlyph(ScopedFont(vertical), CGlbChar(U'。'))));
    EXPECT_THAT(turned.lpDx, ElementsAre(kEm));
}

TEST(Placement, KnowsWhatAFontOffersAndTellsFontsApart)
{
    const ScopedFont garamond(Font(u"EB Garamond"));
    EXPECT_TRUE(GBavIsOpenTypeFeatureAvailableInFont(garamond, kEnglish, MakeOpenTypeTag(u"smcp")));
    EXPECT_FALSE(GBavIsOpenTypeFeatureAvailableInFont(garamond, kEnglish, MakeOpenTypeTag(u"jp78")));
    EXPECT_TRUE(GBavIsOpenTypeShapingEngineForFontAvailable(garamond, CGlbChar::WStrToGlbStr(u"abc")));
    EXPECT_FALSE(GBavIsOpenTypeShapingEngineForFontAvailable(garamond, CGlbChar::WStrToGlbStr(u"سلام")));

    const FontRequest inter = Font(u"Inter");
    // A request holds only the address of this map, so the map has to outlive the requests below.
    const VariableAxisMap heavy{{MakeOpenTypeTag(u"wght"), {.value = 620}}};
    const auto keyOf = [](const FontRequest& request) { return NVKGetCacheKey(ScopedFont(request)).value(); };
    FONTSTYLE underlined = inter.style;
    underlined.underline = UNDERLINE::Thin;
    // An underline leaves the key alone, whereas another family, weight or axis value, or a size
    // larger by one, gives a different key.
    EXPECT_EQ(keyOf(inter), keyOf({inter.typeNum, underlined, kEm}));
    for (const FontRequest& other :
         {Font(u"Arial"), FontRequest{inter.typeNum, FONTSTYLE(kWeightBold), kEm},
          FontRequest{inter.typeNum, inter.style, kEm + 1}, FontRequest{inter.typeNum, inter.style, kEm, &heavy}})
        EXPECT_NE(keyOf(inter), keyOf(other));
}

} // namespace
