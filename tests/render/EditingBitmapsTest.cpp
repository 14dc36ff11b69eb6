/*
 * Checks the clean and dirty off-screen bitmaps that text is drawn on while it is edited, and the
 * holder that lends them out. A holder settles the type of draw, supplies a memory context with
 * pixels, and hands the changed area over to a shared bitmap when it goes out of scope. The
 * helpers imitate a device: they write straight into the work bitmap and report the rectangle
 * through the text's rendered-rect cache, which has to happen while the holder lives. The bitmaps
 * are static state that outlasts a test, so tests that need to find none run through
 * InFreshProcess.
 */
#include <QmkTxt/EditingBitmap.h>

#include <Bvn2D/BitmapData.h>
#include <Bvn2D/Region.h>
#include <BvnMath/Rect.h>
#include <BvnTransient/TransientBitmap.h>
#include <control/DeviceContexts.h>
#include <control/Document.h>
#include <control/Transient.h>

#include "support/EditingHost.h"
#include "support/FreshProcess.h"
#include "support/TextTest.h"

#include <cstring>

using QmkTxt::TransientBitmapDrawType;
using Holder = TXT_DCAndSolidRenderingModeBitmap;
using Transient::ClippingRect;

namespace {

// A pixel is the bytes red, green, blue, alpha read as one little-endian number, so red sits in
// the lowest byte: 0xFF0000FF is FF 00 00 FF in memory.
constexpr uint32_t kOpaqueRed = 0xFF0000FF;
constexpr uint32_t kOpaqueBlue = 0xFFFF0000;
/// Half-covered green, its colour multiplied by its coverage.
constexpr uint32_t kHalfGreen = 0x80008000;

Transient::TransientBitmap& Clean()
{
    return Holder::GetTransientBitmap(Holder::TransientBitmapType::Clean);
}

Transient::TransientBitmap& Dirty()
{
    return Holder::GetTransientBitmap(Holder::TransientBitmapType::Dirty);
}

// Rows lie a stride apart in bytes while x counts pixels of four bytes. The result refers to the
// bitmap's own memory, so it serves for writing as well as reading and must not be kept once those
// pixels are replaced.
uint32_t& PixelOf(const Transient::CTransientBitmapData& data, int32_t x, int32_t y)
{
    return *reinterpret_cast<uint32_t*>(data.GetBits() + static_cast<size_t>(y) * data.GetStride() + x * 4);
}

/// Paints pixels of the bitmap that the current holder draws on, as a device would.
void Paint(int32_t x, int32_t y, int32_t width, int32_t height, uint32_t pixel)
{
    // Needs a living holder that has pixels. The fatal assertion leaves this helper but not the
    // test that called it, so the test goes on after a failure here.
    const Transient::CTransientBitmapData data = Holder::GetBitmapDataForWorkBitmap();
    ASSERT_TRUE(data.HasPixels());
    for (int32_t row = y; row < y + height; ++row)
        for (int32_t column = x; column < x + width; ++column)
            PixelOf(data, column, row) = pixel;
}

// Supplies a window, a view on it and a document that leads to the view, which is how a holder
// finds the size its bitmaps need. Tests resize the window by changing the view's client
// rectangle, while the mapping between pixels and page stays that of m_window.
class EditingBitmaps : public TextTest
{
protected:
    // Eight by six inches at 100 dots per inch give 800 by 600 pixels, the same as the client
    // rectangle below. Page y runs upwards, so the top edge is 6 inches and the bottom edge is 0.
    EditingBitmaps() : m_window(RECT{0, 6 * kInch, 8 * kInch, 0}, 100)
    {
        m_objects = std::make_shared<HostControl::TransientObjects>();
        m_view.transientObjects = m_objects;
        m_view.clientRect = RECT{0, 0, 800, 600};
        m_document.views = {&m_view};
        m_info->initData.document = &m_document;
    }
    // The init data belongs to the base fixture and outlives m_document, so the pointer has to go
    // before the members do.
    ~EditingBitmaps() override { m_info->initData.document = nullptr; }

