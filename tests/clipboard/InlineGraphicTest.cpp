/*
 * Exercises graphics embedded in text, from stored bytes to drawn pixels and back. The helpers
 * first build drawings, memory blocks and in-memory streams, and the fixture turns these into
 * graphics that the tests save, load, draw into logging ports or import into a paragraph. Large
 * metafiles are rasterised by a worker thread, so many tests queue a job that holds the worker,
 * arrange what waits behind it, and then let it go. Temporary files are checked as differences
 * from a count taken beforehand. Static flags and lists are shared between tests, so a test resets
 * those it reads before it queues a job.
 */
#include <BvnUtils/TempFiles.h>
#include <QmkGfx/Budi.h>
#include <QmkGfx/Image.h>
#include <QmkTxt/FittedText.h>
#include <QmkUtl/DocVersion.h>
#include <Styles/StyleSheet.h>

#include <control/Document.h>
#include <control/Idle.h>
#include <control/Ports.h>
#include <control/TempFiles.h>

#include "clipboard/ClipboardBytes.h"
#include "clipboard/GraphicData.h"
#include "clipboard/GraphicDrawing.h"
#include "clipboard/GraphicFiles.h"
#include "clipboard/GraphicStores.h"
#include "clipboard/ImportImp.h"
#include "clipboard/RasterQueue.h"
#include "support/TextRecords.h"
#include "support/TextStreamHost.h"
#include "support/TextTest.h"

#include <gmock/gmock.h>

#include <chrono>
#include <cstring>
#include <thread>

namespace {

using Bytes = std::vector<uint8_t>;
using HostControl::PortCall;

// Returns a moveable global block holding a copy of the bytes; the caller frees it with
// GlobalFree.
HGLOBAL BlockOf(const Bytes& bytes)
{
    HGLOBAL block = GlobalAlloc(GHND, bytes.size());
    // An empty vector may have a null data pointer and its block has no memory to lock, so the
    // copy is skipped.
    if (!bytes.empty())
        std::memcpy(GlobalLock(block), bytes.data(), bytes.size());
    GlobalUnlock(block);
    return block;
}

/// A stored drawing of the boxes, filled in blue.
Bytes Boxes(const std::vector<RECT>& boxes, int32_t form = UDI_BLOCKWRITER::k64Bit)
{
    Bytes block;
    // The port is given the address of this local, so it has to be destroyed before the function
    // returns.
    UDI_BLOCKWRITER writer;
    writer.output = BvnUtils::MemStream::Create(block);
    writer.form = form;
    UDIPort* port = UDICreatePort(UdiPortKind::BlockWriter, &writer);
    // The attributes are handed a pointer to this fill; being static, it is still there whenever
    // that pointer is followed.
    static const PLM_FILL fill = PLM_FILL::MakeUniform(CLR_COLORSPEC::MakeRGB(0, 0, 255));
    DISPATTRIB attributes;
    attributes.SetSimpleFill(&fill);
    // Five nodes describe one closed outline: a move, three lines and a last line back to the
    // start, with the closed flag on the first and last node.
    const QmkCrv::NodeType types[] = {QmkCrv::Node::kMove | QmkCrv::Node::kClosed, QmkCrv::Node::kLine,
                                      QmkCrv::Node::kLine, QmkCrv::Node::kLine,
                                      QmkCrv::Node::kLine | QmkCrv::Node::kClosed};
    for (const RECT& box : boxes) {
        // Top is the larger y here. RECT{0, 1000, 1000, 0} gives (0,0), (0,1000), (1000,1000),
        // (1000,0) and (0,0) again, so the number of points matches the number of types.
        const POINT points[] = {{box.left, box.bottom}, {box.left, box.top}, {box.right, box.top},
                                {box.right, box.bottom}, {box.left, box.bottom}};
        UDIPolyCurve(port, attributes, 5, points, types, box, box);
    }
    UDIDestroyPort(port);
    return block;
}

/// A stored drawing of `squares` filled squares 1000 units wide, in rows of 50 from the bottom left.
Bytes Drawing(int squares, int32_t form = UDI_BLOCKWRITER::k64Bit)
{
    std::vector<RECT> boxes;
    for (int square = 0; square < squares; ++square) {
        // Fifty squares fill a row. Square 51 gets left 1000 and bottom 1000, hence RECT{1000,
        // 2000, 2000, 1000}; 2000 squares make 40 rows, a drawing of 50000 by 40000 units.
        const int32_t left = square % 50 * 1000;
        const int32_t bottom = square / 50 * 1000;
        boxes.push_back(RECT{left, bottom + 1000, left + 1000, bottom});
    }
    return Boxes(boxes, form);
}

/// A text stream in memory, as the host's reader and writer see it.
struct MemoryIO
{
    Bytes bytes;
    // Moved on by Read alone; Write appends at the end whatever the position is.
    size_t position = 0;
    // Neither callback touches this. The tests pass its address to the save and load calls, which
    // keep their own tally in it.
    int count = 0;
    /// The most that one read asked for.
    int largestRead = 0;

    // Appends the block and reports success with 1; the block type plays no part.
    static int Write(void* context, const void* block, int length, TEXTIO_BlockType)
    {
        auto& io = *static_cast<MemoryIO*>(context);
        const auto* first = static_cast<const uint8_t*>(block);
        io.bytes.insert(io.bytes.end(), first, first + length);
        return 1;
    }
    // Reads everything asked for or nothing: a request beyond the end returns 0, copies no bytes
    // and leaves the position where it was.
    static int Read(void* context, void* block, int length, TEXTIO_BlockType)
    {
        auto& io = *static_cast<MemoryIO*>(context);
        // Noted before the length is checked, so that a request which then fails is recorded too.
        io.largestRead = std::max(io.largestRead, length);
        const auto size = static_cast<size_t>(length);
        // Comparing with the remainder avoids a sum that could overflow. With 9 bytes and position
        // 6, a request for 4 exceeds the 3 left and is refused; a negative length turns into a
        // huge size and is refused as well.
        if (size > io.bytes.size() - io.position)
            return 0;
        std::memcpy(block, io.bytes.data() + io.position, size);
        io.position += size;
        return 1;
    }
};

// Host callback that answers 0 to every request.
int AnswerNothing(HWND, UINT, TXT_HostRequest, void*)
{
    return 0;
}

// Counts the logged events of one kind, as an unsigned number that compares with literals such as
// 1u without a sign mismatch.
size_t Count(const std::vector<HostControl::PortEvent>& log, PortCall call)
{
    return static_cast<size_t>(
        std::count_if(log.begin(), log.end(), [call](const auto& event) { return event.call == call; }));
}

// Fixture for graphics without a text around them. It lends its document and a callback to the
// engine state for as long as the test lives, and its helpers make, save, reload and draw
// graphics.
class InlineGraphicTest : public TextTest
{
protected:
    InlineGraphicTest()
    {
        m_info->initData.document = &m_document;
        m_info->initData.callback = &AnswerNothing;
    }
    ~InlineGraphicTest() override
    {
        // The member document is destroyed before the base class is, so the engine state must let
        // go of its address here.
        m_info->initData.document = nullptr;
        m_info->initData.callback = nullptr;
    }

