/*
 * Checks that redrawing parts of a text leaves the page as a whole render would. A test draws on
 * the fixture's bitmap, edits the text or redraws some lines, and then compares all pixels with a
 * second bitmap drawn from scratch, or single probe pixels with the colour they should have. Many
 * tests fill the page with red first, so that a pixel left unpainted stands out from paper and
 * frame fill. The fixture's host records the areas it erases, and can be told to leave the
 * background alone or to hide a rectangle. Redrawing after a change works from a backup taken
 * before it.
 */
#include <gmock/gmock.h>

#include <cstdlib>

#include <Bvn2D/Region.h>
#include <QmkTxt/RenderDev.h>
#include <control/DeviceContexts.h>
#include <control/Schemes.h>

#include "edit/BackgroundDC.h"
#include "edit/EraseAreas.h"
#include "edit/PartialBackup.h"
#include "format/FormatCursor.h"
#include "support/EditingHost.h"
#include "support/Layout.h"
#include "support/Paints.h"
#include "support/TextTest.h"

namespace {

// Heights grow upwards, so the page runs from 0 at the top to minus 4 inches at the bottom. At 60
// dots per inch it comes to about 360 by 240 pixels.
const RECT kPage{0, 0, 6 * kInch, -4 * kInch};
constexpr int32_t kDotsPerInch = 60;
constexpr COLORREF kWhite = RGB(255, 255, 255);
const CLR_COLORSPEC kPaleYellow = CLR_COLORSPEC::MakeRGB(255, 250, 200);

// Counts the differing pixels apart from how strongly they differ, so a test can allow a few faint
// differences and still fail on a missing stroke.
struct PageDifference
{
    int64_t pixels = 0;
    /// Of a colour channel, of all pixels.
    int largest = 0;
};

// Both bitmaps must have the same size, as the loops run over the first and read the second at the
// same places. White against (250, 255, 240) counts as one pixel with a largest difference of 15,
// the blue channel's.
PageDifference Differences(const HostControl::PageBitmap& a, const HostControl::PageBitmap& b)
{
    PageDifference difference;
    for (int32_t y = 0; y < a.Height(); ++y) {
        for (int32_t x = 0; x < a.Width(); ++x) {
            const COLORREF one = a.ColorAt(x, y);
            const COLORREF other = b.ColorAt(x, y);
            if (one == other)
                continue;
            ++difference.pixels;
            for (const auto channel : {GetRValue, GetGValue, GetBValue})
                difference.largest = std::max(difference.largest, std::abs(channel(one) - channel(other)));
        }
    }
    return difference;
}

// Gives each test a host bound to the text information and a white page of its own. Helpers called
// with further texts must leave the earlier ones usable, since tests go on reading the edited text
// after a fresh one was made for comparison.
class Redraw : public TextTest
{
protected:
    Redraw() : m_host(*m_info) { m_page.Fill(kWhite); }

    /// Columns of 2 inches, which the text fills a little more than one of.
    static FRAMEDATA Columns(int32_t count, bool filled, int32_t skew)
    {
        FRAMEDATA frame = ColumnsFrame(count, 2 * kInch, kInch / 4, 2 * kInch);
        // The frame starts half an inch in from the left and from the top. Lines and areas are
        // given in frame coordinates, so tests add half an inch to x and subtract it from y before
        // they look up a pixel.
        UTLTranslateMatrix(frame.GetTransfo(), kInch / 2, -kInch / 2);
        if (filled)
            frame.SetFrameFill(UniformFill(kPaleYellow));
        frame.SetRectangleSkew(skew);
        return frame;
    }

    /// Each frame with its fill and its lines.
    static void DrawWhole(TextImp& text, __DVXDC* dc)
    {
        // Layout has to come first, since the device draws the lines as they are laid out.
        Formatted(text);
        const std::shared_ptr<QmkTxt::IRenderDev> device = text.CreateRenderDevForEditing(dc, false);
        // A failed ASSERT leaves only this helper, not the test that called it; the test goes on
        // and is marked as failed.
        ASSERT_NE(device, nullptr);
        // The range from -1 to -1 stands for all lines.
        ASSERT_EQ(text.RenderTextLines(device, QmkTxt::LineRange(-1, -1), false, false), TXT_RESULT::Done);
    }

