/*
 * Sends texts through RenderMgr::RenderFrame to a RecordingDevice and compares the logged calls
 * with what the frame should need: passes, fills, clips, glyph chains, decorations and graphics.
 * Attributes go into the characters before Formatted lays the text out, because the lines' pass
 * flags are read from the finished layout. The redraw tests first render the frame whole, so that
 * nothing is left pending, and then render again with SetFullRender(false). Host callbacks capture
 * nothing and reach their test through static variables, which are reset at its start.
 */
#include <BvnPlatform/ScopeGuard.h>
#include <BvnTransient/CaretHider.h>
#include <control/Caret.h>
#include <control/Document.h>

#include "render/RecordingDevice.h"
#include "support/FormattingTest.h"
#include "support/Layout.h"

using namespace QmkTxt;
using testing::ElementsAre;
using testing::ElementsAreArray;
using PassType = IRenderDev::RenderPassType;

namespace {

// Renders frame 0 of a text with a new manager per call, so that only the text and the device
// carry state from one render to the next.
class FrameRenderer : public TextTest
{
protected:
    /// Draws the frame, whole unless the manager is told otherwise.
    TXT_RESULT Render(TextImp& text, RecordingDevice& device, IRenderDev::FrameInfo* info = nullptr,
                      const std::function<void(RenderMgr&)>& set = {})
    {
        RenderMgr manager(device, info);
        // The settings have to be made before RenderFrame, which acts on them.
        if (set)
            set(manager);
        // RenderFrame replaces this start value with the lines it drew, such as (0, 0) for a text
        // of one line.
        LineRange lines(-1, -1);
        const TXT_RESULT result = manager.RenderFrame(text._Frame(0), lines, false);
        m_drawn = lines;
        return result;
    }

    // Goes through the characters one by one. The mark that ends the paragraph keeps its own look,
    // which is why a line treated this way falls into two glyph groups.
    static void ApplyTo(TextImp& text, int32_t paragraph, const TXT_Attributes& record)
    {
        PARAGRAPH& target = text._Paragraph(paragraph);
        for (int32_t i = 0; i < target.Characters().GetCount(); ++i)
            target.Characters().ApplyAttributes(i, record, target.GetAttributes());
    }

    // The flag chooses the pass: an outline behind the fill is painted before it, any other one
    // over it.
    static TXT_Attributes Outlined(bool behindFill)
    {
        PLM_OUTLINE pen = PLM_OUTLINE::MakeSolid(2000, kRed);
        pen.behindFill = behindFill;
        TXT_Attributes record;
        record.SetCharOutline(std::make_shared<WOutlineHandle>(pen));
        return record;
    }

    static std::vector<std::string> Groups(const RecordingDevice& device)
    {
        std::vector<std::string> groups;
        // The prefix test drops "end group" as well as the calls that are not about groups.
        std::ranges::copy_if(device.calls, std::back_inserter(groups),
                             [](const std::string& call) { return call.starts_with("group"); });
        return groups;
    }

