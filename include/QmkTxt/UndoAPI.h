#pragma once

#include <cstdint>

#include <QmkTxt/Export.h>

class IBavinCmn_Doc;
class TXT_FarEastRules;
/// A whole text as it was, for the host's own undo. The host owns each one it is given, and hands it back to
/// UndoAPI::GlobalUndo or to UndoAPI::DiscardGlobalUndo.
struct TEXTUNDO;

namespace QmkTxt {
class Text;
}

/// Undoes and redoes the changes of a text.
///
/// While a text is edited on screen, every edit keeps what it is about to change, so that it can be put back. Undo and
/// redo alternate without limit. A host with undo of its own hears of every record, and decides itself how many it
/// keeps.
class QMKTXT_API UndoAPI
{
public:
    /// What an edit was. Each names an entry of the host's list of undo names; None and the values beyond the last have
    /// no name.
    enum class UNDOOPERATION : int32_t
    {
        None = 0,
        Typing = 1,
        ParagraphBreak = 2,
        DeleteInParagraph = 3,
        DeleteParagraphs = 4,
        Paste = 5,
        Cut = 6,
        Select = 7,
        MoveCaret = 8,
        InsertText = 9,
        ApplyStyle = 10,
        FormatText = 11,
        Justification = 12,
        Spacing = 13,
        Tabs = 14,
        List = 15,
        Indents = 16,
        Hyphenation = 17,
        FillAndOutline = 18,
        Font = 19,
        FontStyle = 20,
        TypeSize = 21,
        Angle = 22,
        Shift = 23,
        Kerning = 24,
        Underlines = 25,
        DropCap = 26,
        ChangeCase = 27,
        Replace = 28,
        FormatFrame = 29,
        DragAndDrop = 30,
        Anchor = 31,
        HotLink = 32,
        EditFrame = 33,
        Direction = 34,
        TypeAssist = 35,
        HostEditText = 36,
        HostEditObject = 37,
        Language = 38,
    };

    /// A host that has undo of its own is told of each record that is kept, and of each undo and redo. A record keeps
    /// its id when it is undone and redone.
    class ILocalUndoNotifier
    {
    public:
        /// Holds the longest name that a record is announced with, and its terminator.
        static constexpr int32_t kNameBufferSize = 80;

        /// `name` is the display name of the operation, empty for one without a name.
        virtual void OnAddingUndo(QmkTxt::Text& text, const IBavinCmn_Doc* host, int32_t id, const char16_t* name) = 0;
        virtual void OnUndo(QmkTxt::Text& text, const IBavinCmn_Doc* host, int32_t id) = 0;
        virtual void OnRedo(QmkTxt::Text& text, const IBavinCmn_Doc* host, int32_t id) = 0;

    protected:
        ~ILocalUndoNotifier() = default;
    };

    /// Has edits recorded from now on, or stops that. It takes effect only while the text is edited with the text tool,
    /// and is false only when the records could not be set up.
    virtual bool EnableLocalUndo(bool enable) = 0;
    /// Whether edits are being recorded now.
    virtual bool LocalUndoEnabled() const = 0;
    /// These nest; while any is in force, nothing is recorded.
    virtual void ForbidLocalUndo() = 0;
    /// True when recording may go on again.
    virtual bool ResumeLocalUndo() = 0;

    /// Undo or redo the latest record, and tell its operation. The answer is the record's id, or 0 when nothing was
    /// done.
    virtual int32_t LocalUndo(UNDOOPERATION& operation) = 0;
    virtual int32_t LocalRedo(UNDOOPERATION& operation) = 0;

    /// Null stops the notifications. The notifier stays the host's.
    virtual void SetNotifier(ILocalUndoNotifier* notifier) = 0;

    /// The number of records that can be undone (redone). When there is one, the buffer of `size` units gets the name
    /// of the record `index` places below the latest, or of the oldest when there are fewer.
    virtual int32_t NumLocalUndo(char16_t* buffer, int32_t size, uint32_t index) const = 0;
    virtual int32_t NumLocalRedo(char16_t* buffer, int32_t size, uint32_t index) const = 0;

    /// Removes one record: with host undo, the one with the id `which`; otherwise the one at index `which` of the undo
    /// records when `fromUndo` is set, else of the redo records. True when one was removed.
    virtual bool DeleteStackElement(int32_t which, bool fromUndo) = 0;

    /// Whether the host has undo of its own.
    virtual bool DoesAppSupportUndoRedo() const = 0;
    /// The next edit starts a record of its own, even where it would otherwise join the latest one.
    virtual void ResetCombineUndos() = 0;
    /// Of the latest record that can be undone, or redone. None while the text is not recording; std::out_of_range
    /// when there is no such record.
    virtual UNDOOPERATION GetOperationType(bool undo) const = 0;

    // Snapshots of the whole text, for a host that undoes by putting texts back. Null for no memory.

    /// A copy of what the text holds; the text stays as it is.
    [[nodiscard]] virtual TEXTUNDO* GetGlobalUndo() = 0;
    /// The text's own frames, paragraphs, lists and lines, for a host that still points at them; the text goes on
    /// with copies.
    [[nodiscard]] virtual TEXTUNDO* ExtractGlobalUndo() = 0;
    /// Puts the text back as the snapshot has it, takes the snapshot, and answers one of what it replaced, for redo.
    /// The East-Asian rules are not put back: see GetUndoFEOptions. On failure, null, with the text and the snapshot
    /// as they were.
    [[nodiscard]] virtual TEXTUNDO* GlobalUndo(TEXTUNDO* snapshot) = 0;
    /// Copies the snapshot's East-Asian rules; nothing when either is null.
    virtual void GetUndoFEOptions(const TEXTUNDO* snapshot, TXT_FarEastRules* rules) const = 0;
    /// Nothing for null.
    static void DiscardGlobalUndo(TEXTUNDO* snapshot);

protected:
    ~UndoAPI() = default;
};
