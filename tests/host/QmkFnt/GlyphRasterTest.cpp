/*
 * Draws single glyphs into one-bit bitmaps and checks their shape, place and rectangle. Draw opens
 * a font with the given transform and angle, unpacks the returned memory block into a Picture and
 * frees it, so the tests can count ink by row and column. Turned, mirrored and stretched pictures
 * are measured against the upright T, within a unit or two for rounding.
 */
#include <QmkFnt/GlyphRaster.h>

#include <BvnMath/Angle.h>
#include <control/Fonts.h>

#include <gtest/gtest.h>

#include <vector>

using HostControl::TypeNumOf;

namespace {

constexpr int32_t kSize = 200;
constexpr CGlbChar kT(U'T');

/// A raster, read back as rows of ink flags, row 0 first.
struct Picture
{
    // Rows count upwards, so top is the lower edge and bottom the larger number.
    RECT rect{};
    std::vector<std::vector<bool>> ink;

    int Width() const { return rect.right - rect.left; }
    int Height() const { return rect.bottom - rect.top; }
    int InkIn(int row) const { return static_cast<int>(std::count(ink[row].begin(), ink[row].end(), true)); }
    int InkInColumn(int column) const
    {
        return static_cast<int>(std::count_if(ink.begin(), ink.end(), [&](const auto& row) { return row[column]; }));
    }
};

/// Also checks that the bits beyond the width carry no ink.
std::optional<Picture> Draw(CGlbChar ch, MATRIX transform = {}, int32_t angle = 0)
{
    const ScopedFont font({TypeNumOf(u"Arial"), FONTSTYLE(kWeightNormal), kSize, nullptr, transform, angle});
    Picture picture;
    HMEM block = nullptr;
    // A refusal must leave a null block and an empty rectangle, so there is nothing to free on
    // this path.
    if (!NVKGetFontBitmapFromRas(font, ch, picture.rect, block)) {
        EXPECT_EQ(block, nullptr);
        EXPECT_EQ(picture.rect, RECT{});
        return std::nullopt;
    }
    // Rows are padded to whole groups of 32 bits: a width of 130 gives (130 + 31) >> 5 = 5 groups,
    // which is 20 bytes.
    const size_t rowBytes = ((picture.Width() + 31) >> 5) * 4;
    EXPECT_EQ(MEMMANGetSize(block), rowBytes * picture.Height());
    const auto* bits = static_cast<const uint8_t*>(MEMMANLock(block));
    for (int row = 0; row < picture.Height(); ++row) {
        std::vector<bool> inked;
        for (size_t x = 0; x < rowBytes * 8; ++x) {
            // The highest bit of a byte is its leftmost pixel: x = 10 reads byte 1 with the mask
            // 0x80 >> 2 = 0x20. A clear bit is ink.
            const bool ink = (bits[row * rowBytes + (x >> 3)] & (0x80 >> (x & 7))) == 0;
            if (x < static_cast<size_t>(picture.Width()))
                inked.push_back(ink);
            else
                EXPECT_FALSE(ink) << row << " " << x;
        }
        picture.ink.push_back(inked);
    }
    // Freed only after the last row is copied, as bits points into the block.
    MEMMANFree(block);
    return picture;
}

TEST(GlyphRaster, RowZeroIsTheLowestAndInkIsZero)
{
    const CharExtents ink =
        NVKGetExactCharExtents(ScopedFont({TypeNumOf(u"Arial"), FONTSTYLE(kWeightNormal), kSize}), kT).value();
    const Picture t = Draw(kT).value();
    EXPECT_NEAR(t.rect.left, ink.left, 1);
    EXPECT_NEAR(t.rect.right, ink.right, 1);
    EXPECT_EQ(t.rect.top, 0);
    EXPECT_NEAR(t.rect.bottom, ink.top, 1);

    // The bar is the top row across, the stem alone reaches the baseline.
    EXPECT_GT(t.InkIn(t.Height() - 1), t.Width() * 9 / 10);
    EXPECT_LT(t.InkIn(0), t.Width() / 4);
    EXPECT_GT(t.InkIn(0), 0);
    // The stem stands in the middle, so this corner is blank. Rows in the wrong order or inverted
    // ink would both fill it.
    EXPECT_FALSE(t.ink[0][0]);
}

TEST(GlyphRaster, TheFontsTransformAndAngleTurnThePicture)
{
    const Picture upright = Draw(kT).value();

    // A quarter turn anticlockwise lays the T on its back, bar to the left, above the baseline's x.
    const Picture turned = Draw(kT, {}, 90 * BvnMath::QUILLANGLE::kDegree).value();
    // A quarter turn takes a point (x, y) to (-y, x), so a T that is 140 high reaches from -140 to
    // 0 across.
    EXPECT_NEAR(turned.rect.left, -upright.rect.bottom, 1);
    EXPECT_NEAR(turned.rect.right, -upright.rect.top, 1);
    EXPECT_NEAR(turned.rect.top, upright.rect.left, 1);
    EXPECT_GT(turned.InkInColumn(0), turned.Height() * 9 / 10);
    EXPECT_LT(turned.InkInColumn(turned.Width() - 1), turned.Height() / 4);

    // A mirror without a turn; the translation is no part of the picture.
    const Picture mirrored = Draw(kT, {.xx = -1, .tx = 5000}).value();
    // Negating x swaps the two edges: 3 to 120 becomes -120 to -3. An applied translation would
    // show up here as 5000.
    EXPECT_NEAR(mirrored.rect.left, -upright.rect.right, 1);
    EXPECT_NEAR(mirrored.rect.right, -upright.rect.left, 1);
    EXPECT_EQ(mirrored.Height(), upright.Height());

    // The transform acts before the turn: stretched across, then stood up.
    const Picture tall = Draw(kT, {.xx = 2}, 90 * BvnMath::QUILLANGLE::kDegree).value();
    // With the turn first, the width would be twice the upright height instead.
    EXPECT_NEAR(tall.Height(), 2 * upright.Width(), 2);
    EXPECT_NEAR(tall.Width(), upright.Height(), 1);
}

TEST(GlyphRaster, NothingToDrawGivesNoBlock)
{
    EXPECT_FALSE(Draw(SPACE));
    EXPECT_FALSE(Draw(CGlbChar(U'あ')));
    EXPECT_FALSE(Draw(CGlbChar::FromGlyphIndex(60000)));
    EXPECT_FALSE(Draw(kT, {.xx = 0, .yy = 0}));
    EXPECT_FALSE(Draw(kT, {.xx = 1e9, .yy = 1e9}));
    EXPECT_FALSE(Draw(kT, {.xx = NAN}));

    // Both outputs start with other values, which shows that the call clears them even for a null
    // font.
    RECT rect{1, 2, 3, 4};
    HMEM block = reinterpret_cast<HMEM>(&rect);
    EXPECT_FALSE(NVKGetFontBitmapFromRas(nullptr, kT, rect, block));
    EXPECT_EQ(block, nullptr);
    EXPECT_EQ(rect, RECT{});
}

TEST(GlyphRaster, AGlyphIndexIsItsOwnGlyph)
{
    const ScopedFont font({TypeNumOf(u"Arial"), FONTSTYLE(kWeightNormal), kSize});
    const CGlbChar glyph = CGlbChar::FromGlyphIndex(QMKFNTGetFontEngine().GetGlyph(font, kT));
    EXPECT_EQ(Draw(glyph).value().ink, Draw(kT).value().ink);
}

} // namespace
