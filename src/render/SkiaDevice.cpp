#include <QmkTxt/RenderDevDVX.h>

#include "render/RenderServices.h"

#include <Bvn2D/DeviceContext.h>
#include <BvnClr/ColorConverter.h>
#include <QmkCrv/Polycurve.h>
#include <QmkGfx/Paint.h>

#include <SkCanvas.h>
#include <SkPaint.h>
#include <SkPath.h>

#include <vector>

namespace {

/// What the device shows for a fill of more than one colour.
constexpr CLR_COLORSPEC kMultiColorFill = CLR_COLORSPEC::MakeRGB(220, 220, 220);

/// Node types of a curve's points, as a path holds them: quadratic curves are marked in the bits below the kind.
constexpr QmkCrv::NodeType kCurveDegreeMask = 0x30;
constexpr QmkCrv::NodeType kQuadratic = 0x10;
/// The points that a quadratic and a cubic segment take after its start: control points and the end.
constexpr size_t kQuadraticPoints = 2;
constexpr size_t kCubicPoints = 3;

SkColor SkiaColorOf(const PLM_FILL& fill, const ColorSystem::ColorContext& colors)
{
    const CLR_COLORSPEC wanted = fill.type == PlmFillType::Uniform ? fill.color : kMultiColorFill;
    CLR_COLORSPEC rgb;
    WClrConvert::ConvertColorSpec(rgb, BvnClr::ColorModel::Rgb, wanted, colors);
    const auto [red, green, blue, unused] = rgb.GetComponents();
    return SkColorSetARGB(SK_AlphaOPAQUE, red, green, blue);
}

/// Builds the path node by node, in device pixels.
class PixelPath
{
public:
    explicit PixelPath(__DVXDC* dc) : m_dc(dc) { m_path.setFillType(SkPath::kEvenOdd_FillType); }

    void Add(POINT logical, QmkCrv::NodeType type)
    {
        POINT pixel{};
        DvxLPtoDP(m_dc, 1, &logical, &pixel);
        const auto x = static_cast<float>(pixel.x), y = static_cast<float>(pixel.y);
        switch (QmkCrv::Node::KindOf(type)) {
        case QmkCrv::Node::kMove:
            m_path.moveTo(x, y);
            break;
        case QmkCrv::Node::kLine:
            m_path.lineTo(x, y);
            CloseWhenAsked(type);
            break;
        default:
            AddCurvePoint({x, y}, type);
            if (QmkCrv::Node::KindOf(type) == QmkCrv::Node::kCurve)
                CloseWhenAsked(type);
            break;
        }
    }

    const SkPath& Path() const { return m_path; }

private:
    // Curve points are mapped like every other point: moved off the pixel grid, a curve's end would no longer meet
    // the line that goes on from it, and the edges next to a rounded corner would slant.
    void AddCurvePoint(SkPoint point, QmkCrv::NodeType type)
    {
        m_pending.push_back(point);
        if (m_pending.size() == kQuadraticPoints && (type & kCurveDegreeMask) == kQuadratic) {
            m_path.quadTo(m_pending[0], m_pending[1]);
            m_pending.clear();
        } else if (m_pending.size() == kCubicPoints) {
            m_path.cubicTo(m_pending[0], m_pending[1], m_pending[2]);
            m_pending.clear();
        }
    }

    void CloseWhenAsked(QmkCrv::NodeType type)
    {
        if (QmkCrv::Node::IsClosed(type))
            m_path.close();
    }

    __DVXDC* m_dc;
    SkPath m_path;
    std::vector<SkPoint> m_pending;
};

} // namespace

bool WRenderDevSkia::DrawRectangle(const RECT& rect, const PLM_FILL* fill, const PLM_OUTLINE* outline,
                                   const MATRIX* matrix)
{
    if (!fill || fill->IsNone())
        return false;
    return DrawPolygon(RectangleOutline(rect), fill, outline, matrix, false);
}

bool WRenderDevSkia::DrawPolygon(const QmkCrv::PolycurveT<POINT>& curve, const PLM_FILL* fill, const PLM_OUTLINE*,
                                 const MATRIX* matrix, bool)
{
    // A fill that paints nothing is no fill.
    if (!fill || fill->IsNone())
        return false;
    QmkCrv::Polycurve shape = curve;
    if (matrix)
        shape.TransformPoints(*matrix);

    PixelPath path(GetDVXDC());
    const auto points = shape.GetPoints();
    const auto types = shape.GetNodeTypes();
    for (size_t i = 0; i < points.size(); ++i)
        path.Add(points[i], types[i]);

    SkPaint paint;
    paint.setColor(SkiaColorOf(*fill, GetColorContext()));
    paint.setAntiAlias(true);
    paint.setStyle(SkPaint::kFill_Style);
    if (SkCanvas* canvas = GetDVXDC() ? GetDVXDC()->getSkCanvas() : nullptr)
        canvas->drawPath(path.Path(), paint);
    return true;
}
