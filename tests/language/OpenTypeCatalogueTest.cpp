/*
 * Checks the substitutions the engine supplies where a font's own feature does not, with "1/2" in
 * Liberation Sans as the main case. Each test picks a font and size through the English
 * attributes, then shapes text and reads back glyphs, clusters and advances, or enumerates the
 * catalogue's records. Fonts are made from the attributes as they stand at that moment, so UseFont
 * has to come before shaping or enumerating, and Clear before a second text.
 */
#include "format/GCPHelper.h"
#include "glyphs/GlyphCluster.h"
#include "support/FormattingTest.h"
#include "support/FreshProcess.h"

#include <thread>

using namespace QmkTxt;
using HostControl::TypeNumOf;

namespace {

constexpr int32_t kEm = 2048;
constexpr OPENTYPE_TAG kLiga = MakeOpenTypeTag(u"liga");
constexpr OPENTYPE_TAG kFrac = MakeOpenTypeTag(u"frac");

class OpenTypeCatalogue : public FormattingTest
{
protected:
    void UseFont(std::u16string_view family, int32_t size = kEm)
    {
        m_attrs.SetTypeNum(kEnglish, TypeNumOf(family));
        m_attrs.SetTypeSize(kEnglish, size);
    }

    ScopedFont Font(int32_t size = kEm) const
    {
        return ScopedFont({m_attrs.GetTypeNum(kEnglish), FONTSTYLE(kWeightNormal), size});
    }
    uint16_t GlyphOf(char32_t code) const { return QMKFNTGetFontEngine().GetGlyph(Font(), CGlbChar(code)); }

    void Clear()
    {
        // Taking the last character each time keeps the other indexes valid; an empty array ends
        // the loop at once.
        while (m_chars.GetCount() > 0)
            m_chars.RemoveAndFree(m_chars.GetCount() - 1);
    }

    void Shape(std::u16string_view text)
    {
        Append(text);
        m_chars.ClearRunEnds();
        // A failed ASSERT leaves only this helper, so the calling test still runs its own checks
        // on whatever was shaped.
        ASSERT_TRUE(m_paragraph.ShapeAllRuns());
    }

    /// Each cluster's first glyph, in character order.
    std::vector<uint32_t> Glyphs() const
    {
        std::vector<uint32_t> glyphs;
        const WGlyphCluster* previous = nullptr;
        for (int32_t i = 0; i < m_chars.GetCount(); ++i) {
            const WGlyphCluster* cluster = At(i).GetGlyphCluster().get();
            // Characters of one cluster hold the same object, so comparing pointers counts it
            // once: "1/2" drawn as one glyph gives one entry, not three.
            if (cluster != previous)
                glyphs.push_back(cluster->GetGlyph(0).GetGlyphIndex());
            previous = cluster;
        }
        return glyphs;
    }

    std::vector<SuggestionCatalogueRecord> Records()
    {
        const ScopedFont font = Font();
        std::vector<SuggestionCatalogueRecord> records;
        MakeGCPHelperForFont(font)->EnumerateSuggestionCatalogue(
            font, kEnglish, false, [&](const SuggestionCatalogueRecord& record) { records.push_back(record); });
        return records;
    }

