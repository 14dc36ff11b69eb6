/*
 * Checks what rendering asks of a text and its host: whether the text engine can draw the text at
 * all, whether the user broke off the display, which palette display to use, how points return
 * through a matrix, and when frames show an overflow. The host is reached through
 * `m_info->initData.callback`, which looks at the kind of request, writes its answer into the
 * record and returns 1, or returns 0 for requests that it leaves alone. The callbacks capture
 * nothing, so what they share with a test is static.
 */
#include <QmkRip/Display.h>
#include <control/DeviceContexts.h>

#include "render/RenderServices.h"
#include "support/FormattingTest.h"

using namespace QmkTxt;

namespace {

using RenderServices = TextTest;

TEST_F(RenderServices, TheEngineDrawsTextThatIsNotSkewedOrMirroredOnItsPath)
{
    using FitToPathAPI::FitTxtScaleData;
    MATRIX turned;
    // Thirty degrees, in millionths of a degree.
    UTLRotateMatrix(turned, 30'000'000);
    struct Case
    {
        FitTxtScaleData fit;
        bool drawable;
    };
    // Mirroring and both skews rule the engine out whatever the matrix is. For text upright in
    // path space the matrix decides: the default one is accepted, the turned one is not.
    const Case cases[] = {
        {{}, true},
        {{.orientation = FitOrientation::Upright}, true},
        {{.mirrorVertically = true}, false},
        {{.orientation = FitOrientation::VerticalSkew}, false},
        {{.orientation = FitOrientation::HorizontalSkew}, false},
        {{.orientation = FitOrientation::UprightInPathSpace}, true},
        {{.orientation = FitOrientation::UprightInPathSpace, .matrix = turned}, false},
    };
    TextImp& text = ParagraphText({u"one"});
    for (const Case& each : cases) {
        // The whole record is replaced, so nothing of the case before is left in it.
        text._Paragraph(0).GetFitTxtScaleData() = each.fit;
        EXPECT_EQ(text.CanTextEngineRender(), each.drawable) << static_cast<int>(each.fit.orientation);
    }

    TextImp& empty = Keep(CreateTEXT(m_info, nullptr, false));
    EXPECT_TRUE(empty.CanTextEngineRender()) << "a text without paragraphs is an empty, undistorted one";
}

TEST_F(RenderServices, TheHostInterruptsADisplayByAnsweringNonzero)
{
    TextImp& text = ParagraphText({u"one"});
    EXPECT_FALSE(text.UserInterruptedDisplay()) << "without a callback, never";
    m_info->initData.callback = [](HWND, UINT, TXT_HostRequest request, void* record) {
        // Answers only if the record arrives as zero, so the starting value is checked too. The 2
        // written below shows that the answer need not be 1.
        if (request != TXT_HostRequest::IsDisplayInterrupted || *static_cast<int32_t*>(record) != 0)
            return 0;
        *static_cast<int32_t*>(record) = 2;
        return 1;
    };
    EXPECT_TRUE(text.UserInterruptedDisplay());
}

TEST_F(RenderServices, ThePaletteDisplayIsWhatTheHostTells)
{
    QmkTxt::Text& text = ParagraphText({u"one"});
    EXPECT_EQ(text.GetPalDispData().display, nullptr) << "without a callback, a cleared record";

    // Only its address matters; it is compared and not read.
    static RIPDISPLAY hostDisplay;
    m_info->initData.callback = [](HWND, UINT, TXT_HostRequest request, void* record) {
        if (request != TXT_HostRequest::GetPaletteDisplayData)
            return 0;
        static_cast<PXRV_TE_PaletteDisplayData*>(record)->display = &hostDisplay;
        return 1;
    };
    EXPECT_EQ(text.GetPalDispData().display, &hostDisplay);
}

TEST_F(RenderServices, PointsOnThePageGoBackThroughTheMatrix)
{
    MATRIX matrix;
    UTLRotateMatrix(matrix, 90'000'000);
    UTLTranslateMatrix(matrix, 1000, -500);
    // Forwards, the quarter turn takes (100, 0) to (0, 100) and the shift takes that to (1000,
    // -400). The inverse has to undo the shift first and then the turn.
    std::array<POINT, 2> points{{{1000, -500}, {1000, -400}}};
    InverseTransformPoints(matrix, points);
    EXPECT_EQ(points[0], (POINT{0, 0}));
    EXPECT_EQ(points[1], (POINT{100, 0})) << "a quarter turn back";

    std::array<POINT, 1> kept{{{7, 8}}};
    InverseTransformPoints(MATRIX{.xx = 0, .yy = 0}, kept);
    EXPECT_EQ(kept[0], (POINT{7, 8})) << "a matrix without an inverse leaves them";
}

TEST_F(RenderServices, FramesShowAnOverflowOnlyWhenItComesOrGoes)
{
    static int asked;
    asked = 0;
    m_info->initData.callback = [](HWND, UINT, TXT_HostRequest request, void*) {
        // Counts the questions about visible frames and answers 0 to everything.
        asked += request == TXT_HostRequest::IsFrameVisible;
        return 0;
    };
    const HostControl::PageBitmap page({0, 0, kInch, -kInch}, 10);
    // Two paragraphs do not fit into a quarter of an inch, so the text starts out overflowing.
    TextImp& text = ParagraphText({u"a", u"b"}, kInch, kInch / 4);
    ASSERT_FALSE(text.TextIsFullyContained(true));

    // The state is stored even without a device context, so the next call, which has one, finds no
    // change and asks nothing.
    text.CheckFrameOverflowRendering(nullptr);
    EXPECT_TRUE(text.IsOverflowShown()) << "kept even where there is nothing to draw on";
    text.CheckFrameOverflowRendering(page.DC());
    EXPECT_EQ(asked, 0) << "nothing has changed since";

    // The large second frame takes in the rest of the text, which ends the overflow.
    text.InsertFrame(RectangleFrame(6 * kInch, 6 * kInch, 2), FrameID::Null, false);
    ASSERT_TRUE(text.TextIsFullyContained(true));
    text.CheckFrameOverflowRendering(page.DC());
    EXPECT_FALSE(text.IsOverflowShown());
    const int afterChange = asked;
    // There are two frames now, and each needs at least one question.
    EXPECT_GE(afterChange, 2) << "each frame is shown anew where the host shows it";
    text.CheckFrameOverflowRendering(page.DC());
    EXPECT_EQ(asked, afterChange);
}

} // namespace
