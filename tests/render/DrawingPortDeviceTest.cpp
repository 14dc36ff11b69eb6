/*
 * Draws formatted text, shapes, glyph runs and images through WRenderDevUDI onto test ports, then
 * checks the calls each port logged and sometimes its pixels. The fixture hands out ports over one
 * fixed page and owns them until teardown, so devices and logs stay local to a test. One Render
 * overload drives a device that the test has set up itself, the other takes the host's route and
 * needs only a port. Both clear the log first and return it without the questions. What a port
 * says it can do decides how many passes are made and which parts the device draws itself.
 */
#include <control/Fonts.h>
#include <control/Ports.h>
#include <QmkFnt/DeviceText.h>
#include <QmkTxt/HostCallback.h>

#include <gmock/gmock.h>

#include <cmath>

#include "format/PathShapes.h"
#include "format/fitpath/FitToPathImp.h"
#include "glyphs/GlyphRun.h"
#include "render/GraphicRun.h"
#include "render/RenderDevUDI.h"
#include "render/RenderMgr.h"
#include "support/FormattingTest.h"
#include "support/Layout.h"
#include "support/Paragraphs.h"

using namespace QmkTxt;
using HostControl::PortCall;
using HostControl::PortEvent;
using HostControl::PortSetup;
using testing::ElementsAre;

namespace {

using RenderPassType = IRenderDev::RenderPassType;

TXT_Attributes Underlined()
{
    return UsingFontProperty(FontProperty::Underline, &CharacterStyle::SetUnderline, UNDERLINE::Thin);
}

// The record sets nothing but the back fill, so it can be applied over the same characters as an
// underline and a character fill without undoing them.
TXT_Attributes BackFilled(const CLR_COLORSPEC& color)
{
    TXT_Attributes record;
    record.SetCharBackFill(UniformFill(color), nullptr);
    return record;
}

// Gives one call per event in log order, so an index into the result is also an index into the
// log. The frame order test relies on this when it finds a position in the calls and reads the
// paint from the log.
std::vector<PortCall> CallsOf(const std::vector<PortEvent>& log)
{
    std::vector<PortCall> calls;
    for (const PortEvent& event : log)
        calls.push_back(event.call);
    return calls;
}

int CountOf(const std::vector<PortEvent>& log, PortCall call)
{
    return static_cast<int>(std::ranges::count(CallsOf(log), call));
}

/// The calls that drew or set something, without the questions.
std::vector<PortEvent> Drawn(std::vector<PortEvent> log)
{
    // Questions depend on how the device probes the port, so tests that look at positions such as
    // the first or last event drop them here. The filter takes its own copy of the log, and the
    // port's log stays as it was.
    std::erase_if(log, [](const PortEvent& event) {
        return event.call == PortCall::Request || event.call == PortCall::CanDoEffect ||
               event.call == PortCall::GetClipBox;
    });
    return log;
}

/// A port and the device on it, and a frame renderer to draw whole frames with.
class DrawingPortDevice : public TextTest
{
protected:
    // Devices are locals of the test bodies and are gone by now, so no device is left holding a
    // port that is destroyed here.
    ~DrawingPortDevice() override
    {
        for (UDIPort* port : m_ports)
            UDIDestroyPort(port);
    }

    /// Shows the page from (0, 0) to (2, -1) inches at 200 pixels to the inch.
    UDIPort* Port(PortSetup setup = {})
    {
        // Size and page are overwritten whatever the caller passed, so a caller can only choose
        // things such as effects and type. With 400 by 200 pixels for 2 by 1 inches, a point at
        // (kInch / 4, -kInch / 2) falls on pixel (50, 100).
        setup.width = 400;
        setup.height = 200;
        setup.page = {0, 0, 2 * kInch, -kInch};
        return m_ports.emplace_back(HostControl::CreateTestPort(setup));
    }

    /// Draws the text's first frame as a host's render would, frame fill first.
    std::vector<PortEvent> Render(TextImp& text, WRenderDevUDI& device, UDIPort* port)
    {
        // Without this, a port that is rendered to twice would return the events of both renders,
        // and searches for the first matching event would find the old one.
        HostControl::ClearPortLog(port);
        WRenderDevUDI::FrameInfoUDI info;
        RenderMgr manager(device, &info);
        LineRange lines(-1, -1);
        m_result = manager.RenderFrame(text.Frame(0), lines, false);
        return Drawn(HostControl::PortLog(port));
    }

    /// As the host asks for it.
    std::vector<PortEvent> Render(TextImp& text, UDIPort* port)
    {
        // No device is passed in here, so mask and wireframe switches can't be set by this route.
        // Tests that need them build a device and use the other overload.
        HostControl::ClearPortLog(port);
        const DISPATTRIB attributes;
        m_result = text.RenderToUdiPort(port, text.GetFrameID(0), &attributes);
        return Drawn(HostControl::PortLog(port));
    }

