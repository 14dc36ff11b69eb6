/*
 * Checks the drawing layer by painting into small bitmaps and reading single pixels or counting
 * the inked ones. Most tests use a page with logical units and y pointing up, while pixels and
 * clip regions count downward from the top left. The tests cover mapping, fills, clipping, saved
 * state and bitmap selection, then go on to a foreign canvas, a display port and glyph output.
 */
#include <Bvn2D/DeviceContext.h>
#include <Bvn2D/Region.h>
#include <QmkFnt/DeviceText.h>
#include <QmkGfx/Port.h>
#include <control/DeviceContexts.h>
#include <control/Fonts.h>

#include <SkBitmap.h>
#include <SkCanvas.h>

#include <gtest/gtest.h>

using HostControl::PageBitmap;

namespace {

constexpr int32_t kInch = 254000;
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kRed = RGB(255, 0, 0);

// One inch square at 100 pixels an inch: a pixel is 2540 units, and the page's top left corner is (0, 0).
const RECT kPage{0, 0, kInch, -kInch};

/// Draws with a brush of the colour and no edge while it lives.
class SolidPaint
{
public:
    SolidPaint(__DVXDC* dc, COLORREF color)
        : m_dc(dc), m_brush(DvxCreateSolidBrush(color)), m_oldBrush(DvxSelectBrush(dc, m_brush)),
          m_oldPen(DvxSelectPen(dc, DvxGetStockPen(Bvn2D::kNullPen)))
    {}
    // Puts the old pen and brush back before deleting, so the brush is no longer selected when it
    // goes. The null pen is a stock object and is not deleted.
    ~SolidPaint()
    {
        DvxSelectPen(m_dc, m_oldPen);
        DvxSelectBrush(m_dc, m_oldBrush);
        DvxDeleteBrush(m_brush);
    }

private:
    __DVXDC* m_dc;
    // Members are initialised in the order of declaration, so the brush must stay ahead of
    // m_oldBrush, whose initialiser selects it.
    HBRUSH m_brush;
    HBRUSH m_oldBrush;
    HPEN m_oldPen;
};

TEST(DeviceContext, MapsAPageWithYUpOntoPixelsCountedDownward)
{
    const PageBitmap page(kPage, 100);
    EXPECT_EQ(page.Width(), 100);
    EXPECT_EQ(page.Height(), 100);

    // The last point tests rounding to the nearest pixel: 1269 / 2540 is just under a half and
    // gives 0, 1271 / 2540 is just over and gives 1. The page's far corner maps to 100, one past
    // the last pixel.
    const POINT logical[] = {{0, 0}, {kInch, -kInch}, {2540 * 3, -2540 * 7}, {1269, -1271}};
    POINT pixels[4];
    ASSERT_TRUE(DvxLPtoDP(page.DC(), 4, logical, pixels));
    EXPECT_EQ(pixels[0], (POINT{0, 0}));
    EXPECT_EQ(pixels[1], (POINT{100, 100}));
    EXPECT_EQ(pixels[2], (POINT{3, 7}));
    EXPECT_EQ(pixels[3], (POINT{0, 1}));

    POINT back[2];
    // Converts only the second and third points back. They lie on whole pixels, so the round trip
    // is exact, which it could not be for the rounded fourth point.
    ASSERT_TRUE(DvxDPtoLP(page.DC(), 2, pixels + 1, back));
    EXPECT_EQ(back[0], logical[1]);
    EXPECT_EQ(back[1], logical[2]);
    EXPECT_FALSE(DvxLPtoDP(nullptr, 1, logical, pixels));
}

TEST(DeviceContext, ARectangleWithoutAnEdgeStopsAPixelShortOfItsRightAndBottomEdges)
{
    PageBitmap page(kPage, 100);
    page.Fill(kWhite);
    {
        const SolidPaint red(page.DC(), kRed);
        ASSERT_TRUE(DvxRectangle(page.DC(), 2540 * 10, -2540 * 20, 2540 * 30, -2540 * 25));
    }
    EXPECT_EQ(page.ColorAt(10, 20), kRed);
    EXPECT_EQ(page.ColorAt(28, 23), kRed);
    EXPECT_EQ(page.ColorAt(29, 23), kWhite);
    EXPECT_EQ(page.ColorAt(28, 24), kWhite);
    // The rectangle spans pixels 10 to 30 and 20 to 25. Without an edge it fills columns 10 to 28
    // and rows 20 to 23, which is 19 by 4.
    EXPECT_EQ(page.CountInked(kWhite), 19 * 4);
}

TEST(DeviceContext, PolygonsTellTheirInsideAlternately)
{
    PageBitmap page(kPage, 100);
    page.Fill(kWhite);
    const int32_t px = 2540;
    // Both squares run in the same direction, so a winding fill would paint the inner one as well.
    // Only the alternating rule leaves it empty, as a point there lies inside two outlines.
    const POINT squares[] = {{0, 0}, {40 * px, 0}, {40 * px, -40 * px}, {0, -40 * px},
                             {10 * px, -10 * px}, {30 * px, -10 * px}, {30 * px, -30 * px}, {10 * px, -30 * px}};
    const int counts[] = {4, 4};
    {
        const SolidPaint red(page.DC(), kRed);
        ASSERT_TRUE(DvxPolyPolygon(page.DC(), squares, counts, 2));
    }
    EXPECT_EQ(page.ColorAt(5, 5), kRed);
    EXPECT_EQ(page.ColorAt(20, 20), kWhite);
    EXPECT_EQ(page.ColorAt(45, 5), kWhite);
    // Unlike the rectangle above, the polygon loses no pixel at its right and bottom: 1600 less
    // the hole's 400 makes 1200.
    EXPECT_EQ(page.CountInked(kWhite), 40 * 40 - 20 * 20);
}

TEST(DeviceContext, AClipRegionReplacesTheOneBeforeAndCutsWhatIsDrawn)
{
    PageBitmap page(kPage, 100);
    page.Fill(kWhite);
    RECT box;
    EXPECT_EQ(DvxGetClipBox(page.DC(), box), Bvn2D::kSimpleRegion);
    EXPECT_EQ(box, kPage);

    Bvn2D::Region saved;
    // With no clip selected the call returns 0 and leaves the region as it was, here still of the
    // error type. The clip box is nevertheless the whole page.
    EXPECT_EQ(DvxGetClipRegion(page.DC(), saved), 0);
    EXPECT_EQ(saved.GetType(), Bvn2D::kErrorRegion);

    Bvn2D::Region left, wedge;
    // Regions are given in pixels with y downward, whereas DvxGetClipBox answers in logical units.
    // The wedge's bounds of 50 to 100 across and 0 to 50 down therefore come back multiplied by
    // 2540 and with y negated.
    left.CreateRectRgn(0, 0, 50, 100);
    const POINT corners[] = {{50, 0}, {100, 0}, {100, 50}, {50, 10}};
    wedge.CreatePolygonRgn(corners, 4, Bvn2D::kWinding);
    EXPECT_EQ(wedge.GetType(), Bvn2D::kComplexRegion);
    DvxSelectClipRgn(page.DC(), &left);
    EXPECT_EQ(DvxSelectClipRgn(page.DC(), &wedge), Bvn2D::kComplexRegion);
    EXPECT_EQ(DvxGetClipBox(page.DC(), box), Bvn2D::kComplexRegion);
    EXPECT_EQ(box, (RECT{50 * 2540, 0, kInch, -50 * 2540}));
    {
        const SolidPaint red(page.DC(), kRed);
        // Goes one pixel beyond the page on the right and bottom to make up for the pixel an
        // edgeless rectangle leaves out, so only the clip limits the ink.
        DvxRectangle(page.DC(), 0, 0, kInch + 2540, -kInch - 2540);
    }
    // This pixel lies in the first region but not in the wedge, so it stays white only if the
    // second selection replaced the first instead of adding to it.
    EXPECT_EQ(page.ColorAt(10, 10), kWhite);
    EXPECT_EQ(page.ColorAt(95, 5), kRed);
    // The wedge's lower edge falls from y = 10 at x = 50 to y = 50 at x = 100, so at x = 60 it is
    // at 18. Row 40 is outside and row 5 inside.
    EXPECT_EQ(page.ColorAt(60, 40), kWhite);
    EXPECT_EQ(page.ColorAt(60, 5), kRed);

    EXPECT_EQ(DvxGetClipRegion(page.DC(), saved), 1);
    EXPECT_TRUE(saved.Contains({95, 5}));
    // Selecting null removes the clip, and the query returns 0 again.
    EXPECT_EQ(DvxSelectClipRgn(page.DC(), nullptr), Bvn2D::kSimpleRegion);
    EXPECT_EQ(DvxGetClipRegion(page.DC(), saved), 0);
}

TEST(DeviceContext, RestoringASaveBringsBackMappingAndClip)
{
    PageBitmap page(kPage, 100);
    const int level = DvxSaveDC(page.DC());
    ASSERT_EQ(level, 1);
    Bvn2D::Region small;
    small.CreateRectRgn(0, 0, 10, 10);
    DvxSelectClipRgn(page.DC(), &small);
    DvxSetMapMode(page.DC(), Bvn2D::MapMode::Pixels);
    // The second save is made after the clip and map mode have changed, so it holds the changed
    // state.
    EXPECT_EQ(DvxSaveDC(page.DC()), 2);

    // -1 undoes the latest save, which still has the pixel mode. Only going back to the first
    // level restores the original mapping and the absence of a clip.
    EXPECT_TRUE(DvxRestoreDC(page.DC(), -1));
    EXPECT_EQ(DvxGetMapMode(page.DC()), Bvn2D::MapMode::Pixels);
    EXPECT_TRUE(DvxRestoreDC(page.DC(), level));
    EXPECT_EQ(DvxGetMapMode(page.DC()), Bvn2D::MapMode::Anisotropic);
    Bvn2D::Region clip;
    EXPECT_EQ(DvxGetClipRegion(page.DC(), clip), 0);
    // Both saves are used up by now, so a further restore must fail.
    EXPECT_FALSE(DvxRestoreDC(page.DC(), -1));
}

TEST(DeviceContext, ABitmapIsSelectedInOneContextAtATime)
{
    const HBITMAP bitmap = DvxCreateDIBSection(4, 3);
    const Bvn2D::DCPtr first(DvxCreateCompatibleDC(nullptr));
    const Bvn2D::DCPtr second(DvxCreateCompatibleDC(first.get()));
    EXPECT_EQ(first->getSkCanvas(), nullptr);
    EXPECT_EQ(DvxSelectBitmap(first.get(), bitmap), nullptr);
    ASSERT_NE(first->getSkCanvas(), nullptr);
    EXPECT_EQ(first->getSkCanvas()->imageInfo().width(), 4);
    // Null is also what the first, successful selection returned, as no bitmap was selected before
    // it. The missing canvas on the next line is what shows the refusal.
    EXPECT_EQ(DvxSelectBitmap(second.get(), bitmap), nullptr);
    EXPECT_EQ(second->getSkCanvas(), nullptr);
    // Deletion is refused while a context holds the bitmap and succeeds once it has been
    // deselected.
    EXPECT_FALSE(DvxDeleteBitmap(bitmap));
    EXPECT_EQ(DvxSelectBitmap(first.get(), nullptr), bitmap);
    EXPECT_EQ(DvxGetBitmapBits(bitmap).stride, 16);
    EXPECT_TRUE(DvxDeleteBitmap(bitmap));
    EXPECT_EQ(DvxCreateDIBSection(0, 3), nullptr);
}

TEST(DeviceContext, DrawsOnTheHostsCanvasUnderItsMatrix)
{
    SkBitmap pixels;
    pixels.allocN32Pixels(20, 20);
    pixels.eraseColor(SK_ColorWHITE);
    SkCanvas canvas(pixels);
    // The canvas is shifted before the context is made, so the context's pixel (2, 2) lands on
    // (12, 2) in the bitmap.
    canvas.translate(10, 0);
    const Bvn2D::DCPtr dc(DvxCreateCanvasDC(&canvas, 10, 20));
    ASSERT_NE(dc, nullptr);
    Bvn2D::Region top;
    top.CreateRectRgn(0, 0, 10, 5);
    DvxSelectClipRgn(dc.get(), &top);
    {
        const SolidPaint red(dc.get(), kRed);
        // An edgeless rectangle to 11 fills pixels 0 to 9, the context's full width, and the clip
        // then keeps the top five rows. Bitmap pixel (12, 7) lies below the clip, and (2, 2) lies
        // left of the context.
        DvxRectangle(dc.get(), 0, 0, 11, 11);
    }
    EXPECT_EQ(pixels.getColor(12, 2), SK_ColorRED);
    EXPECT_EQ(pixels.getColor(2, 2), SK_ColorWHITE);
    EXPECT_EQ(pixels.getColor(12, 7), SK_ColorWHITE);
}

TEST(DeviceContext, ADisplayPortPaintsOnItThroughItsMapping)
{
    PageBitmap page(kPage, 100);
    page.Fill(kWhite);
    const PLM_GRAPHICSTATE state = PLMInitGraphicState(page.DC());
    UDIPort* port = UDICreatePort(UdiPortKind::Display, &state);
    ASSERT_NE(port, nullptr);

    const QmkCrv::Polycurve square = [] {
        QmkCrv::Polycurve path;
        // In pixels the square covers 20 to 40 across and 20 to 60 down, so of the points tested
        // below only (30, 40) is inside.
        path.CreateRectangleSubpath({20 * 2540, -20 * 2540, 40 * 2540, -60 * 2540});
        return path;
    }();
    const PLM_FILL red = PLM_FILL::MakeUniform(CLR_COLORSPEC::MakeRGB(255, 0, 0));
    DISPATTRIB attributes;
    attributes.SetSimpleFill(&red);
    const RECT bounds = square.GetTightBBox();
    EXPECT_EQ(UDIPolyCurve(port, attributes, static_cast<int32_t>(square.GetCount()), square.GetPoints().data(),
                           square.GetNodeTypes().data(), bounds, bounds),
              UDI_RC::Ok);
    UDIDestroyPort(port);

    EXPECT_EQ(page.ColorAt(30, 40), kRed);
    EXPECT_EQ(page.ColorAt(30, 15), kWhite);
    EXPECT_EQ(page.ColorAt(45, 40), kWhite);
}

TEST(DeviceText, PaintsGlyphsAtTheirOriginsThroughTheTransform)
{
    PageBitmap page(kPage, 100);
    page.Fill(kWhite);
    const int typeNum = HostControl::TypeNumOf(u"Arial");
    MATRIX shift;
    // The glyph's origin has x = 0, so ink found half an inch to the right can only come from this
    // shift.
    shift.tx = kInch / 2;
    const ScopedDeviceFont font(page.DC(), {typeNum, FONTSTYLE(kWeightNormal), kInch / 2, shift});
    ASSERT_NE(font, nullptr);
    const CGlbChar letter(U'I');
    const POINT origin{0, -kInch * 3 / 4};
    ASSERT_TRUE(NVKOutputTextTrans(font, 1, &letter, &origin, kRed));

    // A capital I half an inch high stands on the baseline, its stem a few pixels wide near its origin.
    const POINT foot = page.PixelOf({kInch / 2, origin.y});
    int inkedAbove = 0, inkedBelow = 0;
    for (int x = foot.x; x < foot.x + 10; ++x) {
        // Above the baseline only pure red counts, which finds the solid stem. Below it any pixel
        // that is not white counts, so even a faint smoothed edge would fail the test.
        inkedAbove += page.ColorAt(x, foot.y - 15) == kRed;
        inkedBelow += page.ColorAt(x, foot.y + 3) != kWhite;
    }
    EXPECT_GE(inkedAbove, 3);
    EXPECT_EQ(inkedBelow, 0);
    EXPECT_EQ(page.ColorAt(foot.x - 20, foot.y - 15), kWhite);

    // A missing context and a size of zero both give a font that compares equal to null.
    EXPECT_EQ(ScopedDeviceFont(nullptr, {typeNum, {}, 100}), nullptr);
    EXPECT_EQ(ScopedDeviceFont(page.DC(), {typeNum, {}, 0}), nullptr);
}

} // namespace
