/*
 * Renders text for editing onto a page-sized bitmap and checks the pixels that result. The text
 * engine asks the host for a port through the Serve callback, which answers with a display port
 * or, when a raster comes with the request, a raster port, and records the requests in g_host.
 * Display rendering serves as the reference for raster rendering, both straight onto a window and
 * on the editing bitmap. The remaining tests cover the parameters of a raster port and the pixel
 * buffer that renders share.
 */
#include <Bvn2D/BitmapData.h>
#include <BvnMath/Matrix.h>
#include <BvnMath/Rect.h>
#include <BvnTransient/TransientBitmap.h>
#include <QmkGfx/RipPort.h>
#include <QmkRip/Raster.h>
#include <QmkTxt/EditingBitmap.h>
#include <control/DeviceContexts.h>
#include <control/Document.h>
#include <control/Ports.h>
#include <control/Preferences.h>
#include <control/Transient.h>

#include "render/RenderDevUDIRIP.h"
#include "support/FreshProcess.h"
#include "support/TextTest.h"

#include <cstdlib>
#include <memory>

using namespace QmkTxt;

namespace {

// The edges are left, top, right and bottom with y running upwards. At 100 dots per inch the six
// inches make a bitmap of 600 by 600 pixels.
const RECT kPage{0, 6 * kInch, 6 * kInch, 0};
constexpr int32_t kDotsPerInch = 100;
// A COLORREF holds red in its lowest byte, so this is red 0xF0, green 0xE0, blue 0xD0. The three
// channels differ, so swapped channels would show up in a comparison.
constexpr COLORREF kPaper = 0x00D0E0F0;

/// What the host was asked for, and how it answered.
struct Host
{
    int portRequests = 0;
    int rasterRequests = 0;
    __DVXDC* askedFor = nullptr;
    bool servePorts = true;
    int32_t state = 0;
    int callbackRequests = 0;
};
// Global because the callback is a plain function and has no other way to reach the test. The
// fixture's constructor resets it, so counts start at zero for each test.
Host g_host;

// Returns 1 when a request for a port or for callbacks was served and 0 when it was not; for
// GetState the return value is the state itself. A refused port request is still counted, so a
// test can tell a refusal from a request that never came.
int Serve(HWND, UINT, TXT_HostRequest request, void* record)
{
    switch (request) {
    case TXT_HostRequest::CreateEditingPort: {
        auto& ask = *static_cast<TXT_EditingPortRequest*>(record);
        ++g_host.portRequests;
        g_host.askedFor = ask.dc;
        if (!g_host.servePorts)
            return 0;
        // The raster in the record selects the kind of port. Without one the port draws on the
        // context and takes its starting state from it.
        if (ask.raster) {
            ++g_host.rasterRequests;
            ask.port = UDICreatePort(UdiPortKind::RasterImage, ask.raster.get());
        } else {
            const PLM_GRAPHICSTATE state = PLMInitGraphicState(ask.dc);
            ask.port = UDICreatePort(UdiPortKind::Display, &state);
        }
        return 1;
    }
    case TXT_HostRequest::GetState: return g_host.state;
    case TXT_HostRequest::GetPortCallbacks: {
        ++g_host.callbackRequests;
        auto& callbacks = *static_cast<UDI_RIP_CALLBACKS*>(static_cast<TXT_PortCallbacksRequest*>(record)->callbacks);
        // The address of g_host is just a recognizable value, which a test looks for in the
        // finished parameters.
        callbacks.functions[0] = &g_host;
        return 1;
    }
    default: return 0;
    }
}

class EditingRender : public TextTest
{
protected:
    EditingRender() : m_window(kPage, kDotsPerInch)
    {
        g_host = {};
        m_info->initData.callback = &Serve;
        m_window.Fill(kPaper);
    }
    ~EditingRender() override { m_info->initData.callback = nullptr; }

    /// Large type in a frame whose top left corner is an inch into the page, turned by the angle about that corner.
    TextImp& PlacedText(std::u16string_view chars, int32_t angle = 0)
    {
        FRAMEDATA frame = RectangleFrame(4 * kInch, 3 * kInch);
        MATRIX place;
        // Rotation comes first, while the corner is still at the origin, and the move second. The
        // other way round the corner itself would swing about the page's origin. The corner ends
        // at (1 inch, 5 inches), an inch below the page's top.
        UTLRotateMatrix(place, angle);
        UTLTranslateMatrix(place, kInch, 5 * kInch);
        frame.SetTransformationMatrix(place);
        TextImp& text = MakeText({chars}, frame);
        text.GetSharedData().editMode = EditMode::TextTool;
        return text;
    }

