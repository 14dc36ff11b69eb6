/*
 * Tests the small arrow that prompts for other OpenType forms of selected characters. A test
 * formats a short text, sets a selection, and has the line's prompt decorators draw into a
 * recording device that keeps the shapes it is handed. Drawing also places the arrow, so the tests
 * draw before they rely on the arrow's box or hit-test near it. Most of the remaining checks ask
 * the text whether it offers suggestions at all, with one condition changed at a time.
 */
#include <cmath>

#include <control/DeviceContexts.h>
#include <control/Features.h>
#include <control/Fonts.h>
#include <control/Preferences.h>

#include "edit/BackgroundDC.h"
#include "format/Line.h"
#include "glyphs/GlyphClusterFontInfo.h"
#include "glyphs/GlyphRun.h"
#include "glyphs/GlyphTest.h"
#include "glyphs/OpenTypePromptDecorator.h"
#include "glyphs/RecordingDevice.h"
#include "language/OpenTypeSuggestions.h"

using HostControl::PageBitmap;
using HostControl::ScopedFeature;
using HostControl::ScopedPreference;

namespace {

constexpr int32_t kDpi = 96;
// Page units covered by one pixel of the fixture's bitmap, used to step hit points away from the
// arrow.
constexpr int32_t kUnitsPerPixel = kInch / kDpi;
// Side of the arrow in pixels on a 96 dpi screen; a screen of twice that density is expected to
// give 16.
constexpr int32_t kMostPixels = 8;
constexpr CLR_COLORSPEC kBlack = CLR_COLORSPEC::MakeRGB(0, 0, 0);

// Holds the page bitmap whose device context serves both drawing and hit-testing, so both see the
// same pixel size.
class OpenTypePrompt : public GlyphTest
{
protected:
    /// In a font that ligates "fi"; a narrow frame breaks it after "fit ".
    TextImp& EditedText(std::u16string_view content = u"fit", int32_t width = 6 * kInch)
    {
        TextImp& text = ParagraphText({content}, width);
        PARAGRAPH& paragraph = text._Paragraph(0);
        paragraph.GetAttributes().SetTypeNum(kEnglish, HostControl::TypeNumOf(u"EB Garamond"));
        paragraph.GetAttributes().SetItalic(kEnglish, true);
        paragraph.GetAttributes().SetTypeSize(kEnglish, kInch / 2);
        // The font, italic and size were written straight into the paragraph, so it is marked
        // unshaped and fully rebroken before Formatted lays it out with them.
        paragraph.SetShaped(false);
        text.SetRebreak(0, REBREAKTYPE::RebreakAll);
        Formatted(text);
        // Suggestions are offered in this mode; with EditMode::None the same selection gets no
        // arrow.
        text.GetSharedData().editMode = EditMode::TextTool;
        return text;
    }

    // Takes both characters first and the end paragraph last, unlike SetSelection. The start is in
    // paragraph 0, and equal characters there make a caret.
    static void Select(TextImp& text, int32_t c1, int32_t c2, int32_t p2 = 0)
    {
        text.GetStreamInfo().selection.SetSelection(0, c1, p2, c2);
    }

    // Each drawing takes a fresh device, so the shapes counted come from that drawing alone. The
    // context still belongs to m_page.
    RecordingDevice Display()
    {
        RecordingDevice device;
        device.type = IBvnGlyphRun::DisplayDevice;
        device.dc = m_page.DC();
        device.pixelSize = GetLogicalSizeOfDevicePixel(m_page.DC()).cx;
        return device;
    }

    // The cast is to a reference, so a decorator of another type throws instead of being misread.
    static WOpenTypePromptDecorator& PromptOf(TextImp& text, int32_t run = 0, int32_t line = 0)
    {
        return dynamic_cast<WOpenTypePromptDecorator&>(text._Line(line).GetOpenTypePromptDecorators().GetAt(run));
    }

    /// Every prompt of the line drawn; the shapes handed over.
    static std::vector<RecordingDevice::Shape> DrawPrompts(TextImp& text, RecordingDevice& device, int32_t line = 0)
    {
        // A decorator that has nothing to draw must still return true, so tests that expect no
        // shapes check for success here as well.
        for (const auto& decorator : text._Line(line).GetOpenTypePromptDecorators())
            EXPECT_TRUE(decorator->Draw(device));
        return device.shapes;
    }

