// The outline of each frame and the guides at its gutters, shown over the drawing while paragraph text is edited.
// While a frame edge or a guide is dragged they follow the pointer: columns and gutters keep a least width, and equal
// columns move together.

#include <BavinCmn/Doc.h>
#include <BvnMath/Angle.h>
#include <BvnMath/Matrix.h>
#include <BvnMath/Rounding.h>
#include <BvnTransient/CaretHider.h>
#include <BvnTransient/TransientCurve.h>
#include <QmkCrv/Polycurve.h>
#include <QmkCrv/SimplePolypoly.h>
#include <QmkTxt/RenderDev.h>
#include <QmkTxt/StreamData.h>
#include <QmkTxt/TextGeometry.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <optional>

#include "core/FrameArray.h"
#include "core/TextImp.h"
#include "render/RenderMgr.h"

namespace {

/// A dragged column keeps a quarter inch, a dragged gutter a fiftieth.
constexpr int32_t kLeastColumn = 63500;
constexpr int32_t kLeastGutter = 5080;
/// What the host waits before showing a border.
constexpr int32_t kBorderDisplayDelay = 50;
/// Borders are drawn one pixel wide, whatever the zoom.
constexpr int32_t kHairlineWidth = 1;

using Points = std::array<POINT, 4>;

int32_t Trunc(double value)
{
    return BvnMath::TruncateToInt32(value);
}

/// The drag, as the frame's geometry sees it.
struct Drag
{
    bool active = false;
    StretchKind kind = StretchKind::Top;
    int32_t column = 0;
    int32_t dx = 0;
    int32_t dy = 0;
    double ratio = 0;
    bool equalWidths = false;
    int32_t columns = 1;
};

/// The frame's direction along its baseline, and whether it is turned past a right angle, which mirrors every drag.
struct Direction
{
    double cos = 1;
    double sin = 0;
    bool mirrored = false;

    explicit Direction(int32_t microDegrees)
    {
        using namespace BvnMath::QUILLANGLE;
        cos = std::cos(ToRadians(microDegrees));
        sin = std::sin(ToRadians(microDegrees));
        mirrored = std::abs(int64_t{microDegrees}) > kQuarterTurn;
    }

    POINT Along(double length) const { return {Trunc(cos * length), Trunc(sin * length)}; }
};

void Add(POINT& point, POINT by)
{
    point.x = BvnMath::ClampToInt32(int64_t{point.x} + by.x);
    point.y = BvnMath::ClampToInt32(int64_t{point.y} + by.y);
}

/// One guide as it is drawn, in the document's space.
struct Guide
{
    POINT a;
    POINT b;

    void Shift(POINT by)
    {
        Add(a, by);
        Add(b, by);
    }
};

/// The total width of the columns and gutters between the frame's sides.
int32_t ColumnsWidth(const FrameStyle& style, int32_t columns)
{
    int64_t width = 0;
    for (int32_t i = 0; i + 1 < columns; ++i)
        width += int64_t{style.GetColumnWidth(i)} + style.GetColumnGutter(i);
    return BvnMath::ClampToInt32(width + style.GetColumnWidth(columns - 1));
}

class BorderDrawing
{
public:
    BorderDrawing(const WFrame& frame, IBavinCmn_View& view, QmkTxt::IRenderDev& device, bool borderPoints)
        : m_frame(frame), m_view(view), m_device(device), m_borderPoints(borderPoints),
          m_direction(frame.GetAngle())
    {}

    void SetDrag(const Drag& drag, bool secondaryPen)
    {
        m_drag = drag;
        m_secondaryPen = secondaryPen;
        m_width = ColumnsWidth(m_frame, std::max(1, m_frame.GetNumberOfColumns()));
        // Lengths of the drag take the sign of their axis; a frame turned past a right angle mirrors them.
        const double length = std::round(std::hypot(static_cast<double>(drag.dx), static_cast<double>(drag.dy)));
        const double sign = m_direction.mirrored ? -1 : 1;
        m_lx = Trunc((drag.dx < 0 ? -length : length) * sign);
        m_ly = Trunc((drag.dy < 0 ? -length : length) * sign);
    }