    // The lines that the last Render reported as drawn.
    LineRange m_drawn;
};

// Paragraph i gets the decoration that row i of the table expects, and the paragraphs are short
// enough for one line each, so line i can be checked against row i.
TEST_F(FrameRenderer, ALineNeedsThePassesOfWhatItsCharactersPaint)
{
    TextImp& text = ParagraphText({u"plain", u"behind", u"over", u"backed"});
    ApplyTo(text, 1, Outlined(true));
    ApplyTo(text, 2, Outlined(false));
    TXT_Attributes backed;
    backed.SetCharBackFill(UniformFill(kRed), nullptr);
    ApplyTo(text, 3, backed);
    Formatted(text);

    using Passes = std::tuple<bool, bool, bool, bool>;
    // The order is fill, outline behind, outline over, background. All four lines need the fill;
    // the line "behind", for example, needs the fill and the outline behind it.
    const Passes expected[] = {
        {true, false, false, false},
        {true, true, false, false},
        {true, false, true, false},
        {true, false, false, true},
    };
    ASSERT_EQ(text.NumLines(), 4);
    for (int32_t i = 0; i < 4; ++i) {
        const LinePasses& passes = text._Line(i).passes;
        EXPECT_EQ(Passes(passes.fill, passes.outlineBehindFill, passes.outlineOverFill, passes.characterBackground),
                  expected[i])
            << i;
        // Only the last line has a background to paint, so only it carries a decorator.
        EXPECT_EQ(text._Line(i).GetBackgroundDecorators().GetCount(), i == 3 ? 1 : 0) << i;
    }
}

TEST_F(FrameRenderer, GlyphRunsGoToThePassesThatTheirLinesNeed)
{
    TextImp& text = ParagraphText({u"plain", u"outlined"});
    ApplyTo(text, 1, Outlined(false));
    Formatted(text);
    ASSERT_TRUE(text._Line(1).passes.outlineOverFill);
    ASSERT_FALSE(text._Line(0).passes.outlineOverFill);

    // A pass setting of the device and the groups that it should lead to, in order.
    struct Case
    {
        PassType passes;
        std::vector<std::string> groups;
    };
    // Each line ends in a mark that has no outline, and so a group of its own where the line has one.
    const Case cases[] = {
        {PassType::OnePass, {"group 5", "group 5", "group 5"}},
        {PassType::FillsOnly, {"group 1", "group 1", "group 1"}},
        {PassType::OutlinesOnly, {"group 2", "group 2"}},
        {PassType::ThreePasses, {"group 1", "group 1", "group 1", "group 2", "group 2"}},
        {PassType::BackThenRest, {"group 4", "group 4", "group 4"}},
        {PassType::RestThenFront, {"group 3", "group 3", "group 3", "group 2", "group 2"}},
        {PassType::EveryLineFilled, {"group 1", "group 1", "group 1"}},
        {static_cast<PassType>(7), {}},
    };
    // The plain line makes one group and the outlined one two, its text and its mark. So a fill
    // pass logs three groups, and an outline pass, which leaves out the plain line, logs two. With
    // ThreePasses that gives "group 1" three times and then "group 2" twice. The setting 7 gives
    // no groups at all, yet the render still reports Done.
    for (const Case& each : cases) {
        RecordingDevice device;
        device.passes = each.passes;
        EXPECT_EQ(Render(text, device), TXT_RESULT::Done);
        EXPECT_EQ(Groups(device), each.groups) << static_cast<int>(each.passes);
    }
}

TEST_F(FrameRenderer, AnOutlineBehindTheFillHasAPassOfItsOwn)
{
    TextImp& text = ParagraphText({u"behind"});
    ApplyTo(text, 0, Outlined(true));
    RecordingDevice device;
    Render(Formatted(text), device);
    // Both groups of the line, text and mark, go through the outline pass before the first fill,
    // so the fill covers the inner part of the outline.
    EXPECT_THAT(Groups(device), ElementsAre("group 0", "group 0", "group 1", "group 1"));
}

TEST_F(FrameRenderer, ARefusedGlyphGroupOrChainFailsTheRenderWhateverThePass)
{
    TextImp& text = Formatted(ParagraphText({u"one", u"two"}));
    RecordingDevice refusingGroups;
    refusingGroups.refusesGroups = true;
    EXPECT_EQ(Render(text, refusingGroups), TXT_RESULT::Failed);
    // Characters are handed over only inside a group that the device accepted.
    EXPECT_EQ(refusingGroups.Count("chars"), 0);
    // The frame is ended in spite of the failure, so the device is not left with an open one.
    EXPECT_EQ(refusingGroups.Count("end frame"), 1);

    RecordingDevice refusingChars;
    refusingChars.refusesChars = true;
    EXPECT_EQ(Render(text, refusingChars), TXT_RESULT::Failed);
    // There is one chain for each of the two lines. The failure is kept and returned at the end
    // instead of breaking off the loop.
    EXPECT_EQ(refusingChars.Count("chars"), 2) << "it draws on after a refusal";
}

TEST_F(FrameRenderer, WithoutTheGlyphLayerRunsAreGroupedButNotHandedOver)
{
    TextImp& text = Formatted(ParagraphText({u"one"}));
    RecordingDevice device;
    EXPECT_EQ(Render(text, device, nullptr, [](RenderMgr& manager) {
                  // Switching the layer off holds back only the characters: the group is still
                  // opened, and the result is Done, not Failed.
                  manager.SetLayerEnabled(RenderLayer::Glyphs, false);
              }),
              TXT_RESULT::Done);
    EXPECT_EQ(device.Count("group 1"), 1);
    EXPECT_EQ(device.Count("chars"), 0);
}

TEST_F(FrameRenderer, AWholeFrameIsFilledThenBegunDrawnAndEnded)
{
    FRAMEDATA frame = RectangleFrame(2 * kInch, kInch, 7);
    frame.SetFrameFill(UniformFill(kBlue));
    // The shift makes the frame's matrix differ from the identity, so the comparison with
    // `info.transform` can tell whether it was really copied.
    UTLTranslateMatrix(frame.GetTransfo(), 1000, 2000);
    // The test makes no Formatted call here, so RenderFrame has to lay the text out itself before
    // it has a line to draw.
    TextImp& text = MakeText({u"one"}, frame);

    RecordingDevice device;
    IRenderDev::FrameInfo info;
    EXPECT_EQ(Render(text, device, &info), TXT_RESULT::Done);
    // The fill comes before "begin frame", so it lies beneath all that is drawn within the frame.
    EXPECT_THAT(device.calls,
                ElementsAre("frame rectangle", "begin frame", "group 1", "chars", "end group", "end frame"));
    EXPECT_EQ(m_drawn, LineRange(0, 0)) << "the text is laid out first";
    EXPECT_EQ(info.frame, FrameID{7});
    EXPECT_EQ(info.transform, text._Frame(0).GetTransfo());
    // The height is signed: a frame one inch high is reported as -kInch.
    EXPECT_EQ(info.height, -kInch);
    EXPECT_FALSE(info.overflow);
    EXPECT_TRUE(info.upright);
}

TEST_F(FrameRenderer, FountainFillsOfArtisticTextAreFittedToTheInkOfItsLines)
{
    TextImp& text = Formatted(ArtisticText(u"xo"));
    RECT ink, cells;
    ASSERT_TRUE(text.GetTextBBox(0, ink, {}));
    ASSERT_TRUE(text.GetTextBBox(0, cells, {.extent = TextExtent::RotatedCells}));
    // If the two boxes were equal, the last check could not tell which of them had been used.
    ASSERT_NE(ink, cells) << "letters without ascenders or descenders fill less than their cells";

    RecordingDevice device;
    IRenderDev::FrameInfo info;
    Render(text, device, &info);
    EXPECT_EQ(info.logicalBox, ink);
}

TEST_F(FrameRenderer, ASkewedFrameIsFilledAsThePolygonOfItsCorners)
{
    FRAMEDATA frame = RectangleFrame(2 * kInch, kInch);
    frame.SetFrameFill(UniformFill(kBlue));
    frame.SetRectangleSkew(kInch / 2);
    TextImp& text = MakeText({u"one"}, frame);
    RecordingDevice device;
    Render(text, device);
    // The fill is the first call. It has five points, one more than the frame has corners, and
    // comes without a matrix, unlike the fill of a frame that is not skewed.
    EXPECT_EQ(device.calls.front(), "frame polygon of 5 on the page");
}

TEST_F(FrameRenderer, AFrameWithoutLinesIsOnlyFilled)
{
    FRAMEDATA frame = RectangleFrame(2 * kInch, kInch);
    frame.SetFrameFill(UniformFill(kBlue));
    TextImp& text = MakeText({u"one"}, frame);
    // The blue fill belongs to the first frame. The second is given none, and no line reaches it
    // because "one" fits into the first.
    text.InsertFrame(RectangleFrame(kInch, kInch, 2), FrameID::Null, false);
    RecordingDevice device;
    // The manager is made by hand because Render draws frame 0 only.
    RenderMgr manager(device, nullptr);
    LineRange lines(-1, -1);
    Formatted(text);
    EXPECT_EQ(manager.RenderFrame(text._Frame(1), lines, false), TXT_RESULT::Done);
    // Without lines and without a fill the device hears nothing, not even the end of a frame.
    EXPECT_TRUE(device.calls.empty());
}

TEST_F(FrameRenderer, ARedrawWithNothingPendingClipsEverythingAwayButStillFrames)
{
    TextImp& text = Formatted(ParagraphText({u"one"}));
    // Measuring the extents and rendering once whole leave nothing pending for the second render.
    text._Line(0).GetExtents(Measure::IfNeeded);
    RecordingDevice whole;
    Render(text, whole);

    RecordingDevice device;
    IRenderDev::FrameInfo info;
    Render(text, device, &info, [](RenderMgr& manager) { manager.SetFullRender(false); });
    // The clip is removed only after "end frame", so graphics that EndFrame draws from the queue
    // are still clipped.
    EXPECT_THAT(device.calls, ElementsAre("begin frame", "clip", "end frame", "unclip"));
    // Four zero corners enclose no area, which is how the whole frame is clipped away.
    EXPECT_EQ(device.clips.front(), (std::array<POINT, 4>{}));
}

TEST_F(FrameRenderer, ARedrawDrawsWhatAnEditLeftPending)
{
    TextImp& text = Formatted(ParagraphText({u"one", u"two"}));
    RecordingDevice whole;
    Render(text, whole);
    // Adds the run's extent to the box still to be redrawn, as an edit would, so that only the
    // second line is pending.
    text._Line(1).GetRuns()._GetRun(0).UnionBBoxWithExtent1();

    RecordingDevice device;
    Render(text, device, nullptr, [](RenderMgr& manager) { manager.SetFullRender(false); });
    // The line "one" has nothing pending and is left out altogether, not merely clipped.
    EXPECT_THAT(device.chains, ElementsAre(u"two"));
    EXPECT_EQ(device.Count("clip"), 1);
}

TEST_F(FrameRenderer, ADisplayRedrawHasTheHostEraseBehindWhatItRedrawsAndFillsThatAgain)
{
    static std::vector<TXT_EraseBackgroundRequest> erased;
    // The static list outlives the test body, so it would still hold old requests if the test ran
    // again in the same process.
    erased.clear();
    m_info->initData.callback = [](HWND, UINT, TXT_HostRequest request, void* record) {
        if (request != TXT_HostRequest::EraseBackground)
            return 0;
        // The record is copied because it is looked at only after the render has returned.
        erased.push_back(*static_cast<TXT_EraseBackgroundRequest*>(record));
        return 1;
    };
    HostControl::Document document;
    m_info->initData.document = &document;
    // Declared after `document`, so it runs first and takes the pointer out of `m_info` before the
    // document is destroyed.
    const BvnPlatform::ScopeExit forget([&] { m_info->initData.document = nullptr; });

    FRAMEDATA frame = RectangleFrame(2 * kInch, kInch);
    frame.SetFrameFill(UniformFill(kBlue));
    UTLTranslateMatrix(frame.GetTransfo(), 1000, 0);
    TextImp& text = Formatted(MakeText({u"one"}, frame));
    text._Line(0).GetExtents(Measure::IfNeeded);
    RecordingDevice whole;
    Render(text, whole);
    WGlyphRun& run = text._Line(0).GetRuns()._GetRun(0);
    // Makes this run pending again after the whole render, so that the redraw has something to
    // erase.
    run.UnionBBoxWithExtent1();

    RecordingDevice display;
    // The host is asked to erase for a display. The whole render above went to a device of another
    // type and adds no request to the list.
    display.type = IBvnGlyphRun::DisplayDevice;
    // The device only hands this pointer on, so an address that is not null is enough.
    display.dc = reinterpret_cast<__DVXDC*>(&document);
    Render(text, display, nullptr, [](RenderMgr& manager) { manager.SetFullRender(false); });
    ASSERT_EQ(erased.size(), 1u);
    RECT expected = run.GetExtent1();
    // The run's extent is measured in the frame and the host is told a place on the page. The
    // frame's shift by 1000 therefore has to be added to x, while y stays.
    BvnMath::TranslateValidRect(expected, 1000, 0);
    EXPECT_EQ(erased[0].rect, expected) << "on the page";
    EXPECT_EQ(erased[0].device, &display);
    EXPECT_EQ(erased[0].kind, 1u);
    // Erasing also removes the frame's fill, so it has to be painted again before the glyphs. The
    // order of the other calls is left open here.
    EXPECT_THAT(display.calls, testing::IsSupersetOf({"frame rectangle"}));
    EXPECT_EQ(whole.Count("clip"), 0) << "a whole frame is not clipped";
    EXPECT_EQ(whole.Count("frame rectangle"), 1);
}

TEST_F(FrameRenderer, AnInterruptionStopsTheGlyphsButNotTheEndOfTheFrame)
{
    static int asked = 0;
    asked = 0;
    m_info->initData.callback = [](HWND, UINT, TXT_HostRequest request, void* record) {
        // Other requests get 0 and are not counted, so `asked` counts only the questions about an
        // interruption.
        if (request != TXT_HostRequest::IsDisplayInterrupted)
            return 0;
        *static_cast<int32_t*>(record) = ++asked >= 1 ? 2 : 0;
        return 1;
    };
    TextImp& text = Formatted(ParagraphText({u"one", u"two", u"six"}));
    RecordingDevice device;
    // Without this the manager does not ask, as the steady device below shows.
    device.interruptible = true;
    Render(text, device);
    EXPECT_EQ(asked, 1);
    // The very first answer is nonzero, and still "one" has been drawn: the answer stops the lines
    // after it, so "two" and "six" are missing.
    EXPECT_THAT(device.chains, ElementsAre(u"one"));
    EXPECT_EQ(device.calls.back(), "end frame");

    RecordingDevice steady;
    Render(text, steady);
    EXPECT_EQ(asked, 1) << "a device that cannot be interrupted does not ask";
    EXPECT_EQ(steady.chains.size(), 3u);
}

TEST_F(FrameRenderer, ADeviceThatCombinesLinesGetsAParagraphInOneCall)
{
    TextImp& text = Formatted(ParagraphText({u"aaaa bbbb cccc dddd"}, kInch / 2));
    // At half an inch the paragraph has to wrap, or combining its lines would change nothing.
    ASSERT_GT(text.NumLines(), 1);
    RecordingDevice lineByLine;
    Render(text, lineByLine);
    EXPECT_EQ(lineByLine.chains.size(), static_cast<size_t>(text.NumLines()));

    RecordingDevice combining;
    combining.combinesLines = true;
    Render(text, combining);
    // The chain holds the characters of all the lines in text order, with the spaces at the line
    // ends.
    EXPECT_THAT(combining.chains, ElementsAre(u"aaaa bbbb cccc dddd"));
    EXPECT_EQ(combining.Count("group 1"), 1);
}

TEST_F(FrameRenderer, BackgroundsComeBeforeTheGlyphsAndUnderlinesAfter)
{
    TextImp& text = ParagraphText({u"ab"});
    TXT_Attributes record = UsingFontProperty(FontProperty::Underline, &CharacterStyle::SetUnderline, UNDERLINE::Thin);
    // Takes the background fill into use, beside the value that the next line sets.
    record.SetUseCharBackFill(true);
    record.SetCharBackFill(UniformFill(kBlue), nullptr);
    ApplyTo(text, 0, record);
    Formatted(text);

    RecordingDevice device;
    EXPECT_EQ(Render(text, device), TXT_RESULT::Done);
    // The two glyph groups are "ab" and the paragraph mark, with the background rectangle before
    // both and the underline polygon after both. "begin frame" is missing because Render was given
    // no frame info; the end of the frame is announced all the same.
    EXPECT_THAT(device.calls, ElementsAre("rectangle", "group 1", "chars", "end group", "group 1", "chars",
                                          "end group", "polygon", "end frame"));

    RecordingDevice withoutUnderlines;
    Render(text, withoutUnderlines, nullptr, [](RenderMgr& manager) {
        manager.SetLayerEnabled(RenderLayer::Underlines, false);
        manager.SetLayerEnabled(RenderLayer::CharacterBackground, false);
    });
    // Neither count can be negative, so a sum of 0 means that both decorations are gone. The glyph
    // chains remain.
    EXPECT_EQ(withoutUnderlines.Count("rectangle") + withoutUnderlines.Count("polygon"), 0);
    EXPECT_EQ(withoutUnderlines.Count("chars"), 2);
}

TEST_F(FrameRenderer, AnInlineGraphicIsDrawnLastTurnedWithTheFrameAtItsOwnPlace)
{
    // A graphic that notes where and with which matrix it is drawn.
    struct : CountedGraphic
    {
        // Twice as wide as high, so a mix-up of width and height would show in the box.
        int32_t GetWidthForHeight(int32_t height) const override { return 2 * height; }
        bool Draw(UDIPort*, const RECT& box, const MATRIX& matrix, int32_t, const FitToPathAPI::FitTxtScaleData&,
                  IBavinCmn_Doc*) override
        {
            boxes.push_back(box);
            matrices.push_back(matrix);
            return true;
        }
        std::vector<RECT> boxes;
        std::vector<MATRIX> matrices;
    } picture;
    const EmbeddedGraphic graphic = EmbeddedGraphic::Adopt(&picture);
    TXT_Attributes record;
    record.SetUseEmbeddedGraphic(true);
    record.SetGraphic(&graphic);

    FRAMEDATA frame = RectangleFrame(6 * kInch, 9 * kInch);
    // Angles are given in millionths of a degree, so this is a quarter turn. Together with the
    // shift it takes the point (100, 0) to (5000, 7100).
    UTLRotateMatrix(frame.GetTransfo(), 90'000'000);
    UTLTranslateMatrix(frame.GetTransfo(), 5000, 7000);
    TextImp& text = MakeText({u"a b"}, frame);
    // The text goes before the picture that it shows.
    const BvnPlatform::ScopeExit drop([&] { Delete(text); });
    PARAGRAPH& paragraph = text._Paragraph(0);
    // Character 1 is the space of "a b". It becomes a picture only with both steps: the graphic in
    // its attributes and the kind set below.
    ASSERT_TRUE(paragraph.Characters().ApplyAttributes(1, record, paragraph.GetAttributes()));
    paragraph.GetCharacter(1).SetKind(CharKind::EmbeddedGraphic);
    // The kind was changed directly on the character, so the layout has to be made anew.
    text.ReformatAllText();
    Formatted(text);
    // Counted after the layout, so that references held by the text itself are part of the base.
    const int references = picture.references;

    RecordingDevice device;
    IRenderDev::FrameInfo info;
    Render(text, device, &info);
    ASSERT_EQ(picture.boxes.size(), 1u);
    EXPECT_EQ(picture.references, references) << "every reference taken for drawing is given back";

    // The picture splits the line, so run 0 is "a" and run 1 the picture.
    const WGlyphRun& run = text._Line(0).GetRuns()._GetRun(1);
    ASSERT_TRUE(run.IsEmbeddedGraphic());
    const PlacedGraphic placed = *run.GetEmbeddedGraphic();
    const POINT origin = text._Frame(0).GetTransfo().Transform(placed.origin);
    // Only the origin goes through the frame's matrix. From there the box reaches right by the
    // width and up by the height, without being turned itself.
    EXPECT_EQ(picture.boxes[0], (RECT{origin.x, origin.y + placed.size.cy, origin.x + placed.size.cx, origin.y}));
    // The place is already in the box, so the matrix carries only the turn; a shift left in it
    // would count twice.
    EXPECT_EQ(picture.matrices[0].tx, 0);
    EXPECT_EQ(picture.matrices[0].ty, 0);
    EXPECT_NEAR(picture.matrices[0].yx, 1, 1e-9) << "the frame's turn stays";
    EXPECT_NE(origin.x, placed.origin.x);

    // A second end of the frame would draw the picture again if it were still queued.
    device.EndFrame();
    EXPECT_EQ(picture.boxes.size(), 1u) << "the queue was emptied";
}

TEST_F(FrameRenderer, TheCaretHidesOnlyWhileSomethingIsDrawn)
{
    TextImp& text = Formatted(ParagraphText({u"one"}));
    text._Line(0).GetExtents(Measure::IfNeeded);
    RecordingDevice first;
    Render(text, first);
    // The counter runs on from earlier renders, so only its growth is compared.
    const int before = HostControl::CaretHidings();
    RecordingDevice nothing;
    Render(text, nothing, nullptr, [](RenderMgr& manager) { manager.SetFullRender(false); });
    // With nothing pending there is nothing to draw, so hiding the caret would only make it
    // flicker.
    EXPECT_EQ(HostControl::CaretHidings(), before);

    RecordingDevice device;
    Render(text, device);
    EXPECT_EQ(HostControl::CaretHidings(), before + 1);
    // The caret has to be shown again by the time the render returns.
    EXPECT_FALSE(HostControl::IsCaretHidden());
}

} // namespace
