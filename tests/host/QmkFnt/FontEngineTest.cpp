/*
 * Measures characters through the font engine and compares the results with known figures from the
 * font tables. Most tests ask for a size of 2048, equal to the units of the em, so that widths and
 * extents come out as the table values without rounding. Fonts are held through ScopedFont, whose
 * lifetime also decides what the activity counter reports in the cache test.
 */
#include <QmkFnt/Font.h>

#include <QmkFnt/OpenType.h>
#include <control/Fonts.h>

#include <gtest/gtest.h>

#include <cmath>
#include <thread>

using HostControl::TypeNumOf;

namespace {

// The expected values are those of the fonts' own tables. Liberation Sans has 2048 units to the em.
constexpr int32_t kEm = 2048;
constexpr CGlbChar kH(U'H');

FontRequest Arial(int32_t size, uint32_t weight = kWeightNormal)
{
    return {TypeNumOf(u"Arial"), FONTSTYLE(weight), size};
}

TEST(FontEngine, WidthsScaleWithTheTypeSize)
{
    // Rounding to a whole number may be off by half, hence 0.51. Size 10 gives 10 * 1479 / 2048 =
    // 7.22, so 7 passes; the largest size has a product beyond 32 bits.
    for (int32_t size : {0, 10, 42333, 10583333})
        EXPECT_NEAR(NVKGetCharWidths(ScopedFont(Arial(size)), kH).value(), size * 1479.0 / kEm, 0.51) << size;
    EXPECT_EQ(NVKGetCharWidths(ScopedFont(Arial(kEm)), CGlbChar(U'i')), 455);
    EXPECT_EQ(NVKGetCharWidths(ScopedFont(Arial(kEm, kWeightBold)), CGlbChar(U'i')), 569);
}

TEST(FontEngine, AllCharactersShareTheCellButNotTheInk)
{
    const ScopedFont font(Arial(kEm));
    // The cell takes its height from the font and its right edge from the character's advance, so
    // H and the space differ only in 1479 against 569.
    EXPECT_EQ(NVKGetCharExtents(font, kH), (CharExtents{0, 1854, 1479, 434}));
    EXPECT_EQ(NVKGetCharExtents(font, SPACE), (CharExtents{0, 1854, 569, 434}));

    // The exact extents follow the outline: H starts at 168 and ends at 1312 within its advance of
    // 1479, and p reaches 425 below the baseline. A space has no ink but keeps its width.
    EXPECT_EQ(NVKGetExactCharExtents(font, kH), (CharExtents{168, 1409, 1312, 0}));
    EXPECT_EQ(NVKGetExactCharExtents(font, CGlbChar(U'p'))->bottom, 425);
    EXPECT_EQ(NVKGetExactCharExtents(font, SPACE), (CharExtents{0, 0, 569, 0}));
}

TEST(FontEngine, AMissingCharacterIsNotTakenFromAnotherFont)
{
    const ScopedFont font(Arial(kEm));
    const uint16_t glyph = QMKFNTGetFontEngine().GetGlyph(font, kH);
    EXPECT_EQ(NVKGetCharWidths(font, CGlbChar::FromGlyphIndex(glyph)), 1479);

    EXPECT_EQ(QMKFNTGetFontEngine().GetGlyph(font, CGlbChar(U'あ')), 0);
    EXPECT_FALSE(NVKIsCharDefined(font, CGlbChar::FromGlyphIndex(60000)));
    EXPECT_EQ(NVKGetCharWidths(font, DBYTE_SPACE), kEm);
    EXPECT_EQ(NVKGetExactCharExtents(font, DBYTE_SPACE), (CharExtents{0, 0, kEm, 0}));
}

TEST(FontEngine, ASymbolFontTakesBytesAtBothOfTheirCodes)
{
    const IFontEngine& engine = QMKFNTGetFontEngine();
    const ScopedFont font({TypeNumOf(u"Wingdings", SYMBOL_CHARSET), {}, kEm});
    const ScopedFont shownBy({TypeNumOf(u"Noto Sans Symbols2"), {}, kEm});
    const CGlbChar bullet(U'•');

    // Both U+F09F and the bare byte 9F lead to the glyph that the other font has for the bullet,
    // while the bullet's own code stays undefined in the symbol font.
    EXPECT_EQ(engine.GetGlyph(font, CGlbChar(U'\uF09F')), engine.GetGlyph(shownBy, bullet));
    EXPECT_EQ(engine.GetGlyph(font, CGlbChar(U'\x9F')), engine.GetGlyph(shownBy, bullet));
    EXPECT_EQ(NVKGetExactCharExtents(font, CGlbChar(U'\uF09F')), NVKGetExactCharExtents(shownBy, bullet));
    EXPECT_FALSE(NVKIsCharDefined(font, bullet));

    const FontCharRange range = NVKGetFontCharRange(font).value();
    EXPECT_EQ(range.first, CGlbChar(U'\uF020'));
    EXPECT_EQ(range.last, CGlbChar(U'\uF0FF'));
    EXPECT_EQ(range.defaultChar, CGlbChar(U'\uF09F'));
    EXPECT_TRUE(NVKIsCharBetweenFirstLast(font, range.defaultChar));
}

TEST(FontEngine, AxesMoveAVariableFontAwayFromItsWeight)
{
    const int inter = TypeNumOf(u"Inter");
    const OPENTYPE_TAG wght = MakeOpenTypeTag(u"wght");
    VariableAxisMap axes = INVKFONT::Create(inter, FONTSTYLE(kWeightBold))->GetVariableAxes();
    ASSERT_EQ(axes.size(), 2u);
    EXPECT_EQ(axes.at(wght).value, 700);

    // The large size keeps small differences in width from being rounded away.
    const auto width = [&](uint32_t weight, const VariableAxisMap* with) {
        return NVKGetCharWidths(ScopedFont({inter, FONTSTYLE(weight), 100000, with}), CGlbChar(U'm')).value();
    };
    EXPECT_GT(width(kWeightBold, nullptr), width(kWeightNormal, nullptr));
    EXPECT_EQ(width(kWeightNormal, &axes), width(kWeightBold, nullptr));
    // A value beyond the axis is brought back to its end, here the width of Black; a NaN is
    // ignored, so the font keeps the weight of its style.
    axes.at(wght).value = 1e300;
    EXPECT_EQ(width(kWeightNormal, &axes), width(kWeightBlack, nullptr));
    axes.at(wght).value = std::nan("");
    EXPECT_EQ(width(kWeightLight, &axes), width(kWeightLight, nullptr));
}

TEST(FontEngine, AHeldFontSurvivesThreadsThatCrowdTheCache)
{
    const int64_t heldBefore = HostControl::GetFontActivity().fontsHeld;
    {
        const ScopedFont held(Arial(kEm));
        std::vector<std::jthread> threads;
        for (int t = 0; t < 4; ++t) {
            threads.emplace_back([] {
                for (int32_t ems = 1; ems <= 600; ++ems)
                    ASSERT_EQ(NVKGetCharWidths(ScopedFont(Arial(ems * kEm)), kH), ems * 1479);
            });
        }
        // Clearing the vector joins the threads, so the checks below run after all 2400 requests
        // are done.
        threads.clear();

        EXPECT_EQ(NVKGetCharWidths(held, kH), 1479);
        // An equal request yields the handle already held, which is why the count rises by one
        // only.
        EXPECT_EQ(FontHandle{ScopedFont(Arial(kEm))}, FontHandle{held});
        EXPECT_EQ(HostControl::GetFontActivity().fontsHeld, heldBefore + 1);
    }
    EXPECT_EQ(HostControl::GetFontActivity().fontsHeld, heldBefore);
}

} // namespace
