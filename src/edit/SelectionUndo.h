#pragma once

#include "edit/UndoImp.h"

/// Notes a move of the caret or a change of the selection in local undo, which keeps the next edit from joining the
/// record of the one before.
inline void RecordSelectionChange(UndoImp& undo, UndoAPI::UNDOOPERATION operation)
{
    undo.RecordLocalUndo(static_cast<int32_t>(operation), static_cast<int32_t>(LocalUndoKind::SelectionOnly),
                         UndoImp::kSelectionBound, UndoImp::kSelectionBound, QmkTxt::kNoIndex, QmkTxt::kNoIndex,
                         UndoImp::kMayCombine);
}
