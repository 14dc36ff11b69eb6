/*
 * Checks which dotted curves a text frame shows as its borders while it is edited, and where they
 * lie on the page. The fixture makes a text in the text tool with borders switched on, Render asks
 * for the borders through the text's interface, and the tests read the curves the frame then
 * holds: its outline at index 0, followed by one curve per guide. Some tests pass a drag along and
 * compare the guides with computed positions; others call RenderMgr with a recording device to see
 * its points. Edit mode and the border option must both be set before a render, or the frame gets
 * no curves.
 */
#include <BvnMath/Matrix.h>
#include <BvnTransient/TransientCurve.h>
#include <QmkTxt/StreamData.h>
#include <QmkTxt/TextGeometry.h>
#include <control/DeviceContexts.h>
#include <control/Document.h>

#include "core/FrameArray.h"
#include "render/RecordingDevice.h"
#include "render/RenderMgr.h"
#include "support/EditingHost.h"
#include "support/Layout.h"
#include "support/Paints.h"
#include "support/TextTest.h"

using namespace QmkTxt;

namespace {

// Left, top, right, bottom with y growing upward, so the top edge is at 6 inches and the bottom
// edge at 0. At 100 dots per inch the bitmap is 600 pixels each way.
const RECT kPage{0, 6 * kInch, 6 * kInch, 0};
constexpr int32_t kDotsPerInch = 100;
constexpr int32_t kColumn = kInch;
constexpr int32_t kGutter = kInch / 4;
// The least width a drag leaves a column. The first column starts at kInch, so its end, dragged 2
// inches to the left, stops at kInch + 63500.
constexpr int32_t kLeastColumn = 63500;
// The least gap a drag leaves between two columns, measured from the guide that stays put.
constexpr int32_t kLeastGutter = 5080;
constexpr COLORREF kWhite = RGB(255, 255, 255);

// The host's document holds a plain pointer to m_view. That member is declared before m_host and
// is therefore destroyed after it.
class FrameBorders : public TextTest
{
protected:
    FrameBorders() : m_window(kPage, kDotsPerInch), m_host(*m_info) { m_host.document.views = {&m_view}; }

    /// Three columns of an inch with quarter-inch gutters, edited, with borders shown.
    TextImp& ColumnText(bool equalWidths = false)
    {
        // The frame is exactly as wide as its columns and gutters, 3 + 0.5 inches. On the page it
        // runs from 1 to 4.5 inches, and the third column ends at the frame's right edge.
        return EditedText(RectangleFrame(3 * kColumn + 2 * kGutter, 2 * kInch), 3, equalWidths);
    }

    /// Columns of an inch with quarter-inch gutters, the frame placed an inch from the page's left and top.
    TextImp& EditedText(FRAMEDATA frame, int32_t count, bool equalWidths = false,
                        std::u16string_view chars = u"One two three")
    {
        TXT_Columns columns{.count = count, .equalWidth = equalWidths};
        // The last column gets no gutter because nothing follows it: three columns have gutters of
        // a quarter inch, a quarter inch and 0.
        for (int i = 0; i < count; ++i)
            columns.column[i] = {kColumn, i + 1 < count ? kGutter : 0};
        frame.SetColumns(columns);
        MATRIX place;
        // A frame's own origin is its top left corner, with y negative below it. The corner lands
        // at (1, 5) inches, so a frame 2 inches high ends at y = 3 inches.
        UTLTranslateMatrix(place, kInch, 5 * kInch);
        frame.SetTransformationMatrix(place);
        TextImp& text = MakeText({chars}, frame);
        text.GetSharedData().editMode = EditMode::TextTool;
        ShowBorders(text, true);
        return text;
    }

    /// A display device on the window that writes down the points it is asked to draw.
    RecordingDevice Display() const
    {
        RecordingDevice device;
        device.type = IBvnGlyphRun::DisplayDevice;
        device.dc = m_window.DC();
        return device;
    }

    static void ShowBorders(TextImp& text, bool on)
    {
        // Reads the whole stream data, changes one flag and writes it back, so the other stream
        // settings keep their values.
        TXT_StreamData data;
        text.GetStreamData(data);
        data.flags.Set(TXT_StreamFlag::ShowFrameBorders, on);
        text.SetStreamData(data);
    }

    // Hands out the frame's own list, not a copy. The next render replaces the curves in it, so a
    // test that compares two renders must note the first ones beforehand.
    static const std::vector<std::shared_ptr<Transient::TransientCurve>>& Curves(const TextImp& text)
    {
        return text.Frames().Frame(0).BorderCurves();
    }

