/*
 * Tests how a selection is shown: highlights, the caret, the grey box around glyph indexes, the
 * pale fill of an edit field and the area to update. A test sets the selection on the text's
 * stream data and draws the line's selection decorators, into a recording device or into a real
 * device context where pixels count. A decorator follows the selection as it stands when drawn, so
 * it can be changed without formatting again. The caret goes to a caret manager that outlives each
 * decorator, so the fixture resets it first and tests that count or compare carets reset it again.
 */
#include <Bvn2D/DeviceContext.h>
#include <BvnClr/ColorContext.h>
#include <BvnTransient/CaretManager.h>
#include <QmkTxt/RenderDevDVX.h>
#include <control/Caret.h>
#include <control/DeviceContexts.h>
#include <control/Fonts.h>
#include <control/Preferences.h>
#include <control/UserSettings.h>

#include <thread>

#include "clipboard/FieldImp.h"
#include "format/Line.h"
#include "glyphs/Decorators.h"
#include "glyphs/GlyphCluster.h"
#include "glyphs/GlyphClusterFontInfo.h"
#include "glyphs/GlyphRun.h"
#include "glyphs/GlyphTest.h"
#include "glyphs/RecordingDevice.h"
#include "support/Paragraphs.h"
#include "support/PlacedLine.h"

using HostControl::PageBitmap;
using HostControl::ScopedPreference;
using HostControl::ScopedUserSettings;

namespace {

constexpr CGlbLang kHebrew("HEB");
// Expected where the keyboard and the text are of the same kind of script. The other two stand for
// the two ways in which they can differ.
constexpr CLR_COLORSPEC kDefaultColor = CLR_COLORSPEC::MakeRGB(198, 230, 253);
constexpr CLR_COLORSPEC kSecondColor = CLR_COLORSPEC::MakeRGB(215, 237, 211);
constexpr CLR_COLORSPEC kThirdColor = CLR_COLORSPEC::MakeRGB(205, 219, 235);

class SelectionDecorator : public GlyphTest
{
protected:
    // A caret left over from an earlier test would otherwise be taken for one shown here.
    SelectionDecorator() { HostControl::ResetCaretManager(); }

    // Each end is a paragraph and a position before a character. From 0 to 2 takes the characters
    // 0 and 1, and two equal ends make a caret.
    static void Select(TextImp& text, int32_t p1, int32_t c1, int32_t p2, int32_t c2)
    {
        text.GetStreamInfo().selection.SetSelection(p1, c1, p2, c2);
    }

    static const WRunDecoratorArray& SelectionOf(TextImp& text, int32_t line = 0)
    {
        return text._Line(line).GetSelectionDecorators();
    }

    // A decorator with nothing to show must still answer true; it just adds no shape. Carets do
    // not appear in the result, since they go to the caret manager.
    static std::vector<RecordingDevice::Shape> Draw(const WRunDecoratorArray& decorators)
    {
        RecordingDevice device;
        for (const std::shared_ptr<WRunDecorator>& decorator : decorators)
            EXPECT_TRUE(decorator->Draw(device));
        return device.shapes;
    }

    // Joins the outlines as they were handed over, without applying their matrices. With no shapes
    // the empty rectangle comes back.
    static RECT BoxOf(const std::vector<RecordingDevice::Shape>& shapes)
    {
        RECT all = BvnMath::kEmptyRect;
        for (const RecordingDevice::Shape& shape : shapes)
            BvnMath::UnionRect(all, shape.outline.GetTightBBox());
        return all;
    }

    /// "fit" with its first two letters in one ligature.
    TextImp& LigatedText()
    {
        TextImp& text = ParagraphText({u"fit"});
        PARAGRAPH& paragraph = text._Paragraph(0);
        paragraph.GetAttributes().SetTypeNum(kEnglish, HostControl::TypeNumOf(u"EB Garamond"));
        paragraph.GetAttributes().SetItalic(kEnglish, true);
        // The font and slant are written straight into the paragraph's attributes. The old shaping
        // is therefore dropped and all lines are marked for breaking again, so that formatting
        // works with the new font.
        paragraph.SetShaped(false);
        text.SetRebreak(0, REBREAKTYPE::RebreakAll);
        return Formatted(text);
    }

