/*
 * Checks the geometry and clip handling behind erasing a text background: leaning and turned
 * areas, snapping to device pixels, setting up and ending a background context, and asking the
 * host what is visible. The geometry functions are tried with plain numbers, while the fixture
 * tests go through a text whose inherited init data points at a document and a callback. Logical y
 * grows upwards, so a rectangle's bottom is its smaller y, whereas clip boxes are in pixels that
 * grow downwards.
 */
#include <gmock/gmock.h>

#include <Bvn2D/Region.h>
#include <BvnMath/Rect.h>
#include <control/DeviceContexts.h>
#include <control/Document.h>

#include "edit/BackgroundDC.h"
#include "support/TextTest.h"

namespace {

/// A page of 10 by 10 inches at 10 pixels an inch: a pixel is 25400 units.
constexpr int32_t kPixel = kInch / 10;
const RECT kPage{0, 0, 10 * kInch, -10 * kInch};

struct ClipSeen
{
    int kind = 0;
    RECT box{};
};

// A kind of 0 stands for no clip; the region's box is then not read and stays zero.
ClipSeen ClipOf(__DVXDC* dc)
{
    Bvn2D::Region region;
    const int kind = DvxGetClipRegion(dc, region);
    return {kind, kind > 0 ? region.GetBox() : RECT{}};
}

TEST(SkewWidening, CoversTheLeaningRectangle)
{
    struct Case
    {
        RECT rect;
        Skew skew;
        int32_t leftShift;
        int32_t rightShift;
    };
    // The shift of an edge is y times the skew's first number over its second, and zero if either
    // is zero. The left takes the smaller shift of top and bottom, the right the larger: for {10,
    // -100}, y = -20 gives 2 and y = -80 gives 8.
    const Case cases[] = {
        {{0, 0, 100, -50}, {0, 100}, 0, 0},
        {{0, 0, 100, -50}, {10, 0}, 0, 0},
        {{0, 0, 100, -50}, {10, 100}, -5, 0},
        // A frame's own height is negative: its bottom edge then lies to the right.
        {{0, 0, 100, -50}, {10, -100}, 0, 5},
        {{0, -20, 100, -80}, {10, -100}, 2, 8},
    };
    for (const auto& [rect, skew, leftShift, rightShift] : cases) {
        const Corners corners = WidenRectBySkew(rect, skew);
        EXPECT_EQ(corners[0], (POINT{rect.left + leftShift, rect.top}));
        EXPECT_EQ(corners[3], (POINT{rect.left + leftShift, rect.bottom}));
        EXPECT_EQ(corners[1], (POINT{rect.right + rightShift, rect.top}));
        EXPECT_EQ(corners[2], (POINT{rect.right + rightShift, rect.bottom}));
    }
}

TEST(DevicePixels, AreMeasuredInLogicalUnitsAndSnappedTo)
{
    const HostControl::PageBitmap page(kPage, 10);
    EXPECT_EQ(GetLogicalSizeOfDevicePixel(page.DC()), (SIZE{kPixel, kPixel}));
    EXPECT_EQ(GetLogicalSizeOfDevicePixel(nullptr), (SIZE{0, 0}));

    RECT rect{kPixel / 3, -kPixel / 3, 5 * kPixel + kPixel / 2 + 7, -4 * kPixel - 100};
    PixelSnapper snap(page.DC());
    const Corners corners = GetSkewedTransformedBounds(rect, MATRIX{}, &snap, {}, true);
    for (const POINT corner : corners) {
        EXPECT_EQ(corner.x % kPixel, 0) << corner.x;
        EXPECT_EQ(corner.y % kPixel, 0) << corner.y;
    }
    // Edges go to the nearest pixel: a third of a pixel goes to 0, five and a half and a bit to 6,
    // four and a bit to 4.
    EXPECT_EQ(rect, (RECT{0, 0, 6 * kPixel, -4 * kPixel}));
    EXPECT_EQ(snap.DevicePoints()[2], (POINT{6, 4})) << "the pixel that the bottom right corner lands on";
}

TEST(DevicePixels, ATurnedAreaIsBoundedByItsCorners)
{
    MATRIX turn;
    UTLRotateMatrix(turn, 90'000'000);
    RECT rect{0, 0, 100, -50};
    GetSkewedTransformedBounds(rect, turn, nullptr, {}, false);
    // The quarter turn takes (x, y) to (-y, x), so the corner (100, -50) lands on (50, 100).
    EXPECT_EQ(rect, (RECT{0, 100, 50, 0}));
}

class BackgroundErase : public TextTest
{
protected:
    BackgroundErase()
    {
        m_page.Fill(RGB(255, 255, 255));
        m_info->initData.callback = [](HWND, UINT, TXT_HostRequest, void*) { return 0; };
        m_info->initData.document = &m_document;
    }
    // This body runs before the members are destroyed, so the init data never points at a dead
    // document.
    ~BackgroundErase() override
    {
        m_info->initData.callback = nullptr;
        m_info->initData.document = nullptr;
    }