    std::vector<UDIPort*> m_ports;
    // Starts as a failure, so a test that reads it before any render doesn't see a success.
    TXT_RESULT m_result = TXT_RESULT::Failed;
};

TEST_F(DrawingPortDevice, AnswersByWhatItsPortCanDo)
{
    // Each added effect saves a pass: none gives three passes, back outlines alone give two steps,
    // and both give one. Wireframe overrides this, as the last two rows differ only in that flag
    // and yet get different answers.
    const struct
    {
        std::set<int32_t> effects;
        bool wireframe;
        RenderPassType passes;
    } cases[] = {
        {{}, false, RenderPassType::ThreePasses},
        {{UdiEffect::kBackOutlines}, false, RenderPassType::BackThenRest},
        {{UdiEffect::kBackOutlines, UdiEffect::kAllOutlines}, false, RenderPassType::OnePass},
        {{UdiEffect::kBackOutlines, UdiEffect::kAllOutlines}, true, RenderPassType::EveryLineFilled},
    };
    for (const auto& [effects, wireframe, passes] : cases) {
        WRenderDevUDI device(Port({.effects = effects}), nullptr, false, false);
        device.SetRenderAsWireframe(wireframe);
        EXPECT_EQ(device.GetRenderPassType(), passes);
    }

    // The type alone doesn't settle the answer. A raster port appears twice, and only the one that
    // takes rasters counts as a display.
    const struct
    {
        int32_t type;
        bool takesRasters;
        IBvnGlyphRun::ERenderDevType device;
    } types[] = {
        {UdiPortType::kDisplay, false, IBvnGlyphRun::DisplayDevice},
        {UdiPortType::kRaster, true, IBvnGlyphRun::DisplayDevice},
        {UdiPortType::kSecondaryExport, false, IBvnGlyphRun::SecondaryDevice},
        {UdiPortType::kRaster, false, IBvnGlyphRun::OtherDevice},
    };
    for (const auto& [type, takesRasters, expected] : types) {
        WRenderDevUDI device(Port({.type = type, .takesRasters = takesRasters}), nullptr, false, false);
        EXPECT_EQ(device.GetRenderDevType(), expected) << type;
        // Runs are joined across lines just for the display kind, so the two raster rows differ
        // here as well.
        EXPECT_EQ(device.GetShouldCombineRunsAccrossLines(), expected == IBvnGlyphRun::DisplayDevice);
    }

    WRenderDevUDI strokes(Port({.effects = {UdiEffect::kUnderlines, UdiEffect::kBackgrounds}}), nullptr, false,
                          false);
    // The port claims underlines and backgrounds as its own work, so the manager turns those two
    // layers off, or they would be drawn twice. Strokes were not claimed and stay on. The manager
    // is built without a frame record, as the layers depend on the device.
    RenderMgr manager(strokes, nullptr);
    EXPECT_FALSE(manager.IsLayerEnabled(RenderLayer::Underlines));
    EXPECT_FALSE(manager.IsLayerEnabled(RenderLayer::CharacterBackground));
    EXPECT_TRUE(manager.IsLayerEnabled(RenderLayer::Strokes));
}

TEST_F(DrawingPortDevice, WithoutAPortItFailsAllButItsAnswers)
{
    // Both flags are on and the records and corners passed below are real ones, so the failures
    // come from the null port and not from a bad argument.
    WRenderDevUDI device(nullptr, nullptr, true, true);
    WRenderDevUDI::FrameInfoUDI info;
    const std::array<POINT, 4> corners{};
    EXPECT_EQ(device.GetRenderPassType(), RenderPassType::OnePass);
    EXPECT_EQ(device.GetClipBox(), RECT{});
    EXPECT_FALSE(device.BeginFrame(&info, {}));
    EXPECT_FALSE(device.BeginFillOutlGroup(nullptr, IRenderDev::RenderType::Fills));
    EXPECT_FALSE(device.AddClipRect(corners.data()));
    EXPECT_FALSE(device.DrawRectangle({0, 10, 10, 0}, nullptr, nullptr, nullptr));
    // The exception among the drawing calls: a point reports success even with no port behind the
    // device.
    EXPECT_TRUE(device.DrawPoint({}, nullptr));
    EXPECT_FALSE(device.EndFrame());
}

TEST_F(DrawingPortDevice, AFrameRecordOfAnotherDeviceLeavesTheFrameUndrawn)
{
    UDIPort* port = Port();
    WRenderDevUDI device(port, nullptr, false, false);
    // This is the base record, not the device's own FrameInfoUDI. The device has to notice the
    // difference before it reads fields that only the derived record has.
    IRenderDev::FrameInfo plain;
    EXPECT_FALSE(device.BeginFrame(&plain, {}));
    EXPECT_FALSE(device.BeginFillOutlGroup(nullptr, IRenderDev::RenderType::Fills));
    // The log is read unfiltered, so this also proves that neither the constructor nor the refused
    // calls asked the port a question.
    EXPECT_TRUE(HostControl::PortLog(port).empty());
}

TEST_F(DrawingPortDevice, ClipsWithAClosedPolygonOfTheFourCorners)
{
    UDIPort* port = Port();
    WRenderDevUDI device(port, nullptr, false, false);
    const std::array<POINT, 4> corners{{{0, 100}, {200, 100}, {200, 0}, {0, 0}}};
    ASSERT_TRUE(device.AddClipRect(corners.data()));
    // The box is read while the clip is in force, before the region is removed on the next line.
    EXPECT_EQ(device.GetClipBox(), (RECT{0, 100, 200, 0}));
    EXPECT_TRUE(device.RemoveClipRegion());
    const std::vector<PortEvent> drawn = Drawn(HostControl::PortLog(port));
    // The clip is the first thing drawn, since the question about the clip box was filtered out
    // and the removal came later.
    const PortEvent& clip = drawn.front();
    // Four corners become five points: the first is repeated to close the polygon, and there is
    // one type for each point.
    EXPECT_THAT(clip.points, ElementsAre(corners[0], corners[1], corners[2], corners[3], corners[0]));
    EXPECT_THAT(clip.types, ElementsAre(0x0C, 0x44, 0x44, 0x44, 0x48));
}

TEST_F(DrawingPortDevice, AFrameIsOneTextObjectWithItsFillFirstAndBackgroundsGlyphsAndUnderlinesInThatOrder)
{
    // The frame is larger than the shown page in both directions, so the frame fill covers the
    // whole image behind the text.
    FRAMEDATA frame = RectangleFrame(3 * kInch, 2 * kInch);
    frame.SetFrameFill(UniformFill(CLR_COLORSPEC::MakeRGB(255, 255, 0)));
    TextImp& text = MakeText({u"TTTT", u"TTTT"}, frame);
    for (PARAGRAPH& paragraph : text._Paragraphs().All()) {
        // The range includes its last index, so 0 to 3 covers the four letters. The three records
        // are laid over each other, each adding its own property.
        ApplyToChars(paragraph, 0, 3, BackFilled(kRed));
        ApplyToChars(paragraph, 0, 3, Underlined());
        ApplyToChars(paragraph, 0, 3, Filled(kBlue));
    }
    Formatted(text);
    ASSERT_EQ(text.NumLines(), 2);
    UDIPort* port = Port({.type = UdiPortType::kSecondaryExport});

    const std::vector<PortEvent> log = Render(text, port);

    EXPECT_EQ(m_result, TXT_RESULT::Done);
    // The frame's fill, then one text object: both backgrounds, the groups of glyphs, both underlines.
    std::vector<PortCall> calls = CallsOf(log);
    // Seven calls are fixed: four before the glyph groups and three after. An eighth means there
    // is at least one call in between, which the iterator arithmetic and the front() below depend
    // on.
    ASSERT_GE(calls.size(), 8u);
    EXPECT_THAT(std::vector(calls.begin(), calls.begin() + 4),
                ElementsAre(PortCall::PolyCurve, PortCall::BeginTextObject, PortCall::PolyCurve, PortCall::PolyCurve));
    EXPECT_THAT(std::vector(calls.end() - 3, calls.end()),
                ElementsAre(PortCall::PolyCurve, PortCall::PolyCurve, PortCall::EndTextObject));
    const std::vector<PortCall> groups(calls.begin() + 4, calls.end() - 3);
    // A background or underline drawn between the glyphs would show up here as a curve, even if
    // the calls at both ends were right.
    EXPECT_EQ(std::ranges::count(groups, PortCall::PolyCurve), 0);
    EXPECT_EQ(std::ranges::count(groups, PortCall::DrawChars), 2);
    EXPECT_EQ(groups.front(), PortCall::BeginTextGroup);
    // The indexes follow the order just checked: 0 is the frame fill, 2 the first background, 4
    // the opening of the first glyph group, and the last but one is the second underline.
    EXPECT_EQ(log[0].paint.fill->color, CLR_COLORSPEC::MakeRGB(255, 255, 0));
    EXPECT_EQ(log[2].paint.fill->color, kRed);
    EXPECT_EQ(log[4].paint.fill->color, kBlue);
    EXPECT_EQ(log[log.size() - 2].paint.fill->color, kBlue) << "an underline has its characters' colour";

    // The glyphs stand upright where the lines are: a row of T's holds more ink in the upper half of its cells.
    const HostControl::PortImage image = HostControl::PortPixels(port);
    constexpr int kPixelsPerInch = 200;
    // Page y grows upwards from 0 at the top edge, so the sign is turned: -kInch / 2 gives row
    // 100. The product is taken in 64 bits, as a page coordinate times 200 could overflow 32.
    const auto rowOf = [&](int32_t y) { return static_cast<int>(-int64_t{y} * kPixelsPerInch / kInch); };
    // Blue over the red background: the share of blue is the glyph's coverage.
    const auto blueIn = [&](int from, int to) {
        double coverage = 0;
        for (int row = from; row < to; ++row)
            for (int x = 0; x < image.width; ++x)
                coverage += (image.At(x, row) & 0xFF) / 255.0;
        return coverage;
    };
    for (int32_t index : {0, 1}) {
        const WLine& line = text._Line(index);
        const int baseline = rowOf(line.GetPosition().y);
        // The ascent is added because y grows upwards, and rowOf then turns the higher y into a
        // smaller row number.
        const int top = rowOf(line.GetPosition().y + line.ascent);
        const int middle = (top + baseline) / 2;
        // The bar of a T is in the upper half, so glyphs drawn upside down would reverse the
        // comparison. The check below it makes sure that the stems reach the lower half, as
        // otherwise an almost empty image could pass.
        EXPECT_GT(blueIn(top, middle), 1.2 * blueIn(middle, baseline)) << index;
        EXPECT_GT(blueIn(middle, baseline), 0) << index;
    }
}

TEST_F(DrawingPortDevice, FillAndFrontOutlineAreTwoGroupsUnlessThePortDrawsBothInOne)
{
    // All of the paragraph, its end too, looks the same, so that each pass has one group.
    TextImp& text = ParagraphText({u"ab"});
    TXT_Attributes& look = text._Paragraph(0).GetAttributes();
    look.SetCharFill(UniformFill(kBlue), nullptr);
    look.SetCharOutline(SolidOutline(kInch / 100, kRed));
    look.SetUseFontProperty(kEnglish, FontProperty::Underline, true);
    look.SetUnderline(kEnglish, UNDERLINE::Thin);
    Formatted(text);

    // A port with no effects gets three passes, yet just two groups open: one for the fill and one
    // for the front outline. The pass for back outlines has nothing to draw.
    const std::vector<PortEvent> three = Render(text, Port());
    EXPECT_EQ(CountOf(three, PortCall::BeginTextGroup), 2);
    const std::vector<PortEvent> one =
        Render(text, Port({.effects = {UdiEffect::kBackOutlines, UdiEffect::kAllOutlines}}));
    // Asserted rather than expected, because the iterator found next is dereferenced without a
    // check of its own.
    ASSERT_EQ(CountOf(one, PortCall::BeginTextGroup), 1);
    const auto group = std::ranges::find(one, PortCall::BeginTextGroup, &PortEvent::call);
    // The single group carries both paints, so the outline was merged into it and not dropped.
    EXPECT_EQ(group->paint.fill->color, kBlue);
    EXPECT_EQ(group->paint.outline->color, kRed);
    EXPECT_EQ(CountOf(one, PortCall::PolyCurve), 1) << "the underline";

    // This text has no background and no frame fill, so the underline was the one curve. Once the
    // port claims underlines, none is left.
    const std::vector<PortEvent> ownUnderlines = Render(text, Port({.effects = {UdiEffect::kUnderlines}}));
    EXPECT_EQ(CountOf(ownUnderlines, PortCall::PolyCurve), 0);
}

TEST_F(DrawingPortDevice, MaskModePaintsFilledTextAndItsStrokesInTheMaskColour)
{
    TextImp& text = ParagraphText({u"ab"});
    ApplyToChars(text._Paragraph(0), 0, 1, Filled(kBlue));
    ApplyToChars(text._Paragraph(0), 0, 1, Underlined());
    Formatted(text);
    // The types are spelled out so that both pairs have the same type, which a braced list in a
    // loop needs. The second pair leaves the colour unset, and the mask then falls back to black.
    for (const auto& [color, expected] : {std::pair{std::optional(kRed), kRed},
                                          std::pair{std::optional<CLR_COLORSPEC>(), CLR_COLORSPEC::MakeBlack(false)}}) {
        UDIPort* port = Port();
        WRenderDevUDI device(port, nullptr, false, false);
        device.SetRenderAsMask(true);
        if (color)
            device.SetMaskColor(*color);
        const std::vector<PortEvent> log = Render(text, device, port);
        for (const PortEvent& event : log) {
            // Groups cover the glyphs and curves cover the underline, so the text's own blue must
            // not get through by either route.
            if (event.call == PortCall::BeginTextGroup || event.call == PortCall::PolyCurve) {
                EXPECT_EQ(event.paint.fill->color, expected) << static_cast<int>(event.call);
            }
        }
        // Guards the loop above, which would pass without checking anything if the log were empty.
        EXPECT_EQ(CountOf(log, PortCall::DrawChars), 1);
    }
}

TEST_F(DrawingPortDevice, WireframeShapesAreOutlinedInTheMaskColourUnlessSolid)
{
    UDIPort* port = Port();
    WRenderDevUDI device(port, nullptr, false, false);
    // Setting the colour doesn't turn mask mode on. The outline of a wireframe uses the colour at
    // once, while the mask fill uses it only after SetRenderAsMask.
    device.SetMaskColor(kRed);
    device.SetRenderAsWireframe(true);
    const PLM_FILL blue = PLM_FILL::MakeUniform(kBlue);
    const PLM_OUTLINE pen = PLM_OUTLINE::MakeSolid(100, kBlue);
    QmkCrv::Polycurve square;
    square.CreateRectangleSubpath({0, 100, 100, 0});
    // The last argument says whether the shape is solid. The same square goes out both ways, and
    // in both cases the blue fill and the blue pen are replaced.
    ASSERT_TRUE(device.DrawPolygon(square, &blue, &pen, nullptr, false));
    ASSERT_TRUE(device.DrawPolygon(square, &blue, &pen, nullptr, true));
    // A copy of the log as it is now, unfiltered, so 0 and 1 are the two shapes. The third shape
    // is added to the port's log later and is read from there again.
    const std::vector<PortEvent> log = HostControl::PortLog(port);
    EXPECT_TRUE(log[0].paint.fill->IsNone());
    EXPECT_EQ(log[0].paint.outline->color, kRed);
    // Solid shapes keep a fill, in the mask fill, which is black until mask mode is on.
    EXPECT_EQ(log[1].paint.fill->color, CLR_COLORSPEC::MakeBlack(false));
    EXPECT_FALSE(log[1].paint.outline);
    device.SetRenderAsMask(true);
    ASSERT_TRUE(device.DrawPolygon(square, &blue, &pen, nullptr, true));
    EXPECT_EQ(HostControl::PortLog(port)[2].paint.fill->color, kRed);
}

TEST_F(DrawingPortDevice, InWireframeTextIsFilledWithTheMaskFillAndNeverOutlined)
{
    TextImp& text = ParagraphText({u"ab"});
    TXT_Attributes& look = text._Paragraph(0).GetAttributes();
    look.SetCharFill(UniformFill(kBlue), nullptr);
    look.SetCharOutline(SolidOutline(kInch / 100, kRed));
    Formatted(text);
    // This port could take fill and outline in one group, so the missing outline is due to
    // wireframe and not to what the port can do.
    UDIPort* port = Port({.effects = {UdiEffect::kBackOutlines, UdiEffect::kAllOutlines}});
    WRenderDevUDI device(port, nullptr, false, false);
    device.SetRenderAsWireframe(true);

    const std::vector<PortEvent> log = Render(text, device, port);

    ASSERT_EQ(CountOf(log, PortCall::BeginTextGroup), 1);
    const auto group = std::ranges::find(log, PortCall::BeginTextGroup, &PortEvent::call);
    // No mask colour was set, so the fill is black in place of the text's blue.
    EXPECT_EQ(group->paint.fill->color, CLR_COLORSPEC::MakeBlack(false));
    // A group still has an outline record, and it is set to none. A solid shape in wireframe
    // differs, as it has no outline record.
    EXPECT_TRUE(group->paint.outline->IsNone());
}

/// Serves the link request by handing back a value of its own.
int ServeLinks(HWND, UINT, TXT_HostRequest request, void* record)
{
    // The record's type depends on the request, so the cast below is valid only after this check.
    // Returning 0 tells the caller that the request wasn't handled.
    if (request != TXT_HostRequest::GetRunLink)
        return 0;
    // Only the extra value is written. The link itself comes from the caller, so a test can tell
    // the two sources apart: 77 can only have come from here.
    static_cast<TXT_RunLinkRequest*>(record)->extra = 77;
    return 1;
}

TEST_F(DrawingPortDevice, APrintPortGetsTheHostsLinkForAHotLinkedRunAndADisplayDoesNot)
{
    m_info->initData.callback = &ServeLinks;
    TextImp& text = ParagraphText({u"link"});
    TXT_Attributes linked;
    linked.SetUseHotLink(true);
    // The address counts as the run's link together with the use flag set above, and it covers the
    // four letters of the text.
    linked.SetHotLink(u"https://example.org/");
    ApplyToChars(text._Paragraph(0), 0, 3, linked);
    Formatted(text);

    const std::vector<PortEvent> print = Render(text, Port({.type = UdiPortType::kSecondaryExport}));
    const auto message = std::ranges::find(print, PortCall::ObjectConductor, &PortEvent::call);
    ASSERT_NE(message, print.end());
    ASSERT_TRUE(message->paint.link);
    EXPECT_EQ(message->paint.link->extra, 77u);
    // ServeLinks never sets this field, so a value other than zero was put there before or after
    // the host was asked.
    EXPECT_NE(message->paint.link->link, 0u);

    const std::vector<PortEvent> display = Render(text, Port());
    const auto shown = std::ranges::find(display, PortCall::ObjectConductor, &PortEvent::call);
    // The message is sent to a display too. It is the link inside it that is left out.
    ASSERT_NE(shown, display.end());
    EXPECT_FALSE(shown->paint.link);
}

TEST_F(DrawingPortDevice, ALinkThatThePortWasGivenIsResolvedAgainForEachChain)
{
    // One text, formatted once and with no hot link of its own, serves all the cases, so any link
    // in a message comes from the attributes.
    TextImp& text = Formatted(ParagraphText({u"plain"}));
    UDIPort* port = Port({.type = UdiPortType::kSecondaryExport});
    const UDILINKRECORD empty{};
    UDILINKRECORD given{};
    given.link = 5;
    given.extra = 9;
    // A given link of 5 keeps its number, and its extra 9 becomes 77 if the host answers or stays
    // 9 if it doesn't. An empty record is passed on as zeros, and the host's 77 doesn't appear.
    // With no record the message has no link.
    const struct
    {
        const UDILINKRECORD* given;
        bool served;
        std::optional<std::pair<uint64_t, uint64_t>> sent; ///< The link and the extra value of message 113.
    } cases[] = {
        {&given, true, std::pair<uint64_t, uint64_t>{5, 77}},
        {&given, false, std::pair<uint64_t, uint64_t>{5, 9}},
        {&empty, true, std::pair<uint64_t, uint64_t>{0, 0}},
        {nullptr, true, std::nullopt},
    };
    for (const auto& [record, served, sent] : cases) {
        // The callback is changed after the text was made and formatted, and the first two cases
        // still differ, so it is looked up at render time.
        m_info->initData.callback = served ? &ServeLinks : nullptr;
        DISPATTRIB attributes;
        attributes.link = record;
        HostControl::ClearPortLog(port);
        ASSERT_EQ(text.RenderToUdiPort(port, text.GetFrameID(0), &attributes), TXT_RESULT::Done);
        const std::vector<PortEvent> log = HostControl::PortLog(port);
        const auto message = std::ranges::find(log, PortCall::ObjectConductor, &PortEvent::call);
        ASSERT_NE(message, log.end());
        ASSERT_EQ(message->paint.link.has_value(), sent.has_value());
        if (sent) {
            EXPECT_EQ(message->paint.link->link, sent->first);
            EXPECT_EQ(message->paint.link->extra, sent->second);
        }
    }
}

TEST_F(DrawingPortDevice, TextOnACurveSendsACharacterMatrixAndNoAngle)
{
    TextImp& text = ParagraphText({u"ab"});
    TXT_Attributes turned;
    turned.SetUseCharAngle(true);
    // Angles are in millionths of a degree, so this is 30 degrees.
    turned.SetCharAngle(30'000'000);
    ApplyToChars(text._Paragraph(0), 0, 1, turned);
    Formatted(text);
    const std::vector<PortEvent> plain = Render(text, Port());
    const auto plainMessage = std::ranges::find(plain, PortCall::ObjectConductor, &PortEvent::call);
    ASSERT_NE(plainMessage, plain.end());
    // The plain case is the baseline: the port gets the angle and an identity matrix, and does the
    // turning itself.
    EXPECT_EQ(plainMessage->angle, 30'000'000);
    EXPECT_EQ(plainMessage->transform, MATRIX{});

    // Only the orientation changes and the text isn't formatted again, so the glyphs keep their
    // places and the two logs can be compared point by point.
    text._Paragraph(0).GetFitTxtScaleData().orientation = FitOrientation::VerticalSkew;
    const std::vector<PortEvent> skewed = Render(text, Port());
    const auto message = std::ranges::find(skewed, PortCall::ObjectConductor, &PortEvent::call);
    ASSERT_NE(message, skewed.end());
    // The angle is already worked into the matrix. Sending it as well would turn the characters
    // twice.
    EXPECT_EQ(message->angle, 0);
    MATRIX expected;
    FitToPathImp::TransformCharacterMatrix(expected, 30'000'000, {0, 0}, text._Paragraph(0).GetFitTxtScaleData(),
                                           true);
    EXPECT_EQ(message->transform, expected);
    // The positions come mapped back through the matrix, so that the port's mapping puts them where they were.
    const auto glyphs = std::ranges::find(skewed, PortCall::DrawChars, &PortEvent::call);
    const auto plainGlyphs = std::ranges::find(plain, PortCall::DrawChars, &PortEvent::call);
    ASSERT_NE(glyphs, skewed.end());
    // Applies the matrix as the port would. The result may be one unit off, because the points are
    // whole numbers and were rounded on the way.
    const POINT back = UTLTransformPoint(expected, glyphs->points[1]);
    EXPECT_NEAR(back.x, plainGlyphs->points[1].x, 1);
    EXPECT_NEAR(back.y, plainGlyphs->points[1].y, 1);
}

TEST_F(DrawingPortDevice, TextFittedToAPathIsTurnedByThePortOrSkewedByItsOwnMatrix)
{
    // A path that climbs at 45 degrees across the shown page: turned characters keep their angle for the port,
    // skewed ones are drawn through a matrix that leans the baseline with the path and keeps the stems upright.
    constexpr int32_t kClimb = 45'000'000;
    for (const FitOrientation orientation : {FitOrientation::Rotated, FitOrientation::VerticalSkew}) {
        SCOPED_TRACE(static_cast<int>(orientation));
        TextImp& text = ArtisticText(u"ab");
        // The path rises one inch over one inch, from the lower left of the page to the middle of
        // its top edge, which gives the 45 degrees.
        ASSERT_TRUE(text.APIFitToPath().FitTextToPath(PathShapes::Line({0, -kInch}, {kInch, 0}),
                                                      {.orientation = orientation,
                                                       .verticalPlacement = FitPlacement::Baseline},
                                                      false, text.GetFrameID(0), nullptr));
        const std::vector<PortEvent> log = Render(text, Port());
        ASSERT_EQ(m_result, TXT_RESULT::Done);
        const auto message = std::ranges::find(log, PortCall::ObjectConductor, &PortEvent::call);
        ASSERT_NE(message, log.end());
        ASSERT_GT(CountOf(log, PortCall::DrawChars), 0);
        if (orientation == FitOrientation::Rotated) {
            // The tolerance is one degree.
            EXPECT_NEAR(message->angle, kClimb, 1'000'000);
            EXPECT_EQ(message->transform, MATRIX{});
            continue;
        }
        EXPECT_EQ(message->angle, 0);
        // Mapping three points reads the matrix without naming its fields. Subtracting the mapped
        // origin removes the shift and leaves just the directions.
        const POINT origin = UTLTransformPoint(message->transform, {0, 0});
        const POINT along = UTLTransformPoint(message->transform, {10000, 0});
        const POINT up = UTLTransformPoint(message->transform, {0, 10000});
        // Equal steps in x and y mean a 45 degree baseline, and the next check keeps its length:
        // (10000, 0) goes to about (7071, 7071). The upward step stays (0, 10000), so the stems
        // neither lean nor shrink.
        EXPECT_NEAR(along.x - origin.x, along.y - origin.y, 2);
        EXPECT_NEAR(std::hypot(along.x - origin.x, along.y - origin.y), 10000, 2);
        EXPECT_NEAR(up.x - origin.x, 0, 1);
        EXPECT_NEAR(up.y - origin.y, 10000, 1);
    }
}

} // namespace