    EmbeddedGraphic Image(int32_t width, int32_t height)
    {
        // The block is freed again below, before the graphic is used, so the tests also rely on
        // the graphic having taken what it needs from the DIB in its constructor.
        HGLOBAL dib = BlockOf(RedDib(width, height));
        EmbeddedGraphic graphic = EmbeddedGraphic::Adopt(
            new EG_UDIIMG(dib, *m_info, ColorSystem::ColorContext::GetApplicationDefaultColorContext()));
        GlobalFree(dib);
        return graphic;
    }

    // Builds the graphic from a stored drawing; a block that cannot be read, such as an empty one,
    // ends in an EG_Data_Exception.
    EmbeddedGraphic Metafile(const Bytes& block)
    {
        return LoadMetafileGraphic(BvnUtils::MemStream::Open(block), *m_info);
    }

    // Saves into a fresh stream. The version decides the form in which a metafile is written, and
    // the tally is left in count for the caller to check.
    static MemoryIO Saved(const EmbeddedGraphic& graphic, int version)
    {
        MemoryIO io;
        EXPECT_TRUE(graphic->Save(&io, &MemoryIO::Write, &io.count, version));
        return io;
    }

    // Rewinds the stream and its tally first, so the result of Saved can be passed straight in.
    // Data that cannot be loaded gives an empty graphic instead of an exception.
    EmbeddedGraphic Loaded(MemoryIO& io)
    {
        io.position = 0;
        io.count = 0;
        return EmbeddedGraphic::Adopt(EG_Data_Base::LoadNoThrow(&io, &MemoryIO::Read, &io.count, *m_info));
    }

    // Draws the graphic into the box. The document is the one named by the idle event once a
    // raster made in the background is ready.
    static bool Draw(const EmbeddedGraphic& graphic, UDIPort* port, const RECT& box, IBavinCmn_Doc* document = nullptr)
    {
        return graphic->Draw(port, box, MATRIX{}, 0, FitToPathAPI::FitTxtScaleData{}, document);
    }

    HostControl::Document m_document;
};

TEST(RasterSizeTest, PicksTheNearerSizeAndTheSmallerWhenHalfway)
{
    // 24 lies 8 from both 16 and 32 and goes to the smaller, while 25 is 7 from 32 and 9 from 16.
    // Likewise 48 gives 32 and 49 gives 64. Values outside the range end at its edges: 1 gives 16
    // and 2000 gives 512.
    const std::pair<int32_t, int32_t> cases[] = {{1, 16},   {16, 16},  {24, 16},  {25, 32},   {48, 32},
                                                 {49, 64},  {100, 128}, {512, 512}, {2000, 512}};
    for (const auto& [pixels, size] : cases)
        EXPECT_EQ(EG_BUDI::kRasterSizes[RasterSizeIndex(pixels)], size) << pixels;
}

TEST_F(InlineGraphicTest, ImagesOf128PixelsOrMoreLiveInTemporaryFiles)
{
    const int64_t before = HostControl::TemporaryFilesHeld();
    {
        // One pixel below the limit in its longer side, so no file is made.
        const EmbeddedGraphic small = Image(127, 40);
        EXPECT_EQ(HostControl::TemporaryFilesHeld(), before);
        // A single side of 128 is enough: this image has one row and still gets a file.
        const EmbeddedGraphic thin = Image(128, 1);
        EXPECT_EQ(HostControl::TemporaryFilesHeld(), before + 1);
        // Extents are in pixels with the top above the bottom, so the height of 1 appears as the
        // second value.
        EXPECT_EQ(thin->GetExtents(), (RECT{0, 1, 128, 0}));
        // The proportion is 128 to 1: a height of 2 gives 2 * 128 / 1 = 256, and the next check
        // goes the other way, 256 * 1 / 128 = 2.
        EXPECT_EQ(thin->GetWidthForHeight(2), 256);
        EXPECT_EQ(thin->GetHeightForWidth(256), 2);
    }
    // Both graphics ended with the inner scope, and the file went with its graphic.
    EXPECT_EQ(HostControl::TemporaryFilesHeld(), before);
}

TEST_F(InlineGraphicTest, ProportionsOfExtremeExtentsSaturate)
{
    // The box spans 4,000,000,000 units, more than the 2,147,483,647 an int32_t can hold, so the
    // width itself has to be worked out in a wider type.
    const int32_t kFar = 2'000'000'000;
    const EmbeddedGraphic wide = Metafile(Boxes({RECT{-kFar, 1000, kFar, 0}}));
    ASSERT_EQ(wide->GetExtents(), (RECT{-kFar, 1000, kFar, 0}));
    // 1000 * 4,000,000,000 / 1000 does not fit and stops at the largest int32_t; the height below,
    // 1000 * 1000 / 4,000,000,000, comes to less than one unit and gives 0.
    EXPECT_EQ(wide->GetWidthForHeight(1000), std::numeric_limits<int32_t>::max());
    EXPECT_EQ(wide->GetHeightForWidth(1000), 0);
    const EmbeddedGraphic tall = Metafile(Boxes({RECT{0, kFar, 1000, -kFar}}));
    EXPECT_EQ(tall->GetHeightForWidth(1000), std::numeric_limits<int32_t>::max());
    EXPECT_EQ(tall->GetWidthForHeight(1000), 0);
}

TEST_F(InlineGraphicTest, AnImageThatCannotGoToAFileStaysInMemory)
{
    // Has to be in place before the image is made, because that is when its pixels would go to a
    // file.
    const HostControl::ScopedTemporaryFileRefusal refusal;
    // At 300 pixels wide this image is above the limit for files, so it reaches the refused path.
    const EmbeddedGraphic graphic = Image(300, 20);
    UDIPort* port = HostControl::CreateTestPort({});
    EXPECT_TRUE(graphic->PlayToPort(port));
    UDIDestroyPort(port);
}

TEST(ImageStoreTest, OneStoreIsLockedAtATimeAndADyingStoreIsForgotten)
{
    const auto colors = ColorSystem::ColorContext::GetApplicationDefaultColorContext();
    // Makes a new green image of 200 by 2 pixels at each call, so that each store gets one of its
    // own and the comparison below has a fresh copy.
    const auto image = [] {
        UdiImagePtr made(new UDIIMG{200, 2, std::vector<uint32_t>(400, 0xFF00FF00), {}});
        return made;
    };
    std::unique_ptr<UDIIMG_Store> first = UDIIMG_Store::Make(image(), 128, colors);
    const std::unique_ptr<UDIIMG_Store> second = UDIIMG_Store::Make(image(), 128, colors);
    ASSERT_NE(first->Lock(), nullptr);
    // Locking the second store takes the lock from the first, which the two IsLocked checks below
    // confirm.
    UDIIMG* read = second->Lock();
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->pixels, image()->pixels);
    EXPECT_FALSE(first->IsLocked());
    EXPECT_TRUE(second->IsLocked());