    HostControl::Document m_document;
    HostControl::PageBitmap m_page{kPage, 10};
};

TEST_F(BackgroundErase, LeavesTheClipAsItWas)
{
    TextImp& text = ParagraphText({u"one"});
    const RECT area{kInch, -kInch, 3 * kInch, -2 * kInch};

    text.DisplayBackgroundRect(m_page.DC(), area, text.Frame(0), true, 0, 0);
    EXPECT_EQ(ClipOf(m_page.DC()).kind, 0) << "no clip before, none after";

    Bvn2D::Region clip;
    // The area covers pixels 10 to 30 by 10 to 20, inside this clip, so a clip left behind by the
    // erase would show as a smaller box.
    ASSERT_TRUE(clip.CreateRectRgn(5, 5, 40, 60));
    DvxSelectClipRgn(m_page.DC(), &clip);
    text.DisplayBackgroundRect(m_page.DC(), area, text.Frame(0), true, 0, 0);
    EXPECT_EQ(ClipOf(m_page.DC()).kind, 1);
    EXPECT_EQ(ClipOf(m_page.DC()).box, clip.GetBox());
}

TEST_F(BackgroundErase, IsSetUpOnceAndClipsToTheSnappedArea)
{
    TextImp& text = ParagraphText({u"one"});
    CBkGrndDC& background = *text.GetBackgroundDC();
    RECT area{kPixel / 2, -kPixel / 2, 4 * kPixel, -3 * kPixel};

    ASSERT_EQ(background.Begin(m_page.DC(), area, text.Frame(0), false), 1);
    EXPECT_EQ(background.dc, m_page.DC());
    EXPECT_TRUE(background.IsSetUpFor(m_page.DC()));
    const ClipSeen during = ClipOf(m_page.DC());
    EXPECT_EQ(during.kind, 1);
    EXPECT_EQ(during.box, (RECT{1, 1, 4, 3})) << "the pixels of the snapped corners";
    EXPECT_EQ(area, (RECT{kPixel, -kPixel, 4 * kPixel, -3 * kPixel})) << "a pixel wider, within the clip";

    RECT again = area;
    // Begin refuses a second set-up until End has cleared the context and taken the clip away.
    EXPECT_EQ(background.Begin(m_page.DC(), again, text.Frame(0), false), 0) << "while set up";
    background.End();
    EXPECT_EQ(background.dc, nullptr);
    EXPECT_EQ(ClipOf(m_page.DC()).kind, 0);
    EXPECT_EQ(background.Begin(nullptr, again, text.Frame(0), false), 0);
}

TEST_F(BackgroundErase, NeedsAHostToBeSetUp)
{
    // The callback is still set here, so the document alone makes the difference.
    m_info->initData.document = nullptr;
    TextImp& text = ParagraphText({u"one"});
    RECT area{0, 0, kInch, -kInch};
    EXPECT_EQ(text.GetBackgroundDC()->Begin(m_page.DC(), area, text.Frame(0), false), 0);
    EXPECT_EQ(ClipOf(m_page.DC()).kind, 0);
}

TEST_F(BackgroundErase, AsksTheHostWhetherARectangleOfTheDocumentIsVisible)
{
    // A lambda without captures, as the callback is, can reach these because they are static; they
    // outlive the test, hence the clearing.
    static std::vector<TXT_RectVisibleRequest> asked;
    static int served;
    asked.clear();
    FRAMEDATA frame = RectangleFrame(2 * kInch, kInch);
    UTLTranslateMatrix(frame.GetTransfo(), kInch, 0);
    TextImp& text = MakeText({u"one"}, frame);
    const RECT rect{0, 0, 100, -100};

    m_info->initData.callback = nullptr;
    EXPECT_TRUE(text.IsRectVisibleInApp(rect, text.Frame(0))) << "without a callback";

    m_info->initData.callback = [](HWND, UINT, TXT_HostRequest request, void* record) {
        if (request != TXT_HostRequest::IsRectVisible)
            return 0;
        // Copied before the answer is written, so that the preset value can be checked.
        asked.push_back(*static_cast<TXT_RectVisibleRequest*>(record));
        static_cast<TXT_RectVisibleRequest*>(record)->visible = served > 1;
        return served;
    };
    // With 0 the host did not serve the request, and the rectangle counts as visible although the
    // record says false; with 1 and 2 the record decides.
    for (const auto& [serve, expected] : {std::pair{0, true}, {1, false}, {2, true}}) {
        served = serve;
        EXPECT_EQ(text.IsRectVisibleInApp(rect, text.Frame(0)), expected) << serve;
    }
    ASSERT_EQ(asked.size(), 3u);
    EXPECT_FALSE(asked[0].visible) << "preset";
    EXPECT_EQ(asked[0].rect, (RECT{kInch, 0, kInch + 100, -100})) << "in the document";
    EXPECT_EQ(asked[0].document, &m_document);
}

} // namespace
