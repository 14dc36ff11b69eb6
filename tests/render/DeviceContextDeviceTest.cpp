#include <QmkTxt/RenderDevDVX.h>

#include "render/GraphicRun.h"
#include "support/CountedGraphic.h"
#include "support/Geometry.h"

#include <BvnClr/ColorContext.h>
#include <QmkFnt/DeviceText.h>
#include <QmkGfx/Paint.h>
#include <QmkGfx/Port.h>
#include <control/DeviceContexts.h>
#include <control/Fonts.h>
#include <control/Raster.h>

#include <gtest/gtest.h>

using HostControl::PageBitmap;

namespace {

// One inch at 100 pixels an inch: a pixel is 2540 units, and the page's top left corner is (0, 0).
constexpr int32_t kPixel = 2540;
constexpr int32_t kInch = 100 * kPixel;
const RECT kPage{0, 0, kInch, -kInch};

constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kLightGrey = RGB(220, 220, 220);
const PLM_FILL kRedFill = PLM_FILL::MakeUniform(CLR_COLORSPEC::MakeRGB(255, 0, 0));
const PLM_FILL kFountain{PlmFillType::Fountain, CLR_COLORSPEC::MakeRGB(255, 0, 0), CLR_COLORSPEC::MakeRGB(0, 0, 255)};

/// Pixel coordinates on the page, y down, as page units.
constexpr POINT At(int32_t x, int32_t y)
{
    return {x * kPixel, -y * kPixel};
}

/// A square with a bulging right side: a cubic curve between its right corners.
QmkCrv::Polycurve Bulge(int32_t left, int32_t top, int32_t size)
{
    QmkCrv::Polycurve shape;
    shape.MoveTo(At(left, top));
    shape.LineTo(At(left + size, top));
    shape.CurveTo(At(left + size * 2, top), At(left + size * 2, top + size), At(left + size, top + size));
    shape.LineTo(At(left, top + size));
    shape.Close();
    return shape;
}

template <class Device>
struct OnPage
{
    OnPage() { page.Fill(kWhite); }

