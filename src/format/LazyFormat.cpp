// Lays a text out again while it is edited on screen: from the changed row on, drawing each row as soon as it is laid
// out, and stopping once the layout is known to be as it was, the visible frames are done, or the user has pressed
// another key. What is left over is done by a later pass, which starts after the last valid line.

#include <algorithm>
#include <functional>

#include <BvnPlatform/ScopeGuard.h>

#include "core/Paragraph.h"
#include "core/ParagraphArray.h"
#include "core/TextImp.h"
#include "edit/PartialBackup.h"
#include "format/FormatCursor.h"
#include "format/LineArray.h"
#include "format/ThreadFormatFlag.h"

using namespace QmkTxt;

namespace {

/// The last valid line, when the column clearing is to find it.
constexpr int32_t kLastValidLine = -1;
constexpr int32_t kNoBottom = -1;
constexpr int32_t kWholeColumn = -1;

/// Where a line ended and stood, to tell whether laying it out again changed it.
struct LineEnd
{
    LineEnd() = default;
    explicit LineEnd(const WLine& line)
        : lastChar(line.lastChar), paragraph(line.paragraphIndex), frame(line.frameIndex), origin(line.GetPosition())
    {}
    friend bool operator==(const LineEnd&, const LineEnd&) = default;

    int32_t lastChar = 0;
    int32_t paragraph = 0;
    int32_t frame = 0;
    POINT origin{};
};

/// Marks a row for breaking again, which drops its clusters at once, without moving the last valid line.
void MarkRow(TextImp& text, int32_t row)
{
    for (int32_t line = row, end = text.NextLine(row); line < end; ++line) {
        WLine& piece = text._Line(line);
        piece.SetRebreakType(std::max(piece.GetRebreakType(), REBREAKTYPE::Rebreak));
    }
}

/// The last line of the text ends its last paragraph.
bool EndsText(const TextImp& text, int32_t next)
{
    if (next <= 0)
        return false;
    const WLine& last = text._Line(next - 1);
    return last.paragraphIndex == text.NumParagraphs() - 1 &&
           last.lastChar + 1 >= text.NumCharacters(last.paragraphIndex);
}

/// The last line from a line that came out as it was that can be taken as laid out: those after it in the frames up
/// to the last one that shows, up to the first that still owes a layout. A line that owes one may have lost its
/// clusters already, so it is never counted as valid.
int32_t LastKeptLine(const TextImp& text, int32_t stable, int32_t lastVisible)
{
    const LINEARRAY& lines = text._Lines();
    int32_t kept = stable;
    while (kept + 1 < lines.Count()) {
        const WLine& next = lines.GetLine(kept + 1);
        if (next.frameIndex > lastVisible || next.GetRebreakType() != REBREAKTYPE::Valid)
            break;
        ++kept;
    }
    return kept;
}

bool Reached(const TextImp& text, int32_t lastValid, int32_t target, FORMATOBJECT kind)
{
    const WLine& line = text._Line(lastValid);
    switch (kind) {
    case FORMATOBJECT::Line: return lastValid >= target;
    case FORMATOBJECT::ParagraphReached: return line.paragraphIndex >= target;
    case FORMATOBJECT::PastParagraph: return line.paragraphIndex > target;
    case FORMATOBJECT::FrameReached: return line.frameIndex >= target;
    case FORMATOBJECT::PastFrame: return line.frameIndex > target;
    }
    return false;
}

bool HasEqualAutoColumns(const WFrame& frame)
{
    return frame.IsAutoFrameHeight() && frame.GetNumberOfColumns() > 1 && frame.GetColumnsEqualWidth();
}

/// What lazy formatting hands to the line placer.
FormatLineOptions LazyLineOptions(bool autoHeight, bool* snapped = nullptr)
{
    return {.stopAtFrameEnd = false, .fitToCurve = true, .autoHeight = autoHeight, .snapped = snapped};
}

} // namespace

