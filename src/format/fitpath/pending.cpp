#include "format/fitpath/FitToPathImp.h"

bool FitToPathImp::FitTextToPath(QmkCrv::Polycurve, FITTEXTDATA, bool, QmkTxt::FrameID, const POINT*)
{
    return false;
}

bool FitToPathImp::HasFakeFittedParams() const
{
    return false;
}
