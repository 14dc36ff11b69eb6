// Undoing and redoing local undo records. Each undo keeps a reverse record of what it replaced, so that undo and redo
// alternate without limit.

#include <algorithm>
#include <optional>

#include <BvnTransient/CaretHider.h>
#include <QmkTxt/DuplicationContext.h>

#include "core/TextImp.h"
#include "edit/LocalUndoRecord.h"
#include "edit/UndoImp.h"
#include "format/LineArray.h"

namespace {

using UNDOOPERATION = UndoAPI::UNDOOPERATION;

/// What the host does and undoes itself: the records are only handed from one vector to the other.
bool IsHostsOperation(UNDOOPERATION operation)
{
    return operation == UNDOOPERATION::EditFrame || operation == UNDOOPERATION::HostEditText ||
           operation == UNDOOPERATION::HostEditObject;
}

/// Undoing an edit that added paragraphs removes them, and the reverse record then adds them again.
LocalUndoKind ReverseKind(LocalUndoKind kind)
{
    switch (kind) {
    case LocalUndoKind::ParagraphsRemoved:
        return LocalUndoKind::ParagraphsAdded;
    case LocalUndoKind::ParagraphsAdded:
        return LocalUndoKind::ParagraphsRemoved;
    default:
        return kind;
    }
}

/// The record that takes the text back to how it is now: of the same operation, extent and id, with the selection
/// and the insert attributes that wait for typing. What it keeps of the text is copied into it when the record is
/// performed.
std::unique_ptr<LOCALUNDORECORD> ReverseOf(TextImp& text, const LOCALUNDORECORD& record)
{
    const STREAMINFO& stream = text.GetStreamInfo();
    auto reverse = std::make_unique<LOCALUNDORECORD>(text, record.operation, ReverseKind(record.kind), record.id,
                                                     stream.selection);
    if (stream.insertAttributesPending)
        reverse->insertAttributes = std::make_unique<TXT_Attributes>(stream.insertAttributes);
    reverse->count = record.count;
    reverse->at = record.at;
    return reverse;
}

/// The last paragraph of the record's range as the text stands before the record is put back.
int32_t CurrentLastParagraph(const LOCALUNDORECORD& record)
{
    const int32_t last = record.paragraphRange.last;
    switch (record.kind) {
    case LocalUndoKind::ParagraphsAdded:
        return last + record.count;
    case LocalUndoKind::ParagraphsRemoved:
        return last - record.count;
    default:
        return last;
    }
}

/// The first line of the frame or of a later one; -1, which stands for all lines, when none has any.
int32_t FirstLineFrom(const TextImp& text, int32_t frame)
{
    for (; frame < text.NumFrames(); ++frame) {
        if (const auto lines = text._Lines().GetFirstAndLastLinesInFrame(frame, QmkTxt::LineScope::All))
            return lines->first;
    }
    return QmkTxt::kNoIndex;
}

/// While it lives, the undo facet counts as being in a group.
class GroupScope
{
public:
    explicit GroupScope(int32_t& depth) : m_depth(depth) { ++m_depth; }
    GroupScope(const GroupScope&) = delete;
    GroupScope& operator=(const GroupScope&) = delete;
    ~GroupScope() { --m_depth; }

private:
    int32_t& m_depth;
};

} // namespace

bool UndoImp::Fits(const LOCALUNDORECORD& record) const
{
    if (record.kind == LocalUndoKind::SelectionOnly || record.kind == LocalUndoKind::Group)
        return true;
    if (record.ChangesFrames()) {
        const CopiedRange& range = record.frameRange;
        return range.IsEmpty() || (range.first >= 0 && range.last < m_text.NumFrames() &&
                                   record.frames.GetSize() == range.last - range.first + 1);
    }
    const int32_t count = m_text.NumParagraphs();
    // The paragraphs taken out or put in are checked even when the record holds no copies.
    const bool removable = record.kind != LocalUndoKind::ParagraphsAdded ||
                           (record.at >= 0 && record.at + record.count <= count);
    const bool insertable = record.kind != LocalUndoKind::ParagraphsRemoved || (record.at >= 0 && record.at <= count);
    if (!removable || !insertable)
        return false;
    const CopiedRange& range = record.paragraphRange;
    if (range.IsEmpty())
        return true;
    const bool copiesMatch = record.paragraphs.GetSize() == range.last - range.first + 1;
    return range.first >= 0 && copiesMatch && CurrentLastParagraph(record) < count;
}