TXT_RESULT TextImp::LazyBreakFormat(__DVXDC* dc, int32_t line, int32_t rowsBack, const WPartialBackup& backup, bool all,
                                    int32_t x, int32_t y)
{
    const int32_t lastValid = m_stream->lastValidLine;
    const int32_t frame = lastValid >= 0 && lastValid < m_lines->Count() ? _Line(lastValid).frameIndex : 0;
    const bool equalColumns =
        !IsArtisticText() && frame >= 0 && frame < NumFrames() && HasEqualAutoColumns(_Frame(frame));

    const TXT_RESULT result = LazyBreakFormatCore(dc, line, rowsBack, backup, all, x, y, !equalColumns);
    if (result == TXT_RESULT::Interrupted)
        return result;
    if (equalColumns)
        ReformatRenderAutoHeightFrame_AfterLazyLineDraw(dc);
    CheckFrameOverflowRendering(dc);
    return result;
}

namespace {

/// A line of a frame fitted to a curve is put on its curve as it is drawn.
bool DrawsOnCurve(const TextImp& text, int32_t frame)
{
    return text.GetEditMode() == EditMode::TextTool && text.IsFrameFittedToACurve(frame);
}

/// The old line and its old paragraph, where the backup can tell them.
struct OldRow
{
    std::optional<_IParagraphBackup> paragraph;
    std::optional<_IFormattedLineBackup> line;
};

OldRow OldRowOf(const WPartialBackup& backup, int32_t line)
{
    if (backup.NumParagraphs() < 1 || !backup.Paragraph(0).usable || line < 0 || line >= backup.NumLines())
        return {};
    const _IFormattedLineBackup old = backup.Line(line);
    if (old.info.paragraphIndex < 0 || old.info.paragraphIndex >= backup.NumParagraphs())
        return {};
    return {backup.Paragraph(old.info.paragraphIndex), old};
}

TXT_RESULT PutOnCurve(TextImp& text, __DVXDC* dc, const WPartialBackup* backup, int32_t line, FORMATDATA& cursor)
{
    const OldRow old = backup ? OldRowOf(*backup, line) : OldRow{};
    return text.EditFittedText(dc, old.paragraph ? &*old.paragraph : nullptr, old.line ? &*old.line : nullptr,
                               text._Line(line).frameIndex, &cursor);
}

/// How a lazy pass draws, and what it must draw.
struct LazyDrawing
{
    bool all = false;
    /// Bounds of the erased area.
    int32_t x = kNoBound;
    int32_t y = kNoBound;
    bool autoHeight = true;
};

/// Has a row and up to `rowsBack` rows before it broken again, which leaves the last valid line before the earliest of
/// them, and answers that one.
int32_t RebreakRowsBack(TextImp& text, int32_t line, int32_t rowsBack)
{
    text.SetRebreak(line, REBREAKTYPE::Rebreak);
    for (int32_t stepped = 0; stepped < rowsBack && line >= 1; ++stepped) {
        line = text.PrevLine(line);
        text.SetRebreak(line, REBREAKTYPE::Rebreak);
    }
    return line;
}

/// Moves a start line past the valid lines back to them, and has the rows before it broken again on the way.
int32_t FixStartLine(TextImp& text, int32_t line, int32_t rowsBack)
{
    const int32_t lastValid = text.GetStreamInfo().lastValidLine;
    if (line < 0 && lastValid < 0 && text._Lines().Count() > 0)
        return 0;
    if (line <= 0 || line <= lastValid)
        return line;

    line = RebreakRowsBack(text, line, rowsBack);
    const int32_t limit = text.GetStreamInfo().lastValidLine + 1;
    if (std::min(line, limit) < 1)
        return 0;
    return std::min(line, limit);
}

/// Vertical justification moves every line of a frame, so such a frame is laid out whole.
bool IsVJustified(const TextImp& text, int32_t frame)
{
    if (text.IsArtisticText() || frame < 0 || frame >= text.NumFrames())
        return false;
    const WFrame& each = text.Frame(frame);
    return each.GetVJustify() != TXT_VJustify::Top && !each.IsFittedToPath();
}

bool HasVJustifiedFrameFrom(const TextImp& text, int32_t frame)
{
    for (int32_t index = std::max(frame, 0); index < text.NumFrames(); ++index) {
        if (IsVJustified(text, index))
            return true;
    }
    return false;
}

/// Lays out each frame from `first` on whole and draws it anew, until `finished` says that the pass has gone far
/// enough. A waiting key press stops it between frames when `givesWay` is set.
TXT_RESULT LayOutAndDrawFramesFrom(TextImp& text, __DVXDC* dc, int32_t first, const WPartialBackup& backup,
                                   bool autoHeight, bool givesWay, const std::function<bool()>& finished = {})
{
    for (int32_t frame = first; frame < text.NumFrames(); ++frame) {
        if (givesWay && text.InterruptConditionsMet())
            return TXT_RESULT::Interrupted;
        if (!text.FormatFrame(frame))
            return TXT_RESULT::Failed;
        if (text.IsFrameVisible(frame)) {
            for (int32_t column = 0; column < text.Frame(frame).GetNumberOfColumns(); ++column)
                text.ClearColumn(dc, backup, frame, column, kWholeColumn, false, autoHeight, kNoBottom);
            const TXT_RESULT rendered =
                text.RenderForEditing(dc, frame, EditingRender{.interruptible = true, .bordersForEmptyFrame = true});
            if (rendered == TXT_RESULT::Failed || rendered == TXT_RESULT::Interrupted)
                return rendered;
        }
        if (finished && finished())
            break;
    }
    return TXT_RESULT::Done;
}

/// A line laid out on its own in a vertically justified frame would not be where the frame wants it, nor would the
/// frame's other lines, so the frame is laid out whole. Before an owed line is laid out: the frame that it continues,
/// when that is justified.
std::optional<int32_t> JustifiedFrameAhead(const TextImp& text, int32_t next)
{
    const bool owed = next >= text._Lines().Count() || text._Line(next).GetRebreakType() != REBREAKTYPE::Valid;
    const int32_t frame = next > 0 ? text._Line(next - 1).frameIndex : 0;
    return owed && IsVJustified(text, frame) ? std::optional(frame) : std::nullopt;
}

/// After a line is laid out: the frame that it has come into, when that is justified. The line is then owed again.
std::optional<int32_t> JustifiedFrameOf(TextImp& text, int32_t line)
{
    if (line >= text._Lines().Count() || !IsVJustified(text, text._Line(line).frameIndex))
        return std::nullopt;
    text.SetRebreak(line, REBREAKTYPE::Reposition);
    return text._Line(line).frameIndex;
}

/// The row before has laid out the caret's line, or its paragraph's end.
bool PassedCaret(const TextImp& text, const WLine& before, CharIndex caret)
{
    if (before.paragraphIndex < caret.paragraph)
        return false;
    return caret.character < before.lastChar || text.NumCharacters(caret.paragraph) <= before.lastChar + 1;
}

/// The rows before a changed one that are broken again with it, and the row before them, -1 when there is none.
struct MarkedRows
{
    int32_t before;
    int32_t earliest;
};

MarkedRows MarkRowsBack(TextImp& text, int32_t line, int32_t rowsBack)
{
    MarkedRows rows{line, line};
    if (line < 1 || rowsBack < 1)
        return rows;
    for (int32_t marked = 0; marked < rowsBack && rows.before >= 0; ++marked) {
        MarkRow(text, rows.before);
        rows.earliest = rows.before;
        rows.before = text.PrevLine(rows.before);
    }
    return rows;
}

/// A column clearing that was due when a pass gave way to a key press is owed to the next pass that finishes.
TXT_RESULT FinishLazyPass(TextImp& text, __DVXDC* dc, FORMATDATA& cursor, const WPartialBackup& backup,
                          const LazyDrawing& drawing, bool& owedClear)
{
    // Unwrapped artistic text is as wide as its widest line.
    if (text.GetSharedData().IsUnwrappedArtistic() && text.NumFrames() > 0) {
        int32_t widest = 0;
        for (const WLine& line : text._Lines())
            widest = std::max(widest, line.brokenWidth);
        text._Frame(0).SetColumnWidth(0, widest);
    }

    if (!cursor.done)
        return text.FormatAndRender(dc, cursor, backup, drawing.all, true, drawing.autoHeight,
                                    HiddenFramesLines::LeftForLater);
    if (text.InterruptConditionsMet()) {
        owedClear = owedClear || drawing.all;
        return TXT_RESULT::Interrupted;
    }
    if (std::exchange(owedClear, false) || drawing.all)
        text.ClearRemainingColumns(dc, backup, false, kLastValidLine, drawing.autoHeight, kNoBottom, true);
    return TXT_RESULT::Done;
}

/// Where the lazy pass of a vertically justified frame starts.
struct JustifiedStart
{
    int32_t line;
    int32_t frame;
    /// The last valid line before the pass.
    int32_t lastValid;
};

/// What a frame's valid lines were before it was laid out again.
struct JustifiedLines
{
    int32_t count = 0;
    int32_t firstY = 0;
    int32_t lastY = 0;
    std::optional<LineEnd> changed;
    /// Of the line before the changed one, when that is in the frame.
    std::optional<int32_t> beforeLastChar;
};

JustifiedLines NoteJustifiedLines(TextImp& text, const JustifiedStart& start)
{
    JustifiedLines noted;
    const std::optional<LineRange> lines = text._Lines().GetFirstAndLastLinesInFrame(start.frame, LineScope::Valid);
    if (!lines)
        return noted;
    noted.count = lines->last - lines->first + 1;
    noted.firstY = text._Line(lines->first).GetPosition().y;
    noted.lastY = text._Line(lines->last).GetPosition().y;
    if (start.line < text._Lines().Count())
        noted.changed.emplace(text._Line(start.line));
    if (lines->first < start.line)
        noted.beforeLastChar = text._Line(start.line - 1).lastChar;
    text.SetRebreak(lines->first, REBREAKTYPE::Reposition);
    return noted;
}

/// The lines that may look different after the frame was justified anew.
LineRange JustifiedLinesToDraw(const TextImp& text, const JustifiedStart& start, const JustifiedLines& noted,
                               LineRange now)
{
    const int32_t line = start.line;
    const auto lastCharOf = [&](int32_t index) {
        return index >= 0 && index < text._Lines().Count() ? std::optional(text._Line(index).lastChar) : std::nullopt;
    };
    const bool sameCount = noted.count == now.last - now.first + 1;
    if (!sameCount) {
        const int32_t before = std::max(line - 1, 0);
        return {before < now.first ? before : now.first, now.last};
    }
    if (noted.firstY != text._Line(now.first).GetPosition().y || noted.lastY != text._Line(now.last).GetPosition().y)
        return now;

    int32_t first = std::max(line - 1, now.first);
    if (noted.beforeLastChar && lastCharOf(first) == noted.beforeLastChar)
        first = line;
    const bool keptEnd = noted.changed && lastCharOf(line) == noted.changed->lastChar;
    return {first, keptEnd ? line : now.last};
}

TXT_RESULT LayOutJustifiedFrame(TextImp& text, __DVXDC* dc, const JustifiedStart& start, const WPartialBackup& backup,
                                const LazyDrawing& drawing)
{
    const JustifiedLines noted = NoteJustifiedLines(text, start);
    text.SetRebreak(start.line - 1, REBREAKTYPE::RebreakAll);

    const int32_t lastValid = text.GetStreamInfo().lastValidLine;
    const bool keep = lastValid < 0 || text._Line(lastValid).frameIndex == start.frame;
    bool formatted = text.FormatFrame(start.frame, {.stopAtFrameEnd = keep});

    const std::optional<LineRange> now = text._Lines().GetFirstAndLastLinesInFrame(start.frame, LineScope::Valid);
    if (!now)
        return formatted ? TXT_RESULT::Done : TXT_RESULT::Failed;

    const LineRange drawn = JustifiedLinesToDraw(text, start, noted, *now);
    for (int32_t line = std::max(drawn.first, 0); line <= drawn.last && line < text._Lines().Count(); ++line) {
        if (text._Line(line).continuesRow)
            continue;
        const BvnPlatform::ScopedValue holdFormatting(GetThreadFormatFlag(), true);
        text.EraseAndRenderLine(dc, line, backup, true, drawing.x, drawing.y, false);
    }

    // Nothing moved but the changed line: the rest of the text is as it was.
    const auto keptItsText = [&] {
        if (!noted.changed || start.line >= text._Lines().Count())
            return false;
        const LineEnd end(text._Line(start.line));
        return end.lastChar == noted.changed->lastChar && end.paragraph == noted.changed->paragraph &&
               end.frame == noted.changed->frame;
    };
    // Laying the frame out may have left a line for the next frame, which then owes its layout.
    const auto restKeptTheirs = [&] {
        for (int32_t line = now->last + 1; line <= start.lastValid && line < text._Lines().Count(); ++line) {
            if (text._Line(line).GetRebreakType() != REBREAKTYPE::Valid)
                return false;
        }
        return true;
    };
    const bool unchanged = noted.count == now->last - now->first + 1 && keptItsText();
    if (unchanged && now->last < start.lastValid && !drawing.all && restKeptTheirs()) {
        text.GetStreamInfo().lastValidLine = start.lastValid;
        return TXT_RESULT::Done;
    }

    if (text.Frame(start.frame).GetVJustify() == TXT_VJustify::Top) {
        text.ClearRemainingColumns(dc, backup, drawn.first == now->first, kLastValidLine, drawing.autoHeight, kNoBottom,
                                   true);
    } else {
        const std::unique_ptr<WPartialBackup> fresh = text.BackupData(BackupType::References);
        text.ClearRemainingColumns(dc, *fresh, true, now->last, true, kNoBottom, true);
    }

    if (!formatted)
        return TXT_RESULT::Failed;
    return LayOutAndDrawFramesFrom(text, dc, start.frame + 1, backup, drawing.autoHeight, /*givesWay=*/true);
}

/// Draws a row that a lazy pass has just laid out. Formatting is held off on this thread meanwhile, so that what the
/// drawing asks for is not laid out under the running pass.
void DrawRow(TextImp& text, __DVXDC* dc, const WPartialBackup& backup, const LazyDrawing& drawing, int32_t row,
             FORMATDATA& cursor)
{
    if (DrawsOnCurve(text, text._Line(row).frameIndex)) {
        PutOnCurve(text, dc, &backup, row, cursor);
        return;
    }
    const BvnPlatform::ScopedValue holdFormatting(GetThreadFormatFlag(), true);
    text.EraseAndRenderLine(dc, row, backup, true, drawing.x, drawing.y, false);
}

/// Where a lazy pass starts to break rows again.
struct RowsToRebreak
{
    int32_t first;
    /// The first row is the one before those that were marked, which is broken again with them.
    bool firstIsRowBefore;
    /// Where the selection starts.
    CharIndex caret;
};

/// Breaks the rows again from the first on, drawing each, until those past the caret are laid out; then the drawing
/// loop takes over, which stops where the layout is as it was. Empty when the pass must start again from the last
/// valid line, which has moved.
std::optional<TXT_RESULT> RebreakRows(TextImp& text, __DVXDC* dc, const RowsToRebreak& rows,
                                      const WPartialBackup& backup, const LazyDrawing& drawing, bool& owedClear)
{
    std::optional<FORMATDATA> cursor = text.StartFormat(rows.first);
    if (!cursor)
        return TXT_RESULT::Failed;
    if (cursor->restartMoved)
        return std::nullopt;
    if (cursor->done)
        return TXT_RESULT::Done;

    int32_t next = rows.first;
    if (rows.firstIsRowBefore) {
        if (!text.FormatLine(*cursor, LazyLineOptions(drawing.autoHeight)))
            return TXT_RESULT::Failed;
        DrawRow(text, dc, backup, drawing, next, *cursor);
        if (cursor->done)
            return FinishLazyPass(text, dc, *cursor, backup, drawing, owedClear);
        next = text.GetStreamInfo().lastValidLine + 1;
        text.SetRebreak(next, REBREAKTYPE::Rebreak);
    }

    for (; next <= 0 || !PassedCaret(text, text._Line(next - 1), rows.caret); next = text.NextLine(next)) {
        if (!text.FormatLine(*cursor, LazyLineOptions(drawing.autoHeight)))
            return TXT_RESULT::Failed;
        if (next < text._Lines().Count())
            DrawRow(text, dc, backup, drawing, next, *cursor);
        if (cursor->done)
            break;
    }
    return FinishLazyPass(text, dc, *cursor, backup, drawing, owedClear);
}

/// A line that comes out as it was leaves the rest of the visible frames as they are, but for lines that still owe a
/// layout, and text that has no lines yet. Answers Done when nothing more is owed, Failed when the cursor could not
/// be brought up to the kept lines, and nothing when the pass goes on.
std::optional<TXT_RESULT> KeepLinesAsTheyWere(TextImp& text, int32_t next, int32_t lastVisible, FORMATDATA& cursor)
{
    const LINEARRAY& lines = text._Lines();
    STREAMINFO& stream = text.GetStreamInfo();
    const int32_t kept = LastKeptLine(text, next, lastVisible);
    stream.lastValidLine = std::max(stream.lastValidLine, kept);
    const bool owed =
        kept + 1 < lines.Count() ? lines.GetLine(kept + 1).frameIndex <= lastVisible : !EndsText(text, kept + 1);
    if (!owed)
        return TXT_RESULT::Done;
    if (!text.FormatRecalc(cursor))
        return TXT_RESULT::Failed;
    return std::nullopt;
}

/// How a line that a lazy pass has just laid out is drawn.
struct DrawnLine
{
    int32_t index = QmkTxt::kNoIndex;
    /// The line is new, or its layout was not valid before.
    bool changed = false;
    /// Its baseline was snapped to the grid.
    bool snapped = false;
};

void DrawLaidOutLine(TextImp& text, __DVXDC* dc, const WPartialBackup& backup, FORMATDATA& cursor,
                     const DrawnLine& line)
{
    if (DrawsOnCurve(text, text._Line(line.index).frameIndex))
        PutOnCurve(text, dc, &backup, line.index, cursor);
    else
        text.EraseAndRenderLine(dc, line.index, backup, line.changed, kNoBound, kNoBound, line.snapped);
}

} // namespace