    void DrawRectangularBorder()
    {
        const int32_t w = m_width;
        const int32_t h = m_frame.GetRectangleHeight();
        const int32_t skew = m_frame.GetRectangleSkew();
        const int32_t slanted = BvnMath::ClampToInt32(int64_t{w} + skew);
        Points corners{POINT{0, 0}, POINT{w, 0}, POINT{slanted, h}, POINT{skew, h}};
        for (POINT& corner : corners)
            corner = UTLTransformPoint(m_frame.GetTransfo(), corner);
        MoveDraggedEdge(corners);

        QmkCrv::Polycurve border;
        border.MoveTo(corners[0]);
        for (size_t i = 1; i < corners.size(); ++i)
            border.LineTo(corners[i]);
        border.Close();
        AddFrameBorderCurve(border);
        if (m_borderPoints) {
            for (const POINT& corner : corners)
                m_device.DrawPoint(corner, nullptr);
        }
    }

    void DrawShapedBorder()
    {
        QmkCrv::Polycurve polygon = m_frame.GetPolygon().GetCurve();
        if (!polygon.IsEmpty()) {
            polygon.TransformPoints(m_frame.GetTransfo());
            AddFrameBorderCurve(polygon);
            if (m_borderPoints) {
                const RECT loose = polygon.GetLooseBBox();
                m_device.DrawPoint({loose.left, loose.top}, nullptr);
                m_device.DrawPoint({loose.right, loose.bottom}, nullptr);
            }
        }
    }

    /// Two guides at each gutter, the first where its column ends. A shaped frame's guides run from the top of its
    /// outline to the bottom.
    void DrawGuides(std::pair<int32_t, int32_t> span, bool rectangular)
    {
        const int32_t columns = m_frame.GetNumberOfColumns();
        for (int32_t i = 0; i + 1 < columns; ++i) {
            const int32_t gutter = m_frame.GetColumnGutter(i);
            const int32_t x = m_frame.GetColumnOrigin(i) +
                              (m_frame.GetRTLColumns() ? -gutter : m_frame.GetColumnWidth(i));
            for (const bool second : {false, true}) {
                const int32_t at = BvnMath::ClampToInt32(second ? int64_t{x} + gutter : x);
                const int32_t slanted = BvnMath::ClampToInt32(int64_t{at} + m_frame.GetRectangleSkew());
                Guide guide = rectangular ? Guide{{at, 0}, {slanted, m_frame.GetRectangleHeight()}}
                                          : Guide{{at, span.first}, {at, span.second}};
                guide.a = UTLTransformPoint(m_frame.GetTransfo(), guide.a);
                guide.b = UTLTransformPoint(m_frame.GetTransfo(), guide.b);
                if (m_drag.active)
                    MoveGuide(guide, i, at, second);
                QmkCrv::Polycurve line;
                line.MoveTo(guide.a);
                line.LineTo(guide.b);
                AddFrameBorderCurve(line);
                if (m_borderPoints) {
                    m_device.DrawPoint(guide.a, nullptr);
                    m_device.DrawPoint(guide.b, nullptr);
                }
            }
        }
    }

private:
    void MoveDraggedEdge(Points& corners) const
    {
        if (!m_drag.active)
            return;
        const POINT by{m_drag.dx, m_drag.dy};
        switch (m_drag.kind) {
        case StretchKind::ColumnLeft:
            Add(corners[0], by);
            Add(corners[3], by);
            break;
        case StretchKind::ColumnRight:
            Add(corners[1], by);
            Add(corners[2], by);
            break;
        case StretchKind::Top:
        case StretchKind::Bottom: {
            // The edge keeps its slant: it slides along the baseline by the skew that the drag adds.
            double s = std::trunc(std::hypot(static_cast<double>(m_drag.dx), static_cast<double>(m_drag.dy)) * m_drag.ratio);
            if (m_drag.dy < 0)
                s = -s;
            if (m_direction.mirrored)
                s = -s;
            POINT edge = m_direction.Along(s);
            Add(edge, by);
            const bool top = m_drag.kind == StretchKind::Top;
            Add(corners[top ? 0 : 3], edge);
            Add(corners[top ? 1 : 2], edge);
            break;
        }
        default:
            break;
        }
    }

