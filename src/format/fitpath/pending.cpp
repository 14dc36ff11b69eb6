#include "format/fitpath/FitToPathImp.h"

bool FitToPathImp::FitTextToPath(QmkCrv::Polycurve, FITTEXTDATA, bool, QmkTxt::FrameID, const POINT*)
{
    return false;
}

int32_t FitToPathImp::ClearFittedTextKernInfo(int32_t, int32_t, int32_t)
{
    return 0;
}

bool FitToPathImp::HasFakeFittedParams() const
{
    return false;
}
