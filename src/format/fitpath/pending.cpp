/*
 * Gives fixed answers to the fit-to-path preview and character-moving calls: outlines come back
 * empty, and each query or move returns false whatever its arguments.
 */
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
    // Emptied before the false result, so a caller reusing its curve keeps no earlier outline.
    out.Clear();
    return false;
}

bool FitToPathImp::GetPreviewSnappingPoints(FitToPathAPI::SnapPtsSubSet,
                                            std::span<FitToPathAPI::SnapLine, FitToPathAPI::kSnapLineCount>)
{
    return false;
}

void FitToPathImp::ClearPreviewCache() {}


// ---- Moving the characters along the path

bool FitToPathAlgorithm::StartMove(POINT)
{
    return false;
}

bool FitToPathAlgorithm::Move(POINT)
{
    return false;
}