    void MoveGuide(Guide& guide, int32_t gutterIndex, int32_t x, bool second)
    {
        switch (m_drag.kind) {
        case StretchKind::Top:
        case StretchKind::Bottom:
            MoveWithEdge(guide);
            break;
        case StretchKind::ColumnLeft:
        case StretchKind::ColumnRight:
            if (m_drag.equalWidths && m_width != 0)
                guide.Shift(m_direction.Along(SideShare(x)));
            break;
        case StretchKind::GutterStart:
        case StretchKind::GutterEnd:
            if (m_drag.equalWidths)
                MoveWithEqualColumns(guide, gutterIndex, second);
            else
                MoveWithDraggedColumn(guide, gutterIndex, second);
            break;
        }
    }

    /// The dragged end of the guide follows the top or bottom edge, slanted as the frame is.
    void MoveWithEdge(Guide& guide) const
    {
        const Direction& d = m_direction;
        const int32_t t = Trunc(m_ly * m_drag.ratio);
        const POINT by{BvnMath::ClampToInt32(int64_t{Trunc(t * d.cos)} - Trunc(m_ly * d.sin)),
                       BvnMath::ClampToInt32(int64_t{Trunc(t * d.sin)} + Trunc(m_ly * d.cos))};
        Add(m_drag.kind == StretchKind::Top ? guide.a : guide.b, by);
    }

    /// A guide moves by its distance from the side that stays, as a part of the whole width.
    double SideShare(int32_t x) const
    {
        const double width = m_width;
        return m_drag.kind == StretchKind::ColumnLeft ? (width - x) * m_lx / width : m_lx / width * x;
    }

    /// Equal columns share the drag among the columns after the dragged guide, or among the dragged column and those
    /// before it; when there are none, nothing moves. Each guide moves by as many shares as it has columns beside it.
    void MoveWithEqualColumns(Guide& guide, int32_t gutterIndex, bool second) const
    {
        const int64_t ncols = m_drag.columns;
        const int64_t k = second ? gutterIndex + 1 : ncols - 1 - gutterIndex;
        const int64_t columnRoom = ncols > 1 ? (int64_t{m_frame.GetColumnWidth(0)} - kLeastColumn) / (ncols - 1) : 0;
        const int64_t gutterRoom = m_frame.GetColumnGutter(0) / ncols;
        const bool gutterStart = m_drag.kind == StretchKind::GutterStart;
        const int64_t share = gutterStart ? ncols - m_drag.column - 1 : int64_t{m_drag.column} + 1;
        if (share == 0)
            return;
        const int64_t m = k * (m_lx / share);
        double shift = 0;
        if (gutterStart) {
            const int64_t lo = -(k * columnRoom), hi = k * gutterRoom - kLeastGutter;
            shift = second ? -ClampHighWins(m, lo, hi) : ClampLowWins(m, lo, hi);
        } else {
            const int64_t lo = kLeastGutter - k * gutterRoom, hi = k * columnRoom;
            shift = second ? ClampLowWins(m, lo, hi) : -ClampHighWins(m, lo, hi);
        }
        guide.Shift(m_direction.Along(shift));
    }

    /// Of unequal columns only the dragged guide moves, as far as its column and gutter keep their least widths.
    void MoveWithDraggedColumn(Guide& guide, int32_t gutterIndex, bool second)
    {
        if (gutterIndex != m_drag.column)
            return;
        if (m_drag.kind == StretchKind::GutterStart && !second) {
            m_lx = Trunc(ClampLowWins(m_lx, kLeastColumn - m_frame.GetColumnWidth(gutterIndex),
                                      m_frame.GetColumnGutter(gutterIndex) - kLeastGutter));
        } else if (m_drag.kind == StretchKind::GutterEnd && second) {
            m_lx = Trunc(ClampLowWins(m_lx, kLeastGutter - m_frame.GetColumnGutter(gutterIndex),
                                      m_frame.GetColumnWidth(gutterIndex + 1) - kLeastColumn));
        } else {
            return;
        }
        guide.Shift(m_direction.Along(m_lx));
    }

    /// Where the bounds cross, the lower one wins, or the upper.
    static double ClampLowWins(int64_t value, int64_t lo, int64_t hi)
    {
        return static_cast<double>(value < lo ? lo : std::min(value, hi));
    }
    static double ClampHighWins(int64_t value, int64_t lo, int64_t hi)
    {
        return static_cast<double>(value > hi ? hi : std::max(value, lo));
    }

