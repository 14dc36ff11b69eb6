/*
 * Draws shapes, glyphs and text records into ports and checks the returned codes, the logged calls
 * and the pixels that come out. Most tests go through a painted test port whose page is one inch
 * mapped to 100 pixels, so a page coordinate can be turned into a pixel by hand. Clips, mappings
 * and transforms are pushed and popped on the port, and a pop with nothing left is refused. The
 * callback test instead records the opcodes that reach its function, and the last test covers
 * making and counting ports.
 */
#include <control/Fonts.h>
#include <control/Ports.h>
#include <QmkFnt/Font.h>
#include <QmkGfx/Port.h>
#include <QmkGfx/RipPort.h>
#include <QmkGfx/TextStream.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using namespace HostControl;

// Page units to the inch. At 100 pixels to the inch one pixel is 2540 units, the figure to use
// when checking a sampled position.
constexpr int32_t kInch = 254000;
constexpr uint32_t kWhite = 0xFFFFFFFF;
constexpr uint32_t kRed = 0xFFFF0000;
constexpr uint32_t kBlue = 0xFF0000FF;

/// A port that shows one square inch at 100 pixels to the inch, origin at its bottom left.
struct PaintedPort
{
    explicit PaintedPort(PortSetup setup = {})
    {
        // The setup comes by value and only its size and page are overwritten, so the type,
        // effects and answers a test has set are kept.
        setup.width = setup.height = 100;
        // The order is left, top, right, bottom. Top is greater than bottom because y goes up on
        // the page, while pixel rows count down.
        setup.page = {0, kInch, kInch, 0};
        port = CreateTestPort(setup);
    }
    ~PaintedPort() { UDIDestroyPort(port); }

    std::vector<PortCall> Calls() const
    {
        std::vector<PortCall> calls;
        for (const PortEvent& event : PortLog(port))
            calls.push_back(event.call);
        return calls;
    }

    UDIPort* port;
};

/// Alpha left out: only where the paint went.
uint32_t Opaque(uint32_t argb)
{
    // Only an alpha of 0 turns white; 0x00000000 becomes 0xFFFFFFFF and 0xFFFF0000 stays as it is.
    // A partly transparent pixel is returned unchanged and equals none of the colours above, so
    // samples belong well inside a shape.
    return (argb >> 24) == 0 ? kWhite : argb;
}

TEST(DrawingPort, PaintsAClosedCurveWhereThePageIsUpright)
{
    PaintedPort painted;
    // A square on the lower left quarter of the page: y up, so it shows at the bottom of the raster.
    const POINT points[] = {{0, kInch / 2}, {kInch / 2, kInch / 2}, {kInch / 2, 0}, {0, 0}, {0, kInch / 2}};
    // One type for each point. The fifth point repeats the first, which brings the outline back to
    // its start.
    const QmkCrv::NodeType types[] = {0x0C, 0x44, 0x44, 0x44, 0x48};
    const PLM_FILL red = PLM_FILL::MakeUniform(CLR_COLORSPEC::MakeRGB(255, 0, 0));
    DISPATTRIB attributes;
    attributes.SetSimpleFill(&red);
    const RECT bounds{0, kInch / 2, kInch / 2, 0};

    EXPECT_EQ(UDIPolyCurve(painted.port, attributes, 5, points, types, bounds, bounds), UDI_RC::Ok);

    const PortImage image = PortPixels(painted.port);
    // Pixel (25, 75) is page point (63500, 63500), inside the square that ends at 127000. Each of
    // the next two samples leaves the square along one axis only, so a flipped y or a fill of the
    // whole page would show.
    EXPECT_EQ(Opaque(image.At(25, 75)), kRed);
    EXPECT_EQ(Opaque(image.At(75, 75)), kWhite);
    EXPECT_EQ(Opaque(image.At(25, 25)), kWhite);
    ASSERT_EQ(PortLog(painted.port).size(), 1u);
    EXPECT_EQ(PortLog(painted.port)[0].paint.fill, red);
}