    /// Tells the text that a device drew on these pixels of the window, as an editing device reports it.
    void Drawn(TextImp& text, const RECT& pixels)
    {
        // The cache is kept in page units, so the corners go through the window's mapping. Pixel
        // (100, 50) lies one inch to the right and half an inch below the top, about (kInch, 5.5 *
        // kInch), which leaves the rectangle's top larger than its bottom.
        const POINT corners[2] = {{pixels.left, pixels.top}, {pixels.right, pixels.bottom}};
        POINT logical[2];
        ASSERT_TRUE(DvxDPtoLP(m_window.DC(), 2, corners, logical));
        text.GetRenderedRectCache() = RECT{logical[0].x, logical[0].y, logical[1].x, logical[1].y};
    }

    /// A draw that paints a rectangle of pixels and reports it.
    TransientBitmapDrawType Draw(TextImp& text, TransientBitmapDrawType requested, const RECT& pixels, uint32_t colour)
    {
        // The holder lives until Draw returns, and its destructor is what hands over the reported
        // area. Callers therefore see the shared bitmaps already updated.
        const Holder holder(m_window.DC(), &text, requested);
        const TransientBitmapDrawType type = holder.GetDrawType();
        if (type != TransientBitmapDrawType::None) {
            // The edges are inclusive: {10, 10, 19, 19} covers 10 by 10 pixels, hence the added
            // one.
            Paint(pixels.left, pixels.top, pixels.right - pixels.left + 1, pixels.bottom - pixels.top + 1, colour);
            Drawn(text, pixels);
        }
        return type;
    }