    // Makes the first store the locked one again, so that the reset destroys it in just that
    // state.
    ASSERT_NE(first->Lock(), nullptr);
    first.reset();
    // The next lock must not reach the store that died while it was the locked one.
    EXPECT_NE(second->Lock(), nullptr);
}

TEST_F(InlineGraphicTest, AnImageKeepsItsPixelsThroughSaveAndLoad)
{
    const EmbeddedGraphic graphic = Image(300, 20);
    MemoryIO io = Saved(graphic, 14);
    // For an image the tally covers the whole stream, tag included; a metafile is tallied
    // differently.
    EXPECT_EQ(io.count, static_cast<int>(io.bytes.size()));
    const EmbeddedGraphic loaded = Loaded(io);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->GetTypeTag(), EG_Data_Interface::TypeTag::Image);
    EXPECT_EQ(loaded->GetExtents(), graphic->GetExtents());
    // Loaded set the tally back to 0, so this shows that loading counted the same number of bytes
    // as saving did.
    EXPECT_EQ(io.count, static_cast<int>(io.bytes.size()));
    // Saving the loaded image again must give the same bytes, which covers its header as well as
    // its pixels.
    EXPECT_EQ(Saved(loaded, 14).bytes, io.bytes);

    // Drawn into a raster of its own size, it shows red everywhere.
    HostControl::PortSetup setup;
    // 300 by 20 pixels over a page of 300 by 20 units makes one pixel per unit, so no scaling
    // blurs the result.
    setup.width = 300;
    setup.height = 20;
    setup.page = RECT{0, 20, 300, 0};
    UDIPort* port = HostControl::CreateTestPort(setup);
    EXPECT_TRUE(loaded->PlayToPort(port));
    const HostControl::PortImage pixels = HostControl::PortPixels(port);
    UDIDestroyPort(port);
    ASSERT_EQ(pixels.pixels.size(), 6000u);
    // One pixel in the middle is sampled; the value is opaque red with alpha in the top byte.
    EXPECT_EQ(pixels.At(150, 10), 0xFFFF0000u);
}

TEST_F(InlineGraphicTest, AMetafileIsSavedInTheFormTheStreamVersionKnows)
{
    const Bytes block = Drawing(3);
    // The test rests on the drawing starting out in the 64-bit form, as otherwise the older
    // version would have nothing to convert.
    ASSERT_TRUE(BUDI_IsBUDI64(BvnUtils::MemStream::Open(block)));
    const EmbeddedGraphic graphic = Metafile(block);
    EXPECT_EQ(graphic->GetExtents(), (RECT{0, 1000, 3000, 0}));

    // Six bytes come before the drawing, a two-byte tag and a four-byte length; dropping them
    // leaves bytes that can be compared with a stored block.
    const auto body = [](const MemoryIO& io) { return Bytes(io.bytes.begin() + 6, io.bytes.end()); };
    // Version 12 takes the 64-bit form, so the block goes out byte for byte as it came in.
    const MemoryIO current = Saved(graphic, 12);
    EXPECT_EQ(body(current), block);
    // Only the tag counts when writing.
    EXPECT_EQ(current.count, 2);

    // Version 11 is the last one before the change and gets the 32-bit form. The result must equal
    // the same drawing written in that form from the start, not merely be readable.
    MemoryIO older = Saved(graphic, 11);
    const Bytes narrow = body(older);
    EXPECT_FALSE(BUDI_IsBUDI64(BvnUtils::MemStream::Open(narrow)));
    EXPECT_EQ(narrow, Drawing(3, UDI_BLOCKWRITER::k32Bit));

    const EmbeddedGraphic loaded = Loaded(older);
    ASSERT_TRUE(loaded);
    // Loading tallies the two bytes of the tag and the drawing, but not the four bytes of the
    // length.
    EXPECT_EQ(older.count, static_cast<int>(2 + narrow.size()));
    EXPECT_EQ(loaded->GetExtents(), graphic->GetExtents());
}

TEST_F(InlineGraphicTest, DamagedGraphicDataLoadsAsNothingAndLeavesNoFiles)
{
    // The graphic is a temporary that ends with this statement, so its file is already gone when
    // the count is taken on the next line.
    MemoryIO whole = Saved(Metafile(Drawing(3)), 12);
    const int64_t before = HostControl::TemporaryFilesHeld();
    // The cuts fall inside the tag, inside the length, right after the header, in the middle of
    // the drawing and one byte before its end.
    const size_t cuts[] = {1, 4, 6, whole.bytes.size() / 2, whole.bytes.size() - 1};
    for (const size_t cut : cuts) {
        MemoryIO io{Bytes(whole.bytes.begin(), whole.bytes.begin() + static_cast<std::ptrdiff_t>(cut))};
        EXPECT_FALSE(Loaded(io)) << cut;
        // Load is called directly below, without the rewinding that Loaded does, and must start
        // again at the tag.
        io.position = 0;
        // Without a whole tag there is no graphic to speak of; a damaged body is an error.
        if (cut > 2) {
            EXPECT_THROW(EG_Data_Base::Load(&io, &MemoryIO::Read, &io.count, *m_info), EG_Data_Exception) << cut;
        }
    }
    // A length far beyond what follows fails at the first short read.
    MemoryIO forged{Bytes{0, 0, 0xFF, 0xFF, 0xFF, 0x7F, 1, 2, 3}};
    // The length bytes stand for 2,147,483,647 while three bytes follow. The data has to be
    // fetched in pieces of at most 1 << 20 bytes, so that a false length cannot ask for that much
    // memory at once.
    EXPECT_FALSE(Loaded(forged));
    EXPECT_LE(forged.largestRead, 1 << 20) << "the stored length decides no read";
    // A whole tag, but of a kind that no graphic has, gives an empty graphic too.
    MemoryIO unknown{Bytes{7, 0}};
    EXPECT_FALSE(Loaded(unknown));
    // Loads that broke off halfway must have removed whatever files they had begun.
    EXPECT_EQ(HostControl::TemporaryFilesHeld(), before);
    EXPECT_THROW(Metafile({}), EG_Data_Exception);
}

