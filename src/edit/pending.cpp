#include "core/TextImp.h"
#include "edit/UndoImp.h"

void UndoImp::BroadcastSharedDataToLocalUndo() {}

void TextImp::OverrideAttributesForEditing(EditMode) {}

__DVXDC* TextImp::GetTextEditingEventDvxDC() const
{
    return nullptr;
}
