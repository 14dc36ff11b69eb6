// What the renderers ask of the text and its host.

#include "core/TextImp.h"
#include "core/Paragraph.h"
#include "core/TextInfo.h"
#include "render/RenderServices.h"

#include <BvnMath/Rounding.h>

bool TextImp::UserInterruptedDisplay() const
{
    // Starts at zero, so a host that leaves the answer unwritten counts as not interrupting.
    int32_t interrupted = 0;
    m_info->AskHost(TXT_HostRequest::IsDisplayInterrupted, &interrupted);
    return interrupted != 0;
}

bool TextImp::CanTextEngineRender() const
{
    // A text without paragraphs is drawn as an empty, undistorted one.
    const FitToPathAPI::FitTxtScaleData fit =
        NumParagraphs() > 0 ? _Paragraph(0).GetFitTxtScaleData() : FitToPathAPI::FitTxtScaleData{};
    const bool distorted = fit.mirrorVertically || fit.mirrorHorizontally;
    // Both skewed orientations are refused outright. Upright text passes only while its matrix
    // does no more than move it or scale it evenly, within the epsilon. Any other orientation
    // needs only to be free of mirroring.
    switch (fit.orientation) {
    case FitOrientation::VerticalSkew:
    case FitOrientation::HorizontalSkew:
        return false;
    case FitOrientation::UprightInPathSpace:
        return !distorted && !fit.matrix.IsNonUniformScaledOrSkewedOrRotated(MATRIX::kEpsilon);
    default:
        return !distorted;
    }
}

void InverseTransformPoints(const MATRIX& matrix, std::span<POINT> points)
{
    MATRIX inverse = matrix;
    if (inverse.Invert(MATRIX::kEpsilon))
        inverse.TransformPoints(points);
}

QmkCrv::Polycurve RectangleOutline(const RECT& rect)
{
    // The sides are measured in 64 bits, because the difference of two coordinates can exceed 32:
    // from -2000000000 to 2000000000 is 4000000000, which is clamped to 2147483647.
    QmkCrv::Polycurve outline = QmkCrv::BuildRectangle(BvnMath::ClampToInt32(int64_t{rect.right} - rect.left),
                                                       BvnMath::ClampToInt32(int64_t{rect.top} - rect.bottom));
    outline.TranslatePoints({static_cast<double>(rect.left), static_cast<double>(rect.bottom)});
    return outline;
}
