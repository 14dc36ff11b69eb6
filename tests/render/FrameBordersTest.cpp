#include <BvnMath/Matrix.h>
#include <BvnTransient/TransientCurve.h>
#include <QmkTxt/StreamData.h>
#include <QmkTxt/TextGeometry.h>
#include <control/DeviceContexts.h>
#include <control/Document.h>

#include "core/FrameArray.h"
#include "support/EditingHost.h"
#include "support/TextTest.h"

using namespace QmkTxt;

namespace {

const RECT kPage{0, 6 * kInch, 6 * kInch, 0};
constexpr int32_t kDotsPerInch = 100;
constexpr int32_t kColumn = kInch;
constexpr int32_t kGutter = kInch / 4;
constexpr int32_t kLeastColumn = 63500;
constexpr int32_t kLeastGutter = 5080;

class FrameBorders : public TextTest
{
protected:
    FrameBorders() : m_window(kPage, kDotsPerInch), m_host(*m_info) { m_host.document.views = {&m_view}; }

    /// Three columns of an inch with quarter-inch gutters, edited, with borders shown.
    TextImp& ColumnText(bool equalWidths = false)
    {
        FRAMEDATA frame = RectangleFrame(3 * kColumn + 2 * kGutter, 2 * kInch);
        TXT_Columns columns{.count = 3, .equalWidth = equalWidths};
        for (int i = 0; i < 3; ++i)
            columns.column[i] = {kColumn, i < 2 ? kGutter : 0};
        frame.SetColumns(columns);
        MATRIX place;
        UTLTranslateMatrix(place, kInch, 5 * kInch);
        frame.SetTransformationMatrix(place);
        TextImp& text = MakeText({u"One two three"}, frame);
        text.GetSharedData().editMode = EditMode::TextTool;
        ShowBorders(text, true);
        return text;
    }

    static void ShowBorders(TextImp& text, bool on)
    {
        TXT_StreamData data;
        text.GetStreamData(data);
        data.flags.Set(TXT_StreamFlag::ShowFrameBorders, on);
        text.SetStreamData(data);
    }

    static const std::vector<std::shared_ptr<Transient::TransientCurve>>& Curves(const TextImp& text)
    {
        return text.Frames().Frame(0).BorderCurves();
    }

    /// The x of each guide's top end on the page, in drawing order.
    static std::vector<int32_t> GuideXs(const TextImp& text)
    {
        std::vector<int32_t> xs;
        for (size_t i = 1; i < Curves(text).size(); ++i)
            xs.push_back(Curves(text)[i]->GetCurve().GetPoints()[0].x);
        return xs;
    }

    int Render(TextImp& text, const STRETCHINFO* stretch = nullptr)
    {
        return text.RenderFrameBorders(m_window.DC(), text.Frames().GetID(0), stretch != nullptr, stretch, false);
    }

    HostControl::PageBitmap m_window;
    HostControl::View m_view;
    EditingHost m_host;
};

TEST_F(FrameBorders, AThreeColumnFrameShowsItsOutlineAndTwoGuidesPerGutterOnceOver)
{
    TextImp& text = ColumnText();
    for (int call = 0; call < 2; ++call) {
        EXPECT_EQ(Render(text), 1);
        ASSERT_EQ(Curves(text).size(), 5u);
    }
    const QmkCrv::Polycurve& outline = Curves(text)[0]->GetCurve();
    const RECT box = outline.GetTightBBox();
    EXPECT_EQ(box, (RECT{kInch, 5 * kInch, kInch + 3 * kColumn + 2 * kGutter, 3 * kInch}));
    const int32_t end0 = kInch + kColumn;
    EXPECT_EQ(GuideXs(text), (std::vector{end0, end0 + kGutter, end0 + kGutter + kColumn,
                                          end0 + 2 * kGutter + kColumn}));
    for (const auto& curve : Curves(text)) {
        EXPECT_TRUE(curve->IsShown());
        EXPECT_EQ(curve->GetCurrentView(), &m_view);
        EXPECT_EQ(curve->GetPen(), Transient::DottedPen::Primary);
    }

    text.HideFrameBorders();
    EXPECT_TRUE(Curves(text).empty());
}

TEST_F(FrameBorders, NothingIsShownOutsideTheTextToolOrWithoutTheStreamOption)
{
    TextImp& idle = ColumnText();
    idle.GetSharedData().editMode = EditMode::None;
    EXPECT_EQ(Render(idle), 1);
    EXPECT_TRUE(Curves(idle).empty());

    TextImp& hidden = ColumnText();
    ShowBorders(hidden, false);
    EXPECT_EQ(Render(hidden), 1);
    EXPECT_TRUE(Curves(hidden).empty());

    // Without a view the curves already shown stay.
    TextImp& shown = ColumnText();
    Render(shown);
    m_host.document.views.clear();
    EXPECT_EQ(Render(shown), 1);
    EXPECT_EQ(Curves(shown).size(), 5u);
}

TEST_F(FrameBorders, ADraggedColumnEndStopsAtTheLeastColumnOrGutter)
{
    const int32_t end0 = kInch + kColumn;
    const struct
    {
        int32_t drag;
        int32_t guide;
    } cases[] = {
        {-kInch / 10, end0 - kInch / 10},
        {-2 * kInch, kInch + kLeastColumn},
        {2 * kInch, end0 + kGutter - kLeastGutter},
    };
    for (const auto& [drag, guide] : cases) {
        TextImp& text = ColumnText();
        const STRETCHINFO stretch{.kind = StretchKind::GutterStart, .start = {end0, 4 * kInch},
                                  .end = {end0 + drag, 4 * kInch}, .column = 0};
        EXPECT_EQ(Render(text, &stretch), 1);
        const int32_t end1 = end0 + kGutter + kColumn;
        EXPECT_EQ(GuideXs(text), (std::vector{guide, end0 + kGutter, end1, end1 + kGutter})) << drag;
    }
}

TEST_F(FrameBorders, EqualColumnsMoveTogetherInProportion)
{
    TextImp& text = ColumnText(true);
    const int32_t end0 = kInch + kColumn;
    const STRETCHINFO stretch{.kind = StretchKind::GutterStart, .start = {end0, 4 * kInch},
                              .end = {end0 - 1000, 4 * kInch}, .column = 0};
    Render(text, &stretch);
    // Each gutter's guides move by their share of the drag: the first by two halves, the next by one.
    const int32_t end1 = end0 + kGutter + kColumn;
    EXPECT_EQ(GuideXs(text), (std::vector{end0 - 1000, end0 + kGutter + 500, end1 - 500, end1 + kGutter + 1000}));
}

TEST_F(FrameBorders, AFrameOfNoHeightIsDraggedWithoutSlant)
{
    FRAMEDATA frame = RectangleFrame(2 * kInch, 0);
    frame.SetRectangleSkew(kInch);
    TextImp& text = MakeText({u"x"}, frame);
    text.GetSharedData().editMode = EditMode::TextTool;
    ShowBorders(text, true);
    const STRETCHINFO stretch{.kind = StretchKind::Top, .start = {0, 0}, .end = {0, 1000}};
    EXPECT_EQ(Render(text, &stretch), 1);
    ASSERT_EQ(Curves(text).size(), 1u);
    EXPECT_EQ(Curves(text)[0]->GetCurve().GetPoints()[0], (POINT{0, 1000}));
}

} // namespace