namespace {

TEST_F(DrawingPortDevice, TextWithoutPaintShowsInHalfBlackOnlyWhileItIsEdited)
{
    TextImp& text = ParagraphText({u"ab"});
    // The handle is there but has no fill in it, which is what makes the text invisible when it
    // isn't being edited.
    text._Paragraph(0).GetAttributes().SetCharFill(std::make_shared<WFillHandle>(), nullptr);
    Formatted(text);
    const CLR_COLORSPEC halfBlack = CLR_COLORSPEC::MakeCMYK(0, 0, 0, 50);

    text.GetSharedData().editMode = EditMode::TextTool;
    const std::vector<PortEvent> edited = Render(text, Port());
    // The passes of outlines take part too, with no fill.
    const auto filled = std::ranges::find_if(edited, [](const PortEvent& event) {
        return event.call == PortCall::BeginTextGroup && !event.paint.fill->IsNone();
    });
    ASSERT_NE(filled, edited.end());
    EXPECT_EQ(filled->paint.fill->color, halfBlack);

    // Only the edit mode changes, and the text isn't formatted again, so the substitute colour is
    // chosen while rendering and isn't stored in the text.
    text.GetSharedData().editMode = EditMode::None;
    const std::vector<PortEvent> printed = Render(text, Port());
    EXPECT_EQ(CountOf(printed, PortCall::BeginTextGroup), 0) << "nothing to see, so nothing drawn";
}

TEST_F(DrawingPortDevice, PlacedGlyphsGoInTheirOwnColourThroughTheFramesTransform)
{
    UDIPort* port = Port();
    WRenderDevUDI device(port, nullptr, false, false);
    GCP_RUN run;
    run.typeNum = HostControl::TypeNumOf(u"Arial");
    run.size = kInch / 4;
    run.color = RGB(0, 128, 0);
    run.glyphs = {CGlbChar::FromGlyphIndex(36)};
    // On the page this is pixel (50, 100), in the middle of a box that covers 100 by 200 pixels.
    // The size of a quarter inch is 50 pixels.
    run.positions = {{kInch / 4, -kInch / 2}};
    run.boxCorners[0] = {0, 0};
    run.boxCorners[1] = {kInch / 2, -kInch};
    device.DrawGCPRUN(run);

    const std::vector<PortEvent> drawn = Drawn(HostControl::PortLog(port));
    ASSERT_EQ(drawn.size(), 1u);
    EXPECT_EQ(drawn[0].call, PortCall::SimpleGlyphs);
    EXPECT_EQ(drawn[0].paint.fill->color, CLR_COLORSPEC::MakeRGB(0, 128, 0));
    EXPECT_EQ(drawn[0].rect, (RECT{0, 0, kInch / 2, -kInch}));
    EXPECT_THAT(drawn[0].glyphs, ElementsAre(CGlbChar::FromGlyphIndex(36)));
    int green = 0;
    // Only pixels of exactly the run's colour count, with 128 written as 0x80. Softened edge
    // pixels are left out, so the limit is set well below the area of a 50 pixel glyph.
    for (const uint32_t pixel : HostControl::PortPixels(port).pixels)
        green += pixel == 0xFF008000;
    EXPECT_GT(green, 20);
}

TEST_F(DrawingPortDevice, OnlyAnInterruptibleDeviceCanBeInterrupted)
{
    for (const bool interruptible : {false, true}) {
        WRenderDevUDI device(Port(), nullptr, interruptible, false);
        // The call has no way to report a refusal, so whether it took effect is read back from the
        // device.
        device.SetInterrupted();
        EXPECT_EQ(device.WasInterrupted(), interruptible);
        EXPECT_EQ(device.IsInterruptable(), interruptible);
    }
}

} // namespace