TXT_RESULT TextImp::LazyBreakFormatCore(__DVXDC* dc, int32_t line, int32_t rowsBack, const WPartialBackup& backup,
                                        bool all, int32_t x, int32_t y, bool autoHeight)
{
    const LazyDrawing drawing{all, x, y, autoHeight};
    for (;;) {
        m_stream->lastRedrawVisible = false;
        const CharIndex selectionStart = m_stream->selection.GetSelectionStart();
        line = FixStartLine(*this, line, rowsBack);
        const int32_t oldLastValid = std::max(m_stream->lastValidLine, 0);

        // Without a device context nothing is laid out: the rows are only marked for it.
        if (!dc) {
            RebreakRowsBack(*this, line, rowsBack);
            return TXT_RESULT::Done;
        }

        const int32_t count = m_lines->Count();
        if (line < 0 || line >= count || _Line(line).frameIndex >= NumFrames() ||
            _Line(line).paragraphIndex >= NumParagraphs()) {
            if (line < count || count == 0)
                return TXT_RESULT::Done;
            ClearRemainingColumns(dc, backup, false, count - 1, autoHeight, kNoBottom, true);
            return TXT_RESULT::Done;
        }

        const int32_t frame = _Line(line).frameIndex;
        const int32_t paragraph = _Line(line).paragraphIndex;
        // The row before the marked ones is laid out first, unless it belongs to another paragraph; then the pass
        // starts at the earliest marked row, so that none of them is left without its clusters yet counted as valid.
        const MarkedRows marked = MarkRowsBack(*this, line, rowsBack);
        const bool fromRowBefore = marked.before >= 0 && _Line(marked.before).paragraphIndex == paragraph;
        const int32_t first = fromRowBefore ? marked.before : CurLine(marked.earliest);

        // The row that the pass starts with may lie in an earlier frame than the changed line.
        const int32_t firstFrame = std::min(frame, _Line(first).frameIndex);
        if (HasVJustifiedFrameFrom(*this, firstFrame))
            return LayOutJustifiedFrame(*this, dc, {line, firstFrame, oldLastValid}, backup, drawing);

        const RowsToRebreak rows{.first = first, .firstIsRowBefore = fromRowBefore, .caret = selectionStart};
        if (const std::optional<TXT_RESULT> result = RebreakRows(*this, dc, rows, backup, drawing, m_owedClear))
            return *result;
        line = m_stream->lastValidLine;
    }
}