TEST_F(InlineGraphicTest, PortsGetARasterAPlaceholderOrTheVectors)
{
    const EmbeddedGraphic graphic = Metafile(Drawing(2));
    // The drawing is 2000 by 1000 units and the box 4000 by 2000, so it is drawn at twice its
    // size.
    const RECT box{0, 2000, 4000, 0};

    HostControl::PortSetup display;
    // 40 pixels over 4000 units make 100 units per pixel. Pixel (10, 10) thus lies at x 1000,
    // inside the first square, which covers 0 to 2000 after scaling.
    display.width = 40;
    display.height = 20;
    display.page = box;
    UDIPort* port = HostControl::CreateTestPort(display);
    EXPECT_TRUE(Draw(graphic, port, box));
    const auto shown = HostControl::PortLog(port);
    EXPECT_EQ(Count(shown, PortCall::DrawImage), 1u);
    EXPECT_EQ(Count(shown, PortCall::PolyCurve), 0u);
    // The small block was rasterised at once: its blue shows, in a raster of the nearest size.
    EXPECT_EQ(HostControl::PortPixels(port).At(10, 10), 0xFF0000FFu);
    UDIDestroyPort(port);

    struct Case
    {
        int32_t type;
        // How often each call is expected in the log of a port of this type.
        size_t images, mappings, curves;
    };
    // A print port plays the two squares as vectors; a placeholder port outlines the box.
    const Case cases[] = {{UdiPortType::kSecondary, 0, 1, 2}, {UdiPortType::kPlaceholder, 0, 0, 1}};
    // Each case has a port of its own, so its log holds the calls of one draw. The print port
    // pushes one mapping mode to fit the drawing to the box and draws a curve per square; the
    // placeholder port needs one curve and no mapping.
    for (const Case& expected : cases) {
        HostControl::PortSetup setup;
        setup.type = expected.type;
        port = HostControl::CreateTestPort(setup);
        EXPECT_TRUE(Draw(graphic, port, box));
        const auto log = HostControl::PortLog(port);
        EXPECT_EQ(Count(log, PortCall::DrawImage), expected.images) << expected.type;
        EXPECT_EQ(Count(log, PortCall::PushMappingMode), expected.mappings) << expected.type;
        EXPECT_EQ(Count(log, PortCall::PolyCurve), expected.curves) << expected.type;
        UDIDestroyPort(port);
    }
}

TEST_F(InlineGraphicTest, ALargeMetafileShowsAPlaceholderUntilItsRasterIsReady)
{
    const Bytes block = Drawing(2000);
    // A smaller block would be rasterised during the draw and the placeholder would not be seen,
    // so the test stops here if the drawing is too small.
    ASSERT_GE(block.size(), EG_BUDI::kLargeBlockBytes);
    const EmbeddedGraphic graphic = Metafile(block);
    const RECT box{0, 40000, 50000, 0};
    HostControl::PortSetup display;
    // The page is 52000 by 42000 units, a margin of 1000 around the box. At 500 units per pixel
    // the box covers 100 by 80 pixels.
    display.width = 104;
    display.height = 84;
    display.page = RECT{-1000, 41000, 51000, -1000};
    UDIPort* port = HostControl::CreateTestPort(display);

    // Takes away events that earlier tests left behind, so that the count of exactly one below
    // belongs to this draw.
    HostControl::RunIdle();
    // No raster exists yet: this draw asks for one and outlines the box, which is the single curve
    // in the log.
    EXPECT_TRUE(Draw(graphic, port, box, &m_document));
    auto log = HostControl::PortLog(port);
    EXPECT_EQ(Count(log, PortCall::PolyCurve), 1u);
    EXPECT_EQ(Count(log, PortCall::DrawImage), 0u);

    std::vector<AppEvent> events;
    // Polls for 2000 rounds of 5 ms, about ten seconds, and stops at the first event, since the
    // worker finishes at a time of its own.
    for (int wait = 0; wait < 2000 && events.empty(); ++wait) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        events = HostControl::RunIdle();
    }
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].name, u"6b34ea1c-5688-b9aa-452b-02656e4f2374");
    // The event names the document given to Draw, which is how the host learns what to redraw.
    EXPECT_EQ(events[0].document, &m_document);
    EXPECT_EQ(events[0].hostObject, &m_document);

    // The log goes on growing from draw to draw; without this the outline drawn earlier would be
    // counted again.
    HostControl::ClearPortLog(port);
    EXPECT_TRUE(Draw(graphic, port, box, &m_document));
    log = HostControl::PortLog(port);
    EXPECT_EQ(Count(log, PortCall::DrawImage), 1u);
    EXPECT_EQ(Count(log, PortCall::PolyCurve), 0u);
    UDIDestroyPort(port);

    // A print port plays every square of it, whatever its size.
    HostControl::PortSetup print;
    print.type = UdiPortType::kSecondary;
    port = HostControl::CreateTestPort(print);
    EXPECT_TRUE(Draw(graphic, port, box, &m_document));
    log = HostControl::PortLog(port);
    EXPECT_EQ(Count(log, PortCall::DrawImage), 0u);
    // One curve for each square shows that the vectors were played, although a raster is ready by
    // now.
    EXPECT_EQ(Count(log, PortCall::PolyCurve), 2000u);
    UDIDestroyPort(port);
}

TEST_F(InlineGraphicTest, AGraphicDestroyedWhileItsRasterIsMadeWaitsForTheTask)
{
    // 4000 squares make 80 rows, so rasterising takes long enough for a graphic to be destroyed in
    // the middle of it.
    const Bytes block = Drawing(4000);
    HostControl::PortSetup display;
    display.width = 104;
    display.height = 164;
    display.page = RECT{-1000, 81000, 51000, -1000};
    UDIPort* port = HostControl::CreateTestPort(display);
    const int64_t before = HostControl::TemporaryFilesHeld();
    for (int round = 0; round < 5; ++round) {
        EmbeddedGraphic graphic = Metafile(block);
        Draw(graphic, port, RECT{0, 80000, 50000, 0});
        // Waits of 0 to 4 ms let the destruction meet the job at different stages, from still
        // queued to running or done.
        std::this_thread::sleep_for(std::chrono::milliseconds(round));
        // Gives up the graphic here, so its destructor has to deal with the job before the next
        // round starts.
        graphic = {};
    }
    EXPECT_EQ(HostControl::TemporaryFilesHeld(), before);
    UDIDestroyPort(port);
    // Jobs that did finish may have left events, which are taken away here so that they do not
    // turn up in a later test.
    HostControl::RunIdle();
}

/// Jobs whose tasks record the order they run in; the first of them holds the worker until it is let go.
struct RecordedJobs
{
    // Guards order, which the worker writes and the test reads.
    static inline std::mutex lock;
    static inline std::vector<int32_t> order;
    // While set, keeps Hold running and with it the worker busy, so that jobs queued meanwhile
    // have to wait.
    static inline std::atomic<bool> holding{false};
    // Set by Hold and Watch on the worker; a test that has seen it knows the job is running and no
    // longer queued.
    static inline std::atomic<bool> started{false};
    // Tells whether Hold ended because of a cancel request rather than because it was let go.
    static inline std::atomic<bool> sawCancel{false};