namespace {

/// The fill and its transform with which a group of the run's text opens on a frame of that box.
std::pair<PLM_FILL, MATRIX> GroupFillOn(const WGlyphRun& run, UDIPort* port, const RECT& frameBox,
                                        const MATRIX& transform = {})
{
    // The log isn't cleared and the first group in it is taken, so the port has to be a fresh one.
    // The frame and group are left open, as only the opening paint matters.
    WRenderDevUDI device(port, nullptr, false, false);
    WRenderDevUDI::FrameInfoUDI info;
    info.frameBox = info.logicalBox = frameBox;
    info.transform = info.fullTransform = transform;
    EXPECT_TRUE(device.BeginFrame(&info, frameBox));
    EXPECT_TRUE(device.BeginFillOutlGroup(&run, IRenderDev::RenderType::Fills));
    const std::vector<PortEvent> log = HostControl::PortLog(port);
    const auto group = std::ranges::find(log, PortCall::BeginTextGroup, &PortEvent::call);
    // Both values are copied out, since the log they point into ends with this function. The group
    // must carry a fill and a fill transform, as neither is tested before it is read.
    return {*group->paint.fill, *group->paint.fillTransform};
}

// Gives a run whose fill is the one under test, so that GroupFillOn can show how the device fits
// that fill to a frame.
class FilledText : public DrawingPortDevice
{
protected:
    const WGlyphRun& RunFilledWith(const PLM_FILL& fill)
    {
        TextImp& text = ParagraphText({u"ab"});
        text._Paragraph(0).GetAttributes().SetCharFill(std::make_shared<WFillHandle>(fill), nullptr);
        // The reference points into the formatted text. Each call makes a new text, so a run
        // obtained earlier isn't changed by a later fill.
        return Formatted(text)._Line(0).GetRuns()._GetRun(0);
    }
};

TEST_F(FilledText, APatternThatFitsTheFrameIsSizedAndPlacedOnIt)
{
    PLM_FILL pattern;
    pattern.type = PlmFillType::TwoColorPattern;
    pattern.color = kBlue;
    pattern.tile = {PlmTile::kFitsObject, 100, 50, 10, 0};

    // A tile in percent takes the frame's size, centred on its corner, and then its offset.
    const auto [fitted, placed] = GroupFillOn(RunFilledWith(pattern), Port(), {0, 400, 1000, 0});
    // The frame is 1000 wide and 400 high, so 100 and 50 percent give 1000 and 200. The offset of
    // 10 percent becomes 100 and moves from the tile into the transform, so the tile's own offset
    // has to be 0 or it would count twice.
    EXPECT_EQ(fitted.tile.width, 1000);
    EXPECT_EQ(fitted.tile.height, 200);
    EXPECT_EQ(fitted.tile.offsetX, 0);
    EXPECT_EQ(placed.tx, 100);
    EXPECT_EQ(placed.ty, 0);

    // A tile of its own size keeps it, and starts at the frame's corner.
    pattern.tile = {PlmTile::kFitsObject, 1000, 600, 10, 0};
    const auto [kept, corner] = GroupFillOn(RunFilledWith(pattern), Port(), {100, 400, 1100, 50});
    // The flag is the same as before, so the numbers alone decide that 1000 by 600 is a size and
    // not a percentage. The offset stays in the tile, and the transform only takes off the frame's
    // left and bottom, 100 and 50.
    EXPECT_EQ(kept.tile.width, 1000);
    EXPECT_EQ(kept.tile.offsetX, 10);
    EXPECT_EQ(corner.tx, -100);
    EXPECT_EQ(corner.ty, -50);
}

TEST_F(FilledText, AFountainIsFixedAcrossTheTextsBoxOnThePage)
{
    PLM_FILL fountain;
    fountain.type = PlmFillType::Fountain;
    fountain.color = kBlue;
    fountain.endColor = kRed;
    fountain.fountain.angle = 90'000'000;
    MATRIX moved;
    UTLTranslateMatrix(moved, 100, 0);

    const auto [fill, placed] = GroupFillOn(RunFilledWith(fountain), Port(), {0, 1000, 2000, 0}, moved);

    ASSERT_TRUE(fill.fountain.absolute);
    // At 90 degrees the blend runs straight up through the middle of the box. The middle is at x
    // 1000, plus the frame's move of 100, and the ends are the box's bottom and top, 0 and 1000.
    EXPECT_NEAR(fill.fountain.start.x, 1100, 1e-6);
    EXPECT_NEAR(fill.fountain.start.y, 0, 1e-6);
    EXPECT_NEAR(fill.fountain.end.x, 1100, 1e-6);
    EXPECT_NEAR(fill.fountain.end.y, 1000, 1e-6);
}

TEST_F(FilledText, AHatchThatFollowsTheFrameTurnsWithIt)
{
    PLM_FILL hatch;
    hatch.type = PlmFillType::Hatch;
    hatch.color = kBlue;
    hatch.hatch = {PlmHatch::kFollowsObject | PlmHatch::kStaysInPlace | PlmHatch::kMapsLines, 0, 1000};
    MATRIX turned;
    // Turned and stretched first and moved last, so the move stays 5000 and 7000 and can be
    // recognised if it leaks into the result.
    UTLRotateMatrix(turned, 90'000'000);
    UTLStretchMatrix(turned, 2, 2);
    UTLTranslateMatrix(turned, 5000, 7000);

    const auto [fill, placed] = GroupFillOn(RunFilledWith(hatch), Port(), {10, 400, 1000, 20}, turned);

    // The hatch began at angle 0 with a spacing of 1000. The frame's quarter turn is added to the
    // angle, and its scale of 2 doubles the spacing.
    EXPECT_EQ(fill.hatch.angle, 90'000'000);
    EXPECT_EQ(fill.hatch.spacing, 2000);
    EXPECT_NEAR(placed.xy, -2, 1e-9);
    EXPECT_NEAR(placed.yx, 2, 1e-9);
    // The frame's move is left out, and the frame's corner taken off.
    EXPECT_NEAR(placed.tx, -10, 1e-9);
    EXPECT_NEAR(placed.ty, -20, 1e-9);
}

} // namespace

