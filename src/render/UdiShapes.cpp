#include "render/RenderDevUDI.h"

#include <BvnClr/ColorContext.h>
#include <QmkCrv/Polycurve.h>

bool WRenderDevUDI::DrawRectangle(const RECT& rect, const PLM_FILL* fill, const PLM_OUTLINE* outline,
                                  const MATRIX* matrix)
{
    QmkCrv::Polycurve path;
    path.CreateRectangleSubpath(rect);
    return DrawPolygon(path, fill, outline, matrix, false);
}

bool WRenderDevUDI::DrawPolygon(const QmkCrv::PolycurveT<POINT>& curve, const PLM_FILL* fill,
                                const PLM_OUTLINE* outline, const MATRIX* matrix, bool solid)
{
    if (!m_port || curve.IsEmpty())
        return false;
    QmkCrv::Polycurve path = curve;
    if (matrix)
        path.TransformPoints(*matrix);
    const MATRIX identity;
    DISPATTRIB attributes;
    attributes.SetSimpleFill(fill);
    attributes.SetSimpleOutline(outline);
    attributes.fillTransform = &identity;
    if (m_wireframe && solid) {
        attributes.SetSimpleFill(&m_maskFill);
        attributes.SetSimpleOutline(nullptr);
    } else if (m_wireframe) {
        // An outline in the mask colour, and nothing inside.
        attributes.SetSimpleFill(&m_noFill);
        m_maskOutline = outline ? *outline : m_noOutline;
        m_maskOutline.color = m_maskColor;
        attributes.SetSimpleOutline(&m_maskOutline);
    } else if (m_mask) {
        if (fill && !fill->IsNone())
            attributes.SetSimpleFill(&m_maskFill);
        if (outline && !outline->IsNone()) {
            m_maskOutline = *outline;
            m_maskOutline.color = m_maskColor;
            attributes.SetSimpleOutline(&m_maskOutline);
        }
    }
    const RECT bounds = path.GetTightBBox();
    return UDIPolyCurve(m_port, attributes, static_cast<int32_t>(path.GetCount()), path.GetPoints().data(),
                        path.GetNodeTypes().data(), bounds, bounds) == UDI_RC::Ok;
}

bool WRenderDevUDI::DrawImage(UDIIMG* image, const RECT* imageRect, const RECT* drawingRect, bool transparent)
{
    if (!m_port)
        return false;
    const auto draw = [&] { return UDIUTLDrawImageFromUDIIMG(m_port, image, imageRect, drawingRect) == UDI_RC::Ok; };
    if (transparent)
        return draw();
    // A port that lends us its image colours without managing them itself draws the image in them.
    const ColorSystem::ColorContext* imageColors = nullptr;
    int32_t managesColors = 0;
    UDIRequest(m_port, UdiRequest::kImageColorContext, &imageColors, nullptr);
    UDIRequest(m_port, UdiRequest::kManagesImageColors, &managesColors, nullptr);
    if (!imageColors || managesColors != 0)
        return draw();
    const ColorSystem::ColorContext context = *imageColors;
    UDISetColorContexts(m_port, context, context);
    const bool drawn = draw();
    UDISetColorContexts(m_port, ColorSystem::ColorContext::GetActiveColorContext(), context);
    return drawn;
}
