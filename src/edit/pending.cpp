#include "core/Paragraph.h"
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

bool PARAGRAPH::DoSpecialFillOutlFn(bool, FillOutlineCallback, void*, GraphicFileCallback, bool)
{
    return true;
}

TXT_RESULT TextImp::GetLinesToRender(QmkTxt::FrameRange, QmkTxt::LineRange&)
{
    return TXT_RESULT::NothingDone;
}

TXT_RESULT TextImp::EraseAndRenderChangedScreenLines(__DVXDC*, bool)
{
    return TXT_RESULT::NothingDone;
}

__DVXDC* TextImp::GetTextEditingEventDvxDC() const
{
    return nullptr;
}
