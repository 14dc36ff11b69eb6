#include "core/TextImp.h"
#include "render/RenderMgr.h"

#include <QmkTxt/RenderDev.h>

bool RenderMgr::RenderFrameBorders(const WFrame&, bool)
{
    return true;
}

TXT_RESULT TextImp::RenderForEditing(__DVXDC*, int32_t, const EditingRender&)
{
    return TXT_RESULT::Done;
}

int TextImp::RenderFrameBorders(__DVXDC*, FrameID, bool, const STRETCHINFO*, bool)
{
    return 1;
}

std::shared_ptr<QmkTxt::IRenderDev> TextImp::CreateRenderDevForEditing(__DVXDC*, bool)
{
    return nullptr;
}