    PageBitmap page{kPage, 100};
    Device device{page.DC(), PXRV_TE_PaletteDisplayData{}, ColorSystem::ColorContext::GetApplicationDefaultColorContext()};
};

/// Opens what the device keeps of its frame.
class FrameDevice : public WRenderDevDVX
{
public:
    using WRenderDevDVX::GetFrameTransform;
    using WRenderDevDVX::WRenderDevDVX;
};

TEST(DeviceContextDevice, AnswersAsADisplayThatDrawsInThreePasses)
{
    OnPage<WRenderDevDVX> on;
    EXPECT_EQ(on.device.GetRenderPassType(), QmkTxt::IRenderDev::RenderPassType::ThreePasses);
    EXPECT_EQ(on.device.GetRenderDevType(), IBvnGlyphRun::DisplayDevice);
    EXPECT_EQ(on.device.GetDVXDC(), on.page.DC());
    double x = 0, y = 0;
    on.device.GetLogicalPixelSize(x, y);
    EXPECT_EQ(x, kPixel);
    EXPECT_EQ(y, kPixel);
    EXPECT_EQ(on.device.GetClipBox(), kPage);
    EXPECT_TRUE(on.device.GetShouldCombineRunsAccrossLines());
    EXPECT_FALSE(on.device.IsInterruptable());
}

TEST(DeviceContextDevice, ARectangleCoversThePixelsOfItsCorners)
{
    OnPage<WRenderDevDVX> on;
    ASSERT_TRUE(on.device.DrawRectangle({At(10, 20).x, At(10, 20).y, At(30, 25).x, At(30, 25).y}, &kRedFill, nullptr,
                                        nullptr));
    EXPECT_EQ(on.page.ColorAt(10, 20), kRed);
    EXPECT_EQ(on.page.ColorAt(29, 24), kRed);
    EXPECT_EQ(on.page.CountInked(kWhite), 20 * 5);

    // Turned a quarter clockwise about its top left corner, it hangs below that corner.
    MATRIX turn;
    UTLRotateMatrixAround(turn, -BvnMath::QUILLANGLE::kQuarterTurn, At(50, 50));
    OnPage<WRenderDevDVX> turned;
    ASSERT_TRUE(turned.device.DrawRectangle({At(50, 40).x, At(50, 40).y, At(70, 50).x, At(70, 50).y}, &kRedFill,
                                            nullptr, &turn));
    EXPECT_EQ(turned.page.ColorAt(55, 60), kRed);
    EXPECT_EQ(turned.page.ColorAt(60, 45), kWhite);
    EXPECT_EQ(turned.page.CountInked(kWhite), 10 * 20);

    EXPECT_FALSE(on.device.DrawRectangle(kPage, nullptr, nullptr, nullptr));
    EXPECT_FALSE(on.device.DrawRectangle(kPage, &kFountain, nullptr, nullptr));
}

TEST(DeviceContextDevice, APolygonFollowsItsCurvesInStraightLinesAndKeepsTheShapesAfterThem)
{
    OnPage<WRenderDevDVX> on;
    QmkCrv::Polycurve shapes = Bulge(10, 10, 20);
    shapes.PushBack(ClosedPath({At(60, 60), At(80, 60), At(80, 80), At(60, 80)}));
    ASSERT_TRUE(on.device.DrawPolygon(shapes, &kRedFill, nullptr, nullptr, false));

    // The square keeps all its corners, and the bulge reaches out to three quarters of the square's size.
    EXPECT_EQ(on.page.ColorAt(12, 12), kRed);
    EXPECT_EQ(on.page.ColorAt(28, 28), kRed);
    EXPECT_EQ(on.page.ColorAt(12, 28), kRed);
    EXPECT_EQ(on.page.ColorAt(35, 20), kRed);
    EXPECT_EQ(on.page.ColorAt(43, 20), kRed);
    EXPECT_EQ(on.page.ColorAt(47, 20), kWhite);
    EXPECT_EQ(on.page.ColorAt(43, 11), kWhite);
    // The square after it keeps its place and its size.
    EXPECT_EQ(on.page.ColorAt(60, 60), kRed);
    EXPECT_EQ(on.page.ColorAt(79, 79), kRed);
    EXPECT_EQ(on.page.ColorAt(80, 70), kWhite);
    EXPECT_EQ(on.page.ColorAt(59, 70), kWhite);

    EXPECT_FALSE(on.device.DrawPolygon(shapes, &kFountain, nullptr, nullptr, false));
}

TEST(SkiaDevice, DrawsAFountainFilledPolygonWithItsCurvesAndSoftEdgesInLightGrey)
{
    OnPage<WRenderDevSkia> on;
    ASSERT_TRUE(on.device.DrawPolygon(Bulge(10, 10, 20), &kFountain, nullptr, nullptr, false));
    EXPECT_EQ(on.page.ColorAt(15, 15), kLightGrey);
    EXPECT_EQ(on.page.ColorAt(40, 20), kLightGrey);
    EXPECT_EQ(on.page.ColorAt(47, 20), kWhite);

    int softened = 0;
    for (int y = 10; y < 30; ++y) {
        for (int x = 30; x < 46; ++x) {
            const COLORREF color = on.page.ColorAt(x, y);
            softened += color != kWhite && color != kLightGrey;
        }
    }
    EXPECT_GT(softened, 10);

    const PLM_FILL none;
    EXPECT_FALSE(on.device.DrawPolygon(Bulge(10, 10, 20), nullptr, nullptr, nullptr, false));
    EXPECT_FALSE(on.device.DrawRectangle(kPage, &none, nullptr, nullptr));
}

TEST(DeviceContextDevice, ARoundedEndStaysRoundAndTheEdgesAfterItStayStraight)
{
    // The highlight of a selection that starts where the formatting changes: its left corners are rounded.
    constexpr double kRadius = 10.0 * kPixel;
    QmkCrv::Polycurve highlight = QmkCrv::BuildRectangle(60 * kPixel, -20 * kPixel, {kRadius, 0, 0, kRadius});
    highlight.TranslatePoints({double(At(20, 40).x), double(At(20, 40).y)});

    OnPage<WRenderDevDVX> dvx;
    OnPage<WRenderDevSkia> skia;
    ASSERT_TRUE(dvx.device.DrawPolygon(highlight, &kRedFill, nullptr, nullptr, false));
    ASSERT_TRUE(skia.device.DrawPolygon(highlight, &kRedFill, nullptr, nullptr, false));
    for (const PageBitmap* page : {&dvx.page, &skia.page}) {
        // The top and bottom rows are as full just after the rounding as at the square end.
        EXPECT_EQ(page->ColorAt(32, 40), kRed);
        EXPECT_EQ(page->ColorAt(78, 40), kRed);
        EXPECT_EQ(page->ColorAt(32, 59), kRed);
        EXPECT_EQ(page->ColorAt(78, 59), kRed);
        EXPECT_EQ(page->ColorAt(50, 39), kWhite);
        EXPECT_EQ(page->ColorAt(50, 60), kWhite);
        // The end bulges out to the left edge halfway down and leaves the corners out.
        EXPECT_EQ(page->ColorAt(21, 50), kRed);
        EXPECT_EQ(page->ColorAt(20, 40), kWhite);
        EXPECT_EQ(page->ColorAt(20, 59), kWhite);
    }
}

TEST(SkiaDevice, DrawsARectangleInTheFillsOwnColour)
{
    OnPage<WRenderDevSkia> on;
    ASSERT_TRUE(on.device.DrawRectangle({At(10, 20).x, At(10, 20).y, At(30, 25).x, At(30, 25).y}, &kRedFill, nullptr,
                                        nullptr));
    EXPECT_EQ(on.page.ColorAt(10, 20), kRed);
    EXPECT_EQ(on.page.ColorAt(29, 24), kRed);
    EXPECT_EQ(on.page.ColorAt(30, 24), kWhite);
}

TEST(DeviceContextDevice, ARectangleWiderThanACoordinateCanSpanStillCoversThePage)
{
    // Its sides are cut short, far beyond the page; the extra pixel on the right and at the bottom goes nowhere.
    constexpr int32_t kFar = 2'000'000'000;
    const RECT everywhere{-kFar, kFar, kFar, -kFar};
    const RECT widest{INT32_MIN, INT32_MAX, INT32_MAX, INT32_MIN};
    const MATRIX identity;
    constexpr int64_t kWholePage = 100 * 100;

    const struct
    {
        RECT rect;
        const MATRIX* matrix;
    } cases[] = {{everywhere, &identity}, {everywhere, nullptr}, {widest, nullptr}};
    for (const auto& [rect, matrix] : cases) {
        OnPage<WRenderDevDVX> dvx;
        ASSERT_TRUE(dvx.device.DrawRectangle(rect, &kRedFill, nullptr, matrix));
        EXPECT_EQ(dvx.page.CountInked(kWhite), kWholePage);
    }
    OnPage<WRenderDevSkia> skia;
    ASSERT_TRUE(skia.device.DrawRectangle(everywhere, &kRedFill, nullptr, nullptr));
    EXPECT_EQ(skia.page.CountInked(kWhite), kWholePage);
}

TEST(DeviceContextDevice, ClipsNestAndComeOffInTurn)
{
    OnPage<WRenderDevDVX> on;
    EXPECT_FALSE(on.device.RemoveClipRegion());

    const POINT left[4] = {At(0, 0), At(50, 0), At(50, 100), At(0, 100)};
    const POINT top[4] = {At(0, 0), At(100, 0), At(100, 50), At(0, 50)};
    ASSERT_TRUE(on.device.AddClipRect(left));
    ASSERT_TRUE(on.device.AddClipRect(top));
    // The second clip takes the place of the first.
    on.device.DrawRectangle(kPage, &kRedFill, nullptr, nullptr);
    EXPECT_EQ(on.page.ColorAt(75, 25), kRed);
    EXPECT_EQ(on.page.ColorAt(25, 75), kWhite);

    ASSERT_TRUE(on.device.RemoveClipRegion());
    EXPECT_EQ(on.device.GetClipBox(), (RECT{0, 0, At(50, 0).x, -kInch}));
    ASSERT_TRUE(on.device.RemoveClipRegion());
    EXPECT_EQ(on.device.GetClipBox(), kPage);
    EXPECT_FALSE(on.device.RemoveClipRegion());
}

TEST(DeviceContextDevice, ForgetsItsFrameWhenTheFrameEnds)
{
    const PageBitmap page(kPage, 100);
    FrameDevice device(page.DC(), {}, ColorSystem::ColorContext::GetApplicationDefaultColorContext());
    QmkTxt::IRenderDev::FrameInfo frame;
    frame.transform.tx = 1000;
    EXPECT_FALSE(device.BeginFrame(nullptr, kPage));
    ASSERT_TRUE(device.BeginFrame(&frame, kPage));
    EXPECT_EQ(device.GetFrameTransform(), frame.transform);
    EXPECT_TRUE(device.EndFrame());
    EXPECT_EQ(device.GetFrameTransform(), MATRIX{});
    EXPECT_TRUE(device.EndFrame());
}

TEST(DeviceContextDevice, DrawsTheInlineGraphicsOfAFrameOnADisplayPortWhenTheFrameEnds)
{
    OnPage<WRenderDevDVX> on;
    PlacedPicture picture;
    const GraphicRun run(picture, At(10, 50), {20 * kPixel, 10 * kPixel});
    const IBvnGlyphRun* runs[] = {&run};
    ASSERT_TRUE(on.device.DrawRunChars(runs, 1));
    EXPECT_TRUE(picture.boxes.empty());

    // Outside a frame it stands where its run put it.
    ASSERT_TRUE(on.device.EndFrame());
    ASSERT_EQ(picture.boxes.size(), 1u);
    EXPECT_EQ(picture.boxes[0], (RECT{At(10, 40).x, At(10, 40).y, At(30, 50).x, At(30, 50).y}));
    EXPECT_EQ(picture.portTypes[0], 1);
    EXPECT_EQ(picture.references, 1);

    // Only a run drawn alone joins the queue, and the queue is empty after each frame.
    const IBvnGlyphRun* chain[] = {&run, &run};
    on.device.DrawRunChars(chain, 2);
    on.device.EndFrame();
    EXPECT_EQ(picture.boxes.size(), 1u);
    EXPECT_FALSE(on.device.DrawRunChars(runs, 0));
}

TEST(DeviceContextDevice, AnImageCutByTheClipBoxKeepsItsScale)
{
    // Ten pixels square: red on the left, blue on the right, and its top two rows green.
    UDIIMG image{10, 10};
    for (int32_t y = 0; y < 10; ++y) {
        for (int32_t x = 0; x < 10; ++x)
            image.pixels.push_back(y < 2 ? 0xFF00FF00 : x < 5 ? 0xFFFF0000 : 0xFF0000FF);
    }
    const RECT placed{At(10, 10).x, At(10, 10).y, At(20, 20).x, At(20, 20).y};
    constexpr COLORREF kGreen = RGB(0, 255, 0), kBlue = RGB(0, 0, 255);

    OnPage<WRenderDevDVX> whole;
    ASSERT_TRUE(whole.device.DrawImage(&image, &placed, &placed, false));
    EXPECT_EQ(whole.page.ColorAt(12, 10), kGreen);
    EXPECT_EQ(whole.page.ColorAt(12, 19), kRed);
    EXPECT_EQ(whole.page.ColorAt(17, 19), kBlue);
    EXPECT_EQ(whole.page.ColorAt(20, 15), kWhite);
    EXPECT_EQ(whole.page.CountInked(kWhite), 100);

    OnPage<WRenderDevDVX> clipped;
    const POINT leftHalf[4] = {At(0, 0), At(15, 0), At(15, 100), At(0, 100)};
    ASSERT_TRUE(clipped.device.AddClipRect(leftHalf));
    ASSERT_TRUE(clipped.device.DrawImage(&image, &placed, &placed, false));
    EXPECT_EQ(clipped.page.ColorAt(14, 15), kRed);
    EXPECT_EQ(clipped.page.ColorAt(16, 15), kWhite);
    EXPECT_EQ(clipped.page.CountInked(kWhite), 50);
    // The device's mapping is back, and the image shows all of itself again.
    EXPECT_EQ(DvxGetMapMode(clipped.page.DC()), Bvn2D::MapMode::Anisotropic);
    EXPECT_FALSE(image.clip);

    EXPECT_FALSE(clipped.device.DrawImage(nullptr, &placed, &placed, false));
}

TEST(DeviceContextDevice, AnImageOfNoPixelsOrNoWidthOnThePageIsNotDrawn)
{
    UDIIMG red{4, 4, std::vector<uint32_t>(16, 0xFFFF0000)};
    UDIIMG empty{0, 0};
    const RECT placed{At(10, 10).x, At(10, 10).y, At(20, 20).x, At(20, 20).y};
    // The image's rectangle has no width or no height on the page, though the place it is drawn at has both.
    const RECT flat{placed.left, placed.top, placed.left, placed.bottom};
    const RECT thin{placed.left, placed.top, placed.right, placed.top};
    const struct
    {
        UDIIMG* image;
        const RECT* rect;
    } cases[] = {{&empty, &placed}, {&red, &flat}, {&red, &thin}};
    for (const auto& [image, rect] : cases) {
        OnPage<WRenderDevDVX> on;
        const int64_t displays = HostControl::RasterDisplays();
        EXPECT_TRUE(on.device.DrawImage(image, rect, &placed, false));
        EXPECT_EQ(HostControl::RasterDisplays(), displays) << image->width << " " << rect->right - rect->left;
        EXPECT_EQ(on.page.CountInked(kWhite), 0);
        EXPECT_EQ(DvxGetMapMode(on.page.DC()), Bvn2D::MapMode::Anisotropic);
    }
    // The same image with a rectangle of its own is shown.
    OnPage<WRenderDevDVX> on;
    const int64_t displays = HostControl::RasterDisplays();
    EXPECT_TRUE(on.device.DrawImage(&red, &placed, &placed, false));
    EXPECT_EQ(HostControl::RasterDisplays(), displays + 1);
    EXPECT_EQ(on.page.CountInked(kWhite), 100);
}

TEST(DeviceContextDevice, DrawsPlacedGlyphsThroughTheFontEngine)
{
    OnPage<WRenderDevDVX> on;
    const int typeNum = HostControl::TypeNumOf(u"Arial");
    GCP_RUN run{typeNum, FONTSTYLE(kWeightNormal), kInch / 2, kRed};
    const ScopedFont font({typeNum, FONTSTYLE(kWeightNormal), kInch / 2});
    run.glyphs = {CGlbChar::FromGlyphIndex(QMKFNTGetFontEngine().GetGlyph(font, CGlbChar(U'H')))};
    run.positions = {At(20, 80)};
    on.device.DrawGCPRUN(run);

    // An H half an inch high: its stems stand on the baseline, and nothing hangs below.
    EXPECT_GT(on.page.CountInked(kWhite), 200);
    EXPECT_EQ(on.page.ColorAt(24, 70), kRed);
    for (int x = 0; x < 100; ++x)
        EXPECT_EQ(on.page.ColorAt(x, 82), kWhite) << x;
}

} // namespace
