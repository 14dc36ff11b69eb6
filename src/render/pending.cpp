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

void TextImp::HideFrameBorders() {}

TXT_RESULT TextImp::RenderTextLines(__DVXDC*, QmkTxt::LineRange, bool, bool, bool)
{
    return TXT_RESULT::Done;
}

std::shared_ptr<UDI_RIP_PORT_PARAM> TextImp::CreateRipParameters(__DVXDC*, int32_t, int32_t, const RECT&,
                                                                 Bvn2D::IBitmapData*, bool)
{
    return nullptr;
}

int TextImp::GetUdiForEditingText(__DVXDC*, UDIPort**, std::shared_ptr<UDI_RIP_PORT_PARAM>)
{
    return 0;
}