    /// Pixels that differ from the paper, with their page points.
    std::vector<POINT> InkedPoints(const HostControl::PageBitmap& window) const
    {
        std::vector<POINT> points;
        for (int32_t y = 0; y < window.Height(); ++y)
            for (int32_t x = 0; x < window.Width(); ++x)
                if (window.ColorAt(x, y) != kPaper) {
                    POINT pixel{x, y};
                    DvxDPtoLP(window.DC(), 1, &pixel, &pixel);
                    points.push_back(pixel);
                }
        return points;
    }

    HostControl::PageBitmap m_window;
};

// The rectangle gathered in the rendered-rect cache has to cover every inked pixel, also for a
// turned frame, because it is what the editing bitmap later takes as the changed area.
TEST_F(EditingRender, ThePortComesFromTheHostIsDestroyedAfterAndWhatWasDrawnIsGathered)
{
    for (const int32_t angle : {0, 30'000'000}) {
        m_window.Fill(kPaper);
        TextImp& text = PlacedText(u"Edit me", angle);
        // An area left in the cache before the render would widen the result and hide a gap in
        // what is gathered.
        text.ClearRenderedRectCache();
        const int portsBefore = HostControl::OpenPorts();

        EXPECT_EQ(text.RenderForEditing(m_window.DC(), 0, {}), TXT_RESULT::Done);
        EXPECT_EQ(g_host.askedFor, m_window.DC());
        EXPECT_EQ(g_host.rasterRequests, 0) << "the usual path asks for no raster";
        EXPECT_EQ(HostControl::OpenPorts(), portsBefore);

        const std::vector<POINT> inked = InkedPoints(m_window);
        // With no ink at all the loop below would pass without checking anything.
        ASSERT_GT(inked.size(), 50u) << angle;
        RECT covered = text.GetRenderedRectCache();
        // A pixel reaches half a pixel past the point that stands for its corner.
        BvnMath::InflateRect(covered, kInch / kDotsPerInch, kInch / kDotsPerInch);
        for (const POINT& point : inked)
            ASSERT_TRUE(BvnMath::IsPointInRect(point, covered)) << angle << ": " << point.x << ", " << point.y;
        Delete(text);
    }
}

// A refused port is no error to the caller: the render reports Done and leaves the paper as it
// was. With no callback at all the port request itself answers 0 and a null port.
TEST_F(EditingRender, WithoutAPortFromTheHostNothingIsDrawn)
{
    g_host.servePorts = false;
    TextImp& text = PlacedText(u"Edit me");
    EXPECT_EQ(text.RenderForEditing(m_window.DC(), 0, {}), TXT_RESULT::Done);
    EXPECT_EQ(g_host.portRequests, 1);
    EXPECT_TRUE(InkedPoints(m_window).empty());

    m_info->initData.callback = nullptr;
    UDIPort* port = nullptr;
    EXPECT_EQ(text.GetUdiForEditingText(m_window.DC(), &port, nullptr), 0);
    EXPECT_EQ(port, nullptr);
}

TEST_F(EditingRender, ARasterRenderPutsTheTextOverTheBackgroundWhereThePortPutsIt)
{
    TextImp& text = PlacedText(u"Raster");
    ASSERT_EQ(text.RenderForEditing(m_window.DC(), 0, {}), TXT_RESULT::Done);

    // The same page and resolution as m_window, so equal pixel coordinates stand for the same
    // point on the page and the two bitmaps can be compared pixel by pixel.
    HostControl::PageBitmap rastered(kPage, kDotsPerInch);
    rastered.Fill(kPaper);
    {
        // The preference holds for this scope and sends the render through a raster port. The
        // reference above was drawn before it was set.
        const HostControl::ScopedPreference raster(u"Text Engine/RenderViaRIPPort", BvnUtils::Any(true));
        ASSERT_EQ(text.RenderForEditing(rastered.DC(), 0, {}), TXT_RESULT::Done);
    }
    EXPECT_EQ(g_host.rasterRequests, 1);

    int64_t inked = 0;
    int64_t different = 0;
    for (int32_t y = 0; y < m_window.Height(); ++y) {
        for (int32_t x = 0; x < m_window.Width(); ++x) {
            const COLORREF expected = m_window.ColorAt(x, y);
            const COLORREF seen = rastered.ColorAt(x, y);
            inked += expected != kPaper;
            const auto channel = [](COLORREF c, int shift) { return static_cast<int>((c >> shift) & 0xFF); };
            // Glyph edges may be smoothed a little differently by the two ports, so a channel may
            // be off by 24. The break counts a pixel once, however many of its channels differ.
            for (const int shift : {0, 8, 16})
                if (std::abs(channel(expected, shift) - channel(seen, shift)) > 24) {
                    ++different;
                    break;
                }
        }
    }
    EXPECT_GT(inked, 200);
    // Two per cent of the inked pixels may differ: with 1000 inked that is 20. Differences on bare
    // paper count as well, so a raster that painted over the background would fail.
    EXPECT_LE(different, inked / 50) << "the glyphs land on the same pixels, and the paper stays";
}

// The text is rastered on top of the pixels already in the work bitmap, so those must be read as
// the background first. The bitmap is filled with paper by hand, and the outcome is compared with
// a plain render on the window.
TEST_F(EditingRender, ARasterRenderOnTheEditingBitmapStartsFromWhatTheBitmapShows)
{
    InFreshProcess([&] {
        HostControl::View view;
        view.transientObjects = std::make_shared<HostControl::TransientObjects>();
        // The view gets the window's size, so the work bitmap covers it and has one more column
        // and row for its edges. That is why the fill below uses the bitmap's size and the
        // comparison the window's.
        view.clientRect = RECT{0, 0, m_window.Width(), m_window.Height()};
        HostControl::Document document;
        document.views = {&view};
        m_info->initData.document = &document;

        TextImp& text = PlacedText(u"Raster");
        ASSERT_EQ(text.RenderForEditing(m_window.DC(), 0, {}), TXT_RESULT::Done);

        using Holder = TXT_DCAndSolidRenderingModeBitmap;
        const Holder holder(m_window.DC(), &text, TransientBitmapDrawType::Fresh);
        const Transient::CTransientBitmapData work = Holder::GetBitmapDataForWorkBitmap();
        ASSERT_TRUE(work.HasPixels());
        const auto pixelAt = [&](int32_t x, int32_t y) { return work.GetBits() + y * work.GetStride() + x * 4; };
        for (int32_t y = 0; y < work.GetHeight(); ++y)
            for (int32_t x = 0; x < work.GetWidth(); ++x) {
                uint8_t* pixel = pixelAt(x, y);
                // The bitmap's bytes run red, green, blue, alpha, so the channels of the paper are
                // stored one by one with full coverage.
                pixel[0] = GetRValue(kPaper), pixel[1] = GetGValue(kPaper), pixel[2] = GetBValue(kPaper);
                pixel[3] = 0xFF;
            }
        {
            const HostControl::ScopedPreference raster(u"Text Engine/RenderViaRIPPort", BvnUtils::Any(true));
            ASSERT_EQ(text.RenderForEditing(holder.GetDvxDC(), 0, {}), TXT_RESULT::Done);
        }
        EXPECT_EQ(g_host.rasterRequests, 1);

        int64_t inked = 0;
        int64_t different = 0;
        for (int32_t y = 0; y < m_window.Height(); ++y)
            for (int32_t x = 0; x < m_window.Width(); ++x) {
                const COLORREF expected = m_window.ColorAt(x, y);
                const uint8_t* seen = pixelAt(x, y);
                inked += expected != kPaper;
                // Alpha is compared without tolerance: a pixel that the raster left partly
                // transparent counts as different even when its colour matches.
                different += std::abs(GetRValue(expected) - seen[0]) > 24 ||
                             std::abs(GetGValue(expected) - seen[1]) > 24 ||
                             std::abs(GetBValue(expected) - seen[2]) > 24 || seen[3] != 0xFF;
            }
        EXPECT_GT(inked, 200);
        EXPECT_LE(different, inked / 50);
        // The document is local to this function, so the init data must let go of it.
        m_info->initData.document = nullptr;
    });
}

// The host's callbacks are fetched just when its state asks for them. The image, its size and the
// mapping rectangle must arrive in the parameters unchanged.
TEST_F(EditingRender, RasterParametersCarryTheHostsCallbacksAndTheWorkingImage)
{
    TextImp& text = PlacedText(u"x");
    g_host.state = TXT_PortCallbacksRequest::kPortCallbacksState;
    // Ten pixels of three bytes are 30, padded to a stride of 32; five rows make 160 bytes. The
    // image header is given this memory, so the vector has to outlive its use.
    std::vector<uint8_t> pixels(static_cast<size_t>(Bvn2D::Rgb24Stride(10)) * 5);
    RIMAGE* image = RIPCreateImageHeader(1, 10, 5, 0, 0, pixels.data());
    const RECT mapping{0, kInch, 2 * kInch, 0};

    const std::shared_ptr<UDI_RIP_PORT_PARAM> parameters =
        text.CreateRipParameters(m_window.DC(), 10, 5, mapping, image, false);
    ASSERT_NE(parameters, nullptr);
    EXPECT_EQ(parameters->GetRIPPortType(), 4);
    EXPECT_EQ(parameters->GetColorCompositingSpace(), 5);
    EXPECT_EQ(parameters->GetAntiAliasing(), 1);
    // The resolution follows neither the window's 100 dots per inch nor the mapping, where 10
    // pixels over 2 inches would give 5.
    EXPECT_EQ(parameters->GetResolution(), (SIZE{96, 96}));
    EXPECT_EQ(parameters->GetBitmapQuality(), 1);
    EXPECT_FALSE(parameters->GetCreateDestinationImage());
    EXPECT_EQ(parameters->GetWorkingImage(), image);
    EXPECT_EQ(parameters->GetImageDimensions(), (SIZE{10, 5}));
    EXPECT_EQ(parameters->GetMappingRect(), mapping);
    EXPECT_EQ(parameters->GetCallBack().hostState, 7);
    EXPECT_EQ(parameters->GetCallBack().functions[0], &g_host);

    g_host.state = 0;
    EXPECT_EQ(text.CreateRipParameters(m_window.DC(), 10, 5, mapping, nullptr, false)->GetCallBack().functions[0],
              nullptr)
        << "another state asks for no callbacks";
    // Still one request, from the first call: the second did not ask the host and then drop the
    // answer.
    EXPECT_EQ(g_host.callbackRequests, 1);
}

// Renders borrow one shared buffer. While it is lent out, another render gets memory of its own,
// and a smaller request uses the front of the same memory without giving any back.
TEST_F(EditingRender, ThePixelBufferIsLentToOneRenderAtATimeAndOnlyGrows)
{
    const struct
    {
        int32_t width;
        // Three bytes a pixel, rounded up to a multiple of four: 1 pixel takes 3 and gets 4, 4
        // pixels fit exactly in 12, and 5 take 15 and get 16.
        int32_t stride;
    } strides[] = {{1, 4}, {4, 12}, {5, 16}};
    for (const auto& [width, stride] : strides)
        EXPECT_EQ(TryReuseBuffer(width, 2)->GetStride(), stride) << width;

    uint8_t* shared = nullptr;
    {
        const std::unique_ptr<Bvn2D::IBitmapData> first = TryReuseBuffer(40, 30);
        const std::unique_ptr<Bvn2D::IBitmapData> second = TryReuseBuffer(40, 30);
        EXPECT_NE(first->GetPixels(), second->GetPixels());
        shared = first->GetPixels();
        // The very last byte: a stride of 120 times 30 rows is 3600, so index 3599. A buffer that
        // was cut down or allocated anew in between would be likely to lose it.
        first->GetPixels()[first->GetStride() * 30 - 1] = 7;
    }
    // The borrowed image is a temporary that ends with this statement, so the buffer is free for
    // the next line.
    EXPECT_EQ(TryReuseBuffer(4, 4)->GetPixels(), shared) << "the buffer is free again once both renders are done";
    const std::unique_ptr<Bvn2D::IBitmapData> again = TryReuseBuffer(40, 30);
    EXPECT_EQ(again->GetPixels(), shared) << "a smaller image before did not shrink it";
    EXPECT_EQ(again->GetPixels()[again->GetStride() * 30 - 1], 7) << "nor take what it held";
}

} // namespace
