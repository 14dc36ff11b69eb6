// Recording local undo: the copies that an edit keeps of what it is about to change.

#include <algorithm>
#include <limits>

#include <QmkTxt/DuplicationContext.h>

#include "core/TextImp.h"
#include "edit/LocalUndoRecord.h"
#include "edit/UndoImp.h"

namespace {

using UNDOOPERATION = UndoAPI::UNDOOPERATION;

/// A group takes any number of records.
constexpr int32_t kGroupMaximum = std::numeric_limits<int32_t>::max();

/// Spell assist passes over the word at the caret while the latest edit was one of these.
bool IsTypingOperation(UNDOOPERATION operation)
{
    return operation == UNDOOPERATION::Typing || operation == UNDOOPERATION::DeleteInParagraph ||
           operation == UNDOOPERATION::TypeAssist;
}

/// Edits that run on, such as typing, join the record of the one before.
bool ShouldCombineUndos(UNDOOPERATION previous, UNDOOPERATION next)
{
    using enum UNDOOPERATION;
    // Typing and deleting join each other in either order. TypeAssist is left out, although
    // IsTypingOperation counts it as typing.
    const auto isTypingOrDeleting = [](UNDOOPERATION operation) {
        return operation == Typing || operation == DeleteInParagraph;
    };
    if (isTypingOrDeleting(previous) && isTypingOrDeleting(next))
        return true;
    // Outside typing, an edit joins only a record of its own operation: a Select after a Select
    // joins, a MoveCaret after a Select starts a new record.
    return previous == next && (next == Select || next == MoveCaret || next == ApplyStyle || next == Kerning);
}

} // namespace

QmkTxt::DuplicationContext LocalUndoBackupContext(TextImp& text)
{
    using namespace QmkTxt;
    return DuplicationContext(text, &text,
                              {.preserveFittedTextInfo = EPreserveFittedTextInfo::Yes,
                               .duplicateParagraphLevel = EDuplicateParagraphLevel::Yes,
                               .onlyDuplicateLevelListIndirectly = EOnlyDuplicateLevelListIndirectly::Yes});
}

bool UndoImp::JoinsLatest(int32_t operation, LocalUndoKind kind, int32_t noCombine)
{
    if (m_stack->undo.empty())
        return false;
    // An edit that adds or removes paragraphs gets a record of its own, as a record has room for
    // just one count and one place.
    const bool joins = noCombine == 0 && m_stack->combineAllowed &&
                       ShouldCombineUndos(m_stack->undo.back()->operation, static_cast<UNDOOPERATION>(operation)) &&
                       kind != LocalUndoKind::ParagraphsRemoved && kind != LocalUndoKind::ParagraphsAdded;
    // The ban on joining lasts for one edit. It is lifted after the test above has read it, so
    // this must run once per recorded edit.
    m_stack->combineAllowed = true;
    return joins;
}

bool UndoImp::CopyFrames(LOCALUNDORECORD& record, int32_t first, int32_t last) const
{
    // The range is checked whole before anything is copied, so a bad one leaves the record as it
    // was.
    if (first < 0 || first > last || last >= m_text.NumFrames())
        return false;
    for (int32_t i = first; i <= last; ++i) {
        FRAMEDATA copy(m_text.Frame(i));
        record.frames.BasicInsert(record.frames.GetSize(), copy);
        record.frameRange.Widen(i);
    }
    return true;
}

// Grows the record's copies until they take in first to last. A failed duplication returns at once
// and leaves the record partly grown, so the caller must then drop it.
bool UndoImp::CopyParagraphs(LOCALUNDORECORD& record, int32_t first, int32_t last,
                             QmkTxt::DuplicationContext& context) const
{
    const auto copyOf = [&](int32_t index) {
        return std::unique_ptr<PARAGRAPH>(context.FindOrDuplicateMappedInstance(&m_text._Paragraph(index)));
    };
    const auto take = [&](int32_t index, int32_t at) {
        std::unique_ptr<PARAGRAPH> copy = copyOf(index);
        if (!copy)
            return false;
        record.paragraphs.InsertAt(at, std::move(copy), BulletUpdate::No);
        record.paragraphRange.Widen(index);
        return true;
    };

    // The copies form one unbroken run in text order, so the copy of paragraph i sits at i -
    // range.first. If 4 to 5 are held and 2 to 7 are asked for, 3 and then 2 go in at the front,
    // then 6 and 7 at the end.
    CopiedRange& range = record.paragraphRange;
    if (range.IsEmpty()) {
        for (int32_t i = first; i <= last; ++i) {
            if (!take(i, record.paragraphs.GetSize()))
                return false;
        }
        return true;
    }
    // What the record holds already stays as it was before its first edit.
    for (int32_t i = range.first - 1; i >= first; --i) {
        if (!take(i, 0))
            return false;
    }
    // Starting right after the held run also fills a gap: with 4 to 5 held and 8 to 9 asked for, 6
    // and 7 are copied too.
    for (int32_t i = range.last + 1; i <= last; ++i) {
        if (!take(i, record.paragraphs.GetSize()))
            return false;
    }
    return true;
}

