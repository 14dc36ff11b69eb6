// The records of local undo: making and dropping them, counting them and naming them.

#include <algorithm>
#include <array>
#include <limits>
#include <stdexcept>
#include <string_view>

#include <BvnResources/Resources.h>

#include "core/SharedData.h"
#include "core/TextImp.h"
#include "core/TextInfo.h"
#include "edit/LocalUndoRecord.h"
#include "edit/UndoImp.h"

namespace {

using UNDOOPERATION = UndoAPI::UNDOOPERATION;

/// The most records that an edit keeps without host undo, once local undo is switched on.
constexpr int32_t kDefaultMaximum = 10;

/// The resource keys of the operations' names, from Typing on.
constexpr std::array<std::u16string_view, 38> kOperationNameKeys = {
    u"90506d54-552b-4be1-9e51-eab826b5ec14", u"80e48603-307c-4e7b-a5bd-cf8b7e296142",
    u"1bcf787b-77bb-493f-a8eb-ed6f47b63023", u"ce319305-fd1a-4eb2-baa1-d9465069c08d",
    u"562f6a6c-189f-41bb-8e12-e94d7a184f00", u"b9cfd6f8-20ae-4b7e-9c5b-4751220a679c",
    u"c870a1f2-2b90-4728-a933-1472b206a7eb", u"87087551-5f85-4a2f-affa-38110101b009",
    u"46da076f-138d-4e7e-91e9-0b88d7d65d0c", u"12fbf521-e5ed-434f-8e77-6d7cbb2dbf8e",
    u"922e5788-5223-4b45-a120-332ebb0c5817", u"2ad61b66-c1a6-45e2-9427-b74d34a5a960",
    u"2532c034-f7b1-4006-8b28-5695cd0535af", u"bce2caa9-87f5-4e7b-93f2-a1aa0c9a783a",
    u"45a626f0-e77c-4b75-9c29-08669dbf4c22", u"371c5daf-8465-4ba7-a9bb-aa76ebd9147f",
    u"b6c30827-efe6-40d1-9d73-dbdf49be7108", u"418fefdc-bc92-41be-83d2-73b2a02ee191",
    u"439b3ea5-d2e1-442f-acb1-c2571af45ff3", u"4bbe747e-fe68-44cd-bbe5-89ed1060d8ec",
    u"b1c4d0f4-a07a-4365-8dca-2a1f7d177d78", u"802f5341-4248-4cb9-b431-2c97b0daf4cd",
    u"b3689158-2064-4531-ace1-cf3cff98357d", u"f44a6a86-dc15-4b88-b33f-ba5314757ecc",
    u"9de2376b-be29-4236-adb3-3e99746a88ec", u"5675ea36-6415-4169-8b6e-38b7fc07bea2",
    u"a52cf0cf-35b2-4e99-927b-3b9a1e8a587e", u"0dfbcec7-6cd3-4438-b57b-af9a8e96869b",
    u"73b6c0ed-515d-4235-99df-d4a361229bc2", u"b4c8ccbd-2cb0-481b-b0a0-5ac89829ca00",
    u"894e7bff-6ec0-4320-aab5-ef1f6a25fb93", u"dc0f461f-ca8c-441d-b85d-9a064b7ccdd2",
    u"ae2ac883-1a67-4e78-8950-2dacdbc6f936", u"1f70b595-9297-42d6-9dea-ba18db266ee0",
    u"78c649b5-fe3d-4386-838e-cfb505b6df72", u"d11b2333-20f7-4e36-8df3-83bff417dc25",
    u"9bdcfaeb-b7f8-4193-a26e-3f1ebc4d7427", u"80fa546f-13b4-431f-88fe-9204cf74459d",
};

/// At most size - 1 units of the operation's display name and a terminator; empty for an operation without a name.
void CopyOperationName(char16_t* buffer, int32_t size, UNDOOPERATION operation)
{
    // Without room for the terminator nothing is written.
    if (!buffer || size < 1)
        return;
    const auto number = static_cast<size_t>(operation);
    // Numbers 1 to 38 map to keys 0 to 37. A negative value turns into a huge size_t and so falls
    // outside as well.
    const BvnPlatform::BvnStringT name = number >= 1 && number <= kOperationNameKeys.size()
                                             ? Framework::Resources::GetString(kOperationNameKeys[number - 1])
                                             : BvnPlatform::BvnStringT();
    // With a size of 4, a name of six units is cut to three and the terminator goes to buffer[3].
    const size_t length = std::min(name.size(), static_cast<size_t>(size) - 1);
    std::copy_n(name.data(), length, buffer);
    buffer[length] = u'\0';
}

int32_t CountAndName(const std::vector<std::unique_ptr<LOCALUNDORECORD>>& records, char16_t* buffer, int32_t size,
                     uint32_t index)
{
    if (records.empty()) {
        CopyOperationName(buffer, size, UNDOOPERATION::None);
        return 0;
    }
    // The index counts back from the latest record and stops at the oldest: with three records, 0
    // names records[2], and 2 or anything above names records[0].
    const size_t below = std::min<size_t>(index, records.size() - 1);
    CopyOperationName(buffer, size, records[records.size() - 1 - below]->operation);
    return static_cast<int32_t>(records.size());
}

} // namespace

