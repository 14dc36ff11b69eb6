#include "core/TextImp.h"
#include "render/RenderMgr.h"

#include <QmkTxt/RenderDev.h>

bool RenderMgr::RenderFrameBorders(const WFrame&, bool)
{
    return true;
}

int TextImp::RenderFrameBorders(__DVXDC*, FrameID, bool, const STRETCHINFO*, bool)
{
    return 1;
}

void TextImp::HideFrameBorders() {}