    /// Lam and alef, which join into one ligature.
    TextImp& LamAlefText()
    {
        // Starts empty, so that the paragraph holds only characters added as right-to-left text.
        TextImp& text = ParagraphText({u""});
        AppendRightToLeft(text._Paragraph(0), u"\u0644\u0627", kArabic);
        text.SetRebreak(0, REBREAKTYPE::RebreakAll);
        return Formatted(text);
    }

    TextImp& TwoStyles(std::u16string_view plain, std::u16string_view bold)
    {
        TextImp& text = ParagraphText({std::u16string(plain) + std::u16string(bold)});
        const int32_t first = static_cast<int32_t>(plain.size());
        // The range is inclusive: four plain and four bold letters give 4 to 4 + 4 - 1 = 7.
        Apply(text, Bold(), first, first + static_cast<int32_t>(bold.size()) - 1);
        return Formatted(text);
    }

    // Tells square corners from rounded ones: a square corner of the bounding box is itself a
    // point of the outline, while a rounded one is cut off and no point lies there.
    static bool HasPoint(const QmkCrv::Polycurve& outline, POINT point)
    {
        return std::ranges::find(outline.GetPoints(), point) != outline.GetPoints().end();
    }
};

TEST_F(SelectionDecorator, OneCharacterOfALigatureHighlightsHalfItMirroredInRightToLeftText)
{
    const struct
    {
        bool rightToLeft;
        // The characters of the whole ligature, and the one selected alone.
        int32_t selectedAlone;
    } cases[] = {{false, 1}, {true, 1}};
    for (const auto& [rightToLeft, alone] : cases) {
        TextImp& text = rightToLeft ? LamAlefText() : LigatedText();
        // Without a real ligature, each letter would have a cluster of its own and the test would
        // show nothing about halves.
        ASSERT_EQ(text._Paragraph(0).GetCharacter(0).GetGlyphCluster()->GetCharacterCount(), 2) << rightToLeft;

        Select(text, 0, 0, 0, 2);
        const RECT whole = BoxOf(Draw(SelectionOf(text)));
        Select(text, 0, alone, 0, alone + 1);
        const RECT half = BoxOf(Draw(SelectionOf(text)));

        // A ligature from 100 to 300 has its middle at 200. Its second character then covers 200
        // to 300 in left-to-right text and 100 to 200 in right-to-left text.
        const int32_t middle = whole.left + (whole.right - whole.left) / 2;
        // The second character lies to the right of the first, or to its left in right-to-left text.
        const auto [left, right] = rightToLeft ? std::pair(whole.left, middle) : std::pair(middle, whole.right);
        // One unit of play, since halving an odd width rounds.
        EXPECT_NEAR(half.left, left, 1) << rightToLeft;
        EXPECT_NEAR(half.right, right, 1) << rightToLeft;
        EXPECT_EQ(std::pair(half.top, half.bottom), std::pair(whole.top, whole.bottom));
    }
}

TEST_F(SelectionDecorator, TheHighlightIsPaintedInTheColourForTheKeyboardAndTheText)
{
    TextImp& text = Formatted(ParagraphText({u"abc"}));
    Select(text, 0, 0, 0, 2);
    PageBitmap page({0, 0, 2 * kInch, -kInch}, 100);
    page.Fill(RGB(255, 255, 255));
    // Drawn once through a real device into a bitmap, to see the colour as it reaches the pixels.
    // The cases further down read it from the recorded fill.
    WRenderDevDVX device(page.DC(), PXRV_TE_PaletteDisplayData{},
                         ColorSystem::ColorContext::GetApplicationDefaultColorContext());
    for (const std::shared_ptr<WRunDecorator>& decorator : SelectionOf(text))
        decorator->Draw(device);
    const int32_t start = text._Line(0).GetRuns()._GetRun(0).GetStartPointWithOffset().x;
    // A point in the middle of the first letter and a little above the line's position. Only the
    // decorators are drawn, so no letter covers the highlight there.
    const POINT inside =
        page.PixelOf({start + ClusterAt(text, 0).GetWidth() / 2, text._Line(0).GetPosition().y + kInch / 50});
    EXPECT_EQ(page.ColorAt(inside.x, inside.y), RGB(198, 230, 253));

    const struct
    {
        CGlbLang keyboard;
        std::u16string_view chars;
        CGlbLang language;
        CLR_COLORSPEC color;
    } cases[] = {
        {kEnglish, u"abc", kEnglish, kDefaultColor},        {kJapanese, u"abc", kEnglish, kThirdColor},
        {kHebrew, u"abc", kEnglish, kSecondColor},          {kHebrew, u"\u05D0\u05D1", kHebrew, kDefaultColor},
        {kHebrew, u"\u65E5\u672C", kJapanese, kThirdColor}, {kJapanese, u"\u65E5\u672C", kJapanese, kDefaultColor},
        {kEnglish, u"\u05D0\u05D1", kHebrew, kSecondColor},
    };
    // The second colour is expected when keyboard and text differ in being right-to-left, the
    // third when they differ in being Far Eastern. A Hebrew keyboard with Japanese text differs in
    // both, and there the third colour wins.
    for (const auto& [keyboard, chars, language, color] : cases) {
        // Declared inside the loop, so that each case has a keyboard setting of its own while it
        // formats and draws.
        const ScopedUserSettings settings({.defaultKeyboard = keyboard});
        TextImp& typed = ParagraphText({u""});
        if (language.IsRTL())
            AppendRightToLeft(typed._Paragraph(0), chars, language);
        else
            AppendChars(typed._Paragraph(0), chars, language);
        typed.SetRebreak(0, REBREAKTYPE::RebreakAll);
        Select(Formatted(typed), 0, 0, 0, 2);
        const std::vector<RecordingDevice::Shape> shapes = Draw(SelectionOf(typed));
        ASSERT_FALSE(shapes.empty()) << keyboard.IsFarEast() << keyboard.IsRTL();
        EXPECT_EQ(shapes.front().fill->type, PlmFillType::Uniform);
        EXPECT_EQ(shapes.front().fill->color, color) << keyboard.IsFarEast() << keyboard.IsRTL() << chars.size();
    }
}

TEST_F(SelectionDecorator, EndsAreRoundedOnlyWhereTheFormattingChanges)
{
    TextImp& text = TwoStyles(u"aaaa", u"bbbb");
    ASSERT_GE(text._Line(0).GetRuns().GetCount(), 2);

    // From inside the first run into the second: square where the selection begins, round where the style changes.
    Select(text, 0, 1, 0, 8);
    const std::vector<RecordingDevice::Shape> shapes = Draw(SelectionOf(text));
    ASSERT_GE(shapes.size(), 2u);
    const QmkCrv::Polycurve& first = shapes[0].outline;
    const QmkCrv::Polycurve& second = shapes[1].outline;
    const RECT a = first.GetTightBBox();
    const RECT b = second.GetTightBBox();
    // The left end lies inside a run, where the formatting goes on, so both corners are square.
    // The right end meets the bold run and is rounded, as is the left end of the second shape.
    EXPECT_TRUE(HasPoint(first, {a.left, a.top}));
    EXPECT_TRUE(HasPoint(first, {a.left, a.bottom}));
    EXPECT_FALSE(HasPoint(first, {a.right, a.top}));
    EXPECT_FALSE(HasPoint(second, {b.left, b.top}));

    // The corner is no wider than one character, nor than 15 % of the height.
    const double cap = std::min(0.15 * (a.top - a.bottom), double(ClusterAt(text, 3).GetWidth()));
    // The second outline begins where its rounded top left corner leaves the side, so the drop
    // from the top of the box to this point is the size of the corner.
    const POINT start = second.GetPoints().front();
    EXPECT_LE(start.y, b.top);
    EXPECT_NEAR(b.top - start.y, cap, 1);

    // Runs that differ only in their paint continue one formatting, so they meet square.
    TextImp& painted = Formatted(ParagraphText({u"aaaabbbb"}));
    Apply(painted, Filled(kRed), 4, 7);
    Formatted(painted);
    // The paint does split the text into runs, so there is a join to look at. It merely does not
    // count as a change of formatting.
    ASSERT_GE(painted._Line(0).GetRuns().GetCount(), 2);
    Select(painted, 0, 0, 0, 8);
    const std::vector<RecordingDevice::Shape> meeting = Draw(SelectionOf(painted));
    ASSERT_GE(meeting.size(), 2u);
    const RECT left = meeting[0].outline.GetTightBBox();
    const RECT right = meeting[1].outline.GetTightBBox();
    EXPECT_TRUE(HasPoint(meeting[0].outline, {left.right, left.top}));
    EXPECT_TRUE(HasPoint(meeting[1].outline, {right.left, right.top}));

    // With the preference off, the join between plain and bold becomes square too. The first text
    // still has its selection, so it is only drawn again.
    const ScopedPreference square(u"Text Engine/HighlightFormattingChanges", false);
    for (const RecordingDevice::Shape& shape : Draw(SelectionOf(text))) {
        const RECT box = shape.outline.GetTightBBox();
        EXPECT_TRUE(HasPoint(shape.outline, {box.right, box.top}));
        EXPECT_TRUE(HasPoint(shape.outline, {box.left, box.top}));
    }
}

TEST_F(SelectionDecorator, AParagraphOutsideTheSelectionShowsNoneOfIt)
{
    // Empty paragraphs before, inside and after the selection: only the one inside shows its end as selected.
    TextImp& text = Formatted(ParagraphText({u"", u"ab", u"", u"cd", u""}));
    ASSERT_EQ(text.NumLines(), 5);
    // Runs from before 'b' to after 'c', so the second and fourth paragraphs are selected in part
    // and the empty one between them in whole.
    Select(text, 1, 1, 3, 1);
    const bool shown[] = {false, true, true, true, false};
    for (int32_t paragraph = 0; paragraph < 5; ++paragraph)
        EXPECT_EQ(!Draw(SelectionOf(text, paragraph)).empty(), shown[paragraph]) << paragraph;
}

TEST_F(SelectionDecorator, ACaretIsOneShapeForTheCaretManagerUntilAHighlightIsDrawn)
{
    TextImp& text = Formatted(ParagraphText({u"abc"}));
    const WGlyphCluster& cluster = ClusterAt(text, 1);
    const int32_t height = cluster.GetFontInfo()->GetAscent() + cluster.GetFontInfo()->GetDescent();

    // A context whose pixel is a whole number of units, so that the cluster is that many pixels high.
    for (const auto& [pixelsHigh, pixelsWide] : {std::pair(24, 1), {25, 2}}) {
        // If the cluster is 2400 units high, 24 pixels make a pixel of 100 units and 25 make one
        // of 96. The two cases lie on either side of the height at which the caret becomes two
        // pixels wide.
        const int32_t pixel = height / pixelsHigh;
        const Bvn2D::DCPtr dc(DvxCreateCompatibleDC(nullptr));
        DvxSetMapMode(dc.get(), Bvn2D::MapMode::Anisotropic);
        DvxSetWindowExt(dc.get(), {pixel, pixel});
        // The y extent is negative because the page's y axis points up and the device's points
        // down.
        DvxSetViewportExt(dc.get(), {1, -1});
        WRenderDevDVX device(dc.get(), PXRV_TE_PaletteDisplayData{},
                             ColorSystem::ColorContext::GetApplicationDefaultColorContext());

        // Reset in each round, so that one showing means one for this drawing and not the sum of
        // both rounds.
        HostControl::ResetCaretManager();
        Select(text, 0, 1, 0, 1);
        for (const std::shared_ptr<WRunDecorator>& decorator : SelectionOf(text))
            decorator->Draw(device);
        EXPECT_EQ(HostControl::CaretShowings(), 1);
        ASSERT_TRUE(HostControl::IsCaretShown());
        const HostControl::CaretShape caret = HostControl::GetCaretShape();
        EXPECT_EQ(caret.points.size(), 17u);
        EXPECT_EQ(caret.types.size(), 17u);
        EXPECT_EQ(caret.dc, dc.get());
        const RECT box = QmkCrv::Polycurve(caret.points, caret.types).GetTightBBox();
        EXPECT_EQ((box.right - box.left) / pixel, pixelsWide) << pixelsHigh;
        // The caret stands before character 1, which is the run's start plus the width of
        // character 0.
        EXPECT_EQ(caret.position.x,
                  text._Line(0).GetRuns()._GetRun(0).GetStartPointWithOffset().x + ClusterAt(text, 0).GetWidth());

        // A highlight takes the place of the caret, so drawing it must also take away the one that
        // the manager still shows.
        Select(text, 0, 0, 0, 2);
        for (const std::shared_ptr<WRunDecorator>& decorator : SelectionOf(text))
            decorator->Draw(device);
        EXPECT_FALSE(HostControl::IsCaretShown());
    }
}

TEST_F(SelectionDecorator, TheCaretBelongsToOneRunOnWhicheverSideTheSelectedNextFlagPutsIt)
{
    // With the enhanced caret, one at a run's start has its foot on the right, and one at a run's end on the left.
    const ScopedPreference enhanced(u"Text Engine/EnhancedTextCursor", true);
    TextImp& text = TwoStyles(u"aaaa", u"bbbb");
    for (const bool selectedNext : {false, true}) {
        HostControl::ResetCaretManager();
        // Position 4 is both the end of the plain run and the start of the bold one. Both could
        // claim the caret, yet only one may show it.
        Select(text, 0, 4, 0, 4);
        text.GetStreamInfo().selection.SetSelectedNext(selectedNext);
        Draw(SelectionOf(text));
        EXPECT_EQ(HostControl::CaretShowings(), 1) << selectedNext;
        const HostControl::CaretShape caret = HostControl::GetCaretShape();
        const RECT box = QmkCrv::Polycurve(caret.points, caret.types).GetTightBBox();
        // The foot lies on the side with more room beside the hot spot. In a box from 0 to 10 with
        // the hot spot at 2, 2 < 8 puts it on the right.
        const bool footOnTheRight = caret.hotSpot.x - box.left < box.right - caret.hotSpot.x;
        // Without the flag the caret stands at the start of the second run, and with it at the end
        // of the first.
        EXPECT_EQ(footOnTheRight, !selectedNext);
    }
}

TEST_F(SelectionDecorator, ACaretJustAfterADropCapStaysWithTheTextEvenWhenTheSelectedNextFlagIsSet)
{
    TextImp& text = ParagraphText({u"abc"});
    TurnDropCapOn(text._Paragraph(0));
    Formatted(text);
    Select(text, 0, 1, 0, 1);
    text.GetStreamInfo().selection.SetSelectedNext(true);
    // The run that shows the caret, with where its characters begin.
    std::vector<int32_t> owners;
    for (const std::shared_ptr<WRunDecorator>& decorator : SelectionOf(text)) {
        // Reset before each decorator, so that a caret found afterwards was shown by this one and
        // not by one drawn earlier.
        HostControl::ResetCaretManager();
        RecordingDevice device;
        decorator->Draw(device);
        if (HostControl::IsCaretShown())
            owners.push_back(decorator->GetGlyphRun()->GetCharRange().first);
    }
    // Exactly one run shows the caret, and it is the one that begins after the drop cap. By the
    // rule of the test above, the set flag would have given it to the drop cap's run, which begins
    // at 0.
    EXPECT_EQ(owners, std::vector<int32_t>{1});
}

TEST_F(SelectionDecorator, AChangedSelectionAddsOnlyWhatChangedToTheUpdateBox)
{
    TextImp& text = Formatted(ParagraphText({u"abcdefgh"}));
    WLine& line = text._Line(0);
    WRunDecorator& decorator = SelectionOf(text).GetAt(0);
    WGlyphRun& run = *decorator.GetGlyphRun();
    // Far from the text, so a decorator that is visible in it answers so because of a change and
    // not because the text lies there.
    const RECT far{100 * kInch, -100 * kInch, 101 * kInch, -101 * kInch};

    Select(text, 0, 0, 0, 2);
    // Takes the present selection as already shown, which gives the next change something to be
    // measured against.
    line.ResetRunExtents(true);
    EXPECT_FALSE(decorator.IsVisibleIn(far)) << "nothing changed since it was shown";

    Select(text, 0, 0, 0, 5);
    EXPECT_TRUE(decorator.IsVisibleIn(far));
    // The call before has widened the run's box by what changed. The selection grew from 0..2 to
    // 0..5, so that is characters 2, 3 and 4, and not the two that were selected already.
    const RECT changed = run.GetBBox();
    const int32_t start = run.GetStartPointWithOffset().x;
    // The left edge of a character: the run's start plus the widths of those before it. edge(5) is
    // also the right edge of character 4.
    const auto edge = [&](int32_t index) {
        int32_t x = start;
        for (int32_t i = 0; i < index; ++i)
            x += ClusterAt(text, i).GetWidth();
        return x;
    };
    EXPECT_EQ(changed.left, edge(2));
    EXPECT_EQ(changed.right, edge(5));

    line.ResetRunExtents(true);
    EXPECT_FALSE(decorator.IsVisibleIn(far));
    // The reset empties the box as well, and without a new change nothing is added to it.
    EXPECT_FALSE(BvnMath::IsValidRect(run.GetBBox()));
}

TEST_F(SelectionDecorator, ACaretAmongGlyphIndexesBoxesTheirWholeRunInGrey)
{
    TextImp& text = ParagraphText({u"b"});
    // Both go in at position 0, so the text becomes two glyph indexes followed by 'b', and
    // position 3 is its end.
    for (int i = 0; i < 2; ++i)
        text._Paragraph(0).InsertChar(0, {.code = CGlbChar::FromGlyphIndex(40), .language = kEnglish}, Reshape::Later);
    text.SetRebreak(0, REBREAKTYPE::RebreakAll);
    Formatted(text);
    const std::shared_ptr<WGlyphRun> run = ClusterAt(text, 0).GetRun();
    ASSERT_TRUE(run);
    WRunDecorator* decorator = nullptr;
    // The line has a decorator for each run; this picks the one of the run with the glyph indexes.
    for (const std::shared_ptr<WRunDecorator>& each : SelectionOf(text))
        decorator = each->GetGlyphRun() == run ? each.get() : decorator;
    ASSERT_NE(decorator, nullptr);
    // Asks for the run from its first cluster to the full width of its last, which is the box that
    // the caret must bring out.
    const WGlyphRun::GlyphBoxRequest whole{.last = run->GetClusterCount() - 1, .endFraction = 1, .useWidths = true};
    RECT wholeBox = BvnMath::kEmptyRect;
    for (const WGlyphRun::GlyphBoxGroup& group : run->ComputeGlyphPositions(whole))
        BvnMath::UnionRect(wholeBox, group.box);

    // The caret first stands at the end of the text, outside the run, and is taken as shown there.
    // Moving it to 0 then counts as a change for the run.
    Select(text, 0, 3, 0, 3);
    text._Line(0).ResetRunExtents(true);
    Select(text, 0, 0, 0, 0);
    // True even for an empty rectangle: the change alone makes the decorator visible.
    EXPECT_TRUE(decorator->IsVisibleIn({}));
    EXPECT_EQ(run->GetBBox(), wholeBox) << "the caret came in";

    RecordingDevice device;
    decorator->Draw(device);
    // The grey box is the only shape, because the caret itself goes to the caret manager.
    ASSERT_EQ(device.shapes.size(), 1u);
    EXPECT_EQ(device.shapes[0].fill->color, CLR_COLORSPEC::MakeRGB(220, 220, 220));
    EXPECT_EQ(device.shapes[0].outline.GetTightBBox(), wholeBox);
    EXPECT_TRUE(HostControl::IsCaretShown());

    // A selection in the run shows no box.
    Select(text, 0, 0, 0, 1);
    // The device is used again and keeps adding, so the shapes of the caret's drawing have to go
    // first.
    device.shapes.clear();
    decorator->Draw(device);
    ASSERT_EQ(device.shapes.size(), 1u);
    EXPECT_NE(device.shapes[0].fill->color, CLR_COLORSPEC::MakeRGB(220, 220, 220));
}

TEST_F(SelectionDecorator, AnEndOfTheSelectionInAnEditFieldPalesItsMembers)
{
    // "A", the field's marker, its value "xyz" as members, then "B".
    TextImp& text = ParagraphText({u"AB"});
    ASSERT_TRUE(text.BeginEdit(EditMode::TextTool, nullptr, false));
    Select(text, 0, 1, 0, 1);
    const CGlbChar name[] = {CGlbChar(u'n'), CGlbChar()};
    ASSERT_EQ(text.APIField().InsertCustom(name, nullptr), TXT_RESULT::Done);
    const std::vector<FieldAPI::CustomValue> values = {
        {std::make_shared<CGLB_X2Y_STR>(u"n"), std::make_shared<CGLB_X2Y_STR>(u"xyz")}};
    ASSERT_EQ(text.ImpField().FillCustomData(values, true, nullptr), TXT_RESULT::Done);
    Formatted(text);
    // 'A', the marker, the three members and 'B'. The positions below rest on this: the members
    // are characters 2 to 4.
    ASSERT_EQ(text._Paragraph(0).NumCharacters(), 6);

    const CLR_COLORSPEC pale = CLR_COLORSPEC::MakeRGB(255, 255, 200);
    // Keeps only the shapes filled with the pale colour, and moves their boxes onto the page by
    // the matrix they were drawn with. It reads the matrix unchecked, so such a shape must come
    // with one.
    const auto paled = [&](int32_t from, int32_t to) {
        Select(text, 0, from, 0, to);
        std::vector<RECT> boxes;
        for (const RecordingDevice::Shape& shape : Draw(SelectionOf(text))) {
            if (shape.fill && shape.fill->color == pale)
                boxes.push_back(BvnMath::GetTransformedBBox(shape.outline.GetTightBBox(), *shape.matrix));
        }
        return boxes;
    };
    // The marker stands in a run of its own, and a field's part of one cluster is not paled.
    const WGlyphRun& members = *ClusterAt(text, 2).GetRun();
    ASSERT_EQ(members.GetCharRange(), QmkTxt::SimpleCharRange(2, 4));
    ASSERT_EQ(ClusterAt(text, 1).GetRun()->GetClusterCount(), 1);
    const auto edge = [&](int32_t index) {
        int64_t x = members.GetStartPointWithOffset().x;
        for (int32_t i = 2; i < index; ++i)
            x += ClusterAt(text, i).GetWidth();
        return static_cast<int32_t>(x);
    };

    // A caret in the field: its members are paled once for each end of the selection.
    const std::vector<RECT> caret = paled(3, 3);
    // A caret is a selection whose two ends coincide, and both lie in the field. The same box is
    // therefore painted twice.
    ASSERT_EQ(caret.size(), 2u);
    for (const RECT& box : caret)
        EXPECT_EQ(std::pair(box.left, box.right), std::pair(edge(2), edge(5)));
    // One end in the field, the other outside it.
    EXPECT_EQ(paled(0, 3).size(), 1u);
    // The selection ends at position 1, before the marker, so neither end lies in the field.
    EXPECT_TRUE(paled(0, 1).empty());
}

TEST_F(SelectionDecorator, OnlyTheDecoratorThatShowedTheCaretTakesItAwayAlsoFromAnotherThread)
{
    TextImp& text = Formatted(ParagraphText({u"abc"}));
    TextImp& other = Formatted(ParagraphText({u"xyz"}));
    // These decorators are not drawn, so none of them has shown a caret. There are a hundred for
    // each run, so that letting them go can overlap with the drawing.
    std::vector<std::shared_ptr<WRunDecorator>> strangers;
    for (const std::shared_ptr<WGlyphRun>& run : other._Line(0).GetRuns().All()) {
        for (int i = 0; i < 100; ++i)
            strangers.push_back(MakeSelectionDecorator(run));
    }
    std::shared_ptr<WRunDecorator> owner = MakeSelectionDecorator(text._Line(0).GetRuns().All()[0]);
    Select(text, 0, 1, 0, 1);
    RecordingDevice device;

    // The strangers go while the caret is drawn again and again.
    std::thread letGo([&] { strangers.clear(); });
    for (int i = 0; i < 100; ++i)
        owner->Draw(device);
    // Joined before the check, so that all strangers are gone when the caret is looked at.
    letGo.join();
    EXPECT_TRUE(HostControl::IsCaretShown());

    // Lets the owner go on a thread of its own and waits for it, so that the check sees the
    // finished state. The caret must vanish although another thread had shown it.
    std::thread([&] { owner.reset(); }).join();
    EXPECT_FALSE(HostControl::IsCaretShown());
}

} // namespace
