/*
 * Drives the text's render entry points against a port that logs each call instead of drawing, and
 * checks which calls arrive and in what order. Most tests render one frame and read the port's
 * log; the last one draws lines on a recording device instead. Host callbacks stand in for
 * interruption and frame visibility, and the port can be told to refuse a call. The log grows with
 * each render, so a test that renders twice clears it in between.
 */
#include <control/Ports.h>

#include "render/RecordingDevice.h"
#include "support/FormattingTest.h"
#include "support/Layout.h"

using namespace QmkTxt;
using HostControl::PortCall;

namespace {

// Each test gets a port of its own, so its log starts empty. The fixture owns the port and
// destroys it.
class RenderEntryPoints : public TextTest
{
protected:
    RenderEntryPoints() : m_port(HostControl::CreateTestPort({})) {}
    ~RenderEntryPoints() override { UDIDestroyPort(m_port); }

    int Count(PortCall call) const
    {
        return static_cast<int>(std::ranges::count(HostControl::PortLog(m_port), call, &HostControl::PortEvent::call));
    }
    std::vector<PortCall> Calls() const
    {
        std::vector<PortCall> calls;
        for (const HostControl::PortEvent& event : HostControl::PortLog(m_port))
            calls.push_back(event.call);
        return calls;
    }

    UDIPort* m_port;
    const DISPATTRIB m_attributes;
};

// The missing attributes or mask colour are noticed before the text is formatted. That a failed
// call leaves no lines behind shows that the check comes first.
TEST_F(RenderEntryPoints, WhatCannotBeDrawnFailsBeforeAnythingIsDrawn)
{
    TextImp& text = ParagraphText({u"one"});
    EXPECT_EQ(text.RenderToUdiPort(m_port, FrameID{1}, nullptr), TXT_RESULT::Failed);
    EXPECT_EQ(text.RenderAsMask(m_port, FrameID{1}, &m_attributes, nullptr), TXT_RESULT::Failed);
    EXPECT_TRUE(HostControl::PortLog(m_port).empty());
    EXPECT_EQ(text.NumLines(), 0) << "nothing was laid out either";
}

TEST_F(RenderEntryPoints, AFrameBecomesOneTextObjectOnThePort)
{
    TextImp& text = ParagraphText({u"one", u"two"});
    EXPECT_EQ(text.RenderToUdiPort(m_port, FrameID{1}, &m_attributes), TXT_RESULT::Done);
    const std::vector<PortCall> calls = Calls();
    // Guards the step back from the end of the list further down, which needs at least one
    // element.
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(Count(PortCall::BeginTextObject), 1);
    EXPECT_EQ(Count(PortCall::EndTextObject), 1);
    EXPECT_EQ(Count(PortCall::DrawChars), 2);
    // Had no text object been opened, the search would return the end of the list and the
    // comparison would fail as well.
    EXPECT_LT(std::ranges::find(calls, PortCall::BeginTextObject), std::ranges::find(calls, PortCall::DrawChars));
    EXPECT_EQ(std::ranges::find(calls, PortCall::EndTextObject), calls.end() - 1) << "the text object closes last";
}

// The text object is painted in passes over the whole frame, not line by line. With all
// backgrounds before the first glyph, the background of one line cannot cover glyphs of another.
TEST_F(RenderEntryPoints, AFilledFrameIsFilledFirstAndItsTextObjectHoldsBackgroundsGlyphsAndUnderlinesInTurn)
{
    FRAMEDATA frame = RectangleFrame(4 * kInch, 2 * kInch);
    frame.SetFrameFill(UniformFill(kBlue));
    TextImp& text = MakeText({u"one", u"two"}, frame);
    TXT_Attributes record = UsingFontProperty(FontProperty::Underline, &CharacterStyle::SetUnderline, UNDERLINE::Thin);
    record.SetUseCharBackFill(true);
    record.SetCharBackFill(UniformFill(kRed), nullptr);
    for (int32_t paragraph = 0; paragraph < 2; ++paragraph) {
        PARAGRAPH& target = text._Paragraph(paragraph);
        // Both paragraphs have three characters, so the loop gives every one of them the underline
        // and the red background.
        for (int32_t i = 0; i < 3; ++i)
            target.Characters().ApplyAttributes(i, record, target.GetAttributes());
    }
    EXPECT_EQ(text.RenderToUdiPort(m_port, FrameID{1}, &m_attributes), TXT_RESULT::Done);

    std::vector<std::string> seen;
    for (const HostControl::PortEvent& event : HostControl::PortLog(m_port)) {
        if (event.call == PortCall::PolyCurve)
            seen.push_back(event.paint.fill && event.paint.fill->color == kBlue ? "frame"
                           : event.paint.fill && event.paint.fill->color == kRed ? "background"
                                                                                 : "stroke");
        else if (event.call == PortCall::DrawChars)
            seen.push_back("glyphs");
        else if (event.call == PortCall::BeginTextObject || event.call == PortCall::EndTextObject)
            seen.push_back(event.call == PortCall::BeginTextObject ? "begin" : "end");
    }
    EXPECT_THAT(seen, testing::ElementsAre("frame", "begin", "background", "background", "glyphs", "glyphs",
                                           "stroke", "stroke", "end"));
}

TEST_F(RenderEntryPoints, AnInterruptedRenderDrawsNoMoreGlyphsAndStillClosesTheTextObject)
{
    // Answers the question about interruption with 1 and writes the value into the record; other
    // requests are left unserved. The lambda captures nothing, as it has to serve as a plain
    // callback.
    m_info->initData.callback = [](HWND, UINT, TXT_HostRequest request, void* record) {
        if (request != TXT_HostRequest::IsDisplayInterrupted)
            return 0;
        *static_cast<int32_t*>(record) = 2;
        return 1;
    };
    TextImp& text = ParagraphText({u"one", u"two", u"six"});
    EXPECT_EQ(text.RenderToUdiPort(m_port, FrameID{1}, &m_attributes, {.interruptible = true}), TXT_RESULT::Done);
    // One of the three lines still reaches the port, so an interrupted render does not stop before
    // its first line. The text object is closed all the same, which keeps begin and end paired on
    // the port.
    EXPECT_EQ(Count(PortCall::DrawChars), 1);
    EXPECT_EQ(Count(PortCall::EndTextObject), 1);

    HostControl::ClearPortLog(m_port);
    EXPECT_EQ(text.RenderToUdiPort(m_port, FrameID{1}, &m_attributes), TXT_RESULT::Done);
    EXPECT_EQ(Count(PortCall::DrawChars), 3) << "only an interruptible render asks";
}

// A refusal at the end of the text stream is remembered for the result and does not hold back the
// glyphs, so a caller may get Failed although the text was drawn.
TEST_F(RenderEntryPoints, ARefusedStreamStillLetsTheFrameBeDrawnButFails)
{
    TextImp& text = ParagraphText({u"one"});
    HostControl::SetPortAnswer(m_port, PortCall::EndTextStream, UDI_RC::Refused);
    EXPECT_EQ(text.RenderToUdiPort(m_port, FrameID{1}, &m_attributes, {.logical = true}), TXT_RESULT::Failed);
    EXPECT_EQ(Count(PortCall::DrawChars), 1);
}

// The mask colour replaces the blue of the characters in each text group, and RenderInBlack does
// the same with full black in CMYK.
TEST_F(RenderEntryPoints, AMaskPaintsFilledTextInItsOwnColour)
{
    TextImp& text = ParagraphText({u"blue"});
    PARAGRAPH& paragraph = text._Paragraph(0);
    for (int32_t i = 0; i < 4; ++i)
        paragraph.Characters().ApplyAttributes(i, Filled(kBlue), paragraph.GetAttributes());

    const CLR_COLORSPEC red = kRed;
    EXPECT_EQ(text.RenderAsMask(m_port, FrameID{1}, &m_attributes, &red), TXT_RESULT::Done);
    const auto groups = [&] {
        std::vector<CLR_COLORSPEC> colours;
        for (const HostControl::PortEvent& event : HostControl::PortLog(m_port)) {
            if (event.call == PortCall::BeginTextGroup && event.paint.fill)
                colours.push_back(event.paint.fill->color);
        }
        return colours;
    };
    EXPECT_THAT(groups(), testing::Each(red));
    // Each also holds for an empty list, so this line makes sure that there were groups to look
    // at.
    EXPECT_FALSE(groups().empty());

    HostControl::ClearPortLog(m_port);
    EXPECT_EQ(text.RenderInBlack(m_port, FrameID{1}, &m_attributes), TXT_RESULT::Done);
    EXPECT_THAT(groups(), testing::Each(CLR_COLORSPEC::MakeCMYK(0, 0, 0, 100)));
}

// The host is asked once per frame when the frame's turn comes, not once per line: three lines in
// two frames make two questions.
TEST_F(RenderEntryPoints, LinesAreDrawnFrameByFrameAskingOnceAboutEachFrame)
{
    // Static because a lambda without captures can reach it. It keeps its content between runs,
    // hence the clearing.
    static std::vector<FrameID> asked;
    asked.clear();
    m_info->initData.callback = [](HWND, UINT, TXT_HostRequest request, void* record) {
        if (request != TXT_HostRequest::IsFrameVisible)
            return 0;
        asked.push_back(static_cast<TXT_FrameVisibleRequest*>(record)->frame);
        return 1;
    };
    TextImp& text = ParagraphText({u"one", u"two", u"six"}, 6 * kInch, kInch / 4);
    text.InsertFrame(RectangleFrame(6 * kInch, kInch, 2), FrameID::Null, false);
    Formatted(text);
    // Inserting the frame and formatting may have asked about frames too; what counts is what the
    // render asks.
    asked.clear();

    auto device = std::make_shared<RecordingDevice>();
    // The range from -1 to -1 stands for no restriction: all three lines come out as chains.
    EXPECT_EQ(text.RenderTextLines(device, LineRange(-1, -1), false, false), TXT_RESULT::Done);
    EXPECT_THAT(asked, testing::ElementsAre(FrameID{1}, FrameID{2}));
    EXPECT_EQ(device->chains.size(), 3u);
    EXPECT_EQ(device->Count("begin frame"), 2);
}

} // namespace
