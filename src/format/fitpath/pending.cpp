#include "core/TextImp.h"
#include "format/Formatter.h"
#include "format/fitpath/FitToPathAlgorithm.h"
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

std::unique_ptr<FitToPathAlgorithm> QmkTxt::WFormatter::CreateFitToPathAlgorithm() const
{
    return nullptr;
}

FitToPathAlgorithm::~FitToPathAlgorithm() = default;

bool FitToPathAlgorithm::Initialize(WFrame&, PARAGRAPH&, int32_t, int32_t, FITTED_TEXT_PARAMETERS&)
{
    return false;
}

bool FitToPathAlgorithm::BuildPath(const POINT*)
{
    return false;
}

bool FitToPathAlgorithm::StartMove(POINT)
{
    return false;
}

bool FitToPathAlgorithm::Move(POINT)
{
    return false;
}
