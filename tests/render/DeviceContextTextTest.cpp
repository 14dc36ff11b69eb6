/*
 * Draws formatted text through the device onto a bitmap page and judges the result by its pixels.
 * The fixture owns the page and the device; Draw sends the first frame through a render manager,
 * and the helpers turn frame rectangles into pixel rectangles and measure ink, which is whatever
 * is not white. The tests compare that ink with the extents and widths of the glyph runs and
 * clusters, so a text must be formatted before it is measured. One test skips the frame and hands
 * runs straight to the device.
 */
#include <QmkTxt/RenderDevDVX.h>

#include "glyphs/GlyphCluster.h"
#include "glyphs/GlyphRun.h"
#include "render/RenderMgr.h"
#include "support/FormattingTest.h"
#include "support/Layout.h"
#include "support/Paragraphs.h"

#include <BvnClr/ColorContext.h>
#include <control/DeviceContexts.h>

using namespace QmkTxt;

namespace {

// Two inches at 100 pixels an inch, its top left corner on the frame's.
const RECT kPage{0, 0, 2 * kInch, -2 * kInch};
constexpr COLORREF kWhite = RGB(255, 255, 255);
// The blue of the fills as a pixel shows it, for comparison with ColorAt.
constexpr COLORREF kBlueRef = RGB(0, 0, 255);

class DeviceContextText : public TextTest
{
protected:
    // The page must start white, since the helpers take every other colour for ink.
    DeviceContextText() { m_page.Fill(kWhite); }

    /// The pixels of the page that show a rectangle of the frame.
    RECT PixelsOf(const RECT& rect) const
    {
        const POINT topLeft = m_page.PixelOf({rect.left, rect.top});
        const POINT bottomRight = m_page.PixelOf({rect.right, rect.bottom});
        return {topLeft.x, topLeft.y, bottomRight.x, bottomRight.y};
    }

    // The right and bottom edges do not belong to the rectangle: a pixel at pixels.right counts as
    // outside.
    int64_t InkedOutside(const RECT& pixels) const
    {
        int64_t inked = 0;
        for (int32_t y = 0; y < m_page.Height(); ++y) {
            for (int32_t x = 0; x < m_page.Width(); ++x) {
                const bool inside = x >= pixels.left && x < pixels.right && y >= pixels.top && y < pixels.bottom;
                inked += !inside && m_page.ColorAt(x, y) != kWhite;
            }
        }
        return inked;
    }

    /// From the highest row with ink to the lowest.
    int32_t InkedRows() const
    {
        // The starting values lie beyond both ends, so the first inked row replaces them. Ink in
        // rows 5 to 8 gives 4, and a blank page gives a negative number, which the caller's check
        // for more than 0 rejects.
        int32_t top = m_page.Height(), bottom = -1;
        for (int32_t y = 0; y < m_page.Height(); ++y) {
            for (int32_t x = 0; x < m_page.Width(); ++x) {
                if (m_page.ColorAt(x, y) != kWhite) {
                    top = std::min(top, y);
                    bottom = std::max(bottom, y);
                }
            }
        }
        return bottom - top + 1;
    }

    // Returns nothing because ASSERT_EQ needs that. A failure here ends only this helper, and the
    // calling test goes on.
    void Draw(TextImp& text)
    {
        IRenderDev::FrameInfo info;
        RenderMgr manager(m_device, &info);
        LineRange lines{-1, -1};
        ASSERT_EQ(manager.RenderFrame(text._Frame(0), lines, false), TXT_RESULT::Done);
    }

