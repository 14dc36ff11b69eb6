#include <gmock/gmock.h>

#include <Bvn2D/Region.h>
#include <QmkTxt/RenderDev.h>
#include <control/DeviceContexts.h>
#include <control/Schemes.h>

#include "edit/BackgroundDC.h"
#include "edit/PartialBackup.h"
#include "support/EditingHost.h"
#include "support/Layout.h"
#include "support/Paints.h"
#include "support/TextTest.h"

namespace {

const RECT kPage{0, 0, 6 * kInch, -4 * kInch};
constexpr int32_t kDotsPerInch = 60;
constexpr COLORREF kWhite = RGB(255, 255, 255);
const CLR_COLORSPEC kPaleYellow = CLR_COLORSPEC::MakeRGB(255, 250, 200);

/// How many pixels of the two pages differ.
int64_t Differences(const HostControl::PageBitmap& a, const HostControl::PageBitmap& b)
{
    int64_t count = 0;
    for (int32_t y = 0; y < a.Height(); ++y)
        for (int32_t x = 0; x < a.Width(); ++x)
            count += a.ColorAt(x, y) != b.ColorAt(x, y);
    return count;
}

class Redraw : public TextTest
{
protected:
    Redraw() : m_host(*m_info) { m_page.Fill(kWhite); }

    /// Columns of 2 inches, which the text fills a little more than one of.
    static FRAMEDATA Columns(int32_t count, bool filled, int32_t skew)
    {
        FRAMEDATA frame = ColumnsFrame(count, 2 * kInch, kInch / 4, 2 * kInch);
        UTLTranslateMatrix(frame.GetTransfo(), kInch / 2, -kInch / 2);
        if (filled)
            frame.SetFrameFill(UniformFill(kPaleYellow));
        frame.SetRectangleSkew(skew);
        return frame;
    }

    /// Each frame with its fill and its lines.
    static void DrawWhole(TextImp& text, __DVXDC* dc)
    {
        Formatted(text);
        const std::shared_ptr<QmkTxt::IRenderDev> device = text.CreateRenderDevForEditing(dc, false);
        ASSERT_NE(device, nullptr);
        ASSERT_EQ(text.RenderTextLines(device, QmkTxt::LineRange(-1, -1), false, false), TXT_RESULT::Done);
    }

    /// The picture of a text drawn whole on a clean page.
    int64_t DiffersFromFreshRender(const std::u16string& chars, const FRAMEDATA& frame)
    {
        HostControl::PageBitmap fresh(kPage, kDotsPerInch);
        fresh.Fill(kWhite);
        TextImp& text = MakeText({chars}, frame);
        text.GetSharedData().editMode = EditMode::TextTool;
        DrawWhole(text, fresh.DC());
        return Differences(m_page, fresh);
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
    for (const auto& [columns, filled, skew] : {Case{2, false, 0}, Case{2, true, 0}, Case{1, true, kInch / 2}}) {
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
        ASSERT_TRUE(clip.CreateRectRgn(0, 0, m_page.Width(), m_page.Height() - 1));
        DvxSelectClipRgn(m_page.DC(), &clip);
        m_host.erased.clear();

        const std::unique_ptr<WPartialBackup> backup = text.BackupData(BackupType::FullCopies);
        const int32_t line = text.CurrentLine({0, static_cast<int32_t>(after.size())}, QmkTxt::LineScope::All);
        text._Paragraph(0).DeleteChars(static_cast<int32_t>(after.size()), text._Paragraph(0).NumCharacters());
        text.SetRebreak(line, REBREAKTYPE::RebreakAll);
        ASSERT_EQ(text.LazyBreakFormat(m_page.DC(), line, 1, *backup, true, kNoBound, kNoBound), TXT_RESULT::Done);
        if (columns > 1) {
            ASSERT_EQ(text._Line(text.NumLines() - 1).columnIndex, 0) << "the second column is empty";
        }

        EXPECT_FALSE(m_host.erased.empty()) << "the host painted the page behind";
        Bvn2D::Region now;
        ASSERT_EQ(DvxGetClipRegion(m_page.DC(), now), 1);
        EXPECT_EQ(now.GetBox(), clip.GetBox()) << "the clip is back";
        DvxSelectClipRgn(m_page.DC(), nullptr);
        EXPECT_EQ(DiffersFromFreshRender(after, frame), 0);
    }
}

TEST_F(Redraw, WhatTheHostDoesNotPaintIsFilledWithPaperOrTheWindowsColour)
{
    const HostControl::ScopedWindowBackground grey(RGB(200, 210, 220));
    m_host.paintsBackground = false;
    TextImp& text = MakeText({u"one"}, Columns(1, false, 0));
    const RECT area{kInch / 2, -kInch / 2, kInch, -kInch};
    const POINT inside = m_page.PixelOf({2 * kInch / 3 + kInch / 2, -2 * kInch / 3 - kInch / 2});
    for (const auto& [mode, expected] : {std::pair{EditMode::TextTool, kWhite}, {EditMode::Uniform, RGB(200, 210, 220)}}) {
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
    EXPECT_FALSE(text.GetBackgroundDC()->dc) << "and it was given back";

    CBkGrndDC& background = *text.GetBackgroundDC();
    RECT whole{0, 0, 6 * kInch, -4 * kInch};
    ASSERT_EQ(background.Begin(m_page.DC(), whole, text.Frame(0), false), 1);
    m_page.Fill(RGB(255, 0, 0));
    text.DisplayBackgroundRect(m_page.DC(), area, text.Frame(0), true, 0, 0);
    background.End();
    EXPECT_EQ(m_host.erased.size(), 3u) << "once more to set up, and once for the rectangle itself";
    EXPECT_EQ(m_page.ColorAt(inside.x, inside.y), RGB(255, 250, 200));
}

TEST_F(Redraw, ALineThatTheApplicationDoesNotShowIsNotDrawn)
{
    TextImp& text = Formatted(MakeText({u"one"}, Columns(1, false, 0)));
    const std::unique_ptr<WPartialBackup> backup = text.BackupData(BackupType::References);
    m_host.rectVisible = false;
    text.EraseAndRenderLine(m_page.DC(), 0, *backup, true, kNoBound, kNoBound, false);
    EXPECT_EQ(m_page.CountInked(kWhite), 0);
    EXPECT_EQ(m_host.rectsAsked, 1);
    EXPECT_TRUE(text.GetStreamInfo().lastRedrawVisible) << "the frame is shown all the same";

    m_host.rectVisible.reset();
    text.EraseAndRenderLine(m_page.DC(), 0, *backup, true, kNoBound, kNoBound, false);
    EXPECT_GT(m_page.CountInked(kWhite), 0) << "unanswered, it counts as visible";
}

} // namespace
