#pragma once

#include <optional>

#include <QmkTxt/FittedText.h>
#include <QmkTxt/FrameID.h>
#include <QmkTxt/IFitToPath.h>

#include "core/BaseImp.h"

struct FITTEXTDATA32;

class FitToPathImp final : public IFitToPath, private BaseImp
{
public:
    explicit FitToPathImp(TextImp& text) : BaseImp(text) {}

    /// Takes its own copies of path and settings, which may be those that it replaces. The point may be null.
    bool FitTextToPath(QmkCrv::Polycurve path, FITTEXTDATA data, bool reversed, QmkTxt::FrameID frame,
                       const POINT* point);
    /// Zeroes what a path has added to these characters, and answers their number. -1 is an open end, and with both
    /// ends open the paragraph loses its records.
    int32_t ClearFittedTextKernInfo(int32_t paragraph, int32_t first, int32_t last);
    /// Whether the text carries fitting parameters without a path, which leave its frames unfilled.
    bool HasFakeFittedParams() const;
    /// Of the frame's path; nothing when the frame is not fitted to one.
    std::optional<FITTEXTDATA> GetFittedTextParameters(QmkTxt::FrameID frame) const;
    /// Fits the frame's text anew. False when it is not fitted to a path.
    bool SetFittedTextParameters(const FITTEXTDATA& data, QmkTxt::FrameID frame);

    /// Makes the matrix place one character of fitted or distorted text at the origin with the angle: turned, skewed
    /// or kept upright as the orientation says, and flipped by the mirror flags. `invertPath` takes a path's own
    /// scale back out of an upright character.
    static void TransformCharacterMatrix(MATRIX& matrix, int32_t angle, POINT origin,
                                         const FitToPathAPI::FitTxtScaleData& data, bool invertPath);
    /// Whether that matrix depends on the character at all, so that its glyphs must go through it. `considerMatrix`
    /// lets a path that only moves and scales evenly count as no transform. `skewLike` may be null; it tells whether
    /// the characters are skewed or flipped rather than only turned.
    static bool HasCharDependentTransform(const FitToPathAPI::FitTxtScaleData& data, bool considerMatrix,
                                          bool* skewLike = nullptr);

    /// The frame's settings in the record form of streams before the 40-byte one.
    static void ConvertFromFitTextData(int32_t frameIndex, const FITTED_TEXT_PARAMETERS& parameters,
                                       FITTEXTDATA32& out);
};