TXT_RESULT TextImp::FormatAndRender(__DVXDC* dc, FORMATDATA& cursor, const WPartialBackup& backup, bool all,
                                    bool interruptible, bool autoHeight, HiddenFramesLines hidden)
{
    const int32_t startCount = m_lines->Count();
    const int32_t lastValid = m_stream->lastValidLine;
    const int32_t startParagraph =
        lastValid >= 0 && lastValid < startCount ? _Line(lastValid).paragraphIndex : kNoIndex;
    // Lines of later frames are laid out but not drawn.
    const int32_t lastVisible = LastVisibleFrame();
    if (cursor.done)
        return TXT_RESULT::Done;
    const auto layOutWhole = [&](int32_t frame) {
        const TXT_RESULT result = LayOutAndDrawFramesFrom(*this, dc, frame, backup, autoHeight, interruptible && !all);
        if (result == TXT_RESULT::Done)
            CheckFrameOverflowRendering(dc);
        return result;
    };

    do {
        const int32_t next = m_stream->lastValidLine + 1;
        if (EndsText(*this, next))
            break;
        if (interruptible && !all && InterruptConditionsMet())
            return TXT_RESULT::Interrupted;

        const bool existed = next < m_lines->Count();
        const bool needsDrawing = !existed || _Line(next).GetRebreakType() != REBREAKTYPE::Valid;
        const LineEnd old = existed ? LineEnd(_Line(next)) : LineEnd();
        // Lines of later paragraphs than where the pass began keep their breaks, but may have to move.
        if (existed && startParagraph >= 0 && startParagraph < cursor.next.paragraph)
            SetRebreak(next, REBREAKTYPE::Reposition);

        if (const std::optional<int32_t> justified = JustifiedFrameAhead(*this, next))
            return layOutWhole(*justified);
        bool snapped = false;
        if (!FormatLine(cursor, LazyLineOptions(autoHeight, &snapped)))
            return TXT_RESULT::Failed;
        if (const std::optional<int32_t> justified = JustifiedFrameOf(*this, next))
            return layOutWhole(*justified);

        const bool exists = next < m_lines->Count();
        if (exists && _Line(next).frameIndex <= lastVisible) {
            if (autoHeight && ReformatRenderAutoHeightFrame_AfterLazyLineDraw(dc))
                return TXT_RESULT::Done;
            if (!cursor.recalc)
                DrawLaidOutLine(*this, dc, backup, cursor,
                                {.index = next, .changed = needsDrawing, .snapped = snapped});
        }

        // A line that no frame took is only filed under the next one: it has not come out at all.
        const bool laidOut = next <= m_stream->lastValidLine;
        if (!all && next > 0 && exists && existed && laidOut && LineEnd(_Line(next)) == old && !cursor.recalc) {
            if (const std::optional<TXT_RESULT> result = KeepLinesAsTheyWere(*this, next, lastVisible, cursor))
                return *result;
        }
        // The frames that show are done once a line that was there before moves past them. Laying out the rest of a
        // long story would change nothing on the screen, and the lines that follow still hold their characters, so
        // whatever asks for those frames later lays them out from here. A line that is new is laid out on, so that
        // the end of the text stays known.
        if (hidden == HiddenFramesLines::LeftForLater && existed && exists && _Line(next).frameIndex > lastVisible)
            return TXT_RESULT::Done;
    } while (!cursor.done);

    if (interruptible && InterruptConditionsMet()) {
        if (!all)
            return TXT_RESULT::Interrupted;
    } else if (!all && m_lines->Count() >= startCount && !cursor.done) {
        CheckFrameOverflowRendering(dc);
        return TXT_RESULT::Done;
    }
    ClearRemainingColumns(dc, backup, false, kLastValidLine, autoHeight, kNoBottom, true);
    CheckFrameOverflowRendering(dc);
    return TXT_RESULT::Done;
}