UndoImp::TEXTLOCALUNDO::TEXTLOCALUNDO() = default;

// Defined here because destroying the records' unique_ptrs needs the complete LOCALUNDORECORD,
// which LocalUndoRecord.h supplies.
UndoImp::TEXTLOCALUNDO::~TEXTLOCALUNDO() = default;

UndoImp::UndoImp(TextImp& text) : BaseImp(text) {}

UndoImp::~UndoImp() = default;

bool UndoImp::DoesAppSupportUndoRedo() const
{
    return Info().initData.hostHasUndo;
}

// An existing stack is kept with its records, and only its maximum may change. A maximum below 1
// leaves the stack's current one in place.
bool UndoImp::CreateLocalUndoStack(int32_t maximum)
{
    if (!m_stack)
        m_stack = std::make_unique<TEXTLOCALUNDO>();
    if (maximum >= 1)
        m_stack->maximum = maximum;
    return true;
}

void UndoImp::DestroyLocalUndoStack()
{
    if (!m_stack)
        return;
    ClearLocalUndo();
    m_stack.reset();
}

// The stack is made or dropped only in the TextTool mode; in other modes just the flag changes.
// The tests compare with the old flag, so it must be stored last, and enabling twice does not
// reset the maximum.
bool UndoImp::EnableLocalUndo(bool enable)
{
    STREAMINFO& stream = Stream();
    bool result = true;
    if (m_text.GetEditMode() == EditMode::TextTool) {
        // Under host undo the stack and its records outlive the switching off.
        if (!enable && stream.localUndoEnabled && !DoesAppSupportUndoRedo())
            DestroyLocalUndoStack();
        if (enable && !stream.localUndoEnabled) {
            // The 0 for host undo is ignored by CreateLocalUndoStack, and Keep does not trim in
            // that case.
            stream.maxLocalUndoRecords = DoesAppSupportUndoRedo() ? 0 : kDefaultMaximum;
            result = CreateLocalUndoStack(stream.maxLocalUndoRecords);
        }
    }
    stream.localUndoEnabled = enable;
    return result;
}

bool UndoImp::LocalUndoEnabled() const
{
    // The flag alone is not enough: enabling in another edit mode sets it without making a stack.
    return Stream().localUndoEnabled && m_stack && Stream().localUndoSuspensions < 1;
}

// Suspensions are counted, so each call needs its own ResumeLocalUndo. After two calls, the first
// resume returns false and the second true.
void UndoImp::ForbidLocalUndo()
{
    int32_t& suspensions = Stream().localUndoSuspensions;
    // A count below zero is taken as zero, so that one call is enough to suspend.
    suspensions = std::max(suspensions, 0) + 1;
}

bool UndoImp::ResumeLocalUndo()
{
    int32_t& suspensions = Stream().localUndoSuspensions;
    // Resuming once too often stays at zero and does not cancel a later suspension.
    suspensions = std::max(suspensions - 1, 0);
    return suspensions < 1;
}

// Has no effect under host undo. A smaller maximum drops nothing at once; the surplus goes when
// Keep runs for the next record.
void UndoImp::SetMaxNumLocalUndo(int32_t maximum)
{
    if (DoesAppSupportUndoRedo())
        return;
    Stream().maxLocalUndoRecords = maximum;
    if (m_stack)
        m_stack->maximum = maximum;
}

void UndoImp::ResetCombineUndos()
{
    // Keeps just the next edit apart, since JoinsLatest allows joining again once it has read
    // this.
    if (m_stack)
        m_stack->combineAllowed = false;
}