namespace {

TEST_F(DrawingPortDevice, InlineGraphicsAreDrawnIntoThePortOnceTheTextObjectIsClosed)
{
    UDIPort* port = Port({.type = UdiPortType::kSecondaryExport});
    WRenderDevUDI device(port, nullptr, false, false);
    WRenderDevUDI::FrameInfoUDI info;
    // Only the transform used for placing is moved, so the shift of 1000 in the box below can have
    // no other source.
    UTLTranslateMatrix(info.transform, 1000, 0);
    PlacedPicture picture;
    const GraphicRun run(picture, {100, 200}, {50, 30});
    const IBvnGlyphRun* runs[] = {&run};
    ASSERT_TRUE(device.BeginFrame(&info, {}));
    ASSERT_TRUE(device.DrawRunChars(runs, 1));
    // The run is only queued at this point. It can't be drawn while the text object is open, so
    // EndFrame closes the object first and draws the queue after that.
    EXPECT_TRUE(picture.boxes.empty());

    ASSERT_TRUE(device.EndFrame());
    // At the origin that the frame's transform gives it, on this very port.
    ASSERT_EQ(picture.boxes.size(), 1u);
    // The origin (100, 200) moves to (1100, 200), and the size of 50 by 30 extends to the right
    // and upwards: left 1100, top 230, right 1150, bottom 200.
    EXPECT_EQ(picture.boxes[0], (RECT{1100, 230, 1150, 200}));
    EXPECT_EQ(picture.portTypes[0], UdiPortType::kSecondaryExport);
    EXPECT_EQ(Drawn(HostControl::PortLog(port)).back().call, PortCall::EndTextObject);

    // A refused text object leaves the queue undrawn, and the next frame starts without it.
    ASSERT_TRUE(device.BeginFrame(&info, {}));
    ASSERT_TRUE(device.DrawRunChars(runs, 1));
    HostControl::SetPortAnswer(port, PortCall::EndTextObject, UDI_RC::Refused);
    EXPECT_FALSE(device.EndFrame());
    // The answer is put back before the object is closed by hand. The refused call left it open on
    // the port, and the next frame has to begin on a port without an open object.
    HostControl::SetPortAnswer(port, PortCall::EndTextObject, UDI_RC::Ok);
    ASSERT_EQ(UDIEndTextObject(port), UDI_RC::Ok) << "the port still held the object open";
    ASSERT_TRUE(device.BeginFrame(&info, {}));
    ASSERT_TRUE(device.EndFrame());
    // Still the one box from the first frame. A queue that outlived the refusal would have been
    // drawn by this empty frame and made it two.
    EXPECT_EQ(picture.boxes.size(), 1u);
}

} // namespace