TEST(DrawingPort, PaintsGlyphsInTheGroupsPaintThroughTheMessagesMatrix)
{
    PaintedPort painted;
    const int typeNum = TypeNumOf(u"Arial");
    const ScopedFont font({typeNum, {}, kInch / 2});
    // The character is turned into a glyph index first. Such an index has meaning only in the face
    // it was looked up in, so the message below has to name the same type number.
    const CGlbChar glyph = CGlbChar::FromGlyphIndex(QMKFNTGetFontEngine().GetGlyph(font, CGlbChar(u'H')));
    PLM_FILL blue = PLM_FILL::MakeUniform(CLR_COLORSPEC::MakeRGB(0, 0, 255));
    DISPATTRIB attributes;
    attributes.SetSimpleFill(&blue);
    MATRIX moved;
    // Half an inch is 127000 units, or 50 pixels to the right.
    UTLTranslateMatrix(moved, kInch / 2, 0);
    UDIFontStyleMessage message{&attributes, static_cast<uint32_t>(typeNum), 0, kInch / 2};
    message.characterTransform = moved;

    ASSERT_EQ(UDIBeginTextObject(painted.port, {}), UDI_RC::Ok);
    ASSERT_EQ(UDIBeginTextGroup(painted.port, attributes, MATRIX{}, {0, kInch, kInch, 0}), UDI_RC::Ok);
    // The group keeps its own copy: a later change of the caller's paint shows in nothing drawn.
    blue = PLM_FILL::MakeUniform(CLR_COLORSPEC::MakeRGB(255, 0, 0));
    // Sent inside the open group and before the characters, since it sets the face, size and
    // matrix they are drawn with. The object and group are then closed in the reverse order of
    // opening.
    ASSERT_EQ(UDIObjectConductor(painted.port, UDIMSG_TYPE::FontStyle, &message), UDI_RC::Ok);
    // A tenth of an inch above the page's bottom is 10 pixels, which puts the baseline at row 90.
    const POINT baseline{0, kInch / 10};
    EXPECT_EQ(UDIDrawChars(painted.port, 1, &glyph, &baseline, nullptr), UDI_RC::Ok);
    EXPECT_EQ(UDIEndTextGroup(painted.port), UDI_RC::Ok);
    EXPECT_EQ(UDIEndTextObject(painted.port), UDI_RC::Ok);

    // The H's left stem stands from the baseline up, moved half an inch right by the message's matrix.
    const PortImage image = PortPixels(painted.port);
    // Only pixels of exactly the full blue count, so the expected number is a loose lower bound
    // and not the glyph's area. No blue left of column 50 shows that the matrix moved the whole
    // glyph, which would otherwise start near column 0.
    int bluePixels = 0;
    int leftHalf = 0;
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x)
            if (Opaque(image.At(x, y)) == kBlue) {
                ++bluePixels;
                leftHalf += x < 50;
            }
    EXPECT_GT(bluePixels, 200);
    EXPECT_EQ(leftHalf, 0);
    EXPECT_EQ(Opaque(image.At(55, 80)), kBlue); // The stem, above the baseline at row 90.
    EXPECT_EQ(Opaque(image.At(55, 95)), kWhite); // Below the baseline.
}

TEST(DrawingPort, GlyphsOutsideAGroupAreRefused)
{
    PaintedPort painted;
    const CGlbChar glyph = CGlbChar::FromGlyphIndex(36);
    const POINT at{};
    // No text object or group has been opened here, so the refusal comes from the port's state.
    // The null port gives the same code.
    EXPECT_EQ(UDIDrawChars(painted.port, 1, &glyph, &at, nullptr), UDI_RC::Refused);
    EXPECT_EQ(UDIEndTextObject(painted.port), UDI_RC::Refused);
    EXPECT_EQ(UDIDrawChars(nullptr, 1, &glyph, &at, nullptr), UDI_RC::Refused);
}

TEST(DrawingPort, AnswersAsItsSetupSays)
{
    PortSetup setup;
    setup.type = UdiPortType::kSecondaryExport;
    setup.takesRasters = true;
    setup.effects = {UdiEffect::kBackOutlines};
    setup.answers[PortCall::BeginTextGroup] = UDI_RC::Refused;
    PaintedPort painted(setup);

    EXPECT_EQ(UDIGetPortType(painted.port), UdiPortType::kSecondaryExport);
    EXPECT_EQ(UDIRequest(painted.port, UdiRequest::kTakesRasters, nullptr, nullptr), 1);
    EXPECT_TRUE(UDICanDoEffect(painted.port, UdiEffect::kBackOutlines, nullptr));
    EXPECT_FALSE(UDICanDoEffect(painted.port, UdiEffect::kAllOutlines, nullptr));
    ASSERT_EQ(UDIBeginTextObject(painted.port, {}), UDI_RC::Ok);
    EXPECT_EQ(UDIBeginTextGroup(painted.port, {}, {}, {}), UDI_RC::Refused);
    // The answer can be changed on a living port. The refused begin has opened no group, so the
    // same call can be repeated within the same text object.
    SetPortAnswer(painted.port, PortCall::BeginTextGroup, UDI_RC::Ok);
    EXPECT_EQ(UDIBeginTextGroup(painted.port, {}, {}, {}), UDI_RC::Ok);

    // Without a port the queries return 0 or false, the same values as a plain no.
    EXPECT_EQ(UDIGetPortType(nullptr), 0);
    EXPECT_EQ(UDIRequest(nullptr, UdiRequest::kTakesRasters, nullptr, nullptr), 0);
    EXPECT_FALSE(UDICanDoEffect(nullptr, UdiEffect::kBackOutlines, nullptr));
}

