/*
 * Checks the conversions between 32-bit values and their 16-bit forms: lengths are cut toward zero
 * and held to the range, and font styles survive the way there and back.
 */
#include <QmkUtl/Conversions.h>

#include <gtest/gtest.h>

#include <cmath>

TEST(LegacyConversions, GiveLengthsInThousandthsOfAnInch)
{
    const std::pair<int32_t, int16_t> cases[] = {
        {127000, 500},     // 36 points, half an inch
        {42333, 166},      // 12 points, toward zero
        {-42333, -166},    // toward zero below it too
        {253, 0},
        {254000 * 40, 32767}, // held to 16 bits
        {-254000 * 40, -32768},
    };
    for (const auto& [units, expected] : cases)
        EXPECT_EQ(CNVCoord32To16(units), expected) << units;
}

TEST(LegacyConversions, TakeSizesBackThroughTheOldReadersFormula)
{
    // The readers of old records round the stored value to tenths of a point after adding one thousandth.
    const auto read = [](int16_t stored) {
        // For 4 points, 14111 units are stored as 55. The reader makes (55 + 1) * 0.72 = 40.32
        // tenths of it, cuts that to 40 and is back at 4 points, so the added thousandth makes up
        // for the cut in the conversion.
        const double points = std::trunc((stored + 1) * 10 * 72 / 1000.0) / 10;
        return std::lround(points * 254000 / 72);
    };
    for (int tenths = 40; tenths <= 7200; tenths += 5) {
        const double units = tenths / 10.0 * 254000 / 72;
        EXPECT_EQ(read(CNVCoord32To16(static_cast<int32_t>(std::lround(units)))), std::lround(units)) << tenths;
    }
}

TEST(LegacyConversions, KeepEveryFontStyleInSixBytes)
{
    FONTSTYLE bold(kWeightBold);
    bold.underline = UNDERLINE::DoubleThinWords;
    bold.overline = OVERLINE::Thick;
    bold.strikeOut = STRIKEOUT::ThinWords;
    bold.script = SCRIPT::Subscript;
    bold.effect = EFFECT::AllCaps;
    bold.reserved = 1;

    FONTSTYLE italic(kWeightNormal << 1);
    italic.script = SCRIPT::Superscript;

    FONTSTYLE mask(kAllWeights);
    mask.effect = EFFECT::SmallCaps;

    for (const FONTSTYLE style : {FONTSTYLE(), bold, italic, mask}) {
        EXPECT_EQ(CNVFontStyle16To32(CNVFontStyle32To16(style)).ToWord(), style.ToWord());
    }
    // The round trip would also pass if both directions shared a wrong layout, so the bytes
    // themselves are pinned too.
    const FONTSTYLE16 expected = {0x00, 0x10, 0x00, 6 | 3 << 3, 2 | 2 << 3 | 2 << 5, 1};
    EXPECT_EQ(CNVFontStyle32To16(bold), expected);
}
