#include "core/TextImp.h"
#include "format/fitpath/FitToPathImp.h"

bool FitToPathImp::FitTextToPath(QmkCrv::Polycurve, FITTEXTDATA, bool, QmkTxt::FrameID, const POINT*)
{
    return false;
}

bool FitToPathImp::HasFakeFittedParams() const
{
    return false;
}

std::optional<FITTEXTDATA> FitToPathImp::GetFittedTextParameters(QmkTxt::FrameID) const
{
    return std::nullopt;
}

bool FitToPathImp::SetFittedTextParameters(const FITTEXTDATA&, QmkTxt::FrameID)
{
    return false;
}

TXT_RESULT TextImp::EditFittedText(__DVXDC*, const _IParagraphBackup*, const _IFormattedLineBackup*, int32_t,
                                   FORMATDATA*)
{
    return TXT_RESULT::Done;
}
