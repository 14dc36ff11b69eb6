// Letting the host replace the fills and outlines of a range, one look at a time.

#include <BvnFOM/Fill.h>
#include <BvnFOM/Outline.h>

#include <memory>

#include "core/Paragraph.h"
#include "core/TextImp.h"
#include "edit/UndoImp.h"
#include "format/LineArray.h"

using namespace QmkTxt;

namespace {

/// The local undo operation of a change of fills and outlines.
constexpr int32_t kPaintUndoOperation = 18;
constexpr int32_t kParagraphsUndoKind = 1;

/// What the host answered for one fill and outline. The replacements become ours.
struct Replacement
{
    bool accepted = false;
    std::shared_ptr<WFillHandle> fill;
    std::shared_ptr<WOutlineHandle> outline;
};

Replacement Offer(const TXT_PaintChange& change, const WFillHandle* fill, const WOutlineHandle* outline)
{
    WFillHandle* newFill = nullptr;
    WOutlineHandle* newOutline = nullptr;
    Replacement replacement;
    replacement.accepted = change.onPaint(fill, outline, &newFill, &newOutline, change.context) != 0;
    replacement.fill.reset(newFill);
    replacement.outline.reset(newOutline);
    return replacement;
}

/// A replacement as a record that puts in use what came back.
TXT_Attributes RecordOf(const Replacement& replacement, BvnFOM::FOMStyleSheet* sheet)
{
    TXT_Attributes record;
    if (replacement.fill)
        record.SetCharFill(replacement.fill, sheet);
    if (replacement.outline)
        record.SetCharOutline(replacement.outline);
    return record;
}

FrameRange FramesOf(const TextImp& text, const FrameScope& frames)
{
    const FrameRange given = frames.value_or(FrameRange());
    return {std::max(given.first, 0), given.last < 0 ? text.NumFrames() - 1 : given.last};
}

} // namespace

bool TextImp::DoSpecialFillOutlFn(const TXT_PaintChange& change)
{
    return DoSpecialFillOutlFn(FrameScope(), change);
}

bool TextImp::DoSpecialFillOutlFn(FrameID from, FrameID to, bool recordUndo, FillOutlineCallback onPaint,
                                  void* context, __DVXDC* dc)
{
    return DoSpecialFillOutlFn(ScopeOf(from, to),
                               {.onPaint = onPaint, .context = context, .recordUndo = recordUndo, .dc = dc});
}

bool TextImp::DoSpecialFillOutlFn(const FrameScope& frames, const TXT_PaintChange& change)
{
    const std::optional<OperatingRange> range =
        GetOperatingCharacterRange(frames, {.lastFrameIsEnd = true, .fallBack = false});
    if (!range)
        return true;
    const EditMode mode = GetEditMode();
    if (change.recordUndo) {
        m_undo->RecordLocalUndo(kPaintUndoOperation, kParagraphsUndoKind, range->start.paragraph,
                                range->end.paragraph, kNoIndex, kNoIndex, 0);
        m_stream->MarkChanged();
    }

    const bool caret = range->fromSelection && range->IsCharIndex() && m_stream->selection.IsSelectionEmpty();
    if (range->fromSelection) {
        if (mode != EditMode::TextTool && mode != EditMode::Uniform)
            return false;
        // In an empty paragraph the character at the caret is the end of the paragraph.
        const CHARACTER& first = _Paragraph(range->start.paragraph).Characters().GetAtClamped(range->start.character);
        const WFillHandle* fill = first.GetFill(LookMode::Stored);
        const WOutlineHandle* outline = first.GetOutline(LookMode::Stored);
        if (fill && outline) {
            const Replacement replacement = Offer(change, fill, outline);
            if (replacement.accepted && change.recordUndo) {
                if (!m_stream->insertAttributesPending)
                    m_stream->insertAttributes.Clear();
                m_stream->insertAttributes.Merge(RecordOf(replacement, m_styleSheet), m_styleSheet);
                m_stream->insertAttributesPending |= replacement.fill || replacement.outline;
            }
        }
        if (caret)
            return true;
    }

    bool walked = true;
    bool changedRuns = false;
    for (int32_t index = range->start.paragraph; walked && index <= range->end.paragraph; ++index) {
        PARAGRAPH& paragraph = _Paragraph(index);
        if (paragraph.IsEmpty() && mode != EditMode::CharacterNodes) {
            const TXT_Attributes& own = paragraph.GetAttributes();
            if (!own.GetCharFill() || !own.GetCharOutline())
                continue;
            const Replacement replacement = Offer(change, own.GetCharFill(), own.GetCharOutline());
            if (replacement.accepted && change.recordUndo && (replacement.fill || replacement.outline))
                paragraph.MergeAttributes(RecordOf(replacement, m_styleSheet));
            continue;
        }
        SelectAppropriateChars(index, *range, mode);
        walked = paragraph.DoSpecialFillOutlFn(change.recordUndo, change.onPaint, change.context, change.onGraphic,
                                               change.useEffective);
        changedRuns |= walked && change.recordUndo;
    }

    const FrameRange changedFrames = FramesOf(*this, frames);
    if (changedRuns) {
        for (int32_t frame = changedFrames.first; frame <= changedFrames.last; ++frame)
            m_lines->RebuildLinesOfFrame(frame, /*onlyMarked=*/mode == EditMode::CharacterNodes);
    }
    if (!change.recordUndo || !change.redraw)
        return walked;

    LineRange lines;
    if (const TXT_RESULT found = GetLinesToRender(changedFrames, lines); found != TXT_RESULT::Done)
        return found == TXT_RESULT::NothingDone && walked;
    for (int32_t line = lines.first; line <= lines.last; ++line)
        _Line(line).RebuildRuns();
    if (change.dc && !caret)
        EraseAndRenderChangedScreenLines(change.dc, false);
    return walked;
}