    /// From the picture of the text drawn whole on a clean page.
    PageDifference DiffersFromFreshRender(TextImp& text)
    {
        // The same rectangle and resolution as the fixture's page, so that pixels at equal
        // coordinates show the same spot.
        HostControl::PageBitmap fresh(kPage, kDotsPerInch);
        fresh.Fill(kWhite);
        DrawWhole(text, fresh.DC());
        return Differences(m_page, fresh);
    }

    /// The picture and the lines of a new text of the characters, laid out and drawn whole.
    PageDifference DiffersFromFreshText(const std::u16string& chars, const FRAMEDATA& frame,
                                        std::vector<std::string>& lines)
    {
        TextImp& text = MakeText({chars}, frame);
        // The edited texts are in this mode when they are redrawn, so the fresh one is drawn under
        // the same conditions.
        text.GetSharedData().editMode = EditMode::TextTool;
        const PageDifference differences = DiffersFromFreshRender(text);
        lines = LayoutOf(text);
        return differences;
    }

    EditingHost m_host;
    HostControl::PageBitmap m_page{kPage, kDotsPerInch};
};

TEST_F(Redraw, AfterAnEditThatEmptiesAColumnThePageIsAsIfDrawnAnew)
{
    const std::u16string before = Words(70);
    // Enough goes to leave the second column empty.
    const std::u16string after = before.substr(0, before.size() / 2);
    struct Case
    {
        int32_t columns;
        bool filled;
        int32_t skew;
    };
    // The single column has no later column to empty, but its skewed frame still tests the erased
    // areas. The skewed cases are filled, so the fill shows too if it is not restored.
    const Case cases[] = {{2, false, 0}, {2, true, 0}, {1, true, kInch / 2}, {2, true, kInch / 2}};
    for (const auto& [columns, filled, skew] : cases) {
        SCOPED_TRACE(testing::Message() << columns << " columns, filled " << filled << ", skew " << skew);
        m_page.Fill(kWhite);
        const FRAMEDATA frame = Columns(columns, filled, skew);
        TextImp& text = MakeText({before}, frame);
        DrawWhole(text, m_page.DC());
        // While it is edited, a line is drawn with the neighbours whose ink reaches into its area.
        text.GetSharedData().editMode = EditMode::TextTool;
        const int32_t lastColumn = text._Line(text.NumLines() - 1).columnIndex;
        ASSERT_EQ(lastColumn, columns - 1) << "the text reaches the last column";

        Bvn2D::Region clip;
        // One pixel row short of the bitmap, so that a clip widened to the whole surface during
        // the redraw would fail the comparison of the boxes below.
        ASSERT_TRUE(clip.CreateRectRgn(0, 0, m_page.Width(), m_page.Height() - 1));
        DvxSelectClipRgn(m_page.DC(), &clip);
        // Drops what was recorded while the text was drawn whole, so that the later check sees
        // only erasing caused by the edit.
        m_host.erased.clear();

        // The backup must be taken before the characters go, because it is what the redraw has to
        // go by for the old lines. The same holds for the line index: it is looked up at the place
        // of the cut while the old layout still stands.
        const std::unique_ptr<WPartialBackup> backup = text.BackupData(BackupType::FullCopies);
        const int32_t line = text.CurrentLine({0, static_cast<int32_t>(after.size())}, QmkTxt::LineScope::All);
        text._Paragraph(0).DeleteChars(static_cast<int32_t>(after.size()), text._Paragraph(0).NumCharacters());
        // The characters were deleted directly on the paragraph, so the test itself marks where
        // breaking has to start again and then runs the redraw from that line.
        text.SetRebreak(line, REBREAKTYPE::RebreakAll);
        ASSERT_EQ(text.LazyBreakFormat(m_page.DC(), line, 1, *backup, true, kNoBound, kNoBound), TXT_RESULT::Done);
        if (columns > 1) {
            ASSERT_EQ(text._Line(text.NumLines() - 1).columnIndex, 0) << "the second column is empty";
        }

        EXPECT_FALSE(m_host.erased.empty()) << "the host painted the page behind";
        Bvn2D::Region now;
        ASSERT_EQ(DvxGetClipRegion(m_page.DC(), now), 1);
        EXPECT_EQ(now.GetBox(), clip.GetBox()) << "the clip is back";
        // Takes the clip off again, or the next case would draw its starting picture through it.
        DvxSelectClipRgn(m_page.DC(), nullptr);
        std::vector<std::string> freshLines;
        // Not one pixel may differ here, unlike after typing, where the comparison allows a few.
        EXPECT_EQ(DiffersFromFreshText(after, frame, freshLines).pixels, 0);
        EXPECT_EQ(LayoutOf(text), freshLines);
    }
}

TEST_F(Redraw, WhatTheHostDoesNotPaintIsFilledWithPaperOrTheWindowsColour)
{
    // Sets the window colour for as long as this object lives, so it has to stay in scope until
    // the last comparison.
    const HostControl::ScopedWindowBackground grey(RGB(200, 210, 220));
    // With the host leaving the background alone, the text must fill it itself: white paper in
    // TextTool mode, the window colour in Uniform mode.
    m_host.paintsBackground = false;
    TextImp& text = MakeText({u"one"}, Columns(1, false, 0));
    const RECT area{kInch / 2, -kInch / 2, kInch, -kInch};
    // Two thirds of an inch lies inside the area, which runs from a half to one inch. With the
    // frame's offset that is 7/6 inch on the page, or about pixel 70 from the left and from the
    // top.
    const POINT inside = m_page.PixelOf({2 * kInch / 3 + kInch / 2, -2 * kInch / 3 - kInch / 2});
    for (const auto& [mode, expected] :
         {std::pair{EditMode::TextTool, kWhite}, {EditMode::Uniform, RGB(200, 210, 220)}}) {
        // Red is neither of the expected colours, so both a missing fill and one that spreads to
        // the corner pixel show up.
        m_page.Fill(RGB(255, 0, 0));
        text.GetSharedData().editMode = mode;
        text.DisplayBackgroundRect(m_page.DC(), area, text.Frame(0), true, 0, 0);
        EXPECT_EQ(m_page.ColorAt(inside.x, inside.y), expected);
        EXPECT_EQ(m_page.ColorAt(1, 1), RGB(255, 0, 0)) << "only the area";
    }
}

TEST_F(Redraw, AFilledFrameIsErasedOnItsBackgroundUnlessThatIsInUse)
{
    TextImp& text = MakeText({u"one"}, Columns(1, true, 0));
    const RECT area{kInch / 2, -kInch / 2, kInch, -kInch};
    const POINT inside = m_page.PixelOf({2 * kInch / 3 + kInch / 2, -2 * kInch / 3 - kInch / 2});

    m_page.Fill(RGB(255, 0, 0));
    text.DisplayBackgroundRect(m_page.DC(), area, text.Frame(0), true, 0, 0);
    EXPECT_EQ(m_page.ColorAt(inside.x, inside.y), RGB(255, 250, 200)) << "the page, then the frame's fill";
    ASSERT_EQ(m_host.erased.size(), 1u);
    // The background is borrowed only for the length of the call; an empty dc shows it is free for
    // the next one.
    EXPECT_FALSE(text.GetBackgroundDC()->dc) << "and it was given back";

    CBkGrndDC& background = *text.GetBackgroundDC();
    RECT whole{0, 0, 6 * kInch, -4 * kInch};
    // Taking the background here keeps it in use during the next call, which must then manage
    // without it and still show the frame's fill.
    ASSERT_EQ(background.Begin(m_page.DC(), whole, text.Frame(0), false), 1);
    m_page.Fill(RGB(255, 0, 0));
    text.DisplayBackgroundRect(m_page.DC(), area, text.Frame(0), true, 0, 0);
    background.End();
    // The list is not cleared in between: one entry from the first call, one from Begin and one
    // from the second call make three.
    EXPECT_EQ(m_host.erased.size(), 3u) << "once more to set up, and once for the rectangle itself";
    EXPECT_EQ(m_page.ColorAt(inside.x, inside.y), RGB(255, 250, 200));
}

TEST_F(Redraw, ALineThatTheApplicationDoesNotShowIsNotDrawn)
{
    TextImp& text = Formatted(MakeText({u"one"}, Columns(1, false, 0)));
    const std::unique_ptr<WPartialBackup> backup = text.BackupData(BackupType::References);
    // The host's answer has three states: false hides the rectangle, and an empty value, set
    // further down, means that it gives no answer.
    m_host.rectVisible = false;
    text.EraseAndRenderLine(m_page.DC(), 0, *backup, true, kNoBound, kNoBound, false);
    // The page was white from the start, so any pixel of another colour would be ink of the line.
    EXPECT_EQ(m_page.CountInked(kWhite), 0);
    EXPECT_EQ(m_host.rectsAsked, 1);
    EXPECT_TRUE(text.GetStreamInfo().lastRedrawVisible) << "the frame is shown all the same";

    m_host.rectVisible.reset();
    text.EraseAndRenderLine(m_page.DC(), 0, *backup, true, kNoBound, kNoBound, false);
    EXPECT_GT(m_page.CountInked(kWhite), 0) << "unanswered, it counts as visible";
}

TEST_F(Redraw, TypingAndDeletingShowWhatAFreshRenderShows)
{
    struct Case
    {
        int32_t columns;
        bool filled;
        int32_t skew;
    };
    // A line of a leaning frame stands where the lean puts its baseline; the area of a line in the second column takes
    // in the gutter, and under a steep lean reaches over the ends of the first column's lines.
    const Case cases[] = {
        {2, false, 0}, {2, true, 0}, {1, true, kInch / 2}, {2, true, kInch / 2}, {2, false, 2 * kInch}};
    for (const auto& [columns, filled, skew] : cases) {
        SCOPED_TRACE(testing::Message() << columns << " columns, filled " << filled << ", skew " << skew);
        m_page.Fill(kWhite);
        const FRAMEDATA frame = Columns(columns, filled, skew);
        TextImp& text = MakeText({Words(70)}, frame);
        DrawWhole(text, m_page.DC());
        ASSERT_TRUE(text.BeginEdit(EditMode::TextTool, m_page.DC(), false));
        m_host.erased.clear();
        Bvn2D::Region clip;
        // Leaves out the top pixel row, so that the box differs from that of the whole bitmap and
        // a clip that was not put back is noticed.
        ASSERT_TRUE(clip.CreateRectRgn(0, 1, m_page.Width(), m_page.Height()));
        DvxSelectClipRgn(m_page.DC(), &clip);

        // Typing near the start moves words from line to line.
        text.MoveCaret(m_page.DC(), 0, 10);
        // The result may be something other than Done, so only Failed counts as an error.
        for (const char16_t ch : std::u16string_view(u"xyzzy wxyz "))
            ASSERT_NE(text.InsertChar(InsertCharType::Plain, CGlbChar(ch), m_page.DC(), {}), TXT_RESULT::Failed);
        // Of the eleven characters typed, the last three go again, which leaves "xyzzy wx".
        for (int i = 0; i < 3; ++i)
            ASSERT_EQ(text.DeleteChars(m_page.DC(), DELETIONTYPE::PrevChar), TXT_RESULT::Done);
        // Taking away the second half leaves the last column empty.
        const int32_t count = text.NumCharacters(0);
        // Selects from the middle to the end of the paragraph, counted after the typing. The
        // deletion then removes just this selection.
        text.Select(m_page.DC(), QmkTxt::CharRange(0, count / 2, 0, count));
        ASSERT_EQ(text.DeleteChars(m_page.DC(), DELETIONTYPE::SelectionOnly), TXT_RESULT::Done);
        ASSERT_EQ(text._Line(text.NumLines() - 1).columnIndex, 0);

        EXPECT_FALSE(m_host.erased.empty());
        Bvn2D::Region now;
        ASSERT_EQ(DvxGetClipRegion(m_page.DC(), now), 1);
        EXPECT_EQ(now.GetBox(), clip.GetBox()) << "the clip is back";
        // The clip has to go before the next case draws its starting picture on the same page.
        DvxSelectClipRgn(m_page.DC(), nullptr);
        std::vector<std::string> freshLines;
        // The fresh text is built from the characters as they now stand, so the test needs no
        // second record of what was typed and deleted.
        const PageDifference fromFreshText = DiffersFromFreshText(CharsOf(text._Paragraph(0)), frame, freshLines);
        EXPECT_EQ(LayoutOf(text), freshLines);
        // Where the ink of two lines meets, a few smoothed pixels come out a shade apart: a whole render draws all
        // lines in one go, a redraw line by line.
        const PageDifference fromWhole = DiffersFromFreshRender(text);
        // At most 4 pixels may differ, each by no more than 32 of 255 in a channel. A missing or
        // doubled stroke goes beyond that.
        for (const PageDifference& difference : {fromFreshText, fromWhole}) {
            EXPECT_LE(difference.pixels, 4);
            EXPECT_LE(difference.largest, 0x20);
        }
        // Ends the edit begun in this round; the next case begins another on the same page.
        text.EndEdit(nullptr, nullptr, false);
    }
}

TEST_F(Redraw, ATextWhoseExtentsReachOutByTheAscentIsErasedAsFar)
{
    TextImp& text = Formatted(MakeText({u"one"}, Columns(1, false, 0)));
    const WLine& line = text._Line(0);
    const int32_t ascent = line.ascent;
    const int32_t columnRight = text.Frame(0).GetColumnWidth(0);
    const int32_t gutter = text.Frame(0).GetColumnGutter(0);
    ASSERT_GT(ascent, kInch / 30) << "several pixels beyond the margins of the areas";
    // Beyond the right edge of the line's area, and of the column's rest below it, within the ascent.
    const int32_t rowMiddle = line.GetPosition().y + (line.ascent - line.descent) / 2;
    // Both points lie three quarters of the ascent past an edge: outside the plain area, but
    // inside one widened by the ascent. The rest of the column also takes in the gutter, so the
    // gutter is added for the second point.
    const POINT besideLine{columnRight + 3 * ascent / 4, rowMiddle};
    const POINT besideRest{columnRight + gutter + 3 * ascent / 4, QmkTxt::BottomOf(line) - kInch / 4};
    const std::unique_ptr<WPartialBackup> backup = text.BackupData(BackupType::References);
    for (const bool reaches : {false, true}) {
        SCOPED_TRACE(reaches);
        text.GetSharedData().widenExtentsByAscent = reaches;
        // Red again for each round, since the first round paints next to the probes and the second
        // over them.
        m_page.Fill(RGB(255, 0, 0));
        text.EraseAndRenderLine(m_page.DC(), 0, *backup, true, kNoBound, kNoBound, false);
        text.ClearColumn(m_page.DC(), *backup, 0, 0, 0, false, false, kToColumnBottom);
        for (const POINT probe : {besideLine, besideRest}) {
            const POINT pixel = m_page.PixelOf({probe.x + kInch / 2, probe.y - kInch / 2});
            EXPECT_EQ(m_page.ColorAt(pixel.x, pixel.y), reaches ? kWhite : RGB(255, 0, 0))
                << probe.x << ", " << probe.y;
        }
    }
}

TEST_F(Redraw, TheFirstLineOfALaterFrameClearsTheFramesBeforeIt)
{
    // The first frame is too shallow for a line, so the text starts in the second.
    FRAMEDATA shallow = Columns(1, false, 0);
    // Negative because heights grow upwards. A hundredth of an inch is less than a line needs, so
    // no line fits.
    shallow.SetRectangleHeight(-kInch / 100);
    TextImp& text = MakeText({u"one"}, shallow);
    FRAMEDATA second = Columns(1, false, 0);
    second.SetID(QmkTxt::FrameID{2});
    // Moves the second frame one inch further down, clear of the first, so that erasing its line
    // cannot touch the probe by chance.
    UTLTranslateMatrix(second.GetTransfo(), 0, -kInch);
    AppendFrame(text, second);
    Formatted(text);
    ASSERT_EQ(text._Line(0).frameIndex, 1);

    m_page.Fill(RGB(255, 0, 0));
    const std::unique_ptr<WPartialBackup> backup = text.BackupData(BackupType::References);
    // The flag carries over from one redraw to the next and says whether the last one was visible.
    // A redraw writes it as well, so the test sets it anew before each call.
    text.GetStreamInfo().lastRedrawVisible = true;
    text.EraseAndRenderLine(m_page.DC(), 0, *backup, true, kNoBound, kNoBound, false);
    // Halfway down the shallow frame, which reaches from 0.5 to 0.51 inch below the top of the
    // page.
    const POINT inFirst = m_page.PixelOf({kInch, -kInch / 2 - kInch / 200});
    EXPECT_EQ(m_page.ColorAt(inFirst.x, inFirst.y), RGB(255, 0, 0)) << "after a shown line nothing is owed";

    text.GetStreamInfo().lastRedrawVisible = false;
    // The last redraw counts as hidden now, so the first line of the text also has to clear the
    // frame before its own.
    text.EraseAndRenderLine(m_page.DC(), 0, *backup, true, kNoBound, kNoBound, false);
    EXPECT_EQ(m_page.ColorAt(inFirst.x, inFirst.y), kWhite);
}

TEST_F(Redraw, TheOnlyLineWithShiftedCharactersIsErasedOverAllItsInk)
{
    TextImp& text = MakeText({u"abc"}, Columns(1, false, 0));
    TXT_Attributes raised;
    raised.SetUseCharVShift(true);
    raised.SetCharVShift(150);
    ASSERT_TRUE(text.SetTextAttributes(raised, QmkTxt::CharRange(0, 1, 0, 2)));
    DrawWhole(text, m_page.DC());
    // A second picture of the same text, as the page should look again once the mark is gone.
    HostControl::PageBitmap clean(kPage, kDotsPerInch);
    clean.Fill(kWhite);
    DrawWhole(text, clean.DC());

    WLine& line = text._Line(0);
    // The ink's extents, not the ascent, tell how far up the raised letter reaches. The mark goes
    // halfway between the two tops, where erasing just the line's cells would miss it.
    const RECT ink = line.GetExtents(Measure::IfNeeded);
    const int32_t cellsTop = line.GetPosition().y + line.ascent;
    ASSERT_GT(ink.top, cellsTop + kInch / 20) << "the raised letter reaches above the line";
    // Something left above the line's cells, within the reach of its ink.
    const POINT page{(ink.left + ink.right) / 2 + kInch / 2, (ink.top + cellsTop) / 2 - kInch / 2};
    const HBRUSH red = DvxCreateSolidBrush(RGB(255, 0, 0));
    const HBRUSH brush = DvxSelectBrush(m_page.DC(), red);
    // The null pen draws no outline, so the mark is only its filling: a tenth of an inch wide and
    // a twentieth high, or about 6 by 3 pixels.
    const HPEN pen = DvxSelectPen(m_page.DC(), DvxGetStockPen(Bvn2D::kNullPen));
    DvxRectangle(m_page.DC(), page.x - kInch / 20, page.y + kInch / 40, page.x + kInch / 20, page.y - kInch / 40);
    // The former pen and brush go back before the red brush is deleted, since a brush must not be
    // deleted while it is selected.
    DvxSelectPen(m_page.DC(), pen);
    DvxSelectBrush(m_page.DC(), brush);
    DvxDeleteBrush(red);
    const POINT pixel = m_page.PixelOf(page);
    // Makes sure the mark is really there; otherwise the last comparison would hold without any
    // erasing.
    ASSERT_EQ(m_page.ColorAt(pixel.x, pixel.y), RGB(255, 0, 0));

    const std::unique_ptr<WPartialBackup> backup = text.BackupData(BackupType::References);
    text.EraseAndRenderLine(m_page.DC(), 0, *backup, true, kNoBound, kNoBound, false);
    // Compared with the clean picture and not with white, because the raised letter itself may
    // have ink at this spot.
    EXPECT_EQ(m_page.ColorAt(pixel.x, pixel.y), clean.ColorAt(pixel.x, pixel.y));
}

TEST_F(Redraw, ALineKeepsWhatTheLineBelowRaisesIntoItsArea)
{
    TextImp& text = Formatted(MakeText({Words(20)}, Columns(1, false, 0)));
    ASSERT_GT(text.NumLines(), 1);
    // The second character of the second line. Raising it pushes its ink up into the area of the
    // first line, which erasing that line would wipe out.
    const int32_t below = text._Line(1).GetFirstCharIndex() + 1;
    TXT_Attributes raised;
    raised.SetUseCharVShift(true);
    raised.SetCharVShift(150);
    ASSERT_TRUE(text.SetTextAttributes(raised, QmkTxt::CharRange(0, below, 0, below + 1)));
    Formatted(text);
    ASSERT_GT(text._Line(1).GetExtents(Measure::IfNeeded).top, QmkTxt::BottomOf(text._Line(0)))
        << "the raised letter reaches into the area of the line above";
    HostControl::PageBitmap clean(kPage, kDotsPerInch);
    clean.Fill(kWhite);
    DrawWhole(text, clean.DC());

    // While the text is edited, drawing a line draws the lines whose ink meets it as well.
    for (const EditMode mode : {EditMode::None, EditMode::TextTool}) {
        SCOPED_TRACE(static_cast<int>(mode));
        // The starting picture is drawn outside editing in both rounds, so that they differ only
        // in the mode of the redraw itself.
        text.GetSharedData().editMode = EditMode::None;
        m_page.Fill(kWhite);
        DrawWhole(text, m_page.DC());
        text.GetSharedData().editMode = mode;
        const std::unique_ptr<WPartialBackup> backup = text.BackupData(BackupType::References);
        // Only the first line is asked for, yet the raised letter from the second must be whole
        // again afterwards.
        text.EraseAndRenderLine(m_page.DC(), 0, *backup, true, kNoBound, kNoBound, false);
        // Where the ink of the two lines meets, a smoothed pixel may come out a shade apart; a line drawn twice over
        // comes out darker.
        EXPECT_LE(Differences(m_page, clean).largest, 0x20);
    }
}

TEST_F(Redraw, AllLaidOutLinesAreDrawnAgainOnTheirBackground)
{
    const FRAMEDATA frame = Columns(2, true, 0);
    TextImp& text = MakeText({Words(70)}, frame);
    HostControl::PageBitmap clean(kPage, kDotsPerInch);
    clean.Fill(kWhite);
    DrawWhole(text, clean.DC());

    m_page.Fill(RGB(255, 0, 0));
    // No whole render goes before this on the red page, so background, fill and ink all come from
    // this one call.
    ASSERT_EQ(text.EraseAndRenderScreenLines(m_page.DC()), TXT_RESULT::Done);
    // Every line's area shows what a whole render shows; what lies beyond the lines is not touched.
    for (int32_t i = 0; i < text.NumLines(); ++i) {
        const WLine& line = text._Line(i);
        const RECT cells = {QmkTxt::ColumnLeft(text.Frame(0), line.columnIndex), line.GetPosition().y + line.ascent,
                            QmkTxt::ColumnLeft(text.Frame(0), line.columnIndex) + 2 * kInch,
                            line.GetPosition().y - line.descent};
        // One probe sits near the upper left corner of the line, the other in its middle. Together
        // they catch an area that starts too low as well as a line that was not drawn.
        for (const POINT corner : {POINT{cells.left + kInch / 10, cells.top - kInch / 100},
                                   POINT{(cells.left + cells.right) / 2, (cells.top + cells.bottom) / 2}}) {
            const POINT pixel = m_page.PixelOf({corner.x + kInch / 2, corner.y - kInch / 2});
            EXPECT_EQ(m_page.ColorAt(pixel.x, pixel.y), clean.ColorAt(pixel.x, pixel.y)) << i;
        }
    }
    // A quarter of an inch from the corner of the page, outside the frame, which starts at half an
    // inch.
    const POINT outside = m_page.PixelOf({kInch / 4, -kInch / 4});
    EXPECT_EQ(m_page.ColorAt(outside.x, outside.y), RGB(255, 0, 0));
}

TEST_F(Redraw, ARowCutByAHoleIsErasedOnceAndDrawnWithAllItsPieces)
{
    TextImp& text = Formatted(MakeText({Words(100)}, RingFrame()));
    // A line that continues a row is a further piece beside the hole. Counting the others gives
    // the number of rows.
    const auto rows = std::ranges::count_if(text._Lines(), [](const WLine& line) { return !line.continuesRow; });
    ASSERT_LT(rows, text.NumLines()) << "the hole cuts some rows in two";

    // The page is still plain white and nothing was drawn before, so the comparison below fails if
    // any piece of a row is left out.
    ASSERT_EQ(text.EraseAndRenderScreenLines(m_page.DC()), TXT_RESULT::Done);
    // One erased area for each row. Erasing for each piece would give more entries than rows and
    // could wipe out a piece already drawn.
    EXPECT_EQ(static_cast<int64_t>(m_host.erased.size()), rows);
    const PageDifference difference = DiffersFromFreshRender(text);
    EXPECT_LE(difference.pixels, 4);
    EXPECT_LE(difference.largest, 0x20);
}

} // namespace