    // Declared before the device, which is built on this page's DC and must be destroyed first.
    HostControl::PageBitmap m_page{kPage, 100};
    WRenderDevDVX m_device{m_page.DC(), {}, ColorSystem::ColorContext::GetApplicationDefaultColorContext()};
};

TEST_F(DeviceContextText, DrawsTheGlyphsOfAFrameInsideTheirInkAndInTheirFill)
{
    TextImp& text = ParagraphText({u"Hamburgefonstiv"}, 2 * kInch, 2 * kInch);
    ApplyToChars(text._Paragraph(0), 0, 14, Filled(kBlue));
    Formatted(text);
    const WGlyphRun& run = *text._Line(0).GetRuns().All().front();
    const RECT ink = PixelsOf(run.GetExtent1());

    Draw(text);
    // White paper partly covered by blue keeps red and green equal and blue at 255, as in (128,
    // 128, 255) for about half. Any other mixture counts as a foreign colour, while plain white
    // and plain blue both pass.
    int64_t inked = 0, blue = 0, otherColours = 0;
    for (int32_t y = ink.top; y < ink.bottom; ++y) {
        for (int32_t x = ink.left; x < ink.right; ++x) {
            const COLORREF color = m_page.ColorAt(x, y);
            inked += color != kWhite;
            blue += color == kBlueRef;
            // Soft edges mix the fill with the white paper, and nothing else.
            otherColours += GetRValue(color) != GetGValue(color) || GetBValue(color) != 255;
        }
    }
    // Letters cover a good part of their box, and nothing lies further out than the soft edge of a pixel.
    EXPECT_GT(inked, (ink.right - ink.left) * (ink.bottom - ink.top) / 5);
    EXPECT_GT(blue, 50);
    EXPECT_EQ(otherColours, 0);
    // One pixel is allowed on each side for the soft edges.
    EXPECT_EQ(InkedOutside({ink.left - 1, ink.top - 1, ink.right + 1, ink.bottom + 1}), 0);
}

TEST_F(DeviceContextText, ASpaceShowsItsSymbolOnlyWhileEditedWithNonPrintingCharactersShown)
{
    TextImp& text = ParagraphText({u"a b"}, 2 * kInch, 2 * kInch);
    ApplyToChars(text._Paragraph(0), 0, 2, Sized(kInch / 2));
    ApplyToChars(text._Paragraph(0), 0, 2, Filled(kBlue));
    Formatted(text);
    const WGlyphRun& run = *text._Line(0).GetRuns().All().front();
    const WGlyphCluster& a = *text._Paragraph(0).GetCharacter(0).GetGlyphCluster();
    const WGlyphCluster& space = *text._Paragraph(0).GetCharacter(1).GetGlyphCluster();
    // The space begins where the letter before it ends: the start of the run plus the width of
    // "a".
    const int32_t spaceLeft = run.GetStartPointWithOffset().x + a.GetWidth();
    const RECT ink = PixelsOf(run.GetExtent1());
    const RECT spacePixels = PixelsOf(
        RECT{spaceLeft, run.GetExtent1().top, spaceLeft + space.GetWidth(), run.GetExtent1().bottom});

    // The inked columns within the space, by their sum and count.
    const auto inkInSpace = [&] {
        // Each measurement starts on a clean page, or the symbol from an earlier drawing would be
        // counted again.
        m_page.Fill(kWhite);
        Draw(text);
        std::pair<int64_t, int64_t> columns{0, 0};
        // The outermost column on each side is left out, so that the soft edges of the two letters
        // are not taken for the symbol.
        for (int32_t y = ink.top; y < ink.bottom; ++y)
            for (int32_t x = spacePixels.left + 1; x < spacePixels.right - 1; ++x)
                if (m_page.ColorAt(x, y) != kWhite)
                    columns = {columns.first + x, columns.second + 1};
        return columns;
    };
    // Reads the stream's settings, changes the one flag and writes them back, so the other
    // settings stay as they are.
    const auto showNonPrinting = [&](bool on) {
        TXT_StreamData data;
        text.GetStreamData(data);
        data.flags.Set(TXT_StreamFlag::ShowNonPrinting, on);
        text.SetStreamData(data);
    };

    showNonPrinting(true);
    EXPECT_EQ(inkInSpace().second, 0) << "not while the text is only shown";
    ASSERT_TRUE(text.BeginEdit(EditMode::TextTool, nullptr, false));
    // The sum divided by the count is the mean inked column. For a space from column 40 to 54 it
    // should lie within 1.5 of 47.
    const auto [sum, count] = inkInSpace();
    ASSERT_GT(count, 0) << "the visible space is drawn while the text is edited";
    EXPECT_NEAR(static_cast<double>(sum) / count, (spacePixels.left + spacePixels.right) / 2.0, 1.5)
        << "centred in the space";
    showNonPrinting(false);
    EXPECT_EQ(inkInSpace().second, 0) << "not with non-printing characters off";

    // Outlines take the two letters only, each with the run's fill.
    showNonPrinting(true);
    // The run is fetched again, because editing has begun and the stream's settings have changed
    // since the first one was taken.
    const WGlyphRun& edited = *text._Line(0).GetRuns().All().front();
    std::vector<CharOutlineInfo> records;
    ASSERT_TRUE(edited.ConvertToOutlines(records, false, false, IBvnGlyphRun::OtherDevice, false));
    // Three characters give two records: the symbol of the space is drawn on the page but has no
    // outline.
    ASSERT_EQ(records.size(), 2u);
    // The fills are compared by address below: a record points at the run's own fill, so it is of
    // use only while the run lives.
    const PLM_FILL* fill = edited.GetAttributes()->GetFill();
    ASSERT_NE(fill, nullptr);
    EXPECT_EQ(fill->color, kBlue);
    for (const CharOutlineInfo& record : records)
        EXPECT_EQ(record.fill, fill);
    text.EndEdit(nullptr, nullptr, false);
}

TEST_F(DeviceContextText, TheFirstRunOfAChainGivesTheOthersItsSizeAndTypeNumber)
{
    TextImp& text = ParagraphText({u"big", u"small"}, 2 * kInch, 2 * kInch);
    ApplyToChars(text._Paragraph(0), 0, 2, Sized(kInch / 2));
    ApplyToChars(text._Paragraph(1), 0, 4, Sized(kInch / 8));
    Formatted(text);
    const IBvnGlyphRun* big = text._Line(0).GetRuns().All().front().get();
    const IBvnGlyphRun* small = text._Line(1).GetRuns().All().front().get();

    ASSERT_TRUE(m_device.DrawRunChars(&small, 1));
    // The height of the small run in its own size, as the measure for the second drawing. It can
    // be a pixel out at each end, and four times those two pixels is the tolerance of 8 below.
    const int32_t alone = InkedRows();
    ASSERT_GT(alone, 0);

    // Without this the rows of the first drawing would be counted with those of the second.
    m_page.Fill(kWhite);
    // The device keeps the style of this run for the drawing that follows, although that call is
    // given only the small run.
    ASSERT_TRUE(m_device.SetFontStyle(big));
    ASSERT_TRUE(m_device.DrawRunChars(&small, 1));
    // Four times the size: the letters of "small" stand four times as high, within a pixel at each end.
    EXPECT_NEAR(InkedRows(), 4 * alone, 8);
    EXPECT_FALSE(m_device.SetFontStyle(nullptr));
}

} // namespace
