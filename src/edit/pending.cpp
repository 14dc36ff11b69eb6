#include "core/Paragraph.h"
#include "core/TextImp.h"
#include "edit/PartialBackup.h"

int TextImp::UpdateInputLanguageOnSelChange()
{
    return 0;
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

std::unique_ptr<WPartialBackup> TextImp::BackupData(BackupType)
{
    return std::make_unique<WPartialBackup>();
}

void TextImp::ClearColumn(__DVXDC*, const WPartialBackup&, int32_t, int32_t, int32_t, bool, bool, int32_t) {}

TXT_RESULT TextImp::EraseAndRenderScreenLines(__DVXDC*)
{
    return TXT_RESULT::Done;
}

int TextImp::RenderGlyphClusterNodes(__DVXDC*, int32_t, bool, bool)
{
    return 1;
}
