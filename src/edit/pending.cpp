/*
 * Answers three TextImp calls with fixed results; none of them reads its arguments or changes the
 * text.
 */
#include "core/Paragraph.h"
#include "core/TextImp.h"
#include "edit/PartialBackup.h"

#include <QmkTxt/OnscreenEditing.h>

int TextImp::RenderGlyphClusterNodes(__DVXDC*, int32_t, bool, bool)
{
    return 1;
}

TXT_RESULT TextImp::AdjustUserKern(bool, __DVXDC*)
{
    return TXT_RESULT::NothingDone;
}

// The caret and the selection

int TextImp::DeselectChars(__DVXDC*, bool, bool, bool)
{
    return 0;
}
