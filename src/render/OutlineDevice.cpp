// A device that keeps outlines in place of drawing them.

#include "render/OutlineDevice.h"

#include <BvnFOM/Fill.h>
#include <BvnFOM/Outline.h>
#include <BvnMath/Rounding.h>
#include <QmkCrv/Polycurve.h>
#include <QmkTxt/Outlines.h>

#include <algorithm>
#include <cstdlib>

namespace QmkTxt {

// Keeps just the bounding box of the four corners, so a turned rectangle clips as the upright box
// around it.
bool WRenderDevOutlines::AddClipRect(const POINT corners[4])
{
    m_clip = BvnMath::GetPointsBBox(std::span(corners, 4));
    return true;
}

// Puts back the value that m_clip starts with; a clip set before the last one does not return.
bool WRenderDevOutlines::RemoveClipRegion()
{
    m_clip = BvnMath::kEmptyRect;
    return true;
}

// Both lists go together, because the graphic starts are positions in m_records. Whoever wants the
// outlines of a frame reads them before the next one begins; the clip stays as it was.
bool WRenderDevOutlines::BeginFrame(const FrameInfo*, const RECT&)
{
    m_records.clear();
    m_graphicStarts.clear();
    return true;
}

bool WRenderDevOutlines::DrawRunChars(const IBvnGlyphRun* const* runs, int16_t count)
{
    // An empty call is refused, while a null run inside the array is merely skipped and the result
    // is still true.
    if (!runs || count < 1)
        return false;
    for (const IBvnGlyphRun* run : std::span(runs, count)) {
        if (!run)
            continue;
        // Taken before the conversion appends anything: with 3 records held, the graphic is noted
        // as starting at 3.
        if (run->IsEmbeddedGraphic())
            m_graphicStarts.push_back(static_cast<uint32_t>(m_records.size()));
        run->ConvertToOutlines(m_records, m_transformed, m_markedOnly, IBvnGlyphRun::OtherDevice, true);
    }
    return true;
}

bool WRenderDevOutlines::DrawRectangle(const RECT& rect, const PLM_FILL* fill, const PLM_OUTLINE* outline,
                                       const MATRIX* matrix)
{
    // The path is built from width and height alone and then moved to the left bottom corner.
    // Height is top minus bottom, so top 50 and bottom 20 give 30. The subtraction is done in 64
    // bits, since the distance between two far coordinates may not fit into 32.
    QmkCrv::Polycurve path = QmkCrv::BuildRectangle(BvnMath::ClampToInt32(int64_t{rect.right} - rect.left),
                                                    BvnMath::ClampToInt32(int64_t{rect.top} - rect.bottom));
    path.TranslatePoints({static_cast<double>(rect.left), static_cast<double>(rect.bottom)});
    return DrawPolygon(path, fill, outline, matrix, false);
}

bool WRenderDevOutlines::DrawPolygon(const QmkCrv::PolycurveT<POINT>& curve, const PLM_FILL* fill,
                                     const PLM_OUTLINE* outline, const MATRIX* matrix, bool)
{
    if (curve.IsEmpty())
        return true;
    CharOutlineInfo record{.outline = curve, .fill = fill, .outlinePen = outline, .glyph = false, .shape = true};
    // Shapes go where the glyphs go: on the page when the glyphs are put there.
    if (m_transformed && matrix)
        record.outline.TransformPoints(*matrix);

    // The clip comes after the transform, so it is compared with the coordinates that are stored.
    // Points outside are pulled to the nearest edge in x, and y is left alone. With a clip from 0
    // to 100, a shape from 80 to 140 ends up from 80 to 100.
    if (BvnMath::HasArea(m_clip)) {
        std::span<POINT> points = record.outline.GetPoints();
        for (POINT& point : points)
            point.x = std::clamp(point.x, m_clip.left, m_clip.right);
        // A shape wholly to one side collapses onto the edge: 120 to 140 becomes 100 to 100 and is
        // dropped, still with true. A shape without width is dropped here too, but kept when there
        // is no clip.
        const auto [least, most] = std::ranges::minmax(points, {}, &POINT::x);
        if (most.x <= least.x)
            return true;
    }
    record.outline.SetLetter(0, true);
    m_records.push_back(std::move(record));
    return true;
}

bool WRenderDevOutlines::MakeOutlineArray(TXT_CharColors** array, bool withHandles) const
{
    // Zeroed memory leaves the fill and outline of an entry null wherever no handle is made below.
    auto* entries = static_cast<TXT_CharColors*>(std::calloc(m_records.size() + 1, sizeof(TXT_CharColors)));
    *array = entries;
    if (!entries)
        return false;

    int32_t points = 0;
    for (size_t i = 0; i < m_records.size(); ++i) {
        const CharOutlineInfo& record = m_records[i];
        TXT_CharColors& entry = entries[i];
        // The index is the number of points in the records before this one, placed above the flag
        // bits. Records of 4 and 6 points get 0 and 4.
        entry.flags = static_cast<int32_t>(static_cast<uint32_t>(points) << TXT_CharColors::kPointIndexShift) |
                      (record.glyph ? TXT_CharColors::kGlyph : 0) | (record.shape ? TXT_CharColors::kShape : 0);
        // Handles are allocations of their own, made with new, so freeing the array does not
        // release them.
        if (withHandles && record.fill)
            entry.fill = new WFillHandle(*record.fill);
        if (withHandles && record.outlinePen)
            entry.outline = new WOutlineHandle(*record.outlinePen);
        points = BvnMath::ClampToInt32(int64_t{points} + static_cast<int64_t>(record.outline.GetCount()));
    }
    // The closing entry carries the negated total, -10 after 4 and 6 points. Zero has no negative,
    // so an array without points closes with -1.
    const int32_t closing = points == 0 ? -1 : -points;
    entries[m_records.size()].flags = static_cast<int32_t>(static_cast<uint32_t>(closing)
                                                           << TXT_CharColors::kPointIndexShift);
    return true;
}

} // namespace QmkTxt