namespace {

TEST_F(DrawingPortDevice, AnImageIsPaintedOntoItsRectangleAndAsksThePortAboutItsColoursFirst)
{
    UDIPort* port = Port();
    WRenderDevUDI device(port, nullptr, false, false);
    // Two pixels side by side, red and then blue. Stretched over half an inch, each covers 50
    // pixels of the port's width.
    UDIIMG image{2, 1, {0xFFFF0000, 0xFF0000FF}};
    // The left half inch of the port's first half inch of height.
    const RECT onPage{0, 0, kInch / 2, -kInch / 2};
    ASSERT_TRUE(device.DrawImage(&image, &onPage, nullptr, false));

    const std::vector<PortEvent> log = HostControl::PortLog(port);
    std::vector<int32_t> requests;
    for (const PortEvent& event : log) {
        if (event.call == PortCall::Request)
            requests.push_back(event.number);
    }
    // Other questions are allowed, so the device may ask more without breaking this test. The
    // image being the last event drawn doesn't depend on them.
    EXPECT_THAT(requests, testing::IsSupersetOf({UdiRequest::kImageColorContext, UdiRequest::kManagesImageColors}));
    EXPECT_EQ(Drawn(log).back().call, PortCall::DrawImage);
    const HostControl::PortImage pixels = HostControl::PortPixels(port);
    // Row 50 is the middle of the image's 100 rows. Columns 20 and 80 are well inside the red and
    // blue halves, and column 150 is beyond the right edge at 100, where nothing was painted.
    EXPECT_EQ(pixels.At(20, 50), 0xFFFF0000);
    EXPECT_EQ(pixels.At(80, 50), 0xFF0000FF);
    EXPECT_EQ(pixels.At(150, 50) >> 24, 0u);
    EXPECT_FALSE(device.DrawImage(nullptr, &onPage, nullptr, true));

    // Drawn only where it falls in the drawing rectangle, at the size its own rectangle gives it.
    UDIPort* halfPort = Port();
    WRenderDevUDI half(halfPort, nullptr, false, false);
    // The drawing rectangle ends at column 50, so the red half shows at column 20 while column 80,
    // blue in the full image, stays unpainted.
    const RECT leftHalf{0, 0, kInch / 4, -kInch / 2};
    ASSERT_TRUE(half.DrawImage(&image, &onPage, &leftHalf, true));
    const HostControl::PortImage halfPixels = HostControl::PortPixels(halfPort);
    EXPECT_EQ(halfPixels.At(20, 50), 0xFFFF0000);
    EXPECT_EQ(halfPixels.At(80, 50) >> 24, 0u);
}

} // namespace