    HostControl::PageBitmap m_window;
    std::shared_ptr<HostControl::TransientObjects> m_objects;
    HostControl::View m_view;
    HostControl::Document m_document;
};

TEST_F(EditingBitmaps, TheBitmapsHaveTheSizeOfTheWindowWithItsEdges)
{
    TextImp& text = ParagraphText({u"one"});
    const Holder holder(m_window.DC(), &text, TransientBitmapDrawType::DirtyIfUsable);
    // A client area of 800 by 600 has edges at 0 and 800, and both are drawn on, which makes 801
    // columns and 601 rows.
    EXPECT_EQ(holder.GetSizeOfTransientBitmap(), (SIZE{801, 601}));
    EXPECT_EQ(holder.GetDPRectOfTransientBitmap(), (RECT{0, 0, 800, 600}));

    // Taking the document away under a living holder shows that the size is worked out at each
    // call, with a fixed size to fall back on.
    m_info->initData.document = nullptr;
    EXPECT_EQ(holder.GetSizeOfTransientBitmap(), (SIZE{1600, 1200})) << "without a view to measure";
}

// The holder turns updates off when it is made and on again when it is destroyed, so the inner
// scope decides what is seen.
TEST_F(EditingBitmaps, TheViewsTransientObjectsWaitWhileAnEventDraws)
{
    TextImp& text = ParagraphText({u"one"});
    {
        const Holder holder(m_window.DC(), &text, TransientBitmapDrawType::Fresh);
        EXPECT_FALSE(m_objects->updatesEnabled);
    }
    EXPECT_TRUE(m_objects->updatesEnabled);
}

// Follows two changes through the layers: the first has no clean bitmap to build on and so becomes
// one, the second is kept apart in the dirty bitmap, and the flush merges it. The dirty pixels
// must start as a copy of the clean ones, or the first change would vanish from view while the
// second is shown.
TEST_F(EditingBitmaps, AFirstDrawBecomesTheCleanBitmapAndALaterOneGoesToTheDirtyOneUntilItIsFlushed)
{
    // The first draw turns out Fresh because there is no clean bitmap yet, which would not hold
    // after another test has left one in the static state.
    InFreshProcess([&] {
        TextImp& text = ParagraphText({u"one"});
        EXPECT_EQ(Draw(text, TransientBitmapDrawType::DirtyIfUsable, {10, 10, 19, 19}, kOpaqueRed),
                  TransientBitmapDrawType::Fresh);
        const Transient::CTransientBitmapData clean = Clean().GetBitmapData();
        ASSERT_TRUE(clean.HasPixels());
        EXPECT_EQ(clean.GetWidth(), 801);
        EXPECT_EQ(clean.GetHeight(), 601);
        EXPECT_EQ(PixelOf(clean, 15, 15), kOpaqueRed);
        // A clipping rectangle is a position followed by a size, unlike a RECT: pixels 10 to 19
        // become x 10 and width 10.
        EXPECT_EQ(Clean().GetClippingRect(), (ClippingRect{10, 10, 10, 10}));
        EXPECT_TRUE(Clean().IsShown());
        EXPECT_EQ(Clean().GetCurrentView(), &m_view);
        EXPECT_TRUE(BvnMath::IsUnsetRect(text.GetRenderedRectCache())) << "the change was handed over";

        EXPECT_EQ(Draw(text, TransientBitmapDrawType::DirtyIfUsable, {100, 50, 109, 59}, kOpaqueBlue),
                  TransientBitmapDrawType::Dirty);
        const Transient::CTransientBitmapData dirty = Dirty().GetBitmapData();
        ASSERT_TRUE(dirty.HasPixels());
        EXPECT_EQ(PixelOf(dirty, 15, 15), kOpaqueRed) << "the dirty layer starts as a copy of the clean one";
        EXPECT_EQ(PixelOf(dirty, 105, 55), kOpaqueBlue);
        EXPECT_EQ(PixelOf(clean, 105, 55), 0u) << "not merged yet";
        EXPECT_EQ(Dirty().GetClippingRect(), (ClippingRect{100, 50, 10, 10}));
        EXPECT_TRUE(Dirty().IsShown());
        // The clean bitmap's clip already takes in the change that waits in the dirty one. Columns
        // 10 to 19 joined with 100 to 109 span 100 pixels, and rows 10 to 19 joined with 50 to 59
        // span 50.
        EXPECT_EQ(Clean().GetClippingRect(), (ClippingRect{10, 10, 100, 50}));

        // The count of all redraws is later compared with the count of redraws made while updates
        // were on. Both must end at this value plus one, so a redraw made with updates off at any
        // time before would also fail the test.
        const int64_t redraws = m_objects->redraws;
        Holder::FlushDirtyBitmapIfNecessary(m_window.DC(), m_objects);
        EXPECT_EQ(PixelOf(Clean().GetBitmapData(), 105, 55), kOpaqueBlue);
        EXPECT_EQ(PixelOf(Clean().GetBitmapData(), 15, 15), kOpaqueRed);
        EXPECT_FALSE(Dirty().GetClippingRect().has_value());
        EXPECT_FALSE(Dirty().IsShown());
        EXPECT_EQ(Dirty().GetCurrentView(), nullptr);
        EXPECT_EQ(m_objects->redrawsWithUpdates, redraws + 1) << "the clean bitmap is refreshed with updates on";
        EXPECT_TRUE(m_objects->updatesEnabled);

        Holder::FlushDirtyBitmapIfNecessary(m_window.DC(), m_objects);
        EXPECT_EQ(m_objects->redraws, redraws + 1) << "nothing left to flush";
    });
}

// A fresh bitmap holds no paper, so the host is asked once to paint the whole window before the
// text is drawn. A dirty bitmap copies its paper along with the clean pixels, and asking again
// would be wasted work.
TEST_F(EditingBitmaps, OnlyAFreshBitmapHasTheHostPaintTheWholeWindowBehindTheText)
{
    InFreshProcess([&] {
        EditingHost host(*m_info);
        host.document.views = {&m_view};
        host.paper = PLM_FILL::MakeUniform(CLR_COLORSPEC::MakeRGB(0, 128, 0));
        TextImp& text = ParagraphText({u"one"});

        EXPECT_EQ(Draw(text, TransientBitmapDrawType::DirtyIfUsable, {10, 10, 19, 19}, kOpaqueRed),
                  TransientBitmapDrawType::Fresh);
        const POINT corners[2] = {{0, 0}, {800, 600}};
        POINT logical[2];
        ASSERT_TRUE(DvxDPtoLP(m_window.DC(), 2, corners, logical));
        RECT window{logical[0].x, logical[0].y, logical[1].x, logical[1].y};
        ASSERT_EQ(host.erased.size(), 1u);
        RECT asked = host.erased[0];
        // With y running upwards the converted rectangle has its top above its bottom in value,
        // and the host may be asked with the edges in either order. Both are normalized so that
        // only the area is compared.
        BvnMath::NormalizeRect(asked);
        BvnMath::NormalizeRect(window);
        EXPECT_EQ(asked, window);
        const Transient::CTransientBitmapData clean = Clean().GetBitmapData();
        // The paper's green of 128 is 0x80 in the second byte, under an opaque alpha.
        EXPECT_EQ(PixelOf(clean, 400, 300), 0xFF008000u) << "the paper the host painted";
        EXPECT_EQ(PixelOf(clean, 15, 15), kOpaqueRed) << "and what was drawn over it";

        EXPECT_EQ(Draw(text, TransientBitmapDrawType::DirtyIfUsable, {100, 50, 109, 59}, kOpaqueBlue),
                  TransientBitmapDrawType::Dirty);
        EXPECT_EQ(host.erased.size(), 1u) << "the dirty bitmap starts from the clean one";
        EXPECT_EQ(PixelOf(Dirty().GetBitmapData(), 400, 300), 0xFF008000u);
    });
}

// Handing over sets the alpha of the changed area to 0xFF and leaves the colour bytes alone:
// 0x80008000 becomes 0xFF008000, not a brighter green divided by its old coverage.
TEST_F(EditingBitmaps, TheHandedOverAreaBecomesOpaqueAndKeepsItsColour)
{
    TextImp& text = ParagraphText({u"one"});
    {
        const Holder holder(m_window.DC(), &text, TransientBitmapDrawType::Fresh);
        Paint(0, 0, 4, 1, kHalfGreen);
        // This pixel is painted but not reported, so it must keep its half coverage. Draw is of no
        // use here because it reports exactly what it paints.
        Paint(20, 0, 1, 1, kHalfGreen);
        Drawn(text, {0, 0, 3, 0});
    }
    const Transient::CTransientBitmapData clean = Clean().GetBitmapData();
    EXPECT_EQ(PixelOf(clean, 2, 0), 0xFF008000);
    EXPECT_EQ(PixelOf(clean, 20, 0), kHalfGreen) << "outside the change";
}

// Of columns -5 to 9 the ten from 0 to 9 remain, and of rows -3 to 6 the seven from 0 to 6. The
// position moves to the corner and the size shrinks with it.
TEST_F(EditingBitmaps, AChangeReachingPastTheWindowsCornerIsClippedThere)
{
    TextImp& text = ParagraphText({u"one"});
    {
        const Holder holder(m_window.DC(), &text, TransientBitmapDrawType::Fresh);
        Drawn(text, {-5, -3, 9, 6});
    }
    EXPECT_EQ(Clean().GetClippingRect(), (ClippingRect{0, 0, 10, 7}));
}

// A requested type is a wish: what the draw becomes depends on whether a clean bitmap exists,
// whether the window still has its size, and for Solid also on the text. The first half goes
// through real draws, the second puts the combinations to the deciding method directly.
TEST_F(EditingBitmaps, TheRequestedTypeIsSettledByWhatTheBitmapsHold)
{
    TextImp& text = ParagraphText({u"one"});
    ASSERT_EQ(Draw(text, TransientBitmapDrawType::Fresh, {0, 0, 1, 1}, kOpaqueRed), TransientBitmapDrawType::Fresh);
    EXPECT_EQ(Draw(text, TransientBitmapDrawType::CleanIfReusable, {0, 0, 1, 1}, kOpaqueRed),
              TransientBitmapDrawType::Clean);
    EXPECT_EQ(Draw(text, TransientBitmapDrawType::Solid, {0, 0, 1, 1}, kOpaqueRed), TransientBitmapDrawType::Dirty);

    // The clean bitmap still has the old size, so it cannot be reused and the draw starts afresh
    // at 641 pixels wide.
    m_view.clientRect = RECT{0, 0, 640, 480};
    EXPECT_EQ(Draw(text, TransientBitmapDrawType::CleanIfReusable, {0, 0, 1, 1}, kOpaqueRed),
              TransientBitmapDrawType::Fresh)
        << "the window was resized";
    EXPECT_EQ(Clean().GetBitmapData().GetWidth(), 641);

    const Holder holder(m_window.DC(), &text, TransientBitmapDrawType::Fresh);
    struct Case
    {
        TransientBitmapDrawType requested;
        bool sizeChanged, cleanExists;
        int frames;
        bool empty;
        TransientBitmapDrawType settled;
    };
    // Without a clean bitmap, Solid becomes Fresh just for an empty text in a single frame; a
    // second frame or a single letter gives None. DirtyIfUsable becomes Fresh there even for a
    // text with content. A plain Dirty is kept as asked, although the size changed and no clean
    // bitmap exists.
    const Case cases[] = {
        {TransientBitmapDrawType::CleanIfReusable, true, true, 1, false, TransientBitmapDrawType::Fresh},
        {TransientBitmapDrawType::Solid, false, false, 2, true, TransientBitmapDrawType::None},
        {TransientBitmapDrawType::Solid, false, false, 1, false, TransientBitmapDrawType::None},
        {TransientBitmapDrawType::Solid, false, false, 1, true, TransientBitmapDrawType::Fresh},
        {TransientBitmapDrawType::DirtyIfUsable, false, false, 1, false, TransientBitmapDrawType::Fresh},
        {TransientBitmapDrawType::DirtyIfUsable, false, true, 1, false, TransientBitmapDrawType::Dirty},
        {TransientBitmapDrawType::Dirty, true, false, 1, false, TransientBitmapDrawType::Dirty},
    };
    for (const Case& c : cases) {
        FRAMEDATA frame = RectangleFrame(kInch, kInch);
        TextImp& other = MakeText({c.empty ? u"" : u"x"}, frame);
        // BasicInsert puts the second frame straight into the list, which is enough because the
        // decision depends on the number of frames.
        if (c.frames == 2) {
            FRAMEDATA second = RectangleFrame(kInch, kInch, 2);
            other._Frames().BasicInsert(1, second);
        }
        // The size and the clean bitmap are given as arguments, so each row is independent of what
        // the static bitmaps hold at the moment.
        const Holder probe(m_window.DC(), &other, TransientBitmapDrawType::None);
        EXPECT_EQ(probe.DeduceFundamentalBitmapDrawType(c.requested, c.sizeChanged, c.cleanExists), c.settled)
            << static_cast<int>(c.requested) << " with " << c.frames << " frames";
    }

    // A text without paragraphs is an empty one.
    FRAMEDATA frame = RectangleFrame(kInch, kInch);
    TextImp& bare = MakeText({u"x"}, frame);
    // An empty text in the table above is made from one paragraph without characters; here the
    // paragraph itself goes too.
    bare._Paragraphs().RemoveRange(0, bare.NumParagraphs());
    const Holder probe(m_window.DC(), &bare, TransientBitmapDrawType::None);
    EXPECT_EQ(probe.DeduceFundamentalBitmapDrawType(TransientBitmapDrawType::Solid, false, false),
              TransientBitmapDrawType::Fresh);
    {
        // Beyond the decision, a whole holder has to be made and destroyed over a text that has no
        // first paragraph to look at.
        const Holder fresh(m_window.DC(), &bare, TransientBitmapDrawType::Fresh);
        EXPECT_EQ(fresh.GetDrawType(), TransientBitmapDrawType::Fresh);
    }
}

// A text in two frames still draws over a clean bitmap when there is one. With None the holder has
// no pixels at all, and a reported change must then neither show nor alter the shared bitmaps'
// visibility.
TEST_F(EditingBitmaps, ATextWithNoScreenBitmapHandsNothingOver)
{
    TextImp& text = ParagraphText({u"one"});
    FRAMEDATA second = RectangleFrame(kInch, kInch, 2);
    text._Frames().BasicInsert(1, second);
    // Puts away whatever earlier tests showed or left waiting for a flush, so that the draw below
    // starts from a known state.
    Holder::HideTransientBitmaps();
    Dirty().ClearClippingRect();
    Draw(text, TransientBitmapDrawType::Fresh, {0, 0, 1, 1}, kOpaqueRed);
    Holder::FlushDirtyBitmapIfNecessary(m_window.DC(), m_objects);
    {
        const Holder holder(m_window.DC(), &text, TransientBitmapDrawType::Solid);
        EXPECT_EQ(holder.GetDrawType(), TransientBitmapDrawType::Dirty) << "a clean bitmap is there to draw over";
    }
    Holder::HideTransientBitmaps();
    // The counts also catch a bitmap that is shown and hidden again within the holder's life,
    // which IsShown alone would miss.
    const int64_t cleanShows = Clean().GetShowCount(), dirtyShows = Dirty().GetShowCount();
    {
        const Holder holder(m_window.DC(), &text, TransientBitmapDrawType::None);
        EXPECT_EQ(holder.GetDrawType(), TransientBitmapDrawType::None);
        EXPECT_FALSE(Holder::GetBitmapDataForWorkBitmap().HasPixels());
        Drawn(text, {0, 0, 5, 5});
    }
    EXPECT_EQ(Clean().GetShowCount(), cleanShows);
    EXPECT_EQ(Dirty().GetShowCount(), dirtyShows);
    EXPECT_FALSE(Clean().IsShown());
    EXPECT_FALSE(Dirty().IsShown());
}

// A context without a bitmap has an empty clip box, so asking it what is visible would answer
// nothing. The lookup goes to the window instead, and returns to the context itself as soon as
// that has pixels.
TEST_F(EditingBitmaps, WhatIsSeenOfAMemoryContextWithoutPixelsIsAskedOfItsWindow)
{
    TextImp& text = ParagraphText({u"one"});
    __DVXDC* const window = m_window.DC();
    EXPECT_EQ(Holder::GetVisibleAreaDC(window), window);
    EXPECT_EQ(Holder::GetVisibleAreaDC(nullptr), nullptr);
    {
        const Holder none(window, &text, TransientBitmapDrawType::None);
        RECT box;
        EXPECT_EQ(DvxGetClipBox(none.GetDvxDC(), box), Bvn2D::kNullRegion) << "nothing is selected to show";
        EXPECT_EQ(Holder::GetVisibleAreaDC(none.GetDvxDC()), window);
    }
    const Holder outer(window, &text, TransientBitmapDrawType::Fresh);
    EXPECT_EQ(Holder::GetVisibleAreaDC(outer.GetDvxDC()), outer.GetDvxDC());
    {
        const Holder inner(window, &text, TransientBitmapDrawType::Fresh);
        EXPECT_EQ(Holder::GetVisibleAreaDC(inner.GetDvxDC()), inner.GetDvxDC());
        // The outer context is the same object as before; the answer changes because its bitmap
        // has been taken out, and changes back when the inner holder ends.
        EXPECT_EQ(Holder::GetVisibleAreaDC(outer.GetDvxDC()), window) << "its pixels went to the inner one";
    }
    EXPECT_EQ(Holder::GetVisibleAreaDC(outer.GetDvxDC()), outer.GetDvxDC());
}

TEST_F(EditingBitmaps, TheDirtyPixelsAreReusedWhileTheWindowKeepsItsSize)
{
    TextImp& text = ParagraphText({u"one"});
    Draw(text, TransientBitmapDrawType::Fresh, {0, 0, 1, 1}, kOpaqueRed);
    Draw(text, TransientBitmapDrawType::Dirty, {0, 0, 1, 1}, kOpaqueRed);
    // The address is kept for comparison: the same address after the next draw means that the
    // pixels were not allocated anew.
    const uint8_t* first = Dirty().GetBitmapData().GetBits();
    Draw(text, TransientBitmapDrawType::Dirty, {5, 5, 6, 6}, kOpaqueBlue);
    EXPECT_EQ(Dirty().GetBitmapData().GetBits(), first);
    // Pixels 0 to 1 joined with 5 to 6 reach from 0 to 6, seven in each direction, because an
    // unflushed change is added to the one before it.
    EXPECT_EQ(Dirty().GetClippingRect(), (ClippingRect{0, 0, 7, 7}));

    Draw(text, TransientBitmapDrawType::Clean, {0, 0, 1, 1}, kOpaqueRed);
    EXPECT_FALSE(Dirty().GetBitmapData().HasPixels()) << "a clean draw drops the dirty layer";
    EXPECT_FALSE(Dirty().GetClippingRect().has_value());
}

// One holder works at a time. A nested one takes over the work bitmap, and its end must give the
// outer context a bitmap that is again the current one, whatever type the outer draw has.
TEST_F(EditingBitmaps, NestedHoldersGiveTheOuterOneItsPixelsBackAlsoAcrossAResize)
{
    TextImp& text = ParagraphText({u"one"});
    const TransientBitmapDrawType outerTypes[] = {TransientBitmapDrawType::Fresh, TransientBitmapDrawType::Clean,
                                                  TransientBitmapDrawType::Dirty};
    // The size changes between rounds, so each new width meets bitmaps left at the former one.
    // Going back to 800 covers growing as well as shrinking.
    for (const int32_t width : {800, 500, 800}) {
        m_view.clientRect = RECT{0, 0, width, 400};
        for (const TransientBitmapDrawType type : outerTypes) {
            const Holder outer(m_window.DC(), &text, type);
            const HBITMAP outerPixels = DvxGetCurrentBitmap(outer.GetDvxDC());
            ASSERT_NE(outerPixels, nullptr);
            // Twice, so that pixels which were given back once can be surrendered and given back
            // again.
            for (int repeat = 0; repeat < 2; ++repeat) {
                const Holder inner(m_window.DC(), &text, TransientBitmapDrawType::Fresh);
                EXPECT_TRUE(Holder::IsCurrentDC(inner.GetDvxDC()));
                EXPECT_FALSE(Holder::IsCurrentDC(outer.GetDvxDC()));
                EXPECT_EQ(DvxGetCurrentBitmap(outer.GetDvxDC()), nullptr) << "surrendered while the inner one works";
                Paint(1, 1, 2, 2, kOpaqueBlue);
                Drawn(text, {1, 1, 2, 2});
            }
            EXPECT_TRUE(Holder::IsCurrentDC(outer.GetDvxDC()));
            const HBITMAP back = DvxGetCurrentBitmap(outer.GetDvxDC());
            ASSERT_NE(back, nullptr) << static_cast<int>(type);
            // The handle need not equal outerPixels. What counts is that the context and the work
            // bitmap share the same memory, or painting through one would not show in the other.
            EXPECT_EQ(DvxGetBitmapBits(back).bits, Holder::GetBitmapDataForWorkBitmap().GetBits());
            ASSERT_NE(outer.GetDvxDC()->getSkCanvas(), nullptr) << "the outer one can still be drawn on";
            Paint(3, 3, 1, 1, kOpaqueRed);
            Drawn(text, {3, 3, 3, 3});
        }
    }
    // The last round ran at a width of 800, which gives 801 columns.
    EXPECT_EQ(Clean().GetBitmapData().GetWidth(), 801);
}

// Each fresh draw promotes its pixels to be the clean bitmap in place of the previous ones. The
// clean draw that follows must continue on those same pixels: the blue of the second draw
// survives, and the red of the first is gone.
TEST_F(EditingBitmaps, APromotedBitmapIsOwnedOnceAsTheCleanOne)
{
    TextImp& text = ParagraphText({u"one"});
    Draw(text, TransientBitmapDrawType::Fresh, {0, 0, 1, 1}, kOpaqueRed);
    Draw(text, TransientBitmapDrawType::Fresh, {4, 4, 5, 5}, kOpaqueBlue);
    Draw(text, TransientBitmapDrawType::Clean, {8, 8, 8, 8}, kOpaqueRed);
    const Transient::CTransientBitmapData clean = Clean().GetBitmapData();
    EXPECT_EQ(PixelOf(clean, 4, 4), kOpaqueBlue);
    EXPECT_EQ(PixelOf(clean, 0, 0), 0u) << "the second fresh draw replaced the first";
    EXPECT_EQ(PixelOf(clean, 8, 8), kOpaqueRed);
}

// A holder missing either its window context or its text is inert. A working Fresh holder would
// have replaced the clean pixels, so an unchanged address and a bitmap that is still shown prove
// that neither its making nor its end touched them.
TEST_F(EditingBitmaps, AHolderWithoutContextOrTextDoesNothing)
{
    TextImp& text = ParagraphText({u"one"});
    Draw(text, TransientBitmapDrawType::Fresh, {0, 0, 1, 1}, kOpaqueRed);
    const uint8_t* bits = Clean().GetBitmapData().GetBits();
    {
        const Holder noText(m_window.DC(), nullptr, TransientBitmapDrawType::Fresh);
        const Holder noContext(nullptr, &text, TransientBitmapDrawType::Fresh);
        EXPECT_EQ(noText.GetDvxDC(), nullptr);
        EXPECT_EQ(noContext.GetDvxDC(), nullptr);
    }
    EXPECT_EQ(Clean().GetBitmapData().GetBits(), bits);
    EXPECT_TRUE(Clean().IsShown());
}

// The clip is set for the length of the operation and removed afterwards. DvxGetClipRegion answers
// 1 while a clip is set and 0 when there is none.
TEST_F(EditingBitmaps, AClippedOperationPutsTheClipBack)
{
    TextImp& text = ParagraphText({u"one"});
    Holder holder(m_window.DC(), &text, TransientBitmapDrawType::Fresh);
    Bvn2D::Region region;
    ASSERT_TRUE(region.CreateRectRgn(0, 0, 10, 10));
    // Neither of the two expected answers, so an operation that never ran cannot pass.
    int inside = -1;
    holder.DoClippedOperation(region, [&] {
        Bvn2D::Region clip;
        inside = DvxGetClipRegion(holder.GetDvxDC(), clip);
    });
    EXPECT_EQ(inside, 1);
    Bvn2D::Region after;
    EXPECT_EQ(DvxGetClipRegion(holder.GetDvxDC(), after), 0);

    bool ran = false;
    // A region that was never created sets no limit to the operation, and must not cause it to be
    // skipped.
    holder.DoClippedOperation(Bvn2D::Region(), [&] { ran = true; });
    EXPECT_TRUE(ran);
}

// Positions are in page units with y running upwards, so the top left pixel lies at x 0 and y 6
// inches, not at the origin.
TEST_F(EditingBitmaps, TheWorkingPositionIsTheWindowsTopLeftPixelOnThePage)
{
    TextImp& text = ParagraphText({u"one"});
    const Holder holder(m_window.DC(), &text, TransientBitmapDrawType::Fresh);
    EXPECT_EQ(Holder::GetWorkingBitmapPosition(), (POINT{0, 6 * kInch}));
    EXPECT_EQ(Clean().GetPosition(), (POINT{0, 6 * kInch}));
}

TEST_F(EditingBitmaps, RasterPixelsDrawnOnTheWorkBitmapLandOpaqueInTheirRectangle)
{
    TextImp& text = ParagraphText({u"one"});
    // Two pixels of three bytes take 6 bytes, and rows are padded to a multiple of four, hence the
    // stride of 8.
    Bvn2D::PixelBuffer raster(Bvn2D::PixelFormat::Rgb24, 2, 2, Bvn2D::Rgb24Stride(2));
    EXPECT_EQ(raster.GetStride(), 8);
    uint8_t* first = raster.GetPixels();
    first[0] = 0x10, first[1] = 0x20, first[2] = 0x30;
    // The second row starts after the padding. Byte 3 is the first channel of its second pixel, so
    // red is expected at (41, 31).
    uint8_t* second = raster.GetPixels() + raster.GetStride();
    second[3] = 0xFF;

    const Holder holder(m_window.DC(), &text, TransientBitmapDrawType::Fresh);
    // The target's edges are inclusive, so 40 to 41 and 30 to 31 match the raster's 2 by 2 pixels
    // one to one.
    Holder::DrawBitmapDataOnWorkBitmap(raster, {40, 30, 41, 31});
    const Transient::CTransientBitmapData work = Holder::GetBitmapDataForWorkBitmap();
    EXPECT_EQ(PixelOf(work, 40, 30), 0xFF302010u);
    EXPECT_EQ(PixelOf(work, 41, 31), 0xFF0000FFu);
    // Nothing was written to this raster pixel. It still lands with full alpha, which tells it
    // apart from the untouched 0 beside the rectangle.
    EXPECT_EQ(PixelOf(work, 41, 30), 0xFF000000u) << "black is drawn too";
    EXPECT_EQ(PixelOf(work, 42, 30), 0u) << "outside the rectangle";
}

} // namespace
