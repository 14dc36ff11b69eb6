#pragma once

#include <memory>
#include <span>
#include <vector>

#include <QmkTxt/UndoAPI.h>

#include "core/BaseImp.h"

struct LOCALUNDORECORD;

namespace QmkTxt {
class DuplicationContext;
}

/// What a record of local undo holds.
enum class LocalUndoKind : int32_t
{
    /// Only the selection; such a call keeps the next edit from joining the latest record.
    SelectionOnly = 0,
    ParagraphsChanged = 1,
    /// The edit removes paragraphs, which undoing it makes again.
    ParagraphsRemoved = 2,
    /// The edit adds paragraphs, which undoing it removes.
    ParagraphsAdded = 3,
    /// The records of a group of edits.
    Group = 4,
};

class UndoImp final : public UndoAPI, private BaseImp
{
public:
    using UNDOOPERATION = UndoAPI::UNDOOPERATION;

    /// The records of a text, or of a group of edits.
    struct TEXTLOCALUNDO
    {
        TEXTLOCALUNDO();
        ~TEXTLOCALUNDO();

        /// Oldest first: the last is undone (redone) next.
        std::vector<std::unique_ptr<LOCALUNDORECORD>> undo;
        std::vector<std::unique_ptr<LOCALUNDORECORD>> redo;
        /// The most records kept without host undo.
        int32_t maximum = 0;
        /// Cleared for exactly one record, which then starts anew.
        bool combineAllowed = true;
    };

    explicit UndoImp(TextImp& text);
    ~UndoImp();

    // The host's interface.

    bool EnableLocalUndo(bool enable) override;
    bool LocalUndoEnabled() const override;
    void ForbidLocalUndo() override;
    bool ResumeLocalUndo() override;
    int32_t LocalUndo(UNDOOPERATION& operation) override;
    int32_t LocalRedo(UNDOOPERATION& operation) override;
    void SetNotifier(ILocalUndoNotifier* notifier) override { m_notifier = notifier; }
    int32_t NumLocalUndo(char16_t* buffer, int32_t size, uint32_t index) const override;
    int32_t NumLocalRedo(char16_t* buffer, int32_t size, uint32_t index) const override;
    bool DeleteStackElement(int32_t which, bool fromUndo) override;
    bool DoesAppSupportUndoRedo() const override;
    void ResetCombineUndos() override;
    UNDOOPERATION GetOperationType(bool undo) const override;
    TEXTUNDO* GetGlobalUndo() override;
    TEXTUNDO* ExtractGlobalUndo() override;
    TEXTUNDO* GlobalUndo(TEXTUNDO* snapshot) override;
    void GetUndoFEOptions(const TEXTUNDO* snapshot, TXT_FarEastRules* rules) const override;

    // The stack.

    /// Sets the maximum when it is at least 1. True when there is a stack.
    bool CreateLocalUndoStack(int32_t maximum);
    void DestroyLocalUndoStack();
    /// Without host undo only.
    void SetMaxNumLocalUndo(int32_t maximum);
    /// Without host undo only: with it, the host decides how long redo records live.
    void ClearLocalRedo();
    void ClearLocalUndo();
    bool IsInGroupUndo() const { return m_groupDepth > 0; }
    /// Points the paragraphs of the undo and redo records at the text's shared record.
    void BroadcastSharedDataToLocalUndo();

    // Recording.

    /// For RecordLocalUndo: a paragraph given as this is the selection's bound.
    static constexpr int32_t kSelectionBound = -1;
    /// For RecordLocalUndo's noCombine: whether the record may join the latest one of its operation.
    static constexpr int32_t kMayCombine = 0;
    static constexpr int32_t kNeverCombine = 1;

    /// Keeps the paragraphs (or, for frame operations, the frames) that an edit of this operation is about to change.
    /// A negative paragraph stands for the selection's bound. True when it was recorded, or when the kind only asks
    /// that the next edit start a record of its own.
    bool RecordLocalUndo(int32_t operation, int32_t kind, int32_t firstParagraph, int32_t lastParagraph,
                         int32_t firstFrame, int32_t lastFrame, int32_t noCombine);
    /// Keeps the paragraphs that an edit of this operation is about to change, in a record that may join the latest
    /// one of its operation.
    bool RecordParagraphsChange(UNDOOPERATION operation, int32_t firstParagraph, int32_t lastParagraph);
    /// Takes back the latest record, for an edit that could not be made after all.
    void DiscardLatestRecord();
    /// Makes one record of the group's records. The group's records go with it, also when it fails.
    bool RecordLocalUndo(UNDOOPERATION operation, std::unique_ptr<TEXTLOCALUNDO> group);
    /// The records made until the end go into a group. Null, and no group, while nothing is recorded.
    [[nodiscard]] std::unique_ptr<TEXTLOCALUNDO> BeginGroupUndoRecord();
    /// Ends the group that the token began; false for a null token.
    bool EndGroupUndoRecord(std::unique_ptr<TEXTLOCALUNDO> token, UNDOOPERATION operation);

