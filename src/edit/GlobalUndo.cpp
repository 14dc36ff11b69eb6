// Snapshots of whole texts, which a host with undo of its own takes before a command and puts back to undo it.

#include <stdexcept>

#include <QmkTxt/DuplicationContext.h>

#include "core/TextImp.h"
#include "edit/GlobalUndo.h"
#include "edit/UndoImp.h"

using namespace QmkTxt;

namespace {

/// Copies of a text's parts belong to the same text, keep their places along a path, and carry their own list
/// entries and lists.
DuplicationContext SnapshotContext(TextImp& text)
{
    return DuplicationContext(text, &text,
                              {.preserveFittedTextInfo = EPreserveFittedTextInfo::Yes,
                               .duplicateParagraphLevel = EDuplicateParagraphLevel::Yes,
                               .onlyDuplicateLevelListIndirectly = EOnlyDuplicateLevelListIndirectly::No});
}

/// The parts of a text, or of a snapshot.
struct Parts
{
    FRAMEARRAY& frames;
    PARAGRAPHARRAY& paragraphs;
    LEVELLISTARRAY& levelLists;
    LINEARRAY& lines;
};

Parts PartsOf(TextImp& text)
{
    return {text._Frames(), text._Paragraphs(), text._LevelLists(), text._Lines()};
}

Parts PartsOf(const TEXTUNDO& snapshot)
{
    return {*snapshot.frames, *snapshot.paragraphs, *snapshot.levelLists, *snapshot.lines};
}

/// Copies of all the parts, made before anything changes hands. Paragraphs are copied before their lists, which
/// the context then gives the copied entries.
std::unique_ptr<TEXTUNDO> CopyParts(TextImp& text, const Parts& source, DuplicationContext& context,
                                    TextImp* linesOwner)
{
    auto copy = std::make_unique<TEXTUNDO>();
    copy->frames = std::make_unique<FRAMEARRAY>(text, source.frames, context);
    copy->paragraphs = std::make_unique<PARAGRAPHARRAY>(&text);
    if (!copy->paragraphs->AppendDuplicates(source.paragraphs, context))
        throw std::runtime_error("a paragraph of the text could not be copied");
    copy->levelLists.reset(context.FindOrDuplicateMappedInstance(&source.levelLists));
    if (!copy->levelLists)
        throw std::runtime_error("the lists of the text could not be copied");
    copy->lines = std::make_unique<LINEARRAY>(linesOwner, source.lines, context, /*stateOnly=*/false);
    return copy;
}

/// The text and the holder exchange all their parts. Nothing here can fail.
void ExchangeParts(TextImp& text, TEXTUNDO& holder)
{
    const Parts parts = PartsOf(text);
    parts.frames.SwapContents(*holder.frames);
    parts.paragraphs.SwapContents(*holder.paragraphs);
    parts.levelLists.SwapContents(*holder.levelLists);
    parts.lines.SwapContents(*holder.lines);
}

} // namespace

std::unique_ptr<TEXTUNDO> UndoImp::MakeSnapshot() const
{
    DuplicationContext context = SnapshotContext(m_text);
    // The copies share one record of their own, so that the snapshot can outlive what the text does next.
    std::shared_ptr<SHAREDDATA> shared = m_text.DuplicateSharedData(context);
    context.SetSharedDataForNewParagraphs(shared.get());
    std::unique_ptr<TEXTUNDO> snapshot = CopyParts(m_text, PartsOf(m_text), context, nullptr);
    snapshot->shared = std::move(shared);
    snapshot->farEastRules = Shared().farEastRules;
    return snapshot;
}

TEXTUNDO* UndoImp::GetGlobalUndo()
{
    try {
        return MakeSnapshot().release();
    } catch (const std::exception&) {
        return nullptr;
    }
}

TEXTUNDO* UndoImp::ExtractGlobalUndo()
{
    std::unique_ptr<TEXTUNDO> snapshot;
    try {
        DuplicationContext context = SnapshotContext(m_text);
        std::shared_ptr<SHAREDDATA> shared = m_text.DuplicateSharedData(context);
        snapshot = CopyParts(m_text, PartsOf(m_text), context, &m_text);
        snapshot->shared = std::move(shared);
    } catch (const std::exception&) {
        return nullptr;
    }

    // The copies go into the text and the text's own parts into the snapshot, which gives them a shared record of
    // their own: the text keeps its record.
    ExchangeParts(m_text, *snapshot);
    snapshot->lines->SetText(nullptr);
    if (snapshot->shared) {
        for (PARAGRAPH& paragraph : snapshot->paragraphs->All())
            paragraph.SetSharedData(*snapshot->shared);
    }
    m_text.BroadcastSharedData();
    snapshot->farEastRules = Shared().farEastRules;
    return snapshot.release();
}

TEXTUNDO* UndoImp::GlobalUndo(TEXTUNDO* snapshot)
{
    if (!snapshot || !snapshot->IsComplete())
        return nullptr;

    // Both copies are made first: should one fail, the text and the snapshot stay as they are.
    std::unique_ptr<TEXTUNDO> replaced;
    std::unique_ptr<TEXTUNDO> restored;
    try {
        replaced = MakeSnapshot();
        DuplicationContext context = SnapshotContext(m_text);
        restored = CopyParts(m_text, PartsOf(*snapshot), context, &m_text);
    } catch (const std::runtime_error&) {
        return nullptr;
    }

    ExchangeParts(m_text, *restored);
    m_text.BroadcastSharedData();
    // What the text held goes now, each paragraph leaving its list before the lists go.
    restored.reset();

    KeepSelectionInText();
    if (m_text.NumLines() > 0)
        m_text.SetRebreak(0, REBREAKTYPE::RebreakAll);
    DiscardGlobalUndo(snapshot);
    Stream().MarkChanged();
    return replaced.release();
}

void UndoImp::KeepSelectionInText() const
{
    SELECTION& selection = Stream().selection;
    const auto isValid = [&](CharIndex point) {
        CharIndex validated = point;
        m_text.ValidateCharIndex(validated, /*onePast=*/true, /*negativeIsEnd=*/false);
        return validated == point;
    };
    CharIndex caret = selection.GetMovableSelectionPoint();
    if (isValid(caret) && isValid(selection.GetFixedSelectionPoint()))
        return;
    m_text.ValidateCharIndex(caret, /*onePast=*/true, /*negativeIsEnd=*/false);
    selection.SetSelection(CharIndex(caret.paragraph, std::max(caret.character, 0)));
}

void UndoImp::GetUndoFEOptions(const TEXTUNDO* snapshot, TXT_FarEastRules* rules) const
{
    if (snapshot && rules)
        *rules = snapshot->farEastRules;
}

void UndoAPI::DiscardGlobalUndo(TEXTUNDO* snapshot)
{
    delete snapshot;
}
