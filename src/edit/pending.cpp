#include "core/TextImp.h"
#include "edit/UndoImp.h"

void UndoImp::BroadcastSharedDataToLocalUndo() {}

bool UndoImp::LocalUndoEnabled() const
{
    return false;
}

bool UndoImp::RecordLocalUndo(int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t)
{
    return false;
}

void UndoImp::ForbidLocalUndo() {}

bool UndoImp::ResumeLocalUndo()
{
    return true;
}

void TextImp::OverrideAttributesForEditing(EditMode) {}

__DVXDC* TextImp::GetTextEditingEventDvxDC() const
{
    return nullptr;
}