TEST(DrawingPort, ClipBoxIsThatOfThePushedRegionsUntilTheyArePopped)
{
    PaintedPort painted;
    // Starts out as something other than empty, so the comparison proves that the call wrote to
    // it.
    RECT box{1, 1, 1, 1};
    EXPECT_EQ(UDIGetClipBox(painted.port, box), UDI_RC::Ok);
    EXPECT_EQ(box, RECT{}) << "nothing is known before a clip";

    const POINT corners[] = {{0, 1000}, {500, 1000}, {500, 0}, {0, 0}, {0, 1000}};
    const QmkCrv::NodeType types[] = {0x0C, 0x44, 0x44, 0x44, 0x48};
    ASSERT_EQ(UDIAddClippingRegion(painted.port, {UDIRGN::kPolygon, 5, corners, types}, 1, 1), UDI_RC::Ok);
    UDIGetClipBox(painted.port, box);
    // The box spans the polygon's corners. The extra parentheses keep the macro from splitting its
    // arguments at the commas within the braces.
    EXPECT_EQ(box, (RECT{0, 1000, 500, 0}));
    EXPECT_EQ(UDIRemoveLastClippingRegion(painted.port), UDI_RC::Ok);
    UDIGetClipBox(painted.port, box);
    EXPECT_EQ(box, RECT{});
    EXPECT_EQ(UDIRemoveLastClippingRegion(painted.port), UDI_RC::Refused);
}

TEST(DrawingPort, MapsPageUnitsToPixelsBothWays)
{
    PaintedPort painted;
    const POINT page[] = {{0, kInch}, {kInch, 0}};
    POINT device[2];
    UDILogToDev(painted.port, 2, page, device);
    EXPECT_EQ(device[0], (POINT{0, 0}));
    EXPECT_EQ(device[1], (POINT{100, 100}));
    const BvnMath::Vector pixels[] = {{0, 0}, {1, 1}};
    BvnMath::Vector back[2];
    UDIDevToLog(painted.port, 2, pixels, back);
    // Only differences are compared, which leaves open where within a pixel the position lies. The
    // y difference is taken the other way round because the next row down has a smaller page y.
    EXPECT_DOUBLE_EQ(back[1].x - back[0].x, kInch / 100.0);
    EXPECT_DOUBLE_EQ(back[0].y - back[1].y, kInch / 100.0);
}

TEST(DrawingPort, PushedMappingsAndTransformsActOnWhatIsDrawnUntilPopped)
{
    PaintedPort painted;
    // What is drawn in a box of 100 by 100 units goes into the lower left quarter inch.
    ASSERT_EQ(UDIPushMappingMode(painted.port, {0, 100, 100, 0}, {0, kInch / 4, kInch / 4, 0}), UDI_RC::Ok);
    // A later push maps into the space of the earlier one: this moves by two boxes, half an inch.
    MATRIX right;
    UTLTranslateMatrix(right, 200, 0);
    ASSERT_EQ(UDIAddGlobalTransfo(painted.port, right), UDI_RC::Ok);
    const POINT corner[] = {{100, 100}};
    POINT device[1];
    UDILogToDev(painted.port, 1, corner, device);
    // The later push acts first: (100, 100) moves to (300, 100). The box mapping then makes each
    // unit 635 page units, giving (190500, 63500), which is pixel (75, 75). In the opposite order
    // the move would be 200 page units, less than a tenth of a pixel.
    EXPECT_EQ(device[0], (POINT{75, 75}));
    EXPECT_EQ(UDIGetBitmapDevSize(painted.port, {0, 100, 100, 0}), (SIZE{25, 25}));
    EXPECT_TRUE(UDIQueryRectVisible(painted.port, {0, 100, 100, 0}));
    // Its left edge lands at 1200 times 635 units, three inches from the page's left, so it is
    // beyond the page.
    EXPECT_FALSE(UDIQueryRectVisible(painted.port, {1000, 1100, 1100, 1000}));

    EXPECT_EQ(UDIRemoveLastGlobalTransfo(painted.port), UDI_RC::Ok);
    EXPECT_EQ(UDIPopMappingMode(painted.port), UDI_RC::Ok);
    EXPECT_EQ(UDIPopMappingMode(painted.port), UDI_RC::Refused);
    UDILogToDev(painted.port, 1, corner, device);
    // With both popped the point is in page units again, 0.04 pixels from the bottom left corner.
    // Its row of 99.96 comes out as 100, so the result is rounded and not cut off.
    EXPECT_EQ(device[0], (POINT{0, 100}));
}