bool UndoImp::CopyCurrentState(const LOCALUNDORECORD& from, LOCALUNDORECORD& reverse)
{
    if (from.kind == LocalUndoKind::SelectionOnly)
        return true;
    if (from.ChangesFrames())
        return from.frameRange.IsEmpty() || CopyFrames(reverse, from.frameRange.first, from.frameRange.last);
    const int32_t first = from.paragraphRange.first;
    const int32_t last = CurrentLastParagraph(from);
    if (from.paragraphRange.IsEmpty() || first > last)
        return true;
    QmkTxt::DuplicationContext context = LocalUndoBackupContext(m_text);
    return CopyParagraphs(reverse, first, last, context) && BackupLevelListsDependencies(reverse, context);
}

void UndoImp::RestoreFrames(LOCALUNDORECORD& record) const
{
    FRAMEARRAY& frames = m_text._Frames();
    const CopiedRange& range = record.frameRange;
    if (range.IsEmpty())
        return;
    // Each frame goes back to its own place in the chain.
    for (int32_t i = range.first; i <= range.last; ++i) {
        frames.RemoveAndFree(i);
        frames.Insert(i, record.frames.Remove(0));
    }
    m_text.SetRebreak(FirstLineFrom(m_text, range.first), REBREAKTYPE::RebreakAll);
}

void UndoImp::RestoreParagraphs(LOCALUNDORECORD& record) const
{
    const CopiedRange& range = record.paragraphRange;
    PARAGRAPHARRAY& paragraphs = m_text._Paragraphs();
    {
        // The lists come back with their numbers; those that go need none.
        const QmkTxt::DeferredRenumbering deferred(m_text._LevelLists());
        if (record.kind == LocalUndoKind::ParagraphsRemoved) {
            for (int32_t i = 0; i < record.count; ++i)
                paragraphs.InsertAt(record.at + i, std::make_unique<PARAGRAPH>(m_text, m_text.DetermineDefaultLang()),
                                    BulletUpdate::No);
        } else if (record.kind == LocalUndoKind::ParagraphsAdded) {
            paragraphs.RemoveRange(record.at, record.count);
        }
        for (int32_t i = range.last; !range.IsEmpty() && i >= range.first; --i)
            paragraphs.ReplaceAt(i, record.paragraphs.TakeAt(i - range.first));
        m_text._LevelLists().AdoptAll(std::move(record.levelLists));
    }
    if (!range.IsEmpty())
        m_text.SetRebreak(m_text.CurrentLine({range.first, 0}, QmkTxt::LineScope::All), REBREAKTYPE::RebreakAll);
}

void UndoImp::RestoreSelection(const LOCALUNDORECORD& record) const
{
    SELECTION& selection = Stream().selection;
    selection = record.selection;
    // A record may be older than the text it is put back into.
    const int32_t count = m_text.NumParagraphs();
    if (count == 0)
        return;
    const auto clamped = [&](QmkTxt::CharIndex point) {
        point.paragraph = std::clamp(point.paragraph, 0, count - 1);
        point.character = std::clamp(point.character, 0, m_text.NumCharacters(point.paragraph));
        return point;
    };
    const QmkTxt::CharIndex fixed = clamped(selection.GetFixedSelectionPoint());
    const QmkTxt::CharIndex movable = clamped(selection.GetMovableSelectionPoint());
    if (fixed != selection.GetFixedSelectionPoint() || movable != selection.GetMovableSelectionPoint())
        selection.SetSelection(QmkTxt::CharRange(fixed, movable));
}

