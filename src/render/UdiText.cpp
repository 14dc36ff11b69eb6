#include "render/RenderDevUDI.h"

#include <BvnMath/Rect.h>
#include <QmkFnt/DeviceText.h>
#include <QmkTxt/HostCallback.h>

#include "core/Paragraph.h"
#include "core/TextImp.h"
#include "core/TextInfo.h"
#include "format/fitpath/FitToPathImp.h"
#include "glyphs/GlyphCluster.h"
#include "glyphs/GlyphRun.h"
#include "render/RenderServices.h"

#include <vector>

namespace {

/// Whether the paragraph's glyphs are drawn through a matrix of their own rather than plainly turned.
bool HasCharacterTransform(const FitToPathAPI::FitTxtScaleData& data)
{
    const bool distorted = data.mirrorVertically || data.mirrorHorizontally;
    switch (data.orientation) {
    case FitOrientation::VerticalSkew:
    case FitOrientation::HorizontalSkew:
        return true;
    case FitOrientation::UprightInPathSpace:
        return distorted || data.matrix.IsNonUniformScaledOrSkewedOrRotated(MATRIX::kEpsilon);
    default:
        return distorted;
    }
}

std::vector<std::pair<uint32_t, VariableAxisValue>> AxesInKeyOrder(const VariableAxisMap& axes)
{
    return {axes.begin(), axes.end()};
}

} // namespace

std::unique_ptr<UDILINKRECORD> WRenderDevUDI::ResolveLink(const WGlyphRun& run,
                                                          const IBvnGlyphRunAttributes& attributes) const
{
    TXT_RunLinkRequest request;
    if (const char16_t* link = attributes.GetHotLink())
        request.link = reinterpret_cast<uintptr_t>(link);
    else if (const UDILINKRECORD* given = m_attributes.link) {
        request.link = given->link;
        request.extra = given->extra;
    }
    if (request.link == 0 && request.extra == 0)
        return nullptr;
    if (!run.GetLine() || !run.GetParagraph().HasText())
        return nullptr;
    const TEXTINFO& info = run.GetParagraph()._GetText().GetThreadInfo();
    request.document = info.initData.document;
    if (!info.AskHost(TXT_HostRequest::GetRunLink, &request))
        return nullptr;
    auto record = std::make_unique<UDILINKRECORD>();
    record->link = request.link;
    record->extra = request.extra;
    return record;
}

int32_t WRenderDevUDI::ComputeCharacterTransform(const WGlyphRun& run, int32_t angle)
{
    const FitToPathAPI::FitTxtScaleData& data = run.GetParagraph().GetFitTxtScaleData();
    if (!HasCharacterTransform(data))
        return angle;
    // The matrix carries the angle, so the port turns the glyphs no further.
    FitToPathImp::TransformCharacterMatrix(m_characterTransform, angle, {0, 0}, data, true);
    return 0;
}

UDIFontStyleMessage WRenderDevUDI::FontStyleMessage(const IBvnGlyphRun& run, const WGlyphRun* own,
                                                    const IBvnGlyphRunAttributes& attributes)
{
    const FontRecord& font = attributes.GetFontRecord();
    UDIFontStyleMessage message;
    message.attributes = &m_attributes;
    message.typeNum = static_cast<uint32_t>(font.typeNum);
    message.style = font.style.ToWord();
    message.size = font.typeSize;
    m_characterTransform = UTLGetIdentityMatrix();
    message.angle = own ? ComputeCharacterTransform(*own, attributes.GetAngle()) : attributes.GetAngle();
    message.characterTransform = m_characterTransform;
    message.features = run.GetOpenTypeFeatureRecords();
    if (own)
        message.axes = AxesInKeyOrder(own->GetVariableAxes());
    return message;
}

bool WRenderDevUDI::SetFontStyle(const IBvnGlyphRun* run)
{
    if (!Usable())
        return false;
    const std::shared_ptr<IBvnGlyphRunAttributes> attributes = run ? run->GetAttributes() : nullptr;
    if (!attributes)
        return true;
    // Links and fitted text belong to the engine's own runs.
    const auto* own = dynamic_cast<const WGlyphRun*>(run);
    const UDILINKRECORD* given = m_attributes.link;
    std::unique_ptr<UDILINKRECORD> resolved;
    if (own && GetRenderDevType() != IBvnGlyphRun::DisplayDevice)
        resolved = ResolveLink(*own, *attributes);
    if (resolved)
        m_attributes.link = resolved.get();

    const UDIFontStyleMessage message = FontStyleMessage(*run, own, *attributes);
    const bool sent = UDIObjectConductor(m_port, UDIMSG_TYPE::FontStyle, &message) == UDI_RC::Ok;
    m_attributes.link = given;
    return sent;
}

bool WRenderDevUDI::DrawRunChars(const IBvnGlyphRun* const* runs, int16_t count)
{
    if (!Usable() || !runs || count < 1)
        return false;
    std::vector<CGlbChar> glyphs;
    std::vector<POINT> positions;
    std::vector<std::shared_ptr<WGlyphCluster>> clusters;
    const IBvnGlyphRun::ERenderDevType deviceType = GetRenderDevType();
    for (int16_t i = 0; i < count; ++i) {
        const IBvnGlyphRun* run = runs[i];
        if (!run)
            return false;
        run->ConvertToLegacyChars(glyphs, positions, clusters, deviceType, true);
        if (count == 1 && run->IsEmbeddedGraphic())
            m_graphics.push(run);
    }
    if (glyphs.empty())
        return true;
    // The port applies the character matrix of the font-style message to the positions as well.
    InverseTransformPoints(m_characterTransform, positions);
    return UDIDrawChars(m_port, static_cast<int32_t>(glyphs.size()), glyphs.data(), positions.data(),
                        clusters.data()) == UDI_RC::Ok;
}

void WRenderDevUDI::DrawGCPRUN(GCP_RUN& run)
{
    if (!m_port)
        return;
    const MATRIX transform = m_frame ? m_frame->transform : UTLGetIdentityMatrix();
    const PLM_FILL fill = PLM_FILL::MakeUniform(CLR_COLORSPEC::MakeCOLORREF(run.color));
    const MATRIX identity;
    DISPATTRIB attributes;
    attributes.SetSimpleFill(&fill);
    attributes.SetSimpleOutline(&m_noOutline);
    attributes.fillTransform = &identity;
    const RECT bounds = BvnMath::GetTransformedBBox(
        BvnMath::GetPointsBBox(std::span<const POINT>(run.boxCorners)), transform);
    const int count = run.GetGlyphCount();
    std::vector<uint16_t> glyphs;
    for (int i = 0; i < count; ++i)
        glyphs.push_back(run.glyphs[i].Code());
    constexpr int32_t kUpright = 0;
    UDISimpleGlyphs(m_port, attributes, run.typeNum, run.style, run.size, kUpright, transform, run.positions.data(),
                    glyphs.data(), count, bounds);
}
