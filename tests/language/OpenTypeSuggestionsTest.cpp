/*
 * Checks the search for other OpenType forms of a range of characters: which forms are offered,
 * how they compare, in which direction they are placed and how a random one is chosen. Most tests
 * ask through the fixture's characters; others use a helper whose GetCharacterPlacement notes or
 * replaces the placements, so that the search itself can be watched. The query needs the font that
 * Append makes from the attributes and the first character, so the order is UseFont, Append, then
 * Query.
 */
#include <chrono>
#include <limits>
#include <set>
#include <thread>

#include "format/GCPHelper.h"
#include "language/OpenTypeSuggestions.h"
#include "support/FormattingTest.h"

using namespace QmkTxt;
using HostControl::TypeNumOf;

namespace {

constexpr int32_t kEm = 2048;

class OpenTypeSuggestions : public FormattingTest
{
protected:
    /// The italic of EB Garamond ligates fi.
    void UseFont(std::u16string_view family, bool italic = false)
    {
        m_attrs.SetTypeNum(kEnglish, TypeNumOf(family));
        m_attrs.SetTypeSize(kEnglish, kEm);
        m_attrs.SetItalic(kEnglish, italic);
    }

    void Append(std::u16string_view text)
    {
        FormattingTest::Append(text);
        // Made after the text is appended because the style is read from character 0; with no
        // character there would be nothing to read.
        m_font = std::make_unique<ScopedFont>(FontRequest{m_attrs.GetTypeNum(kEnglish), At(0).GetFontStyle(kStored), kEm});
    }

    SuggestionQuery Query(bool byGlyphs = false) const
    {
        // Dereferences m_font, so at least one Append must have run.
        return {.font = *m_font, .language = kEnglish, .widen = byGlyphs};
    }

    uint16_t GlyphOf(char32_t code) const { return QMKFNTGetFontEngine().GetGlyph(*m_font, CGlbChar(code)); }

    static std::vector<uint16_t> Glyphs(const _IOpenTypeSuggestion& suggestion)
    {
        std::vector<uint16_t> glyphs;
        for (CGlbChar glyph : suggestion.GetSuggestionGlyphIndexes()) {
            // The list reuses the character type to carry glyph numbers; the flag tells them from
            // real characters.
            EXPECT_TRUE(glyph.IsGlyphIndex());
            glyphs.push_back(glyph.Code());
        }
        return glyphs;
    }