    /// The x of each guide's top end on the page, in drawing order.
    static std::vector<int32_t> GuideXs(const TextImp& text)
    {
        std::vector<int32_t> xs;
        // Index 0 is the outline and is passed over. With no curves the loop does not run and the
        // result is empty.
        for (size_t i = 1; i < Curves(text).size(); ++i)
            xs.push_back(Curves(text)[i]->GetCurve().GetPoints()[0].x);
        return xs;
    }

    /// As the host asks for it, through the text's interface.
    int Render(QmkTxt::Text& text, const STRETCHINFO* stretch = nullptr)
    {
        // The flag for a drag in progress follows from the pointer here. A set flag with a null
        // drag cannot be made this way, so the overflow test calls the text directly.
        return text.RenderFrameBorders(m_window.DC(), text.GetFrameID(0), stretch != nullptr, stretch, false);
    }

    HostControl::PageBitmap m_window;
    HostControl::View m_view;
    EditingHost m_host;
};

TEST_F(FrameBorders, AThreeColumnFrameShowsItsOutlineAndTwoGuidesPerGutterOnceOver)
{
    TextImp& text = ColumnText();
    // The second call must leave five curves, not ten: one outline, and two guides for each of two
    // gutters.
    for (int call = 0; call < 2; ++call) {
        EXPECT_EQ(Render(text), 1);
        ASSERT_EQ(Curves(text).size(), 5u);
    }
    const QmkCrv::Polycurve& outline = Curves(text)[0]->GetCurve();
    const RECT box = outline.GetTightBBox();
    EXPECT_EQ(box, (RECT{kInch, 5 * kInch, kInch + 3 * kColumn + 2 * kGutter, 3 * kInch}));
    const int32_t end0 = kInch + kColumn;
    // At 2, 2.25, 3.25 and 3.5 inches: the end of the first column, the start and end of the
    // second, and the start of the third.
    EXPECT_EQ(GuideXs(text), (std::vector{end0, end0 + kGutter, end0 + kGutter + kColumn,
                                          end0 + 2 * kGutter + kColumn}));
    for (const auto& curve : Curves(text)) {
        EXPECT_TRUE(curve->IsShown());
        EXPECT_EQ(curve->GetCurrentView(), &m_view);
        EXPECT_EQ(curve->GetPen(), Transient::DottedPen::Primary);
    }

    // Hiding empties the frame's list; it does not leave hidden curves behind in it.
    static_cast<QmkTxt::Text&>(text).HideFrameBorders();
    EXPECT_TRUE(Curves(text).empty());
}

TEST_F(FrameBorders, ASecondCallLetsGoOfTheCurvesOfTheFirst)
{
    TextImp& text = ColumnText();
    ASSERT_EQ(text.GetEditMode(), EditMode::TextTool);
    EXPECT_EQ(Render(text), 1);
    ASSERT_EQ(Curves(text).size(), 5u);
    // Weak pointers do not keep the curves alive, so expired() tells whether the second render
    // gave up the last owner.
    std::vector<std::weak_ptr<Transient::TransientCurve>> first(Curves(text).begin(), Curves(text).end());

    EXPECT_EQ(Render(text), 1);
    ASSERT_EQ(Curves(text).size(), 5u);
    for (const auto& curve : first)
        EXPECT_TRUE(curve.expired()) << "a curve of the first call is still held";
    for (const auto& curve : Curves(text))
        EXPECT_TRUE(curve->IsShown());
}

TEST_F(FrameBorders, NothingIsShownOutsideTheTextToolOrWithoutTheStreamOption)
{
    // ColumnText switches both conditions on, and each of these two cases turns just one off. The
    // call still answers 1, since having nothing to show is no failure.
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

TEST_F(FrameBorders, TheOutlineAndGuidesAreDottedOnThePage)
{
    TextImp& text = ColumnText();
    Render(text);
    // The curves are drawn again on a separate white page, so the pixels counted below come from
    // these Draw calls alone.
    HostControl::PageBitmap page(kPage, kDotsPerInch);
    page.Fill(kWhite);
    for (const auto& curve : Curves(text))
        EXPECT_TRUE(curve->Draw(page.DC()));

    // Each edge and guide is a line of dots, and nothing is drawn off them.
    const int32_t top = page.PixelOf({0, 5 * kInch}).y, bottom = page.PixelOf({0, 3 * kInch}).y;
    const int32_t end0 = kInch + kColumn, end1 = end0 + kGutter + kColumn;
    std::vector<int32_t> columns;
    // The left edge, the four guides and the right edge. They must stay in ascending order,
    // because the scan below runs from front() to back().
    for (const int32_t x : {kInch, end0, end0 + kGutter, end1, end1 + kGutter, end1 + kGutter + kColumn})
        columns.push_back(page.PixelOf({x, 0}).x);
    for (const int32_t x : columns) {
        int64_t dots = 0;
        for (int32_t y = top; y <= bottom; ++y)
            dots += page.ColorAt(x, y) != kWhite;
        // An edge 2 inches high covers about 200 pixel rows. More than 66 inked rows rule out a
        // missing line, and fewer than 200 a solid one.
        EXPECT_GT(dots, (bottom - top) / 3) << x;
        EXPECT_LT(dots, bottom - top) << x;
    }
    int64_t onLines = 0;
    for (int32_t y = top; y <= bottom; ++y) {
        for (int32_t x = columns.front(); x <= columns.back(); ++x) {
            // Asked per pixel and not per line, so a dot where a horizontal edge crosses a
            // vertical line is counted once.
            const bool onLine = y == top || y == bottom || std::ranges::find(columns, x) != columns.end();
            onLines += onLine && page.ColorAt(x, y) != kWhite;
        }
    }
    // The left side counts ink on the page, the right side ink on the lines. Equality means there
    // is none between the guides or outside the frame.
    EXPECT_EQ(page.CountInked(kWhite), onLines);
}

TEST_F(FrameBorders, AnOverflowingTextIsOutlinedInTheSecondPenUnlessStretched)
{
    TextImp& text = EditedText(RectangleFrame(kInch, kInch / 4), 1, false, u"Far more words than fit in here");
    // The pen depends on the overflow state, so the overflow check has to run before the borders
    // are asked for.
    text.CheckFrameOverflowRendering(nullptr);
    ASSERT_TRUE(text.IsOverflowShown());
    const STRETCHINFO stretch{.kind = StretchKind::Top};
    const struct
    {
        bool stretching;
        const STRETCHINFO* stretch;
        Transient::DottedPen pen;
    } cases[] = {
        {false, nullptr, Transient::DottedPen::Secondary},
        {true, &stretch, Transient::DottedPen::Primary},
        {true, nullptr, Transient::DottedPen::Primary},
    };
    // The last case shows that the flag decides and not the pointer: with the flag set and no drag
    // given, the pen is still the primary one. With a single column there are no guides, so the
    // outline is the one curve.
    for (const auto& [stretching, given, pen] : cases) {
        text.RenderFrameBorders(m_window.DC(), text.Frames().GetID(0), stretching, given, false);
        ASSERT_EQ(Curves(text).size(), 1u);
        EXPECT_EQ(Curves(text)[0]->GetPen(), pen) << stretching << (given != nullptr);
    }
}

TEST_F(FrameBorders, BorderPointsAreTheCornersAndThenBothEndsOfEachGuide)
{
    TextImp& text = EditedText(RectangleFrame(2 * kColumn + kGutter, 2 * kInch), 2);
    RecordingDevice device = Display();
    // Going straight to the manager with a recording device also checks the order of the points:
    // four corners clockwise from the top left, then a top and a bottom end for each of the two
    // guides, eight in all.
    RenderMgr manager(device, nullptr);
    EXPECT_TRUE(manager.RenderFrameBorders(text.Frames().Frame(0), true));
    const int32_t right = kInch + 2 * kColumn + kGutter, guide = kInch + kColumn;
    EXPECT_EQ(device.points, (std::vector<POINT>{{kInch, 5 * kInch},
                                                 {right, 5 * kInch},
                                                 {right, 3 * kInch},
                                                 {kInch, 3 * kInch},
                                                 {guide, 5 * kInch},
                                                 {guide, 3 * kInch},
                                                 {guide + kGutter, 5 * kInch},
                                                 {guide + kGutter, 3 * kInch}}));
}

TEST_F(FrameBorders, AShapedFramesGuidesRunFromTheTopOfItsOutlineToItsBottom)
{
    // On the page the top side runs from 1 to 3.25 inches at y = 5, and the tip is at (2, 3). The
    // shape narrows downward, but the guides take their ends from its highest and lowest points.
    QmkCrv::Polycurve triangle;
    triangle.MoveTo({0, 0});
    triangle.LineTo({2 * kColumn + kGutter, 0});
    triangle.LineTo({kColumn, -2 * kInch});
    triangle.Close();
    TextImp& text = EditedText(ShapedFrame(triangle), 2);
    RecordingDevice device = Display();
    RenderMgr manager(device, nullptr);
    EXPECT_TRUE(manager.RenderFrameBorders(text.Frames().Frame(0), true));
    ASSERT_EQ(Curves(text).size(), 3u);
    const int32_t guide = kInch + kColumn;
    EXPECT_EQ(Curves(text)[1]->GetCurve().GetPoints()[0], (POINT{guide, 5 * kInch}));
    EXPECT_EQ(Curves(text)[1]->GetCurve().GetPoints()[1], (POINT{guide, 3 * kInch}));
    EXPECT_EQ(GuideXs(text), (std::vector{guide, guide + kGutter}));
    // The loose box of the outline comes first: its top left corner, then its bottom right one.
    ASSERT_EQ(device.points.size(), 6u);
    EXPECT_EQ(device.points[0], (POINT{kInch, 5 * kInch}));
    EXPECT_EQ(device.points[1], (POINT{kInch + 2 * kColumn + kGutter, 3 * kInch}));
}

TEST_F(FrameBorders, AShapedFrameWithoutAnOutlineShowsNothingAndFailsOnlyWhenItNeedsGuides)
{
    for (const int32_t columns : {1, 2}) {
        TextImp& text = EditedText(ShapedFrame({}), columns);
        RecordingDevice device = Display();
        RenderMgr manager(device, nullptr);
        // One column has no guides to place, so an empty outline is a success with nothing to
        // draw. Two columns need the outline's top and bottom for their guides, which an empty
        // curve cannot give, so the call fails.
        EXPECT_EQ(manager.RenderFrameBorders(text.Frames().Frame(0), false), columns == 1) << columns;
        EXPECT_TRUE(Curves(text).empty());
    }
}

TEST_F(FrameBorders, ADraggedColumnEndStopsAtTheLeastColumnOrGutter)
{
    // The limits come from the neighbours. The first column's end stays between kInch +
    // kLeastColumn and start1 - kLeastGutter, the second column's start between end0 +
    // kLeastGutter and end1 - kLeastColumn.
    const int32_t end0 = kInch + kColumn;
    const int32_t start1 = end0 + kGutter;
    const int32_t end1 = start1 + kColumn;
    // Dragging the end of the first column moves the gutter's first guide; dragging the start of the second, its
    // second guide.
    const struct
    {
        StretchKind kind;
        int32_t drag;
        std::vector<int32_t> guides;
    } cases[] = {
        {StretchKind::GutterStart, -kInch / 10, {end0 - kInch / 10, start1, end1, end1 + kGutter}},
        {StretchKind::GutterStart, -2 * kInch, {kInch + kLeastColumn, start1, end1, end1 + kGutter}},
        {StretchKind::GutterStart, 2 * kInch, {start1 - kLeastGutter, start1, end1, end1 + kGutter}},
        {StretchKind::GutterEnd, kInch / 10, {end0, start1 + kInch / 10, end1, end1 + kGutter}},
        {StretchKind::GutterEnd, -2 * kInch, {end0, end0 + kLeastGutter, end1, end1 + kGutter}},
        {StretchKind::GutterEnd, 2 * kInch, {end0, end1 - kLeastColumn, end1, end1 + kGutter}},
    };
    // A new text for each case means that a drag starts from undragged columns. These columns have
    // free widths, so one guide moves and the other three keep their places.
    for (const auto& [kind, drag, guides] : cases) {
        TextImp& text = ColumnText();
        // The drag is two page points, here level and halfway down the frame. Column 0 means the
        // first column's end with GutterStart, and the start of the column after it with
        // GutterEnd.
        const STRETCHINFO stretch{.kind = kind, .start = {end0, 4 * kInch}, .end = {end0 + drag, 4 * kInch},
                                  .column = 0};
        EXPECT_EQ(Render(text, &stretch), 1);
        EXPECT_EQ(GuideXs(text), guides) << static_cast<int>(kind) << " " << drag;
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
    // All three columns lose 1000, which frees 3000, so each of the two gutters gains 1500. The
    // second column starts at -1000 + 1500 = +500 and ends at +500 - 1000 = -500; the third starts
    // at -500 + 1500 = +1000. The frame's outer edges stay.
    EXPECT_EQ(GuideXs(text), (std::vector{end0 - 1000, end0 + kGutter + 500, end1 - 500, end1 + kGutter + 1000}));
}

TEST_F(FrameBorders, EqualColumnsDraggedFarStopAtTheLeastColumn)
{
    const int32_t end0 = kInch + kColumn;
    const int32_t right = kInch + 3 * kColumn + 2 * kGutter;
    // Narrowing the first column from its end, or widening the second from its start, narrows every column.
    for (const auto& [kind, drag] : {std::pair(StretchKind::GutterStart, -2 * kInch),
                                     std::pair(StretchKind::GutterEnd, 2 * kInch)}) {
        TextImp& text = ColumnText(true);
        // Both drags ask for 2 inches from columns that are 1 inch wide, so the columns stop at
        // their least width and the gutters take up the rest.
        const STRETCHINFO stretch{.kind = kind, .start = {end0, 4 * kInch}, .end = {end0 + drag, 4 * kInch},
                                  .column = 0};
        EXPECT_EQ(Render(text, &stretch), 1);
        const std::vector<int32_t> guides = GuideXs(text);
        ASSERT_EQ(guides.size(), 4u);
        // Widths are measured from the frame's left edge to guide 0, from guide 1 to guide 2, and
        // from guide 3 to the right edge.
        const std::vector<int32_t> columns{guides[0] - kInch, guides[2] - guides[1], right - guides[3]};
        EXPECT_EQ(columns, (std::vector{kLeastColumn, kLeastColumn, kLeastColumn})) << static_cast<int>(kind);
    }
}

TEST_F(FrameBorders, EqualColumnsStayWhenNoColumnIsLeftToShareTheDrag)
{
    const int32_t end0 = kInch + kColumn;
    const int32_t end1 = end0 + kGutter + kColumn;
    // The end of the last column, and the start of a column before the first one.
    for (const auto& [kind, column] : {std::pair(StretchKind::GutterStart, 2), std::pair(StretchKind::GutterEnd, -1)}) {
        TextImp& text = ColumnText(true);
        const STRETCHINFO stretch{.kind = kind, .start = {end0, 4 * kInch}, .end = {end0 - 1000, 4 * kInch},
                                  .column = column};
        // The drag is ignored, not refused: the call answers 1 and the guides are those of the
        // undragged frame.
        EXPECT_EQ(Render(text, &stretch), 1);
        EXPECT_EQ(GuideXs(text), (std::vector{end0, end0 + kGutter, end1, end1 + kGutter}));
    }
}

TEST_F(FrameBorders, RightToLeftColumnsHaveTheirGuttersBeforeTheirOrigins)
{
    TextImp& text = ColumnText(true);
    text._Frame(0).SetRTLColumns(true);
    Render(text);
    // The first column is the rightmost: its gutter lies to the left of it.
    const int32_t origin0 = kInch + 2 * (kColumn + kGutter), origin1 = kInch + kColumn + kGutter;
    // The gutters come from right to left, yet within each pair the left guide is first: 3.25 and
    // 3.5 inches, then 2 and 2.25.
    EXPECT_EQ(GuideXs(text), (std::vector{origin0 - kGutter, origin0, origin1 - kGutter, origin1}));
}

TEST_F(FrameBorders, DraggingASideOfEqualColumnsMovesEachGuideByItsShareOfTheWidth)
{
    const int32_t width = 3 * kColumn + 2 * kGutter;
    // Measured from the frame's left edge; kInch is added later to get the place on the page.
    const int32_t end0 = kColumn, end1 = 2 * kColumn + kGutter;
    const int32_t guides[] = {end0, end0 + kGutter, end1, end1 + kGutter};
    const struct
    {
        StretchKind kind;
        int32_t dx;
    } cases[] = {{StretchKind::ColumnLeft, -1000}, {StretchKind::ColumnRight, 1000}};
    for (const auto& [kind, dx] : cases) {
        TextImp& text = ColumnText(true);
        const STRETCHINFO stretch{.kind = kind, .start = {kInch, 4 * kInch}, .end = {kInch + dx, 4 * kInch}};
        Render(text, &stretch);
        std::vector<int32_t> expected;
        for (const int32_t x : guides) {
            // Dragging the left side moves a guide by its distance from the right side, and the other way round.
            const double share = (kind == StretchKind::ColumnLeft ? width - x : x) / static_cast<double>(width);
            // The cast cuts toward zero. The first guide lies 1 inch into 3.5: dragging the left
            // side by -1000 moves it by 2.5 / 3.5 of that, -714, and dragging the right side by
            // 1000 moves it by 1 / 3.5, 285.
            expected.push_back(kInch + x + static_cast<int32_t>(share * dx));
        }
        EXPECT_EQ(GuideXs(text), expected) << static_cast<int>(kind);
    }
}

TEST_F(FrameBorders, AFrameTurnedPastARightAngleMirrorsTheDrag)
{
    TextImp& text = ColumnText();
    MATRIX turned;
    UTLRotateMatrix(turned, 180'000'000);
    // Turned and then shifted, a point x inches into the frame lies at 5 - x inches on the page.
    // The first column thus starts at 5 and ends at 4.
    UTLTranslateMatrix(turned, 5 * kInch, 5 * kInch);
    text._Frame(0).SetTransformationMatrix(turned);
    // The matrix is replaced on a frame that already exists, so its orientation is brought up to
    // date before the drag is worked out.
    text._Frame(0).UpdateOrientation();
    const int32_t guide = 5 * kInch - kColumn;
    // Dragged toward the page's left: on the turned frame that widens the first column.
    const STRETCHINFO stretch{.kind = StretchKind::GutterStart, .start = {guide, 4 * kInch},
                              .end = {guide - 1000, 4 * kInch}, .column = 0};
    Render(text, &stretch);
    EXPECT_EQ(GuideXs(text)[0], guide - 1000);
}

TEST_F(FrameBorders, AFrameOfNoHeightIsDraggedWithoutSlant)
{
    FRAMEDATA frame = RectangleFrame(2 * kInch, 0);
    // The skew is an inch, but there is no height to spread it over, so the dragged corner must
    // keep x = 0.
    frame.SetRectangleSkew(kInch);
    // Made without EditedText, so the frame is not shifted and its corner is the page's origin.
    // That is why the dragged top comes out at (0, 1000).
    TextImp& text = MakeText({u"x"}, frame);
    text.GetSharedData().editMode = EditMode::TextTool;
    ShowBorders(text, true);
    const STRETCHINFO stretch{.kind = StretchKind::Top, .start = {0, 0}, .end = {0, 1000}};
    EXPECT_EQ(Render(text, &stretch), 1);
    ASSERT_EQ(Curves(text).size(), 1u);
    EXPECT_EQ(Curves(text)[0]->GetCurve().GetPoints()[0], (POINT{0, 1000}));
}

TEST_F(FrameBorders, AnEmptyFrameBeingEditedShowsOnlyTheFillAndBordersItIsAskedFor)
{
    struct Case
    {
        EditMode mode;
        bool fill;
        bool borders;
    };
    const Case cases[] = {
        {EditMode::TextTool, true, true},
        {EditMode::TextTool, true, false},
        {EditMode::TextTool, false, true},
        {EditMode::None, true, true},
    };
    for (const auto& [mode, fill, borders] : cases) {
        // Blue left in the window by the case before would be counted again.
        m_window.Fill(kWhite);
        TextImp& text = ColumnText();
        // A second frame, an inch high below the first, that the short text leaves without lines.
        FRAMEDATA empty = RectangleFrame(2 * kInch, kInch, 2);
        empty.SetFrameFill(UniformFill(kBlue));
        MATRIX place;
        UTLTranslateMatrix(place, kInch, 2 * kInch);
        empty.SetTransformationMatrix(place);
        AppendFrame(text, empty);
        ASSERT_TRUE(text.FormatFrame(1));
        // The case is about a frame without lines, so this is made sure of before anything is
        // rendered.
        ASSERT_FALSE(text._Lines().GetFirstAndLastLinesInFrame(1, LineScope::Valid));
        text.GetSharedData().editMode = mode;

        EXPECT_EQ(text.RenderForEditing(m_window.DC(), 1, {.bordersForEmptyFrame = borders, .fillEmptyFrame = fill}),
                  TXT_RESULT::Done);

        const bool editing = mode != EditMode::None;
        // Two inches by one are 20,000 pixels at this resolution. The bar of 15,000 leaves room
        // for the edges and for borders drawn over the fill.
        int blue = 0;
        for (int32_t y = 0; y < m_window.Height(); ++y)
            for (int32_t x = 0; x < m_window.Width(); ++x)
                blue += m_window.ColorAt(x, y) == RGB(0, 0, 255);
        // The frame's inside, two inches by one, less its edge pixels.
        EXPECT_EQ(blue > 150 * kDotsPerInch, editing && fill) << fill << borders << blue;
        EXPECT_EQ(text.Frames().Frame(1).BorderCurves().empty(), !(editing && borders)) << fill << borders;
        Delete(text);
    }
}

} // namespace
