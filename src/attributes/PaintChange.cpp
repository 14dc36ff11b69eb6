// Letting the host replace the fills and outlines of a range, one look at a time.

#include <BvnFOM/Fill.h>
#include <BvnFOM/Outline.h>

#include <memory>

#include "attributes/AttributeUndo.h"
#include "core/Paragraph.h"
#include "core/TextImp.h"
#include "edit/UndoImp.h"
#include "format/LineArray.h"

using namespace QmkTxt;

namespace {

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

/// The look at the start of a selection is what is typed next: with undo kept, the host's answer becomes that.
void OfferLookAtSelectionStart(TextImp& text, CharIndex start, const TXT_PaintChange& change)
{
    // In an empty paragraph the character at the caret is the end of the paragraph.
    const CHARACTER& first = text._Paragraph(start.paragraph).Characters().GetAtClamped(start.character);
    const WFillHandle* fill = first.GetFill(LookMode::Stored);
    const WOutlineHandle* outline = first.GetOutline(LookMode::Stored);
    if (!fill || !outline)
        return;
    const Replacement replacement = Offer(change, fill, outline);
    if (!replacement.accepted || !change.recordUndo)
        return;
    STREAMINFO& stream = text.GetStreamInfo();
    if (!stream.insertAttributesPending)
        stream.insertAttributes.Clear();
    stream.insertAttributes.Merge(RecordOf(replacement, text.GetStyleSheet()), text.GetStyleSheet());
    stream.insertAttributesPending |= replacement.fill || replacement.outline;
}

/// A paragraph without characters shows its own look, and takes the host's answer itself.
void OfferLookOfEmptyParagraph(PARAGRAPH& paragraph, const TXT_PaintChange& change, BvnFOM::FOMStyleSheet* sheet)
{
    const TXT_Attributes& own = paragraph.GetAttributes();
    if (!own.GetCharFill() || !own.GetCharOutline())
        return;
    const Replacement replacement = Offer(change, own.GetCharFill(), own.GetCharOutline());
    if (replacement.accepted && change.recordUndo && (replacement.fill || replacement.outline))
        paragraph.MergeAttributes(RecordOf(replacement, sheet));
}

struct Repainting
{
    bool walked = true;
    /// Characters took new looks, so the runs that show them are out of date.
    bool changedRuns = false;
};

Repainting RepaintParagraphs(TextImp& text, const CharRange& range, const TXT_PaintChange& change)
{
    const EditMode mode = text.GetEditMode();
    Repainting result;
    for (int32_t index = range.start.paragraph; result.walked && index <= range.end.paragraph; ++index) {
        PARAGRAPH& paragraph = text._Paragraph(index);
        if (paragraph.IsEmpty() && mode != EditMode::CharacterNodes) {
            OfferLookOfEmptyParagraph(paragraph, change, text.GetStyleSheet());
            continue;
        }
        text.SelectAppropriateChars(index, range, mode);
        result.walked = paragraph.DoSpecialFillOutlFn(change.recordUndo, change.onPaint, change.context,
                                                      change.onGraphic, change.useEffective);
        result.changedRuns |= result.walked && change.recordUndo;
    }
    return result;
}

/// Shows the lines of the frames with their new looks, on the device context when there is one.
bool RedrawRepainted(TextImp& text, FrameRange frames, __DVXDC* dc, bool walked)
{
    LineRange lines;
    if (const TXT_RESULT found = text.GetLinesToRender(frames, lines); found != TXT_RESULT::Done)
        return found == TXT_RESULT::NothingDone && walked;
    for (int32_t line = lines.first; line <= lines.last; ++line)
        text._Line(line).RebuildRuns();
    if (dc)
        text.EraseAndRenderChangedScreenLines(dc, false);
    return walked;
}

} // namespace

bool TextImp::DoSpecialFillOutlFn(const TXT_PaintChange& change)
{
    return DoSpecialFillOutlFn(FrameScope(), change);
}

bool TextImp::DoSpecialFillOutlFn(FrameID from, FrameID to, bool recordUndo, FillOutlineCallback onPaint, void* context,
                                  __DVXDC* dc)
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
    if (change.recordUndo) {
        m_undo->RecordLocalUndo(static_cast<int32_t>(AttributeUndoKind::Paint), kParagraphsUndoKind,
                                range->start.paragraph, range->end.paragraph, kNoIndex, kNoIndex, UndoImp::kMayCombine);
        m_stream->MarkChanged();
    }

    const EditMode mode = GetEditMode();
    const bool caret = range->fromSelection && m_stream->selection.IsSelectionEmpty();
    if (range->fromSelection) {
        if (mode != EditMode::TextTool && mode != EditMode::Uniform)
            return false;
        OfferLookAtSelectionStart(*this, range->start, change);
        if (caret)
            return true;
    }

    const Repainting repainted = RepaintParagraphs(*this, *range, change);
    const FrameRange changedFrames = FramesOf(*this, frames);
    if (repainted.changedRuns) {
        for (int32_t frame = changedFrames.first; frame <= changedFrames.last; ++frame)
            m_lines->RebuildLinesOfFrame(frame, /*onlyMarked=*/mode == EditMode::CharacterNodes);
    }
    if (!change.recordUndo || !change.redraw)
        return repainted.walked;
    return RedrawRepainted(*this, changedFrames, change.dc, repainted.walked);
}