    // Undo and redo, whatever the operation.

    bool LocalUndo();
    bool LocalRedo();

private:
    using Records = std::vector<std::unique_ptr<LOCALUNDORECORD>>;

    void Notify(int32_t id, bool undone) const;
    void NotifyAdding(const LOCALUNDORECORD& record) const;
    /// Announces and trims after a new record went on the undo vector.
    void Keep();
    /// Whether the latest record takes this edit in. Re-arms joining.
    bool JoinsLatest(int32_t operation, LocalUndoKind kind, int32_t noCombine);
    void Fail(bool extending);

    bool CopyFrames(LOCALUNDORECORD& record, int32_t first, int32_t last) const;
    bool CopyParagraphs(LOCALUNDORECORD& record, int32_t first, int32_t last, QmkTxt::DuplicationContext& context) const;
    /// Keeps in the record the paragraphs as they are before the edit, with the numbered lists that they touch and
    /// the insert attributes that wait for typing. False where they are not all in the text, or a copy failed.
    bool CopyParagraphsBeforeEdit(LOCALUNDORECORD& record, int32_t first, int32_t last);
    /// Widens the copied range until every numbered list that it touches lies in it whole.
    bool BackupLevelListsDependencies(LOCALUNDORECORD& record, QmkTxt::DuplicationContext& context) const;
    /// Copies what the record's paragraphs are now, as those of the reverse record.
    bool CopyCurrentState(const LOCALUNDORECORD& from, LOCALUNDORECORD& reverse);
    bool Fits(const LOCALUNDORECORD& record) const;

    int32_t PerformLocalUndoRedo(Records& from, Records& to, bool undo);
    /// Undoes or redoes all records of a group.
    bool PerformGroup(TEXTLOCALUNDO& group, bool undo);
    void RestoreFrames(LOCALUNDORECORD& record) const;
    void RestoreParagraphs(LOCALUNDORECORD& record) const;
    void RestoreSelection(const LOCALUNDORECORD& record) const;
    void RestoreInsertAttributes(const LOCALUNDORECORD& record) const;
    /// Puts back what the record keeps: its frames or paragraphs, its selection and its insert attributes.
    void Restore(LOCALUNDORECORD& record) const;
    /// The records that are only moved: the host does and undoes their edits.
    int32_t MoveOnly(Records& from, Records& to, bool undo);
    int32_t PublicUndoRedo(UNDOOPERATION& operation, bool undo);

    /// Copies of everything that describes the text; std::runtime_error when one cannot be made.
    std::unique_ptr<TEXTUNDO> MakeSnapshot() const;
    /// After a restore the selection must lie in the restored text.
    void KeepSelectionInText() const;

    std::unique_ptr<TEXTLOCALUNDO> m_stack;
    ILocalUndoNotifier* m_notifier = nullptr;
    /// Groups being recorded, undone or redone.
    int32_t m_groupDepth = 0;
    int32_t m_nextID = 1;
};

/// Nothing is recorded while it lasts.
class ForbiddenLocalUndo
{
public:
    explicit ForbiddenLocalUndo(UndoAPI& undo) : m_undo(undo) { m_undo.ForbidLocalUndo(); }
    ForbiddenLocalUndo(const ForbiddenLocalUndo&) = delete;
    ForbiddenLocalUndo& operator=(const ForbiddenLocalUndo&) = delete;
    ~ForbiddenLocalUndo() { m_undo.ResumeLocalUndo(); }

private:
    UndoAPI& m_undo;
};

/// The edits made while it lives become one record of the operation, undone and redone together.
class LocalUndoGroup
{
public:
    LocalUndoGroup(UndoImp& undo, UndoAPI::UNDOOPERATION operation)
        : m_undo(undo), m_operation(operation), m_token(undo.BeginGroupUndoRecord())
    {}
    LocalUndoGroup(const LocalUndoGroup&) = delete;
    LocalUndoGroup& operator=(const LocalUndoGroup&) = delete;
    ~LocalUndoGroup() { End(); }

    /// True when the group was recorded; it ends only once.
    bool End() { return m_token && m_undo.EndGroupUndoRecord(std::move(m_token), m_operation); }

private:
    UndoImp& m_undo;
    UndoAPI::UNDOOPERATION m_operation;
    std::unique_ptr<UndoImp::TEXTLOCALUNDO> m_token;
};