    std::unique_ptr<ScopedFont> m_font;
};

TEST_F(OpenTypeSuggestions, ALigatureIsOfferedWithItsLettersApart)
{
    UseFont(u"EB Garamond", true);
    Append(u"fi");
    COpenTypeSuggestions found;
    // Both ends of the range are included: 0 to 1 is "fi", which the current form reports as start
    // 0 and count 2.
    ASSERT_TRUE(m_chars.GetOpenTypeSuggestions(0, 1, Query(), &found));
    ASSERT_GE(found.GetSuggestionsCount(), 2u);

    const auto current = found.GetSuggestion(0);
    EXPECT_EQ(current->GetSuggestionType(), _IOpenTypeSuggestion::Current);
    EXPECT_EQ(current->GetSuggestionStart(), 0u);
    EXPECT_EQ(current->GetSuggestionCount(), 2u);
    ASSERT_EQ(Glyphs(*current).size(), 1u) << "the font ligates fi";

    // With the ligatures off the letters stand apart, the second one after the first one's advance.
    bool offersLetters = false;
    // Place 0 is the current form, so the others start at 1, and none of them may repeat its
    // glyphs.
    for (uint32_t i = 1; i < found.GetSuggestionsCount(); ++i) {
        const auto other = found.GetSuggestion(i);
        EXPECT_NE(Glyphs(*other), Glyphs(*current)) << i;
        if (other->GetSuggestionType() != _IOpenTypeSuggestion::Group)
            continue;
        offersLetters = Glyphs(*other).size() == 2;
        // `at` throws on a Group form with fewer than two origins, so such a form fails the test
        // instead of being read past its end.
        EXPECT_EQ(other->GetSuggestionGlyphOrigins().at(0).x, 0);
        EXPECT_GT(other->GetSuggestionGlyphOrigins().at(1).x, 0);
    }
    EXPECT_TRUE(offersLetters);
}

TEST_F(OpenTypeSuggestions, WithoutAListTheSearchAnswersWhetherThereIsAnyOtherForm)
{
    UseFont(u"EB Garamond", true);
    Append(u"fi x");
    EXPECT_TRUE(m_chars.GetOpenTypeSuggestions(0, 1, Query(), nullptr));

    UseFont(u"Liberation Mono");
    // UseFont changes only the attributes, and m_font would still be EB Garamond; it is made again
    // here without appending more text. Character 3 is the "x" after "fi ".
    m_font = std::make_unique<ScopedFont>(FontRequest{m_attrs.GetTypeNum(kEnglish), At(0).GetFontStyle(kStored), kEm});
    EXPECT_FALSE(m_chars.GetOpenTypeSuggestions(3, 3, Query(), nullptr)) << "a plain letter of a plain font";
}

TEST_F(OpenTypeSuggestions, AFractionThatOnlyTheCatalogueHasIsOffered)
{
    UseFont(u"Liberation Sans");
    Append(u"1/2");
    COpenTypeSuggestions found;
    ASSERT_TRUE(m_chars.GetOpenTypeSuggestions(0, 2, Query(), &found));
    // The half may stand anywhere in the list, so each form is compared with that single glyph.
    bool half = false;
    for (uint32_t i = 0; i < found.GetSuggestionsCount(); ++i)
        half |= Glyphs(*found.GetSuggestion(i)) == std::vector<uint16_t>{GlyphOf(U'\u00BD')};
    EXPECT_TRUE(half);
}

TEST_F(OpenTypeSuggestions, FormsCompareByPlaceGlyphsAndOrigins)
{
    UseFont(u"EB Garamond", true);
    Append(u"office");
    const std::unique_ptr<GCPHelper> helper = MakeGCPHelperForFont(*m_font);
    // Places all six letters once; the forms below are cut out of the result the helper now holds.
    ASSERT_TRUE(helper->PlaceRange(m_chars, {0, 5}, {}, kEnglish, *m_font));
    // `placed` chooses where in the helper's result the form is read, `start` the position it
    // claims, so each can vary alone: (1, 2) keeps the glyphs and moves the start, (4, 1) keeps
    // the start and takes other glyphs.
    const auto formAt = [&](uint32_t placed, uint32_t start) {
        return COpenTypeSuggestion(_IOpenTypeSuggestion::Current, placed, start, 2, {}, *helper);
    };
    const COpenTypeSuggestion ffi = formAt(1, 1);
    EXPECT_EQ(ffi.CompareTo(formAt(1, 1), false), 0u);
    EXPECT_EQ(ffi.CompareTo(formAt(1, 1), true), 0u);
    EXPECT_EQ(ffi.CompareTo(formAt(1, 2), false), 1u) << "another start";
    EXPECT_EQ(formAt(4, 1).CompareTo(ffi, false), 1u) << "other glyphs";

    COpenTypeSuggestion moved = ffi;
    MATRIX shift;
    // A shift of 5 downwards or upwards leaves start and glyphs alone, so the difference found at
    // the end comes from the origins only.
    UTLTranslateMatrix(shift, 0, 5);
    moved.ScaleData(shift);
    EXPECT_EQ(moved.GetSuggestionGlyphOrigins()[0].y, ffi.GetSuggestionGlyphOrigins()[0].y + 5);
    EXPECT_EQ(moved.CompareTo(ffi, false), 1u);
}

/// Notes the base direction of every placement.
class DirectionSeen final : public GCPHelper
{
public:
    // One entry for each placement in the order of the calls. It is not cleared, so the test makes
    // a new helper for each direction.
    std::vector<bool> rightToLeft;

protected:
    bool GetCharacterPlacement(FontHandle font, GlbStringView text, CGlbLang language,
                               const GAPITextRangeProperties& ranges, bool vertical, PlacementMode mode) override
    {
        rightToLeft.push_back(ranges.rightToLeft);
        // Handing on to the base keeps the placement real, so the search runs as it would without
        // the recorder.
        return GCPHelper::GetCharacterPlacement(font, text, language, ranges, vertical, mode);
    }
};

TEST_F(OpenTypeSuggestions, FormsArePlacedInTheDirectionOfTheirText)
{
    UseFont(u"EB Garamond", true);
    Append(u"fi!");
    for (const bool rightToLeft : {false, true}) {
        SuggestionQuery query = Query();
        query.rightToLeft = rightToLeft;
        DirectionSeen helper;
        COpenTypeSuggestions found;
        // The first range covers all of "fi!", the second only "fi".
        ASSERT_TRUE(helper.BuildOpenTypeSuggestions(m_chars, {0, 2}, {0, 1}, query, &found));
        // With no placements seen the loop below would pass without checking anything.
        ASSERT_GE(helper.rightToLeft.size(), 2u);
        for (size_t i = 0; i < helper.rightToLeft.size(); ++i)
            EXPECT_EQ(helper.rightToLeft[i], rightToLeft) << "placement " << i;

        DirectionSeen layout;
        ASSERT_TRUE(layout.PlaceRange(m_chars, {0, 2}, {.rightToLeft = rightToLeft}, kEnglish, *m_font));
        EXPECT_EQ(layout.rightToLeft.back(), rightToLeft) << "as the layout places them";
    }
}

TEST_F(OpenTypeSuggestions, AFontWithoutRandomFormsAnswersTheFirst)
{
    UseFont(u"Liberation Sans");
    Append(u"a");
    // The answer is a value of the feature, counted from 1, so a font with nothing to choose from
    // gives 1 and not 0.
    EXPECT_EQ(m_chars.GetRandomOpenTypeSuggestion(0, Query()), 1);
}

/// A font with a different form for each value of "rand" up to `forms`; above it the plain form comes back.
class CountedAlternates final : public GCPHelper
{
public:
    explicit CountedAlternates(int32_t forms) : m_forms(forms) {}

protected:
    bool GetCharacterPlacement(FontHandle, GlbStringView text, CGlbLang, const GAPITextRangeProperties& ranges, bool,
                               PlacementMode) override
    {
        constexpr uint16_t kPlainGlyph = 5;
        uint16_t glyph = kPlainGlyph;
        for (size_t range = 0; range < ranges.NumRanges(); ++range) {
            for (const opentype_feature_record& feature : ranges.RangeProperties(range)) {
                // With three forms the values 1, 2 and 3 give glyphs 6, 7 and 8, while 4 leaves
                // the plain 5. That return to the plain glyph is what tells the search that the
                // forms have ended.
                if (feature.value <= m_forms)
                    glyph = static_cast<uint16_t>(kPlainGlyph + feature.value);
            }
        }
        // Fills the results a real placement would leave: one glyph with an advance of 10 that
        // starts a cluster.
        m_results.Reset(text.size(), 1);
        m_results.lpGlyphs[0] = glyph;
        m_results.lpDx[0] = 10;
        m_results.glyphProperties[0].clusterStart = true;
        return true;
    }

private:
    int32_t m_forms;
};

TEST_F(OpenTypeSuggestions, TheRandomAlternateIsAlwaysOneOfTheFontsFormsAndEachComesUp)
{
    UseFont(u"Liberation Sans");
    Append(u"a");
    CountedAlternates three(3);
    std::set<int32_t> seen;
    // The choice is seeded by the clock's milliseconds, so the calls are spread over time.
    for (int call = 0; call < 60; ++call) {
        // The set drops repeats, so sixty answers shrink to the different values seen.
        seen.insert(three.BuildRandomSuggestion(CGlbChar(U'a'), Query()));
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // Equality checks both sides: no value outside 1 to 3 came up, and none of the three was
    // missed.
    EXPECT_EQ(seen, (std::set<int32_t>{1, 2, 3}));

    // The search for forms gives up after the hundredth value.
    CountedAlternates endless(std::numeric_limits<int32_t>::max());
    // Here each value gives a new glyph, so only the search's own limit can end it.
    const int32_t value = endless.BuildRandomSuggestion(CGlbChar(U'a'), Query());
    EXPECT_GE(value, 1);
    EXPECT_LE(value, 100);
}

} // namespace