TXT_RESULT TextImp::FormatAndRender(__DVXDC* dc, int32_t target, FORMATOBJECT kind)
{
    if (m_stream->lastValidLine >= 0 && Reached(*this, m_stream->lastValidLine, target, kind))
        return TXT_RESULT::Done;
    std::optional<FORMATDATA> cursor = StartFormat();
    if (!cursor)
        return TXT_RESULT::Failed;
    const auto layOutWhole = [&](int32_t frame) {
        const std::unique_ptr<WPartialBackup> backup = BackupData(BackupType::References);
        const TXT_RESULT result = LayOutAndDrawFramesFrom(*this, dc, frame, *backup, true, /*givesWay=*/false, [&] {
            const int32_t lastValid = m_stream->lastValidLine;
            return lastValid < 0 || Reached(*this, lastValid, target, kind);
        });
        return result == TXT_RESULT::Failed ? result : TXT_RESULT::Done;
    };

    while (!cursor->done) {
        const int32_t next = m_stream->lastValidLine + 1;
        if (EndsText(*this, next))
            break;
        const bool needsDrawing = next >= m_lines->Count() || _Line(next).GetRebreakType() != REBREAKTYPE::Valid;
        if (const std::optional<int32_t> justified = JustifiedFrameAhead(*this, next))
            return layOutWhole(*justified);
        if (!FormatLine(*cursor, LazyLineOptions(true)))
            return TXT_RESULT::Failed;
        if (const std::optional<int32_t> justified = JustifiedFrameOf(*this, next))
            return layOutWhole(*justified);

        if (next < m_lines->Count()) {
            if (DrawsOnCurve(*this, _Line(next).frameIndex)) {
                PutOnCurve(*this, dc, nullptr, next, *cursor);
            } else {
                const std::unique_ptr<WPartialBackup> backup = BackupData(BackupType::References);
                EraseAndRenderLine(dc, next, *backup, needsDrawing, kNoBound, kNoBound, false);
            }
        }
        const int32_t lastValid = m_stream->lastValidLine;
        if (lastValid < 0 || Reached(*this, lastValid, target, kind))
            break;
    }
    return TXT_RESULT::Done;
}

