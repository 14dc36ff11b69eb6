#include "core/TextImp.h"
#include "format/Formatter.h"
#include "format/FormatterVersions.h"
#include "format/fitpath/FitPathGeometry.h"
#include "format/fitpath/FitToPathAlgorithm.h"
#include "format/fitpath/FitToPathImp.h"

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

// ---- Placement along the path

std::unique_ptr<FitToPathAlgorithm> QmkTxt::WFormatter::CreateFitToPathAlgorithm() const
{
    return nullptr;
}

std::unique_ptr<FitToPathAlgorithm> QmkTxt::WFormatter15::CreateFitToPathAlgorithm() const
{
    return nullptr;
}

FitToPathAlgorithm::~FitToPathAlgorithm() = default;

bool FitToPathAlgorithm::TrimToFit()
{
    return true;
}

bool FitToPathAlgorithm::Initialize(WFrame&, PARAGRAPH&, int32_t, int32_t, FITTED_TEXT_PARAMETERS&)
{
    return false;
}

bool FitToPathAlgorithm::BuildPath(const POINT*)
{
    return false;
}

void FitToPathAlgorithm::ResetKernInfo() {}

void FitToPathAlgorithm::LayOut() {}

void FitToPathAlgorithm::StoreKernInfo() {}

int32_t FitToPathAlgorithm::GetLastCharIndex() const
{
    return -1;
}

void FitToPathAlgorithm::CollectLineClusters() {}

bool FitToPathAlgorithm::PlaceCluster(int32_t, size_t, const KernInfo&, PathPlace&, int32_t) const
{
    return false;
}

int32_t FitToPathAlgorithm::GetPathDistance(POINT) const
{
    return 0;
}

void FitToPathAlgorithm_P1::ConvertLegacyParameters() {}

int32_t FitToPathAlgorithm_P1::GetVerticalOffset(const FITTEXTDATA&, const MATRIX&, int32_t, int32_t) const
{
    return 0;
}

int32_t FitToPathAlgorithm_P1::AdjustStart(int32_t start) const
{
    return start;
}

int32_t FitToPathAlgorithm_P2::GetVerticalOffset(const FITTEXTDATA&, const MATRIX&, int32_t, int32_t) const
{
    return 0;
}

int32_t FitToPathAlgorithm_P2::AdjustStart(int32_t start) const
{
    return start;
}

// ---- Moving the characters along the path

bool FitToPathAlgorithm::StartMove(POINT)
{
    return false;
}

bool FitToPathAlgorithm::Move(POINT)
{
    return false;
}