    void AddFrameBorderCurve(const QmkCrv::Polycurve& curve)
    {
        auto shown = std::make_shared<Transient::TransientCurve>(Transient::DefaultSurfaceStyle::kLightBluePen);
        const Transient::DottedPen pen =
            m_secondaryPen ? Transient::GetSecondaryColorDottedPen() : Transient::GetPrimaryColorDottedPen();
        shown->SetCurrentView(&m_view);
        shown->SetDisplayDelay(kBorderDisplayDelay);
        shown->SetForceDirty(true);
        shown->SetOutlineWidth(kHairlineWidth);
        shown->SetPen(pen, false);
        shown->UpdateCurve(curve, true);
        shown->Show();
        m_frame.BorderCurves().push_back(std::move(shown));
    }

    const WFrame& m_frame;
    IBavinCmn_View& m_view;
    QmkTxt::IRenderDev& m_device;
    bool m_borderPoints;
    Direction m_direction;
    Drag m_drag;
    bool m_secondaryPen = false;
    int32_t m_width = 0;
    int32_t m_lx = 0;
    int32_t m_ly = 0;
};

Drag DragOf(const WFrame& frame, const STRETCHINFO& stretch)
{
    const int32_t height = frame.GetRectangleHeight();
    return {.active = true,
            .kind = stretch.kind,
            .column = stretch.column,
            .dx = BvnMath::ClampToInt32(int64_t{stretch.end.x} - stretch.start.x),
            .dy = BvnMath::ClampToInt32(int64_t{stretch.end.y} - stretch.start.y),
            // A frame of no height has no slant to keep.
            .ratio = height != 0 ? static_cast<double>(frame.GetRectangleSkew()) / height : 0.0,
            .equalWidths = frame.GetColumnsEqualWidth(),
            .columns = frame.GetNumberOfColumns()};
}

} // namespace

bool RenderMgr::RenderFrameBorders(const WFrame& frame, bool borderPoints)
{
    return RenderFrameBorders(frame, false, nullptr, false, borderPoints);
}

bool RenderMgr::RenderFrameBorders(const WFrame& frame, bool stretching, const STRETCHINFO* stretch, bool hideCaret,
                                   bool borderPoints)
{
    TextImp& text = frame._GetText();
    TXT_StreamData options;
    text.GetStreamData(options);
    if (!m_device->GetDVXDC() || m_device->GetRenderDevType() != IBvnGlyphRun::DisplayDevice ||
        text.IsArtisticText() || frame.IsFittedToPath() || text.GetEditMode() != EditMode::TextTool ||
        !options.flags.Has(TXT_StreamFlag::ShowFrameBorders))
        return true;

    const IBavinCmn_Doc* document = text.GetDocument();
    IBavinCmn_View* view = document ? document->GetActiveView() : nullptr;
    if (!view)
        return false;

    frame.BorderCurves().clear();
    std::optional<WCaretHider> caret;
    if (hideCaret)
        caret.emplace();

    BorderDrawing drawing(frame, *view, *m_device, borderPoints);
    drawing.SetDrag(stretching && stretch ? DragOf(frame, *stretch) : Drag{}, !stretching && text.IsOverflowShown());

    const bool guided = frame.GetNumberOfColumns() > 1;
    if (frame.IsRectangular()) {
        drawing.DrawRectangularBorder();
        if (guided)
            drawing.DrawGuides({}, true);
        return true;
    }
    drawing.DrawShapedBorder();
    if (!guided)
        return true;
    const QmkCrv::SimplePolypoly* cut = frame.GetPolygon().GetSimplePolypoly();
    if (!cut)
        return false;
    drawing.DrawGuides({CRV_SimplePolypolyGetTop(*cut), CRV_SimplePolypolyGetBottom(*cut)}, false);
    return true;
}

int TextImp::RenderFrameBorders(__DVXDC* dc, FrameID frame, bool stretching, const STRETCHINFO* stretch,
                                bool borderPoints)
{
    const std::shared_ptr<QmkTxt::IRenderDev> device = CreateRenderDevForEditing(dc, false);
    if (!device)
        return 1;
    const int32_t index = Frames().GetIndex(frame);
    if (index < 0)
        return 1;
    RenderMgr manager(*device, nullptr);
    manager.RenderFrameBorders(Frames()[index], stretching, stretch, true, borderPoints);
    return 1;
}

void TextImp::HideFrameBorders()
{
    for (const std::unique_ptr<WFrame>& frame : Frames())
        frame->BorderCurves().clear();
}
