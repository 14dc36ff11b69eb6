#include "core/TextImp.h"
#include "render/RasterImp.h"
#include "render/RenderMgr.h"

#include <QmkTxt/RenderDev.h>

void RasterImp::SetupFontEngineRasterGlobals() const {}

void RasterImp::ClearFontEngineRasterGlobals() const {}

bool RenderMgr::RenderFrameBorders(const WFrame&, bool)
{
    return true;
}

bool RasterImp::GetRasterAntiAlias(NVK_RasterOverRide&, SIZE&) const
{
    return false;
}

void RasterImp::SetRasterAntiAlias(NVK_RasterOverRide, const SIZE&) {}

TXT_RESULT TextImp::RenderForEditing(__DVXDC*, int32_t, const EditingRender&)
{
    return TXT_RESULT::Done;
}

int TextImp::RenderFrameBorders(__DVXDC*, FrameID, bool, const STRETCHINFO*, bool)
{
    return 1;
}