void UndoImp::RestoreInsertAttributes(const LOCALUNDORECORD& record) const
{
    STREAMINFO& stream = Stream();
    if (stream.insertAttributesPending) {
        stream.insertAttributes.Clear();
        stream.insertAttributesPending = false;
        stream.keyboardChanged = false;
    }
    if (record.insertAttributes) {
        stream.insertAttributes = *record.insertAttributes;
        stream.insertAttributesPending = true;
        stream.insertAttributesStale = true;
    }
}

bool UndoImp::PerformGroup(TEXTLOCALUNDO& group, bool undo)
{
    const GroupScope scope(m_groupDepth);
    Records& from = undo ? group.undo : group.redo;
    Records& to = undo ? group.redo : group.undo;
    int32_t done = 0;
    for (; !from.empty(); ++done) {
        if (PerformLocalUndoRedo(from, to, undo) == 0) {
            // A group changes whole or not at all: what was done of it is taken back.
            for (; done > 0 && PerformLocalUndoRedo(to, from, !undo) != 0; --done) {}
            return false;
        }
    }
    return true;
}

void UndoImp::Restore(LOCALUNDORECORD& record) const
{
    if (record.ChangesFrames())
        RestoreFrames(record);
    else if (record.kind != LocalUndoKind::SelectionOnly && record.kind != LocalUndoKind::Group)
        RestoreParagraphs(record);
    // A group leaves the selection that its last record put back: the one it closed with may lie in paragraphs that
    // are gone now.
    if (record.kind != LocalUndoKind::Group)
        RestoreSelection(record);
    RestoreInsertAttributes(record);
}

int32_t UndoImp::PerformLocalUndoRedo(Records& from, Records& to, bool undo)
{
    if (from.empty())
        return 0;
    // Whatever the outcome, the text counts as changed and the keyboard follows the selection.
    struct Aftermath
    {
        TextImp& text;
        ~Aftermath()
        {
            text.GetStreamInfo().MarkChanged();
            text.UpdateInputLanguageOnSelChange();
        }
    } aftermath{m_text};

    LOCALUNDORECORD& record = *from.back();
    const int32_t id = record.id;
    std::unique_ptr<LOCALUNDORECORD> reverse = ReverseOf(m_text, record);
    if (!Fits(record))
        return 0;
    if (record.kind == LocalUndoKind::Group) {
        if (!PerformGroup(*record.group, undo))
            return 0;
        reverse->group = std::move(record.group);
    } else if (!CopyCurrentState(record, *reverse)) {
        return 0;
    }
    to.push_back(std::move(reverse));
    Restore(record);
    from.pop_back();
    Notify(id, undo);
    return id;
}

int32_t UndoImp::MoveOnly(Records& from, Records& to, bool undo)
{
    const int32_t id = from.back()->id;
    to.push_back(std::move(from.back()));
    from.pop_back();
    Notify(id, undo);
    return id;
}

int32_t UndoImp::PublicUndoRedo(UNDOOPERATION& operation, bool undo)
{
    if (!m_stack || !LocalUndoEnabled())
        return 0;
    Records& from = undo ? m_stack->undo : m_stack->redo;
    Records& to = undo ? m_stack->redo : m_stack->undo;
    if (from.empty())
        return 0;
    operation = from.back()->operation;
    if (IsHostsOperation(operation))
        return MoveOnly(from, to, undo);
    std::optional<WCaretHider> hider;
    if (undo && operation == UNDOOPERATION::TypeSize)
        hider.emplace();
    return PerformLocalUndoRedo(from, to, undo);
}

int32_t UndoImp::LocalUndo(UNDOOPERATION& operation)
{
    return PublicUndoRedo(operation, true);
}

int32_t UndoImp::LocalRedo(UNDOOPERATION& operation)
{
    return PublicUndoRedo(operation, false);
}

bool UndoImp::LocalUndo()
{
    return m_stack && PerformLocalUndoRedo(m_stack->undo, m_stack->redo, true) != 0;
}

bool UndoImp::LocalRedo()
{
    return m_stack && PerformLocalUndoRedo(m_stack->redo, m_stack->undo, false) != 0;
}
