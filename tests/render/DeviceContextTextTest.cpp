#include <QmkTxt/RenderDevDVX.h>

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
constexpr COLORREF kBlueRef = RGB(0, 0, 255);

class DeviceContextText : public TextTest
{
protected:
    DeviceContextText() { m_page.Fill(kWhite); }

    /// The pixels of the page that show a rectangle of the frame.
    RECT PixelsOf(const RECT& rect) const
    {
        const POINT topLeft = m_page.PixelOf({rect.left, rect.top});
        const POINT bottomRight = m_page.PixelOf({rect.right, rect.bottom});
        return {topLeft.x, topLeft.y, bottomRight.x, bottomRight.y};
    }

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

    void Draw(TextImp& text)
    {
        IRenderDev::FrameInfo info;
        RenderMgr manager(m_device, &info);
        LineRange lines{-1, -1};
        ASSERT_EQ(manager.RenderFrame(text._Frame(0), lines, false), TXT_RESULT::Done);
    }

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
    EXPECT_EQ(InkedOutside({ink.left - 1, ink.top - 1, ink.right + 1, ink.bottom + 1}), 0);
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
    const int32_t alone = InkedRows();
    ASSERT_GT(alone, 0);

    m_page.Fill(kWhite);
    ASSERT_TRUE(m_device.SetFontStyle(big));
    ASSERT_TRUE(m_device.DrawRunChars(&small, 1));
    // Four times the size: the letters of "small" stand four times as high, within a pixel at each end.
    EXPECT_NEAR(InkedRows(), 4 * alone, 8);
    EXPECT_FALSE(m_device.SetFontStyle(nullptr));
}

} // namespace