TXT_RESULT TextImp::FormatAndRender(__DVXDC* dc, bool interruptible)
{
    std::optional<FORMATDATA> cursor = StartFormat();
    if (!cursor)
        return TXT_RESULT::Failed;
    const std::unique_ptr<WPartialBackup> backup = BackupData(BackupType::References);
    return FormatAndRender(dc, *cursor, *backup, true, interruptible, true);
}

namespace {

/// How far down a frame reaches: a rectangle's height, or the bottom of its outline.
int32_t DepthOf(const WFrame& frame)
{
    return BottomOf(static_cast<const FRAMEDATA&>(frame));
}

bool HasSameLayout(const _IFormattedLineBackup& old, const WLine& line)
{
    return old.origin == line.GetPosition() && old.info.HasSameLayout(line.GetLineInfo());
}

/// The first line whose layout differs from the backed-up one; where one of them has fewer lines, the first that
/// only the other has. -1 when all are the same.
int32_t FirstChangedLine(const TextImp& text, const WPartialBackup& backup)
{
    const int32_t common = std::min(backup.NumLines(), text._Lines().Count());
    for (int32_t line = 0; line < common; ++line)
        if (!HasSameLayout(backup.Line(line), text._Line(line)))
            return line;
    return backup.NumLines() == text._Lines().Count() ? kNoIndex : common;
}

} // namespace