void UndoImp::ClearLocalRedo()
{
    // Under host undo the redo records stay, also when ClearLocalUndo empties the undo side.
    if (!m_stack || DoesAppSupportUndoRedo())
        return;
    m_stack->redo.clear();
}

void UndoImp::ClearLocalUndo()
{
    if (!m_stack)
        return;
    ClearLocalRedo();
    m_stack->undo.clear();
}

int32_t UndoImp::NumLocalUndo(char16_t* buffer, int32_t size, uint32_t index) const
{
    // Without a stack the buffer is left untouched, whereas an empty stack writes an empty name to
    // it.
    return m_stack ? CountAndName(m_stack->undo, buffer, size, index) : 0;
}

int32_t UndoImp::NumLocalRedo(char16_t* buffer, int32_t size, uint32_t index) const
{
    return m_stack ? CountAndName(m_stack->redo, buffer, size, index) : 0;
}

// No stack gives None, but a stack with no records on the chosen side throws, so callers need to
// know that there is one.
UndoAPI::UNDOOPERATION UndoImp::GetOperationType(bool undo) const
{
    if (!m_stack)
        return UNDOOPERATION::None;
    const Records& records = undo ? m_stack->undo : m_stack->redo;
    if (records.empty())
        throw std::out_of_range("invalid vector subscript");
    return records.back()->operation;
}

// The meaning of which depends on the mode: under host undo it is a record's id and fromUndo is
// ignored; otherwise it is an index into the chosen side, where 0 is the oldest record.
bool UndoImp::DeleteStackElement(int32_t which, bool fromUndo)
{
    if (!m_stack)
        return false;
    const auto erase = [](Records& records, Records::iterator record) {
        records.erase(record);
        return true;
    };
    if (DoesAppSupportUndoRedo()) {
        Records& undo = m_stack->undo;
        // On the undo side an id is matched only against the oldest and the latest record. One in
        // between is not removed, and the search goes on to the redo side, where any position will
        // do.
        if (!undo.empty() && undo.front()->id == which)
            return erase(undo, undo.begin());
        if (!undo.empty() && undo.back()->id == which)
            return erase(undo, undo.end() - 1);
        Records& redo = m_stack->redo;
        const auto found = std::ranges::find(redo, which, [](const auto& record) { return record->id; });
        return found != redo.end() && erase(redo, found);
    }
    Records& records = fromUndo ? m_stack->undo : m_stack->redo;
    if (which < 0 || which >= std::ssize(records))
        return false;
    return erase(records, records.begin() + which);
}

namespace {

// A group's record holds a stack of its own, possibly with further groups in it, so the recursion
// reaches the copies at any depth.
void PointAt(const std::vector<std::unique_ptr<LOCALUNDORECORD>>& records, SHAREDDATA& shared)
{
    for (const auto& record : records) {
        for (PARAGRAPH& paragraph : record->paragraphs.All())
            paragraph.SetSharedData(shared);
        if (record->group) {
            PointAt(record->group->undo, shared);
            PointAt(record->group->redo, shared);
        }
    }
}

} // namespace

// The copied paragraphs lie outside the text's own array, so new shared data has to be handed to
// them separately.
void UndoImp::BroadcastSharedDataToLocalUndo()
{
    if (!m_stack)
        return;
    PointAt(m_stack->undo, Shared());
    PointAt(m_stack->redo, Shared());
}

void UndoImp::NotifyAdding(const LOCALUNDORECORD& record) const
{
    // The edits within a group are not announced one by one; the group's own record is, when Keep
    // runs for it on the outer stack.
    if (!DoesAppSupportUndoRedo() || !m_notifier || IsInGroupUndo())
        return;
    std::array<char16_t, ILocalUndoNotifier::kNameBufferSize> name{};
    CopyOperationName(name.data(), static_cast<int32_t>(name.size()), record.operation);
    // The id passed on is the one by which DeleteStackElement finds the record under host undo.
    m_notifier->OnAddingUndo(m_text, Info().initData.document, record.id, name.data());
}

void UndoImp::Notify(int32_t id, bool undone) const
{
    if (!DoesAppSupportUndoRedo() || !m_notifier || IsInGroupUndo())
        return;
    if (undone)
        m_notifier->OnUndo(m_text, Info().initData.document, id);
    else
        m_notifier->OnRedo(m_text, Info().initData.document, id);
}