    // Left, top, right, bottom, with y growing upwards: the top is 11 inches and the bottom 0.
    // Heights are therefore top minus bottom throughout.
    PageBitmap m_page{{0, 11 * kInch, 8 * kInch, 0}, kDpi};
};

TEST_F(OpenTypePrompt, ASelectedLigatureGetsASmallBlackArrowThatAClickNearItHits)
{
    TextImp& text = EditedText();
    // Positions lie between characters, so 0 to 2 takes in the "f" and the "i".
    Select(text, 0, 2);
    ASSERT_TRUE(static_cast<const QmkTxt::Text&>(text).CanShowOpenTypeFeatureSuggestions());

    RecordingDevice device = Display();
    const std::vector<RecordingDevice::Shape> shapes = DrawPrompts(text, device);
    ASSERT_EQ(shapes.size(), 1u);
    ASSERT_TRUE(shapes[0].fill);
    EXPECT_EQ(shapes[0].fill->type, PlmFillType::Uniform);
    EXPECT_EQ(shapes[0].fill->color, kBlack);
    EXPECT_NE(shapes[0].outlinePen, nullptr);

    const RECT arrow = PromptOf(text).GetPlacedArrowBox();
    // Rounded to whole units, so a unit or two over.
    const double most = kMostPixels * double(kInch) / kDpi + 2;
    EXPECT_LE(arrow.right - arrow.left, most);
    EXPECT_LE(arrow.top - arrow.bottom, most);
    EXPECT_GT(arrow.right - arrow.left, 0);
    EXPECT_EQ(shapes[0].outline.GetTightBBox(), arrow);

    // The point is outside the arrow's box. Two pixels away must still hit and five must miss,
    // which puts the tolerance between them.
    const POINT twoPixelsRight{arrow.right + 2 * kUnitsPerPixel, arrow.bottom};
    QmkTxt::Text& host = text;
    EXPECT_TRUE(host.HitTestDropDownArrow(m_page.DC(), twoPixelsRight));
    const POINT fivePixelsRight{arrow.right + 5 * kUnitsPerPixel, arrow.bottom};
    EXPECT_FALSE(host.HitTestDropDownArrow(m_page.DC(), fivePixelsRight));

    std::shared_ptr<WGlyphRun> run;
    // Starts at -1 throughout, so a hit test that left the range unwritten could not pass the
    // comparison below.
    QmkTxt::CharRange range(-1, -1, -1, -1);
    ASSERT_TRUE(text.HitTestDropDownArrow(m_page.DC(), twoPixelsRight, run, range, nullptr));
    EXPECT_EQ(run, PromptOf(text).GetGlyphRun());
    // The prompt stands for the whole run that the selection lies in.
    EXPECT_EQ(range, QmkTxt::CharRange(0, 0, 0, run->GetCharRange().last));
    // The last character is included in the range, so 1 means that the run holds at least "f" and
    // "i".
    EXPECT_GE(range.end.character, 1);

    // What the host then shows: the forms of those characters in the font of the run, the current one first.
    COpenTypeSuggestions forms;
    ASSERT_TRUE(run->GetFirstCluster()->GetFontInfo()->GetOpenTypeSuggestions(
        text._Paragraph(0), range.start.character, range.end.character, &forms, false));
    ASSERT_GE(forms.GetSuggestionsCount(), 2u);
    const auto current = forms.GetSuggestion(0);
    EXPECT_EQ(current->GetSuggestionType(), _IOpenTypeSuggestion::Current);
    EXPECT_EQ(current->GetSuggestionStart(), 0u);
    // One differing entry is enough; other suggestions may show the same glyphs as the current
    // one.
    bool otherGlyphs = false;
    for (uint32_t i = 1; i < forms.GetSuggestionsCount(); ++i)
        otherGlyphs |= forms.GetSuggestion(i)->GetSuggestionGlyphIndexes() != current->GetSuggestionGlyphIndexes();
    EXPECT_TRUE(otherGlyphs);
}

TEST_F(OpenTypePrompt, TheArrowGrowsWithTheDensityOfTheScreenButNotWithTheZoom)
{
    // The characters are wider than any of these arrows.
    const struct
    {
        int32_t screenDpi;
        int32_t pageDotsPerInch;
        int32_t pixels;
    } cases[] = {
        {kDpi, kDpi, kMostPixels},
        {2 * kDpi, 2 * kDpi, 2 * kMostPixels},
        // Zoomed in twice on the usual screen.
        {kDpi, 2 * kDpi, kMostPixels},
    };
    TextImp& text = EditedText();
    Select(text, 0, 2);
    // The expected side is in page units. At 192 dpi for both, 16 pixels make kInch / 12, the same
    // as 8 pixels at 96. Zoomed in twice, 8 pixels of a 192 dpi page make kInch / 24, half as much
    // of the page but as large on the screen.
    for (const auto& [screenDpi, pageDotsPerInch, pixels] : cases) {
        const HostControl::ScopedScreenDotsPerInch screen(screenDpi);
        const PageBitmap page({0, 11 * kInch, 8 * kInch, 0}, pageDotsPerInch);
        RecordingDevice device = Display();
        device.dc = page.DC();
        // Has to come from the same page as the context, since the fixture's device was measured
        // on its own 96 dpi bitmap.
        device.pixelSize = GetLogicalSizeOfDevicePixel(page.DC()).cx;
        ASSERT_EQ(DrawPrompts(text, device).size(), 1u) << screenDpi;
        const RECT arrow = PromptOf(text).GetPlacedArrowBox();
        // Each side is rounded to whole units.
        const int32_t side = pixels * kInch / pageDotsPerInch;
        EXPECT_NEAR(arrow.right - arrow.left, side, 2) << screenDpi << " " << pageDotsPerInch;
        EXPECT_NEAR(arrow.top - arrow.bottom, side, 2) << screenDpi << " " << pageDotsPerInch;
    }
}

TEST_F(OpenTypePrompt, TheArrowsTipStaysAboveTheBottomOfItsCharacters)
{
    // A tenth of the characters' height is less than the arrow's, so the arrow is raised.
    TextImp& text = EditedText();
    Select(text, 0, 2);
    RecordingDevice device = Display();
    ASSERT_EQ(DrawPrompts(text, device).size(), 1u);
    const RECT arrow = PromptOf(text).GetPlacedArrowBox();
    const RECT anchor = PromptOf(text).GetGlyphRun()->GetTransformedBBox();
    // The two checks bracket the tip. For characters 500 units high it must lie at least 1 unit
    // above their bottom, and less than 500 / 10 + 2 = 52.
    EXPECT_GE(arrow.bottom, anchor.bottom + 1);
    EXPECT_LT(arrow.bottom - anchor.bottom, (anchor.top - anchor.bottom) / 10 + 2)
        << "raised no further than the arrow needs";
}

TEST_F(OpenTypePrompt, InATurnedFrameTheArrowTurnsWithItAboutItsCentre)
{
    constexpr int32_t kTurn = 30;
    TextImp& text = EditedText();
    MATRIX turned;
    UTLRotateMatrix(turned, kTurn * BvnMath::QUILLANGLE::kDegree);
    text._Frame(0).SetTransformationMatrix(turned);
    text._Frame(0).UpdateOrientation();
    // Formatted again after the frame is turned and before anything is selected or drawn.
    Formatted(text);
    Select(text, 0, 2);

    RecordingDevice device = Display();
    const std::vector<RecordingDevice::Shape> shapes = DrawPrompts(text, device);
    ASSERT_EQ(shapes.size(), 1u);
    // The box stays upright in a turned frame; only the outline's points are turned. That lets the
    // test compare the two.
    const RECT box = PromptOf(text).GetPlacedArrowBox();
    const std::span<const POINT> points = shapes[0].outline.GetPoints();
    // Three corners and one further point, which the loop below leaves out.
    ASSERT_EQ(points.size(), 4u);

    // The width is halved in whole units, the height is not: a box of 15 by 15 has its centre at
    // left + 7 and bottom + 7.5.
    const double midX = box.left + (box.right - box.left) / 2;
    const double midY = box.bottom + (box.top - box.bottom) / 2.0;
    // Top left, tip, top right: the order has to match that of the outline's points, as they are
    // compared by index.
    const POINT upright[] = {{box.left, box.top}, {static_cast<int32_t>(midX), box.bottom}, {box.right, box.top}};
    constexpr double kPi = 3.14159265358979323846;
    for (size_t i = 0; i < std::size(upright); ++i) {
        const double before = std::atan2(upright[i].y - midY, upright[i].x - midX);
        const double after = std::atan2(points[i].y - midY, points[i].x - midX);
        // The remainder brings the difference into -180 to 180 degrees. A corner that goes from
        // 160 to -170 differs by -330, which becomes 30.
        const double turnedBy = std::remainder(after - before, 2 * kPi) * 180 / kPi;
        EXPECT_NEAR(turnedBy, kTurn, 2.0) << i;
        // An unchanged distance from the centre shows that the arrow was turned and neither moved
        // nor resized; the tolerance allows for points rounded to whole units.
        EXPECT_NEAR(std::hypot(points[i].x - midX, points[i].y - midY),
                    std::hypot(upright[i].x - midX, upright[i].y - midY), 1.5)
            << i;
    }
}

TEST_F(OpenTypePrompt, NothingIsDrawnWhereNoPromptBelongsAndThatIsSuccess)
{
    TextImp& text = EditedText();
    Select(text, 0, 2);

    // The context is still valid here, so the device type alone has to keep the arrow away.
    RecordingDevice printer = Display();
    printer.type = IBvnGlyphRun::OtherDevice;
    EXPECT_TRUE(DrawPrompts(text, printer).empty()) << "not a display";

    RecordingDevice noContext = Display();
    noContext.dc = nullptr;
    EXPECT_TRUE(DrawPrompts(text, noContext).empty());

    Select(text, 1, 1);
    RecordingDevice caret = Display();
    EXPECT_TRUE(DrawPrompts(text, caret).empty()) << "a caret needs the hidden preference and the prototypes";

    {
        // Switched off for this block only, because the checks after it need suggestions to be
        // available again.
        const ScopedFeature off(FeatureManagement::Features::Text::OpenType::Suggestions, false);
        Select(text, 0, 2);
        RecordingDevice device = Display();
        EXPECT_TRUE(DrawPrompts(text, device).empty());
        EXPECT_FALSE(text.HitTestDropDownArrow(m_page.DC(), {0, 0}));
    }

    // The selection is still 0 to 2 from the block above, so the edit mode alone accounts for the
    // refusal.
    text.GetSharedData().editMode = EditMode::None;
    EXPECT_FALSE(text.CanShowOpenTypeFeatureSuggestions());

    // Text on a path has no prompt either.
    text.GetSharedData().editMode = EditMode::TextTool;
    Select(text, 0, 2);
    // Makes sure that suggestions are offered just before the path is set, so the refusal after it
    // comes from the path.
    ASSERT_TRUE(text.CanShowOpenTypeFeatureSuggestions());
    text._Frame(0).SetFittedTextParamters(std::make_shared<FITTED_TEXT_PARAMETERS>());
    EXPECT_FALSE(text.CanShowOpenTypeFeatureSuggestions());
}

TEST_F(OpenTypePrompt, ALineWithoutSelectedCharactersDrawsNoArrowAndThatIsSuccess)
{
    TextImp& text = EditedText(u"fit fit fit", kInch);
    ASSERT_GT(text.NumLines(), 1);
    Select(text, 0, 2);
    ASSERT_TRUE(text.CanShowOpenTypeFeatureSuggestions());
    RecordingDevice device = Display();
    EXPECT_TRUE(DrawPrompts(text, device, 1).empty());
}

TEST_F(OpenTypePrompt, ARefusedArrowIsAFailure)
{
    TextImp& text = EditedText();
    Select(text, 0, 2);
    RecordingDevice device = Display();
    device.refuses = true;
    // Called directly, as DrawPrompts would report the expected false as a test failure.
    EXPECT_FALSE(PromptOf(text).Draw(device));
}

TEST_F(OpenTypePrompt, ACopyDrawsTheSameBlackArrow)
{
    TextImp& text = EditedText();
    Select(text, 0, 2);
    // The caller owns the duplicate, hence the unique_ptr.
    const std::unique_ptr<WOpenTypePromptDecorator> copy(PromptOf(text).Duplicate(nullptr));
    // The copy does not take over a placement; it has to work out its own when it draws.
    EXPECT_TRUE(BvnMath::IsUnsetRect(copy->GetPlacedArrowBox()));
    RecordingDevice device = Display();
    ASSERT_TRUE(copy->Draw(device));
    ASSERT_EQ(device.shapes.size(), 1u);
    EXPECT_EQ(device.shapes[0].fill->type, PlmFillType::Uniform);
    EXPECT_EQ(device.shapes[0].fill->color, kBlack);
}

TEST_F(OpenTypePrompt, OnlyASelectionWithinOneLineIsOffered)
{
    TextImp& text = EditedText(u"fit fit fit", kInch);
    ASSERT_GT(text.NumLines(), 1);
    const QmkTxt::SimpleCharRange first = text.CurrentLine(0);
    // Ends three positions past the index of the line's last character, and so within the next
    // line.
    Select(text, 0, first.last + 3);
    EXPECT_FALSE(text.CanShowOpenTypeFeatureSuggestions());
    Select(text, 0, 2);
    EXPECT_TRUE(text.CanShowOpenTypeFeatureSuggestions());

    // A selection that takes in the paragraph's end still lies in one line; one that reaches the next paragraph does
    // not, however short it is.
    TextImp& paragraphs = ParagraphText({u"fit\r", u"fit"});
    Formatted(paragraphs);
    paragraphs.GetSharedData().editMode = EditMode::TextTool;
    // Character 3 is the paragraph's end. In the cases below, an end of 3 stops before it and an
    // end of 4 takes it in, while paragraph 1, character 0 is refused although no character of
    // that paragraph is selected.
    ASSERT_EQ(paragraphs._Paragraph(0).GetCharacter(3).GetGlbChar(), GLBCHAR_CRETURN);
    const struct
    {
        int32_t endParagraph;
        int32_t endCharacter;
        bool offered;
    } cases[] = {{0, 3, true}, {0, 4, true}, {1, 0, false}, {1, 1, false}};
    for (const auto& [endParagraph, endCharacter, offered] : cases) {
        Select(paragraphs, 1, endCharacter, endParagraph);
        EXPECT_EQ(paragraphs.CanShowOpenTypeFeatureSuggestions(), offered) << endParagraph << "," << endCharacter;
    }
}

TEST_F(OpenTypePrompt, ACaretPromptsForTheCharacterBeforeItWhenThePrototypesAreOn)
{
    TextImp& text = EditedText();
    // Establishes that caret prompts are off by default, so the two overrides below are what turns
    // them on.
    ASSERT_FALSE(IsOpenTypePromptEnabled());
    const ScopedFeature prototypes(FeatureManagement::Features::Text::Prototypes, true);
    const ScopedPreference caretPrompts(u"TextTool/EnableCaretSuggestionner", true);
    ASSERT_TRUE(IsOpenTypePromptEnabled());

    Select(text, 0, 0);
    RecordingDevice atStart = Display();
    EXPECT_TRUE(DrawPrompts(text, atStart).empty()) << "no character before the caret";

    // The caret stands between "f" and "i".
    Select(text, 1, 1);
    RecordingDevice device = Display();
    ASSERT_EQ(DrawPrompts(text, device).size(), 1u);
    const RECT arrow = PromptOf(text).GetPlacedArrowBox();
    std::shared_ptr<WGlyphRun> run;
    QmkTxt::CharRange range(-1, -1, -1, -1);
    ASSERT_TRUE(text.HitTestDropDownArrow(m_page.DC(), {arrow.left, arrow.top}, run, range, nullptr));
    // Just the "f", whereas a selection in this text prompts for the whole run.
    EXPECT_EQ(range, QmkTxt::CharRange(0, 0, 0, 0));
}

TEST_F(OpenTypePrompt, APromptThatGoesAwayAsksOnceForItsPlaceToBeRedrawn)
{
    TextImp& text = EditedText();
    Select(text, 0, 2);
    RecordingDevice device = Display();
    // Drawn first, so that there is a placed arrow whose disappearance can matter.
    ASSERT_EQ(DrawPrompts(text, device).size(), 1u);
    // Away from the redrawn area, and with the run's own update box drawn, as after a render.
    const RECT elsewhere{-2 * kInch, -kInch, -kInch, -2 * kInch};
    // Empties the run's box and then asks about an area far from the text, so true can only mean
    // that the decorator itself wants a redraw. The call also changes state: when it asks, it
    // leaves the old place in the run's box.
    const auto askedToRedraw = [&] {
        PromptOf(text).GetGlyphRun()->ResetBBox();
        return PromptOf(text).IsVisibleIn(elsewhere);
    };
    EXPECT_FALSE(askedToRedraw()) << "nothing changed";

    text.GetSharedData().editMode = EditMode::None;
    EXPECT_TRUE(askedToRedraw());
    // Read before the next askedToRedraw, which would empty the box again.
    EXPECT_FALSE(BvnMath::IsUnsetRect(PromptOf(text).GetGlyphRun()->GetBBox())) << "the old place";
    RecordingDevice after = Display();
    EXPECT_TRUE(DrawPrompts(text, after).empty());
    // The request was made once and a drawing without an arrow has followed, so no old place is
    // left to clear.
    EXPECT_FALSE(askedToRedraw()) << "once it is gone";
}

} // namespace