struct Received
{
    std::vector<int32_t> opcodes;
    std::vector<int32_t> counts;
};

UDI_RC Receive(void* context, int32_t opcode, const void* record)
{
    // The context is the pointer put into the table, so it must point to a living Received for as
    // long as the port is fed.
    auto& received = *static_cast<Received*>(context);
    received.opcodes.push_back(opcode);
    // The opcode decides what the record is, so the cast is valid only under this check.
    if (opcode == UdiOpcode::kCharacters)
        received.counts.push_back(static_cast<const UDITXTCharacters*>(record)->count);
    // Refuses one opcode alone, so the test can tell the function's own answer from a constant
    // one.
    return opcode == UdiOpcode::kEndParagraph ? UDI_RC::Refused : UDI_RC::Ok;
}

TEST(CallbackPort, HandsTheTextStreamToItsFunctionAndAnswersWithIt)
{
    Received received;
    UDI_CALLBACKTABLE table;
    table.functions[UDI_CALLBACKTABLE::kDrawing] = &Receive;
    table.context = &received;
    UDIPort* port = UDICreatePort(UdiPortKind::Callback, &table);
    ASSERT_NE(port, nullptr);
    EXPECT_EQ(UDIGetPortType(port), UdiPortType::kCallback);

    const CGlbChar chars[] = {CGlbChar(u'a'), CGlbChar(u'b')};
    const int32_t styles[] = {-1, 0};
    PLM_TXT_CharInfo info;
    const std::u16string link = u"https://example.org";
    // Only a pointer is stored, so the string has to outlive the call that sends this record.
    info.hotLink = link.c_str();
    EXPECT_EQ(UDITXTBeginTextStream(port, 0, nullptr), UDI_RC::Ok);
    EXPECT_EQ(UDITXTCharInfo(port, &info), UDI_RC::Ok);
    EXPECT_EQ(UDITXTCharactersEx(port, 2, chars, styles, nullptr), UDI_RC::Ok);
    EXPECT_EQ(UDITXTEndParagraph(port), UDI_RC::Refused);

    EXPECT_THAT(received.opcodes, testing::ElementsAre(UdiOpcode::kBeginTextStream, UdiOpcode::kCharInfo,
                                                       UdiOpcode::kCharacters, UdiOpcode::kEndParagraph));
    EXPECT_THAT(received.counts, testing::ElementsAre(2));
    const std::vector<PortEvent> log = PortLog(port);
    // The refused end of paragraph is logged too, which makes four entries.
    ASSERT_EQ(log.size(), 4u);
    EXPECT_EQ(log[1].hotLink, link);
    EXPECT_THAT(log[2].styles, testing::ElementsAre(-1, 0));
    UDIDestroyPort(port);
}

TEST(PortMaking, KnowsItsKindsAndCountsWhatIsOpen)
{
    // Counted relative to the start, since ports opened elsewhere in the process may be included.
    const int before = OpenPorts();
    std::vector<uint8_t> block;
    UDI_BLOCKWRITER writer;
    writer.output = BvnUtils::MemStream::Create(block);
    UDI_RIP_PORT_PARAM raster;
    raster.SetImageDimensions(10, 10);
    raster.SetMappingRect({0, 100, 100, 0});
    UDIPort* written = UDICreatePort(UdiPortKind::BlockWriter, &writer);
    UDIPort* rastered = UDICreatePort(UdiPortKind::Raster, &raster);
    EXPECT_EQ(UDIGetPortType(written), UdiPortType::kBlockWriter);
    EXPECT_EQ(PortPixels(rastered).width, 10);
    EXPECT_EQ(OpenPorts(), before + 2);
    // A callback port needs its table, and a kind that is not known gives null as well. The final
    // count shows that neither failed attempt stays counted as open.
    EXPECT_EQ(UDICreatePort(UdiPortKind::Callback, nullptr), nullptr);
    EXPECT_EQ(UDICreatePort(static_cast<UdiPortKind>(5), &raster), nullptr);
    UDIDestroyPort(written);
    UDIDestroyPort(rastered);
    EXPECT_EQ(OpenPorts(), before);
}

} // namespace