    static void Record(EG_Data_Base::EG_ThreadInfo& job, const std::atomic<bool>*)
    {
        const std::lock_guard guard(lock);
        // The priority serves as the job's mark in the list, so a test gives its jobs different
        // priorities where the order matters.
        order.push_back(job.GetPriority());
    }
    // Like Record, but takes a millisecond first, so that other threads find a job running.
    static void Pause(EG_Data_Base::EG_ThreadInfo& job, const std::atomic<bool>* cancel)
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        Record(job, cancel);
    }
    // Stays at -1 until Watch has been cancelled, a value no real count can have.
    static inline std::atomic<int64_t> filesWhenCancelled{-1};
    /// Runs until it is cancelled, and notes how many temporary files there are then.
    static void Watch(EG_Data_Base::EG_ThreadInfo&, const std::atomic<bool>* cancel)
    {
        started = true;
        while (!*cancel)
            std::this_thread::yield();
        // Taken after the cancel request but before the task returns, which is the moment when the
        // graphic's destructor is waiting for it.
        filesWhenCancelled = HostControl::TemporaryFilesHeld();
    }
    static void Hold(EG_Data_Base::EG_ThreadInfo&, const std::atomic<bool>* cancel)
    {
        started = true;
        // Ends on either condition, so a graphic can be destroyed even while holding is still set.
        while (holding && !*cancel)
            std::this_thread::yield();
        sawCancel = cancel->load();
    }
};

// Spins without a time limit, so the job that sets the flag must have been queued before the call.
void WaitFor(const std::atomic<bool>& flag)
{
    while (!flag)
        std::this_thread::yield();
}