bool TextImp::ReformatRenderAutoHeightFrame_AfterLazyLineDraw(__DVXDC* dc)
{
    if (GetThreadFormatFlag() || m_stream->formattingSuspended)
        return true;
    const int32_t lastValid = m_stream->lastValidLine;
    if (IsArtisticText() || lastValid < 0 || m_lines->Count() == 0 || NumFrames() == 0)
        return false;
    const int32_t frame = _Line(std::min(lastValid, m_lines->Count() - 1)).frameIndex;
    if (frame < 0 || frame >= NumFrames() || !HasEqualAutoColumns(_Frame(frame)))
        return false;

    // Every old line is compared with the new one, those of hidden frames too.
    const std::unique_ptr<WPartialBackup> before = BackupData(BackupType::StateCopies, BackupScope::AllLines);
    const std::optional<LineRange> lines = m_lines->GetFirstAndLastLinesInFrame(frame, LineScope::Valid);
    if (!lines)
        return true;
    const int32_t oldDepth = DepthOf(_Frame(frame));

    SetRebreak(lines->first, REBREAKTYPE::RebreakAll);
    FormatFrame(frame);
    const std::optional<LineRange> now = m_lines->GetFirstAndLastLinesInFrame(frame, LineScope::Valid);
    if (!now)
        return true;

    // A frame whose depth changed has its columns balanced anew: all from the end of the first one is drawn again.
    int32_t first = FirstChangedLine(*this, *before);
    if (DepthOf(_Frame(frame)) != oldDepth) {
        if (const std::optional<LineRange> column = GetFirstAndLastLinesInColumn(0, *now); column && column->last >= 0)
            first = first < 0 ? column->last : std::min(first, column->last);
    }
    if (first < 0 || !dc)
        return true;

    ClearRemainingColumns(dc, *before, false, first - 1, false, oldDepth, false);
    const std::unique_ptr<WPartialBackup> current = BackupData(BackupType::References);
    ClearRemainingColumns(dc, *current, false, first - 1, false, kNoBottom, true);
    if (const std::shared_ptr<IRenderDev> device = CreateRenderDevForEditing(dc, false))
        RenderTextLines(device, LineRange(first, now->last), false, false);
    return true;
}
