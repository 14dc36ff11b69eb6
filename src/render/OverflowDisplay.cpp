// How a text's frames show that it does not fit into them.

#include <memory>
#include <utility>

#include "core/TextImp.h"
#include "edit/PartialBackup.h"

namespace {

/// From the column's top, and down to its bottom.
constexpr int32_t kWholeColumn = -1;
constexpr int32_t kToColumnBottom = -1;

} // namespace

void TextImp::CheckFrameOverflowRendering(__DVXDC* dc)
{
    const bool contained = TextIsFullyContained(false);
    if (std::exchange(m_overflowShown, !contained) == !contained || !dc)
        return;

    // While the borders are shown, they tell that the text fits again; otherwise the text is drawn anew.
    const bool redraw = contained && (GetEditMode() != EditMode::TextTool || !m_stream->showFrameBorders);
    for (int32_t frame = 0; frame < NumFrames(); ++frame) {
        if (!IsFrameVisible(frame))
            continue;
        if (!redraw) {
            RenderFrameBorders(dc, GetFrameID(frame), false, nullptr, false);
            continue;
        }
        for (int32_t column = 0; column < _Frame(frame).GetNumberOfColumns(); ++column) {
            const std::unique_ptr<WPartialBackup> backup = BackupData(BackupType::References);
            ClearColumn(dc, *backup, frame, column, kWholeColumn, true, false, kToColumnBottom);
        }
    }
    if (redraw)
        EraseAndRenderScreenLines(dc);
}
