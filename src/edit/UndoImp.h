#pragma once

#include <QmkTxt/UndoAPI.h>

#include "core/BaseImp.h"

class UndoImp final : public UndoAPI, private BaseImp
{
public:
    explicit UndoImp(TextImp& text) : BaseImp(text) {}

    /// Points the paragraphs of the undo and redo records at the text's shared record.
    void BroadcastSharedDataToLocalUndo();

    /// Whether edits are being recorded now.
    bool LocalUndoEnabled() const;
    /// Keeps the paragraphs (and frames, when given) that an edit of this operation is about to change. A negative
    /// paragraph stands for the selection's bound. True when it was recorded.
    bool RecordLocalUndo(int32_t operation, int32_t kind, int32_t firstParagraph, int32_t lastParagraph,
                         int32_t firstFrame, int32_t lastFrame, int32_t noCombine);
    /// These nest; while any is in force, nothing is recorded.
    void ForbidLocalUndo();
    /// True when recording may go on again.
    bool ResumeLocalUndo();
};

/// Nothing is recorded while it lasts.
class ForbiddenLocalUndo
{
public:
    explicit ForbiddenLocalUndo(UndoImp& undo) : m_undo(undo) { m_undo.ForbidLocalUndo(); }
    ForbiddenLocalUndo(const ForbiddenLocalUndo&) = delete;
    ForbiddenLocalUndo& operator=(const ForbiddenLocalUndo&) = delete;
    ~ForbiddenLocalUndo() { m_undo.ResumeLocalUndo(); }

private:
    UndoImp& m_undo;
};