// Paragraphs numbered in one list must be copied together. Each pass widens the range to the
// paragraphs of the lists that already have a copy in the context; copying those may reach further
// lists, so passes repeat until the range stops growing. If paragraph 3 shares its list with 1 and
// 6, the range becomes 1 to 6, and a list met at 5 may then carry it on to 9.
bool UndoImp::BackupLevelListsDependencies(LOCALUNDORECORD& record, QmkTxt::DuplicationContext& context) const
{
    const QmkTxt::LEVELLISTARRAY& lists = m_text._LevelLists();
    while (true) {
        CopiedRange wanted = record.paragraphRange;
        bool concerned = false;
        for (int32_t i = 0; i < lists.GetCount(); ++i) {
            const QmkTxt::LEVELLIST& list = lists.GetAt(i);
            if (!context.FindMappedInstance(&list))
                continue;
            for (int32_t entry = 0; entry < list.GetCount(); ++entry) {
                const PARAGRAPH* paragraph = list.GetAt(entry)._GetParagraph();
                // Entries without a paragraph, or whose paragraph has no index in the text, do not
                // widen the range.
                const int32_t index = paragraph ? m_text.ParagraphIndex(*paragraph, false) : QmkTxt::kNoIndex;
                if (index >= 0) {
                    wanted.Widen(index);
                    concerned = true;
                }
            }
        }
        if (record.operation == UNDOOPERATION::List) {
            // A change of list settings may join the neighbours' lists.
            for (const int32_t neighbour : {record.paragraphRange.first - 1, record.paragraphRange.last + 1}) {
                // The neighbours are those of the grown range, so successive passes move outward
                // until they meet a paragraph without a level or an end of the text.
                if (neighbour >= 0 && neighbour < m_text.NumParagraphs() && m_text._Paragraph(neighbour).Level()) {
                    wanted.Widen(neighbour);
                    concerned = true;
                }
            }
        }
        // The wanted range started as the record's own, so it is contained only if nothing widened
        // it.
        if (!concerned || record.paragraphRange.Contains(wanted.first, wanted.last))
            break;
        if (!CopyParagraphs(record, wanted.first, wanted.last, context))
            return false;
    }
    // A record that an edit joins already owns its copy of the list array. Otherwise the record
    // takes over the copy from the context, if there is one.
    if (!record.levelLists)
        record.levelLists.reset(context.FindMappedInstance(&m_text._LevelLists()));
    return true;
}

// Expects the new record to be on the stack already, as the latest.
void UndoImp::Keep()
{
    Records& undo = m_stack->undo;
    NotifyAdding(*undo.back());
    // Even a stack without a maximum keeps its latest record.
    const auto kept = static_cast<size_t>(std::max(m_stack->maximum, 1));
    // With 10 to keep and 11 records, the oldest one goes. Under host undo nothing is trimmed
    // here.
    if (!DoesAppSupportUndoRedo() && undo.size() > kept)
        undo.erase(undo.begin(), undo.end() - static_cast<std::ptrdiff_t>(kept));
}

void UndoImp::Fail(bool extending)
{
    // The joined record may hold only part of the new copies, so it goes as a whole. A fresh
    // record was not yet on the stack.
    if (extending)
        m_stack->undo.pop_back();
    // What is older can no longer be undone in order.
    if (!DoesAppSupportUndoRedo()) {
        m_stack->redo.clear();
        m_stack->undo.clear();
    }
}

bool UndoImp::CopyParagraphsBeforeEdit(LOCALUNDORECORD& record, int32_t first, int32_t last)
{
    if (first < 0 || first > last || last >= m_text.NumParagraphs())
        return false;
    QmkTxt::DuplicationContext context = LocalUndoBackupContext(m_text);
    // Mapped before any paragraph is copied, so that new copies join the list array that the
    // record already owns instead of a second one.
    if (record.levelLists)
        context.MapInstance(&m_text._LevelLists(), record.levelLists.get());
    const STREAMINFO& stream = Stream();
    // When edits join, the attributes from the earliest one that had any pending are kept.
    if (stream.insertAttributesPending && !record.insertAttributes)
        record.insertAttributes = std::make_unique<TXT_Attributes>(stream.insertAttributes);
    // The first paragraph stays and the change lies after it: first 2 and last 5 give a count of 3
    // at index 3. Equal indexes still count as one paragraph.
    if (record.ChangesParagraphCount()) {
        record.count = std::max(last - first, 1);
        record.at = first + 1;
    }
    // The order matters: the lists to follow are known only once copying the paragraphs has put
    // their copies in the context.
    return CopyParagraphs(record, first, last, context) && BackupLevelListsDependencies(record, context);
}

