#include "core/TextImp.h"
#include "format/Formatter.h"
#include "format/FormatterVersions.h"
#include "format/fitpath/FitPathGeometry.h"
#include "format/fitpath/FitToPathAlgorithm.h"
#include "format/fitpath/FitToPathImp.h"

// ---- The host's interface

int FitToPathImp::IsFittedToAPath(int*, QmkTxt::FrameID) const
{
    return 0;
}

bool FitToPathImp::FitTextToPath(QmkCrv::Polycurve, FITTEXTDATA, bool, QmkTxt::FrameID, const POINT*)
{
    return false;
}

bool FitToPathImp::RefitTextToPath(QmkTxt::FrameID)
{
    return false;
}

bool FitToPathImp::RemoveTextFromPath(bool, QmkTxt::FrameID)
{
    return false;
}

bool FitToPathImp::LoadFittedTextParams(const QmkCrv::Polycurve&, QmkTxt::FrameID)
{
    return false;
}

bool FitToPathImp::LoadFittedTextParams(const QmkCrv::Polycurve&, bool, QmkTxt::FrameID)
{
    return false;
}

std::optional<FITTEXTDATA> FitToPathImp::GetFittedTextParameters(QmkTxt::FrameID) const
{
    return std::nullopt;
}

bool FitToPathImp::SetFittedTextParameters(const FITTEXTDATA*, QmkTxt::FrameID)
{
    return false;
}

double FitToPathImp::GetStartPosition(const QmkCrv::Polycurve&, const FITTEXTDATA*, bool, bool) const
{
    return 0.0;
}

int32_t FitToPathImp::GetFittedTextKernInfo(std::span<KernInfo>, int32_t) const
{
    return 0;
}

int32_t FitToPathImp::SetFittedTextKernInfo(std::span<const KernInfo>, int32_t)
{
    return 0;
}

bool FitToPathImp::SwapFittedTextParameters(QmkTxt::FrameID, QmkTxt::Text&, QmkTxt::FrameID)
{
    return false;
}

bool FitToPathImp::CanSaveFittedDataToTextEngineV7(QmkTxt::FrameID) const
{
    return true;
}

bool FitToPathImp::CanSaveFakeFittedDataToTextEngineV7() const
{
    return true;
}

bool FitToPathImp::HasFakeFittedParams() const
{
    return false;
}

void FitToPathImp::ClearFakeFittedParams() {}

// ---- The same for the first frame

bool FitToPathImp::RemoveTextFromPath(bool)
{
    return false;
}

bool FitToPathImp::LoadFittedTextParams(const QmkCrv::Polycurve&)
{
    return false;
}

bool FitToPathImp::LoadFittedTextParams(const QmkCrv::Polycurve&, bool)
{
    return false;
}

std::optional<FITTEXTDATA> FitToPathImp::GetFittedTextParameters() const
{
    return std::nullopt;
}

bool FitToPathImp::SetFittedTextParameters(const FITTEXTDATA*)
{
    return false;
}

int32_t FitToPathImp::GetFittedTextKernInfo(std::span<KernInfo>, int32_t, QmkTxt::FrameID) const
{
    return 0;
}

int32_t FitToPathImp::SetFittedTextKernInfo(std::span<const KernInfo>, int32_t, QmkTxt::FrameID)
{
    return 0;
}

// ---- Preview

void FitToPathImp::BeginPreview(QmkTxt::FrameID) {}

void FitToPathImp::EndPreview() {}

bool FitToPathImp::GetPreviewOutlines(QmkCrv::Polycurve& out)
{
    out.Clear();
    return false;
}

bool FitToPathImp::GetPreviewSnappingPoints(FitToPathAPI::SnapPtsSubSet,
                                            std::span<FitToPathAPI::SnapLine, FitToPathAPI::kSnapLineCount>)
{
    return false;
}

void FitToPathImp::ClearPreviewCache() {}

// ---- Free functions

int FitToPathAPI::FTIsOpenPath(std::span<const QmkCrv::NodeType>, int)
{
    return 1;
}

bool FitToPathAPI::PreprocessPath(QmkCrv::Polycurve path, QmkCrv::Polycurve& out)
{
    out = std::move(path);
    return true;
}

// ---- Editing fitted text

TXT_RESULT TextImp::EditFittedText(__DVXDC*, const _IParagraphBackup*, const _IFormattedLineBackup*, int32_t,
                                   FORMATDATA*)
{
    return TXT_RESULT::Done;
}

TXT_RESULT TextImp::EditFittedText(__DVXDC*, int32_t, const _IParagraphBackup*, const _IFormattedLineBackup*, int32_t,
                                   FORMATDATA*)
{
    return TXT_RESULT::Done;
}

void TextImp::EndEditFittedText(__DVXDC*, int32_t) {}

// ---- Moving the characters along the path

bool FitToPathAlgorithm::StartMove(POINT)
{
    return false;
}

bool FitToPathAlgorithm::Move(POINT)
{
    return false;
}