    bool HasRecord(OPENTYPE_TAG feature, char32_t target)
    {
        // For a character the font lacks this is glyph 0, and the search then asks whether a
        // record aims at the missing glyph.
        const uint16_t glyph = GlyphOf(target);
        return std::ranges::any_of(Records(), [&](const SuggestionCatalogueRecord& record) {
            return record.feature == feature && record.targetGlyph == std::u16string(1, char16_t(glyph));
        });
    }
};

TEST_F(OpenTypeCatalogue, AFontWithoutFractionsShowsItsOwnHalfOnlyBetweenNonDigits)
{
    UseFont(u"Liberation Sans");
    ASSERT_FALSE(GBavIsOpenTypeFeatureAvailableInFont(Font(), kEnglish, kFrac));
    const uint16_t half = GlyphOf(U'\u00BD');
    // Glyph 0 is the missing glyph; without this check the comparisons below could match it by
    // accident.
    ASSERT_NE(half, 0);

    m_attrs.SetOpenTypeFeature(Styles::OpenType::frac, 1, false);
    Shape(u"1/2");
    EXPECT_EQ(Glyphs(), std::vector<uint32_t>{half});
    // The last character shares the first one's cluster, so the substitute covers all of "1/2".
    EXPECT_EQ(At(2).GetGlyphCluster(), At(0).GetGlyphCluster());

    Clear();
    // "1/2" stands inside this text too, but with a digit on either side, so five characters must
    // give five glyphs.
    Shape(u"11/22");
    EXPECT_EQ(Glyphs().size(), 5u);
    EXPECT_EQ(std::ranges::count(Glyphs(), half), 0);

    m_attrs.SetOpenTypeFeature(Styles::OpenType::frac, 0, false);
    Clear();
    Shape(u"1/2");
    EXPECT_EQ(Glyphs().size(), 3u) << "without the feature the characters stay apart";
}

TEST_F(OpenTypeCatalogue, TheSubstituteTakesTheAdvanceOfItsGlyphAtEverySize)
{
    UseFont(u"Liberation Sans");
    m_attrs.SetOpenTypeFeature(Styles::OpenType::frac, 1, false);
    Records(); // built at the size of the em
    // The second size is 6144, three times that of the entry built above; an advance kept unscaled
    // would pass the first round and fail this one.
    for (const int32_t size : {kEm, 3 * kEm}) {
        UseFont(u"Liberation Sans", size);
        Clear();
        Shape(u"1/2");
        EXPECT_EQ(At(0).GetGlyphCluster()->GetAdvance(), NVKGetCharWidths(Font(size), CGlbChar(U'\u00BD')))
            << size;
    }
}

TEST_F(OpenTypeCatalogue, AFontOfNoSizeNeitherBuildsNorUsesTheCatalogue)
{
    // An entry for Liberation Sans left by an earlier test would hide what size 0 does, so the
    // test needs a process where nothing has built one.
    InFreshProcess([this] {
        UseFont(u"Liberation Sans", 0);
        m_attrs.SetOpenTypeFeature(Styles::OpenType::frac, 1, false);
        Shape(u"1/2");
        EXPECT_EQ(Glyphs().size(), 3u) << "nothing to measure the substitute by";

        // The font's entry is built by the first placement that has a size.
        UseFont(u"Liberation Sans");
        Clear();
        Shape(u"1/2");
        ASSERT_EQ(Glyphs(), std::vector<uint32_t>{GlyphOf(U'\u00BD')});
        EXPECT_EQ(At(0).GetGlyphCluster()->GetAdvance(), NVKGetCharWidths(Font(), CGlbChar(U'\u00BD')));
    });
}

TEST_F(OpenTypeCatalogue, RecordsOnlyWhatTheFontsOwnFeatureLeavesAlone)
{
    UseFont(u"EB Garamond");
    ASSERT_TRUE(GBavIsOpenTypeFeatureAvailableInFont(Font(), kEnglish, kLiga));
    EXPECT_FALSE(HasRecord(kLiga, U'\uFB01')) << "the font ligates fi itself";

    UseFont(u"Liberation Sans");
    EXPECT_TRUE(HasRecord(kFrac, U'\u00BD'));
    EXPECT_FALSE(HasRecord(kFrac, U'\u2189')) << "a glyph the font lacks";
    // The loop would pass on an empty list; the fraction found above shows that there are records
    // to look at.
    for (const SuggestionCatalogueRecord& record : Records()) {
        EXPECT_GE(record.sourceGlyphs.size(), 1u);
        EXPECT_LE(record.sourceGlyphs.size(), 5u);
        EXPECT_NE(record.targetGlyph, std::u16string(1, u'\0'));
    }
}

} // namespace

namespace {

TEST_F(OpenTypeCatalogue, PlacementsThatMissTogetherShareOneEntry)
{
    // No other test here uses this font, so its entry can still be unbuilt when both threads ask.
    UseFont(u"Liberation Serif");
    const auto count = [this] {
        // Each call makes its own font and helper, so the threads share only what lies behind the
        // helper.
        const ScopedFont font = Font();
        size_t records = 0;
        MakeGCPHelperForFont(font)->EnumerateSuggestionCatalogue(font, kEnglish, false,
                                                                  [&](const SuggestionCatalogueRecord&) { ++records; });
        return records;
    };
    size_t first = 0;
    size_t second = 0;
    std::thread other([&] { first = count(); });
    second = count();
    // The other thread writes `first`, so it must have ended before that is read.
    other.join();
    EXPECT_GT(first, 0u);
    EXPECT_EQ(first, second);
}

} // namespace
