#pragma once

#include <vector>

#include <BvnMath/Rect.h>
#include <QmkTxt/CharOutlineInfo.h>

#include "render/CollectingDevice.h"

struct TXT_CharColors;

namespace QmkTxt {

/// Draws nothing, and keeps the outline of every glyph cluster, inline graphic and shape it is given, in order.
class WRenderDevOutlines final : public CollectingDevice
{
public:
    /// `transformed` puts the outlines on the page; `markedOnly` keeps only the glyphs of marked characters.
    WRenderDevOutlines(bool transformed, bool markedOnly) : m_transformed(transformed), m_markedOnly(markedOnly) {}

    const std::vector<CharOutlineInfo>& GetRecords() const { return m_records; }
    /// For each inline graphic, the number of records before its own.
    const std::vector<uint32_t>& GetGraphicStarts() const { return m_graphicStarts; }
    /// Shapes are cut in x to the clip.
    void SetClip(const RECT& clip) { m_clip = clip; }

    /// A `malloc` array for the receiver: one entry per record and the closing one. False, and null, when there is no
    /// memory. The handles are made only when asked for.
    bool MakeOutlineArray(TXT_CharColors** array, bool withHandles) const;

    /// The last clip replaces the one before.
    bool AddClipRect(const POINT corners[4]) override;
    bool RemoveClipRegion() override;
    RECT GetClipBox() override { return BvnMath::HasArea(m_clip) ? m_clip : BvnMath::kEmptyRect; }

    bool BeginFrame(const FrameInfo* frame, const RECT& extent) override;
    bool DrawRunChars(const IBvnGlyphRun* const* runs, int16_t count) override;
    void DrawGCPRUN(GCP_RUN&) override {}

    bool DrawRectangle(const RECT& rect, const PLM_FILL* fill, const PLM_OUTLINE* outline,
                       const MATRIX* matrix) override;
    bool DrawPolygon(const QmkCrv::PolycurveT<POINT>& curve, const PLM_FILL* fill, const PLM_OUTLINE* outline,
                     const MATRIX* matrix, bool solid) override;
    bool DrawPoint(const POINT&, const MATRIX*) override { return true; }
    bool DrawImage(UDIIMG*, const RECT*, const RECT*, bool) override { return true; }

    void LogToDev(int, const POINT*, POINT*) override {}
    void DevToLog(int, const POINT*, POINT*) override {}

private:
    std::vector<CharOutlineInfo> m_records;
    std::vector<uint32_t> m_graphicStarts;
    bool m_transformed;
    bool m_markedOnly;
    RECT m_clip = BvnMath::kEmptyRect;
};

} // namespace QmkTxt
