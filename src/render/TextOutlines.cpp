// A text's outlines: the frame renderer draws on a device that keeps outlines in place of pixels.

#include <QmkTxt/Outlines.h>

#include <algorithm>
#include <cstdlib>

#include "core/TextImp.h"
#include "format/LineArray.h"
#include "render/OutlineDevice.h"
#include "render/RenderMgr.h"

using QmkTxt::LineRange;
using QmkTxt::WRenderDevOutlines;

namespace {

/// Renders the lines, which lie in the frame of the first, on the device. True when the render went well.
bool CollectOutlines(TextImp& text, WRenderDevOutlines& device, const OutlineRequest& request)
{
    // The device may change layers and flags while the manager is constructed, so the settings
    // below have to come after it.
    RenderMgr manager(device, nullptr);
    manager.SetCollectOnly(true);
    manager.SetAllLayersEnabled(true);
    // What only helps the user edit has no outline.
    manager.SetLayerEnabled(QmkTxt::RenderLayer::Selection, false);
    manager.SetLayerEnabled(QmkTxt::RenderLayer::Squiggles, false);

    if (request.selectedOnly) {
        RECT selected = BvnMath::kEmptyRect;
        // The frame renderer stops at the frame's last line; a caller's last line may lie beyond the text.
        const int32_t last = std::min(request.lines.last, text.NumLines() - 1);
        for (int32_t line = request.lines.first; line <= last; ++line)
            BvnMath::UnionRect(selected, text._Line(line).GetSelectionRect());
        BvnMath::NormalizeRect(selected);
        // The clip must be on the device before the frame is rendered. It is the union of the
        // selection rectangles, so with nothing selected it is built from the empty rectangle
        // alone.
        device.SetClip(selected);
    }

    // RenderFrame rewrites the range to what it drew, so it is given a copy.
    LineRange lines = request.lines;
    const WFrame& frame = text._Frame(text._Line(lines.first).frameIndex);
    return manager.RenderFrame(frame, lines, false) == TXT_RESULT::Done;
}

// The memory comes from malloc, so whoever ends up with the array has to release it with free.
// Null when the allocation fails.
template <typename T>
T* Allocate(size_t count)
{
    return static_cast<T*>(std::malloc(count * sizeof(T)));
}

} // namespace

bool TextImp::GetOutlines(QmkCrv::Polycurve& outline, TXT_CharColors** colours, TXT_CharOrigins** origins,
                          bool transformed, FrameID frame, int32_t** graphicStarts)
{
    // A frame that is not found, with a negative index, is replaced by the first one.
    const int32_t index = std::max(m_frames.GetIndex(frame), 0);
    // Cleared before anything can fail, so that a box from an earlier call does not survive a
    // failed or empty one.
    m_stream->outlineBoxValid = false;
    if (!FormatFrame(index))
        return false;
    const std::optional<LineRange> lines = m_lines->GetFirstAndLastLinesInFrame(index, QmkTxt::LineScope::Valid);
    if (!lines)
        return false;

    // The caller's curve stays as it was unless the frame draws something.
    QmkCrv::Polycurve made;
    const OutlineRequest request{.lines = *lines, .transformed = transformed};
    if (!GetOutlines(made, colours, origins, request, graphicStarts))
        return false;
    if (!made.IsEmpty()) {
        outline = std::move(made);
        m_stream->outlineBoxValid = true;
        // Measured on the caller's curve, since the local one has just been moved from.
        m_stream->outlineBox = outline.GetTightBBox();
    }
    return true;
}

bool TextImp::GetOutlines(QmkCrv::Polycurve& outline, TXT_CharColors** colours, TXT_CharOrigins** origins,
                          const OutlineRequest& given, int32_t** graphicStarts)
{
    OutlineRequest request = given;
    // A negative first line asks for the valid lines of the first frame. If there are none, the
    // default range still has to pass the check below.
    if (request.lines.first < 0)
        request.lines = m_lines->GetFirstAndLastLinesInFrame(0, QmkTxt::LineScope::Valid).value_or(LineRange());
    // The results are nulled before the first return. A caller has to test each pointer even after
    // success, because an empty render or a failed allocation leaves it null while the function
    // returns true.
    if (colours)
        *colours = nullptr;
    if (origins)
        *origins = nullptr;
    if (graphicStarts)
        *graphicStarts = nullptr;
    if (request.lines.first < 0 || request.lines.last < 0 || request.lines.first >= NumLines())
        return false;

    WRenderDevOutlines device(request.transformed, request.selectedOnly);
    // A reference to the device's own list, so it shows what the render below adds to it.
    const std::vector<QmkTxt::CharOutlineInfo>& records = device.GetRecords();
    // Callers learn from the point count that nothing was made.
    if (!CollectOutlines(*this, device, request) ||
        std::ranges::none_of(records, [](const auto& record) { return !record.outline.IsEmpty(); }))
        return true;

    outline.Clear();
    for (const QmkTxt::CharOutlineInfo& record : records)
        outline.PushBack(record.outline);

    if (colours)
        device.MakeOutlineArray(colours, !request.noHandles);
    if (origins) {
        // Records with an empty outline get an entry too, so that position i in the array stays
        // record i.
        if ((*origins = Allocate<TXT_CharOrigins>(records.size()))) {
            for (size_t i = 0; i < records.size(); ++i)
                (*origins)[i] = {records[i].position.x, records[i].position.y, records[i].angle};
        }
    }
    const std::vector<uint32_t>& starts = device.GetGraphicStarts();
    if (graphicStarts && !starts.empty()) {
        // One element more than there are starts, for the -1 that ends the list: starts 0 and 3
        // become 0, 3, -1.
        if ((*graphicStarts = Allocate<int32_t>(starts.size() + 1))) {
            std::ranges::transform(starts, *graphicStarts, [](uint32_t start) { return static_cast<int32_t>(start); });
            (*graphicStarts)[starts.size()] = -1;
        }
    }
    return true;
}

std::vector<QmkTxt::CharOutlineInfo> TextImp::GetOutlineInfo(bool transformed, bool selectedOnly,
                                                             const LineRange& lines)
{
    // Negative ends are filled in here: with 7 as the last valid line, -1 to -1 becomes 0 to 7.
    const OutlineRequest request{.lines = {std::max(lines.first, 0), lines.last < 0 ? m_stream->lastValidLine : lines.last},
                                 .transformed = transformed,
                                 .selectedOnly = selectedOnly};
    if (request.lines.first > request.lines.last || request.lines.first >= NumLines())
        return {};
    WRenderDevOutlines device(transformed, selectedOnly);
    // The records are copied out, as the device goes away on return. A failed render gives an
    // empty list, not a partial one.
    return CollectOutlines(*this, device, request) ? device.GetRecords() : std::vector<QmkTxt::CharOutlineInfo>{};
}
