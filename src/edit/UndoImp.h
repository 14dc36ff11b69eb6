#pragma once

#include <QmkTxt/UndoAPI.h>

#include "core/BaseImp.h"

class UndoImp final : public UndoAPI, private BaseImp
{
public:
    explicit UndoImp(TextImp& text) : BaseImp(text) {}

    /// Points the paragraphs of the undo and redo records at the text's shared record.
    void BroadcastSharedDataToLocalUndo();
};