TEST_F(InlineGraphicTest, JobsRunByPriorityNewestFirstAndEqualJobsMerge)
{
    const EmbeddedGraphic holder = Image(2, 2);
    const EmbeddedGraphic owners[] = {Image(2, 2), Image(2, 2), Image(2, 2)};
    const auto owner = [](const EmbeddedGraphic& graphic) { return static_cast<EG_Data_Base*>(graphic.Get()); };
    // The statics may hold values from another test. In particular holding must be set before Hold
    // is queued, or the job would end at once and free the worker too early.
    RecordedJobs::order.clear();
    RecordedJobs::started = false;
    RecordedJobs::holding = true;
    QueueRasterJob(std::make_unique<EG_Data_Base::EG_ThreadInfo>(owner(holder), 99, &RecordedJobs::Hold));
    // Only from here on is it certain that the jobs below wait in the queue together and are
    // ordered there, not run as they come.
    WaitFor(RecordedJobs::started);

    QueueRasterJob(std::make_unique<EG_Data_Base::EG_ThreadInfo>(owner(owners[0]), 45, &RecordedJobs::Record));
    QueueRasterJob(std::make_unique<EG_Data_Base::EG_ThreadInfo>(owner(owners[1]), 50, &RecordedJobs::Record));
    QueueRasterJob(std::make_unique<EG_Data_Base::EG_ThreadInfo>(owner(owners[2]), 51, &RecordedJobs::Record));
    // The same work again for the first owner: it merges and moves up with the higher priority.
    QueueRasterJob(std::make_unique<EG_Data_Base::EG_ThreadInfo>(owner(owners[0]), 52, &RecordedJobs::Record));
    // A job without an owner is dropped: with priority 60 it would come first, yet the expected
    // list has no 60.
    QueueRasterJob(std::make_unique<EG_Data_Base::EG_ThreadInfo>(nullptr, 60, &RecordedJobs::Record));
    // Lets the worker go on. The job of 45 was merged into the one of 52, which leaves 52, 51 and
    // 50 to run in that order.
    RecordedJobs::holding = false;
    for (int wait = 0; wait < 2000; ++wait) {
        {
            const std::lock_guard guard(RecordedJobs::lock);
            if (RecordedJobs::order.size() >= 3)
                break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // Leaves time for a job too many, such as the unmerged 45, to run and spoil the list.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    const std::lock_guard guard(RecordedJobs::lock);
    EXPECT_THAT(RecordedJobs::order, testing::ElementsAre(52, 51, 50));
}

TEST_F(InlineGraphicTest, RasterJobsOfOneGraphicMergeBySize)
{
    const EmbeddedGraphic graphic = Metafile(Drawing(1));
    auto* owner = static_cast<EG_BUDI*>(graphic.Get());
    const auto colors = ColorSystem::ColorContext::GetApplicationDefaultColorContext();
    HostControl::Document other;
    // These jobs are built directly and not queued, so merging is tested without the worker.
    EG_BUDI::BUDI_ThreadInfo hidden(owner, EG_BUDI::kHiddenPriority, &EG_BUDI::PlayBUDIToImage_TCB, 2, &m_document,
                                    nullptr, colors);
    const EG_BUDI::BUDI_ThreadInfo visible(owner, EG_BUDI::kVisiblePriority, &EG_BUDI::PlayBUDIToImage_TCB, 2,
                                           &other, nullptr, colors);
    // Differs from the visible job in the raster size alone, 3 instead of 2, and that is enough to
    // rule out a merge.
    const EG_BUDI::BUDI_ThreadInfo larger(owner, EG_BUDI::kVisiblePriority, &EG_BUDI::PlayBUDIToImage_TCB, 3,
                                          &other, nullptr, colors);
    EXPECT_FALSE(hidden.CanMerge(larger));
    ASSERT_TRUE(hidden.CanMerge(visible));
    hidden.Merge(visible);
    // Merging the same job twice must not list its document twice.
    hidden.Merge(visible);
    // The merged job takes the higher of the two priorities, so a hidden graphic that comes into
    // view moves forward.
    EXPECT_EQ(hidden.GetPriority(), EG_BUDI::kVisiblePriority);
    EXPECT_THAT(hidden.GetDocuments(), testing::ElementsAre(&m_document, &other));
}

/// The idle events that arrive within ten seconds, once there are `wanted` of them.
std::vector<AppEvent> EventsOnIdle(size_t wanted)
{
    std::vector<AppEvent> events;
    // Gives up after 2000 rounds of 5 ms and may then return fewer events than wanted; one round
    // can also bring more. Callers therefore check the number themselves.
    for (int wait = 0; wait < 2000 && events.size() < wanted; ++wait) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        for (AppEvent& event : HostControl::RunIdle())
            events.push_back(std::move(event));
    }
    return events;
}

// Keeps the order in which the events arrived, since that order shows which job ran first.
std::vector<const IBavinCmn_Doc*> DocumentsOf(const std::vector<AppEvent>& events)
{
    std::vector<const IBavinCmn_Doc*> documents;
    for (const AppEvent& event : events)
        documents.push_back(event.document);
    return documents;
}

/// A display port of 100 pixels across a page of 50000 units, where a large drawing gets the raster of 128 pixels.
UDIPort* DisplayPort()
{
    HostControl::PortSetup display;
    // The page is 52000 units wide, so 104 pixels make 500 units per pixel. A box of 50000 units
    // covers 100 pixels, and 128 is nearer to that than 64. The caller destroys the port.
    display.width = 104;
    display.height = 84;
    display.page = RECT{-1000, 41000, 51000, -1000};
    return HostControl::CreateTestPort(display);
}

TEST_F(InlineGraphicTest, RepeatedDrawsAtOneSizeMakeOneJobAndVisibleGraphicsGoFirst)
{
    const Bytes block = Drawing(2000);
    const EmbeddedGraphic hidden = Metafile(block);
    const EmbeddedGraphic shown = Metafile(block);
    const RECT onPage{0, 40000, 50000, 0};
    // Starts at x 200000, far beyond the page's right edge at 51000, but has the same size as the
    // other box, so just the visibility differs.
    const RECT offPage{200000, 240000, 250000, 200000};
    HostControl::Document first, second, third;
    UDIPort* port = DisplayPort();
    HostControl::RunIdle();

    // The worker is held, so that every draw below finds the jobs of the draws before it still queued.
    const EmbeddedGraphic holder = Image(2, 2);
    RecordedJobs::started = false;
    RecordedJobs::holding = true;
    QueueRasterJob(std::make_unique<EG_Data_Base::EG_ThreadInfo>(static_cast<EG_Data_Base*>(holder.Get()), 99,
                                                                 &RecordedJobs::Hold));
    WaitFor(RecordedJobs::started);
    // The hidden graphic is drawn first and would be first in a plain queue; it must come last
    // because of its lower priority.
    EXPECT_TRUE(Draw(hidden, port, offPage, &first));
    EXPECT_TRUE(Draw(shown, port, onPage, &second));
    EXPECT_TRUE(Draw(shown, port, onPage, &third));
    // Repeats the first draw with the same document, which must neither add a job nor announce the
    // raster to that document twice.
    EXPECT_TRUE(Draw(hidden, port, offPage, &first));
    RecordedJobs::holding = false;

    // One job per graphic, each telling every document it was drawn for once; the visible one runs first.
    const std::vector<AppEvent> events = EventsOnIdle(3);
    // Gives a surplus job time to finish, so that the check for leftover events below means
    // something.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_THAT(DocumentsOf(events), testing::ElementsAre(&second, &third, &first));
    // Counts both events still waiting and those handed out now; either would mean a second job or
    // a document told twice.
    EXPECT_EQ(HostControl::PendingIdleEvents() + HostControl::RunIdle().size(), 0u);
    UDIDestroyPort(port);
}

TEST_F(InlineGraphicTest, AnotherEngineStateEndingLetsTheRasterBeMade)
{
    const EmbeddedGraphic graphic = Metafile(Drawing(2000));
    UDIPort* port = DisplayPort();
    HostControl::RunIdle();
    // Asks for the raster first, so that its job is under way or waiting when the other engine
    // state comes and goes.
    EXPECT_TRUE(Draw(graphic, port, RECT{0, 40000, 50000, 0}, &m_document));

    // As copying a single glyph does, with an engine state of its own.
    TEXTINITDATA data{};
    TEXTINFO* other = QmkTxt::Text::Initialize(&data);
    ASSERT_NE(other, nullptr);
    // Ending one engine state must not stop the worker or drop jobs that belong to graphics of
    // another.
    QmkTxt::Text::Shutdown(other);

    EXPECT_EQ(EventsOnIdle(1).size(), 1u);
    HostControl::ClearPortLog(port);
    EXPECT_TRUE(Draw(graphic, port, RECT{0, 40000, 50000, 0}, &m_document));
    // The raster is there and is used, so the event was not sent for a job that had been given up.
    EXPECT_EQ(Count(HostControl::PortLog(port), PortCall::DrawImage), 1u);
    UDIDestroyPort(port);
}

TEST_F(InlineGraphicTest, DestroyingAGraphicCancelsItsQueuedJobsAndWaitsForTheRunningOne)
{
    EmbeddedGraphic running = Image(2, 2);
    EmbeddedGraphic queued = Image(2, 2);
    RecordedJobs::order.clear();
    RecordedJobs::started = false;
    RecordedJobs::sawCancel = false;
    RecordedJobs::holding = true;
    QueueRasterJob(std::make_unique<EG_Data_Base::EG_ThreadInfo>(static_cast<EG_Data_Base*>(running.Get()), 10,
                                                                 &RecordedJobs::Hold));
    WaitFor(RecordedJobs::started);
    // Cannot start yet, as Hold occupies the worker.
    QueueRasterJob(std::make_unique<EG_Data_Base::EG_ThreadInfo>(static_cast<EG_Data_Base*>(queued.Get()), 10,
                                                                 &RecordedJobs::Record));
    // Returns although the worker is still held, so the queued job is taken out of the queue and
    // not waited for.
    queued = {};
    // Holding is still set, so the cancel flag is all that can end the task; the destructor has to
    // raise it and then wait.
    running = {};
    // The destructor came back only once the task had seen the flag.
    EXPECT_TRUE(RecordedJobs::sawCancel);
    RecordedJobs::holding = false;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    const std::lock_guard guard(RecordedJobs::lock);
    // The queued job would have left its priority here; an empty list after the pause shows that
    // it was taken out for good.
    EXPECT_TRUE(RecordedJobs::order.empty());
}

TEST_F(InlineGraphicTest, AGraphicBeingDestroyedKeepsItsFileUntilItsTaskHasEnded)
{
    // A metafile is used because it keeps its drawing in a temporary file, which the counts below
    // follow.
    EmbeddedGraphic graphic = Metafile(Drawing(2));
    RecordedJobs::started = false;
    RecordedJobs::filesWhenCancelled = -1;
    QueueRasterJob(std::make_unique<EG_Data_Base::EG_ThreadInfo>(static_cast<EG_Data_Base*>(graphic.Get()), 10,
                                                                 &RecordedJobs::Watch));
    WaitFor(RecordedJobs::started);
    // Counted while the task runs, so the graphic's file is included.
    const int64_t held = HostControl::TemporaryFilesHeld();
    graphic = {};
    // The task saw as many files as before the destruction, so the file was not removed under a
    // task that might still read it. Once the destructor is back, one file fewer is left.
    EXPECT_EQ(RecordedJobs::filesWhenCancelled, held);
    EXPECT_EQ(HostControl::TemporaryFilesHeld(), held - 1);
}

TEST_F(InlineGraphicTest, GraphicsDestroyedWhileOthersAreRasterisedLeaveTheWorkerSound)
{
    std::vector<EmbeddedGraphic> owners;
    for (int index = 0; index < 20; ++index)
        owners.push_back(Image(2, 2));
    RecordedJobs::order.clear();
    // Twenty jobs of about a millisecond each keep the worker changing from job to job during the
    // loop below.
    for (const EmbeddedGraphic& owner : owners)
        QueueRasterJob(std::make_unique<EG_Data_Base::EG_ThreadInfo>(static_cast<EG_Data_Base*>(owner.Get()), 10,
                                                                     &RecordedJobs::Pause));
    // Each of these looks at the job that runs as it goes, while the worker finishes one job after another.
    for (int round = 0; round < 400; ++round)
        EmbeddedGraphic passing = Image(2, 2);
    // Each destructor cancels its queued job or waits for its running one, so no task writes to
    // the list after this.
    owners.clear();
    const std::lock_guard guard(RecordedJobs::lock);
    // Twenty is the upper bound, because jobs cancelled while still queued leave no entry.
    EXPECT_LE(RecordedJobs::order.size(), 20u);
}

// Adds a text with a caret to the fixture, so that pictures can be imported through the clipboard
// code and then found in the paragraph.
class PictureImportTest : public InlineGraphicTest
{
protected:
    TextImp& Text()
    {
        TextImp& text = ParagraphText({u"AB"});
        // Both ends are at character 1 of paragraph 0: an empty selection between A and B, where
        // an imported picture goes.
        text.GetStreamInfo().selection.SetSelection(QmkTxt::CharRange({0, 1}, {0, 1}));
        return text;
    }
};

TEST_F(PictureImportTest, ADibBecomesOneGraphicCharacterKeptInATemporaryFile)
{
    TextImp& text = Text();
    const int64_t before = HostControl::TemporaryFilesHeld();
    HGLOBAL dib = BlockOf(RedDib(300, 20));
    EXPECT_EQ(text.ImpImport().ImportDib(dib), 1);
    // The import leaves the block with the caller, which frees it here before the inserted graphic
    // is looked at.
    GlobalFree(dib);
    // A graphic takes up one character, which reads as a no-break space in the paragraph's text.
    EXPECT_THAT(ParagraphsOf(text), testing::ElementsAre(u"A\u00A0B"));
    const CHARACTER& inserted = (*text._Paragraphs().All().begin()).Characters().GetAt(1);
    EXPECT_EQ(inserted.Kind(), CharKind::EmbeddedGraphic);
    ASSERT_TRUE(inserted.GetGraphic());
    EXPECT_EQ((*inserted.GetGraphic())->GetExtents(), (RECT{0, 20, 300, 0}));
    EXPECT_EQ(HostControl::TemporaryFilesHeld(), before + 1);
}

/// The colour drawn at the middle of each picture that the text's frame puts on a port: the port's raster shows the
/// frame's top inch, 100 pixels to the inch.
std::vector<uint32_t> ColoursOfDrawnPictures(TextImp& text)
{
    HostControl::PortSetup setup;
    setup.width = 600;
    setup.height = 100;
    // Six inches by one on 600 by 100 pixels. The frame's y runs from 0 at the top down to minus
    // one inch.
    setup.page = RECT{0, 0, 6 * kInch, -kInch};
    UDIPort* port = HostControl::CreateTestPort(setup);
    const DISPATTRIB attributes;
    EXPECT_EQ(text.RenderToUdiPort(port, QmkTxt::FrameID{1}, &attributes), TXT_RESULT::Done);
    const HostControl::PortImage pixels = HostControl::PortPixels(port);
    std::vector<uint32_t> colours;
    for (const HostControl::PortEvent& event : HostControl::PortLog(port)) {
        if (event.call != PortCall::DrawImage)
            continue;
        // Turns the middle of the picture from page units into a pixel column, with kInch / 100
        // units to each pixel.
        const int32_t x = ((event.rect.left + event.rect.right) / 2 - setup.page.left) / (kInch / 100);
        // Page y grows upwards and pixel rows grow downwards, so the middle is subtracted from the
        // top: half an inch down gives row 50.
        const int32_t y = (setup.page.top - (event.rect.top + event.rect.bottom) / 2) / (kInch / 100);
        // A picture whose middle is off the raster still adds an entry, 0, so the number of
        // entries remains the number of pictures drawn.
        colours.push_back(x >= 0 && x < pixels.width && y >= 0 && y < pixels.height ? pixels.At(x, y) : 0);
    }
    UDIDestroyPort(port);
    return colours;
}

TEST_F(PictureImportTest, ADibIsDrawnWithItsPixelsAlsoAfterTheTextIsSavedAndLoaded)
{
    TextImp& text = Text();
    HGLOBAL dib = BlockOf(RedDib(300, 20));
    ASSERT_EQ(text.ImpImport().ImportDib(dib), 1);
    GlobalFree(dib);
    const uint32_t kRed = 0xFFFF0000;
    // Checked before saving as well, so that a failure after loading points to the stream and not
    // to the import.
    EXPECT_THAT(ColoursOfDrawnPictures(text), testing::ElementsAre(kRed));

    const WDocVersion version{22, 0};
    Styles::StyleSheet sheet;
    TextStreamWriterHost writer;
    int count = 0;
    // Data shared by all texts of the engine state goes around the text itself, so the order is
    // BeginSave, Save, EndSave, and loading below follows the same order.
    ASSERT_EQ(QmkTxt::Text::BeginSave(m_info, writer.Context(), &TextStreamWriterHost::Write, &count, version), 1);
    ASSERT_EQ(text.Save(writer.Context(), &TextStreamWriterHost::Write, &count, nullptr, 1, sheet), 1);
    ASSERT_EQ(QmkTxt::Text::EndSave(m_info, writer.Context(), &TextStreamWriterHost::Write, &count), 1);

    // The first text is alive and keeps its file, so the one more expected below belongs to the
    // loaded picture.
    const int64_t before = HostControl::TemporaryFilesHeld();
    TextStreamReaderHost reader(writer.Recorded(), {}, &CopyOfWrittenStyle);
    count = 0;
    ASSERT_EQ(QmkTxt::Text::BeginLoad(m_info, reader.Context(), &TextStreamReaderHost::Read, &count), 1);
    QmkTxt::Text* read = CreateTEXT(m_info, reader.Context(), &TextStreamReaderHost::Read, {}, &count, nullptr, 0, 0);
    ASSERT_NE(read, nullptr);
    TextImp& loaded = Keep(read);
    QmkTxt::Text::EndLoad(m_info, reader.Context(), &TextStreamReaderHost::Read, &count, 0, 0);
    // Gets the same version that the text was saved with, and has to come before the characters
    // are examined.
    loaded.OnLoadedAndRemapped(version);

    EXPECT_THAT(ParagraphsOf(loaded), testing::ElementsAre(u"A\u00A0B"));
    const CHARACTER& graphic = loaded._Character({0, 1});
    EXPECT_EQ(graphic.Kind(), CharKind::EmbeddedGraphic);
    ASSERT_TRUE(graphic.GetGraphic());
    EXPECT_EQ((*graphic.GetGraphic())->GetExtents(), (RECT{0, 20, 300, 0}));
    EXPECT_EQ(HostControl::TemporaryFilesHeld(), before + 1) << "the loaded picture is kept in a file of its own";
    EXPECT_THAT(ColoursOfDrawnPictures(loaded), testing::ElementsAre(kRed));
}

TEST_F(PictureImportTest, APictureForAFullParagraphGoesNowhereAndLeavesNoFile)
{
    // With 32000 characters the paragraph has no room for one more, not even for a picture.
    const std::u16string full(32000, u'x');
    TextImp& text = ParagraphText({full});
    text.GetStreamInfo().selection.SetSelection(QmkTxt::CharRange({0, 1}, {0, 1}));
    const int64_t before = HostControl::TemporaryFilesHeld();
    HGLOBAL dib = BlockOf(RedDib(300, 20));
    // The answer is the number of characters inserted, here 0; the file count below shows that the
    // refused picture kept nothing.
    EXPECT_EQ(text.ImpImport().ImportDib(dib), 0);
    GlobalFree(dib);
    EXPECT_EQ(text._Paragraph(0).NumCharacters(), 32000);
    EXPECT_EQ(text._Character({0, 1}).Kind(), CharKind::Plain);
    EXPECT_EQ(HostControl::TemporaryFilesHeld(), before);
}

TEST_F(PictureImportTest, DamagedPicturesInsertNothing)
{
    TextImp& text = Text();
    // A handle without any bytes must be turned down before something is read from it.
    HGLOBAL empty = BlockOf({});
    EXPECT_EQ(text.ImpImport().ImportBUDIGraphic(empty), 0);
    GlobalFree(empty);
    // Ten bytes are fewer than any DIB header has.
    HGLOBAL notADib = BlockOf(Bytes(10, 1));
    EXPECT_EQ(text.ImpImport().ImportDib(notADib), 0);
    GlobalFree(notADib);
    // 0 is the number that stands for no file.
    EXPECT_EQ(text.ImpImport().ImportBUDIGraphic_ChangeOwner(0), 0);
    EXPECT_THAT(ParagraphsOf(text), testing::ElementsAre(u"AB"));
}

TEST_F(PictureImportTest, AGivenTemporaryFileGoesWithItsGraphic)
{
    TextImp& text = Text();
    const Bytes block = Drawing(2);
    HGLOBAL handle = BlockOf(block);
    // This form of import leaves the handle to the caller, while the one below takes over the file
    // it is given.
    EXPECT_EQ(text.ImpImport().ImportBUDIGraphic(handle), 1);
    GlobalFree(handle);

    const uint32_t file = TMPCreateFileFromMem(block);
    ASSERT_NE(file, 0u);
    EXPECT_EQ(text.ImpImport().ImportBUDIGraphic_ChangeOwner(file), 1);
    EXPECT_THAT(ParagraphsOf(text), testing::ElementsAre(u"A\u00A0\u00A0B"));
    // The file is still there because the graphic now uses it; the test itself does not delete it.
    EXPECT_TRUE(TMPFileExists(file));
    // Removing the text's graphics has to remove the file too, since its ownership passed to the
    // graphic.
    Delete(text);
    EXPECT_FALSE(TMPFileExists(file));
}


/// Hands back, for each graphic it is offered, a file holding the bytes in `replacement`.
struct GraphicSwap
{
    // Static because Replace is passed as a plain function; a test sets it before it starts the
    // change.
    static inline Bytes replacement;
    static inline int offered = 0;

    static int Replace(uint32_t, uint32_t& file, void*)
    {
        ++offered;
        // Makes a new file at each call and keeps no record of it, so disposing of it falls to the
        // code that asked, also when the replacement is refused.
        file = TMPCreateFileFromMem(replacement);
        return 1;
    }
};

// Leaves the fill and outline results untouched and answers 1, so that the change concerns
// graphics alone.
int KeepPaint(const WFillHandle*, const WOutlineHandle*, WFillHandle**, WOutlineHandle**, void*)
{
    return 1;
}

TEST_F(PictureImportTest, AnUnreadableReplacementForAGraphicIsRefusedAndTheGraphicStays)
{
    TextImp& text = Text();
    HGLOBAL handle = BlockOf(Drawing(2));
    ASSERT_EQ(text.ImpImport().ImportBUDIGraphic(handle), 1);
    GlobalFree(handle);
    ASSERT_TRUE(text.BeginEdit(EditMode::TextTool, nullptr, false));
    // Selects all three characters, A, the graphic and B, so exactly one graphic is offered for
    // replacement.
    text.GetStreamInfo().selection.SetSelection(QmkTxt::CharRange({0, 0}, {0, 3}));
    // Looks the character up anew at each call and returns a copy of the extents, because a change
    // may put another graphic in its place and a kept pointer would go stale.
    const auto extentsOfGraphic = [&] {
        const EmbeddedGraphic* graphic = text._Character({0, 1}).GetGraphic();
        return graphic && *graphic ? std::optional((*graphic)->GetExtents()) : std::nullopt;
    };
    const std::optional<RECT> before = extentsOfGraphic();
    ASSERT_TRUE(before);
    const int64_t filesBefore = HostControl::TemporaryFilesHeld();

    const TXT_PaintChange change{.onPaint = KeepPaint, .recordUndo = true, .onGraphic = GraphicSwap::Replace};
    GraphicSwap::offered = 0;
    // Ten bytes that are no drawing: the file can be made, but reading it as a graphic fails.
    GraphicSwap::replacement = Bytes(10, 1);
    // Starts as true, so that the false expected below must come from the call.
    bool answer = true;
    EXPECT_NO_THROW(answer = text.DoSpecialFillOutlFn(change));
    EXPECT_FALSE(answer);
    EXPECT_EQ(GraphicSwap::offered, 1);
    const std::optional<RECT> kept = extentsOfGraphic();
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->right - kept->left, before->right - before->left);
    // The file made for the refused replacement is gone again, and the graphic still has its own.
    EXPECT_EQ(HostControl::TemporaryFilesHeld(), filesBefore);

    // A readable one takes the graphic's place.
    GraphicSwap::replacement = Boxes({RECT{0, 5000, 5000, 0}});
    EXPECT_TRUE(text.DoSpecialFillOutlFn(change));
    const std::optional<RECT> swapped = extentsOfGraphic();
    ASSERT_TRUE(swapped);
    EXPECT_NE(swapped->right - swapped->left, before->right - before->left);
    text.EndEdit(nullptr, nullptr, false);
}

} // namespace
