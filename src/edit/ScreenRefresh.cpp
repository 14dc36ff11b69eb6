// Drawing again what has been laid out: all of it, what an edit has left owing, or the frames' borders.

#include <algorithm>
#include <array>

#include <BvnMath/Rect.h>
#include <QmkTxt/RenderDev.h>

#include "core/Paragraph.h"
#include "core/TextImp.h"
#include "edit/PartialBackup.h"
#include "format/FormatCursor.h"
#include "format/LineArray.h"
#include "render/RenderMgr.h"

using QmkTxt::LineRange;

namespace {

bool HoldsNodeSelectedChar(const TextImp& text, int32_t line)
{
    const WLine& shown = text._Line(line);
    const PARAGRAPH& paragraph = shown._Paragraph();
    const QmkTxt::SimpleCharRange chars = shown.GetCharRange();
    for (int32_t i = std::max(chars.first, 0); i <= chars.last && paragraph.HasCharacter(i); ++i) {
        if (paragraph.GetCharacter(i).IsNodeSelected())
            return true;
    }
    return false;
}

/// While characters are edited by their nodes only the lines with selected nodes change.
void NarrowToNodeSelection(const TextImp& text, LineRange& lines)
{
    int32_t first = lines.first;
    while (first <= lines.last && !HoldsNodeSelectedChar(text, first))
        ++first;
    if (first > lines.last)
        return;
    int32_t last = lines.last;
    while (last > first && !HoldsNodeSelectedChar(text, last))
        --last;
    lines = LineRange(first, last);
}

} // namespace

TXT_RESULT TextImp::EraseAndRenderScreenLines(__DVXDC* dc)
{
    const std::unique_ptr<WPartialBackup> backup = BackupData(BackupType::StateCopies);
    if (!backup || NumFrames() == 0 || !FormatFrame(NumFrames() - 1))
        return TXT_RESULT::Failed;

    const int32_t last = std::min(m_stream->lastValidLine, m_lines->Count() - 1);
    int32_t knownFrame = QmkTxt::kNoIndex;
    bool knownVisible = false;
    for (int32_t line = 0; line <= last; ++line) {
        const WLine& shown = _Line(line);
        const int32_t frame = shown.frameIndex;
        if (frame < 0 || frame >= NumFrames())
            continue;
        if (frame != knownFrame) {
            knownFrame = frame;
            knownVisible = IsFrameVisible(frame);
        }
        if (!knownVisible || shown.continuesRow)
            continue;
        if (GetEditMode() == EditMode::TextTool && IsFrameFittedToACurve(frame))
            EraseAndRenderFittedLine(dc, frame, nullptr, nullptr);
        else
            EraseAndRenderLine(dc, line, *backup, true, kNoBound, kNoBound, false);
    }
    return TXT_RESULT::Done;
}

TXT_RESULT TextImp::EraseAndRenderChangedScreenLines(__DVXDC* dc, bool all)
{
    std::optional<FORMATDATA> cursor = StartFormat();
    if (!cursor)
        return TXT_RESULT::Failed;
    const std::unique_ptr<WPartialBackup> backup = BackupData(BackupType::StateCopies);
    if (!backup)
        return TXT_RESULT::Failed;
    return FormatAndRender(dc, *cursor, *backup, true, all, true);
}

TXT_RESULT TextImp::GetLinesToRender(QmkTxt::FrameRange frames, LineRange& lines)
{
    const int32_t lastVisible = LastVisibleFrame();
    if (lastVisible < 0)
        return TXT_RESULT::NothingDone;
    if (!FormatFrame(lastVisible))
        return TXT_RESULT::Failed;

    const SELECTION& selection = m_stream->selection;
    if (GetEditMode() == EditMode::None || selection.IsSelectionEmpty()) {
        const auto linesOf = [&](int32_t frame) {
            return m_lines->GetFirstAndLastLinesInFrame(frame, QmkTxt::LineScope::All);
        };
        const std::optional<LineRange> first = frames.first < 0 ? std::nullopt : linesOf(frames.first);
        const std::optional<LineRange> last = frames.last < 0 ? std::nullopt : linesOf(frames.last);
        if ((frames.first >= 0 && !first) || (frames.last >= 0 && !last))
            return TXT_RESULT::NothingDone;
        lines = LineRange(first ? first->first : 0, last ? last->last : m_lines->Count() - 1);
        if (GetEditMode() != EditMode::None)
            NarrowToNodeSelection(*this, lines);
    } else {
        lines = LineRange(CurrentLine(selection.GetSelectionStart(), QmkTxt::LineScope::All),
                          CurrentLine(selection.GetSelectionEnd(), QmkTxt::LineScope::All));
        lines.first = std::max(lines.first, 0);
        if (lines.last >= m_lines->Count())
            lines.last = m_lines->Count() - 1;
        else if (lines.last < 0)
            lines.last = m_stream->lastValidLine;
    }
    while (lines.last >= 0 && lines.last < m_lines->Count() &&
           _Line(lines.last).GetRebreakType() != REBREAKTYPE::Valid)
        --lines.last;
    return TXT_RESULT::Done;
}

TXT_RESULT TextImp::UpdateFrame(__DVXDC* dc)
{
    if (!dc || NumFrames() == 0)
        return TXT_RESULT::Done;
    const QmkTxt::CharRange visited = m_stream->selection.ReturnVisited();
    const auto frameOf = [&](QmkTxt::CharIndex point) {
        const int32_t line = CurrentLine(point, QmkTxt::LineScope::All);
        return line >= 0 ? std::clamp(_Line(line).frameIndex, 0, NumFrames() - 1) : QmkTxt::kNoIndex;
    };
    const int32_t from = frameOf(visited.start);
    const int32_t to = frameOf(visited.end);
    if (from < 0 || to < 0)
        return TXT_RESULT::Done;

    const std::shared_ptr<QmkTxt::IRenderDev> device = CreateRenderDevForEditing(dc, false);
    const RECT& drawn = GetRenderedRectCache();
    if (!device || !BvnMath::HasArea(drawn))
        return TXT_RESULT::Done;
    RenderMgr manager(*device, nullptr);
    const std::array<POINT, 4> corners = BvnMath::GetRectCorners(drawn);
    const bool clipped = device->AddClipRect(corners.data());
    for (int32_t frame = std::min(from, to); frame <= std::max(from, to); ++frame) {
        if (IsFrameVisible(frame))
            manager.RenderFrameBorders(Frame(frame), false, nullptr, true, false);
    }
    if (clipped)
        device->RemoveClipRegion();
    return TXT_RESULT::Done;
}