// To be called before the edit, while the text still holds what is to be copied. False means that
// no record covers the edit.
bool UndoImp::RecordLocalUndo(int32_t operation, int32_t kind, int32_t firstParagraph, int32_t lastParagraph,
                              int32_t firstFrame, int32_t lastFrame, int32_t noCombine)
{
    const auto recordOperation = static_cast<UNDOOPERATION>(operation);
    const auto recordKind = static_cast<LocalUndoKind>(kind);
    STREAMINFO& stream = Stream();
    // Set even when local undo is off, since it describes the edit and not the record.
    stream.typing = IsTypingOperation(recordOperation);
    if (!LocalUndoEnabled())
        return false;
    // Nothing is stored for these, but they end a run: typing after one starts a new record.
    if (recordKind == LocalUndoKind::SelectionOnly || recordKind == LocalUndoKind::Group) {
        m_stack->combineAllowed = false;
        return true;
    }

    const SELECTION& selection = stream.selection;
    // A negative index stands for that end of the selection.
    const int32_t first = firstParagraph >= 0 ? firstParagraph : selection.GetSelectionStart().paragraph;
    const int32_t last = lastParagraph >= 0 ? lastParagraph : selection.GetSelectionEnd().paragraph;

    LOCALUNDORECORD* latest = JoinsLatest(operation, recordKind, noCombine) ? m_stack->undo.back().get() : nullptr;
    std::unique_ptr<LOCALUNDORECORD> fresh;
    if (!latest)
        fresh = std::make_unique<LOCALUNDORECORD>(m_text, recordOperation, recordKind, m_nextID++, selection);
    LOCALUNDORECORD& record = latest ? *latest : *fresh;

    const bool copied = record.ChangesFrames() ? CopyFrames(record, firstFrame, lastFrame)
                                               : CopyParagraphsBeforeEdit(record, first, last);
    if (!copied) {
        Fail(latest != nullptr);
        return false;
    }

    // A fresh record goes on the stack only once its copies are complete, so a failed one never
    // shows up there.
    if (fresh) {
        m_stack->undo.push_back(std::move(fresh));
        Keep();
    }
    // A joined edit changes the text as well, so it also makes the redo records out of date.
    ClearLocalRedo();
    return true;
}

// The record goes whole, along with the edits that have joined it.
void UndoImp::DiscardLatestRecord()
{
    if (m_stack && !m_stack->undo.empty())
        m_stack->undo.pop_back();
}

bool UndoImp::RecordParagraphsChange(UNDOOPERATION operation, int32_t firstParagraph, int32_t lastParagraph)
{
    return RecordLocalUndo(static_cast<int32_t>(operation), static_cast<int32_t>(LocalUndoKind::ParagraphsChanged),
                           firstParagraph, lastParagraph, QmkTxt::kNoIndex, QmkTxt::kNoIndex, kMayCombine);
}

bool UndoImp::RecordLocalUndo(UNDOOPERATION operation, std::unique_ptr<TEXTLOCALUNDO> group)
{
    // Only the stack is needed here. A suspension of local undo does not lose a group that was
    // already recorded.
    if (!m_stack || !group)
        return false;
    auto record =
        std::make_unique<LOCALUNDORECORD>(m_text, operation, LocalUndoKind::Group, m_nextID++, Stream().selection);
    record->group = std::move(group);
    m_stack->undo.push_back(std::move(record));
    Keep();
    ClearLocalRedo();
    return true;
}

// Sets the current stack aside as the token and records into an empty one. The caller owns the
// token and must hand it to EndGroupUndoRecord, or the earlier records are lost with it. A null
// token means that no group was begun.
std::unique_ptr<UndoImp::TEXTLOCALUNDO> UndoImp::BeginGroupUndoRecord()
{
    if (!LocalUndoEnabled())
        return nullptr;
    std::unique_ptr<TEXTLOCALUNDO> token = std::move(m_stack);
    m_stack = std::make_unique<TEXTLOCALUNDO>();
    m_stack->maximum = kGroupMaximum;
    ++m_groupDepth;
    return token;
}

bool UndoImp::EndGroupUndoRecord(std::unique_ptr<TEXTLOCALUNDO> token, UNDOOPERATION operation)
{
    if (!token)
        return false;
    // The outer stack has to be back before the group is recorded, as the group becomes a single
    // record on it. For nested groups, that outer stack is the enclosing group's.
    std::unique_ptr<TEXTLOCALUNDO> group = std::exchange(m_stack, std::move(token));
    m_groupDepth = std::max(m_groupDepth - 1, 0);
    // A group in which nothing was recorded changed nothing, and is no step to undo.
    if (group->undo.empty())
        return false;
    return RecordLocalUndo(operation, std::move(group));
}
