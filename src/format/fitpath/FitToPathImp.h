#pragma once

#include <array>
#include <optional>
#include <span>
#include <vector>

#include <QmkTxt/CharOutlineInfo.h>
#include <QmkTxt/FittedText.h>
#include <QmkTxt/FrameID.h>
#include <QmkTxt/IFitToPath.h>

#include "core/BaseImp.h"

struct FITTEXTDATA32;

class FitToPathImp final : public IFitToPath, private BaseImp
{
public:
    using KernInfo = FitToPathAPI::FittedTextKernInfo;

    explicit FitToPathImp(TextImp& text) : BaseImp(text) {}

    // ---- The host's interface

    int IsFittedToAPath(int* open, QmkTxt::FrameID frame) const override;
    /// Takes its own copies of path and settings, which may be those that it replaces. The point may be null.
    bool FitTextToPath(QmkCrv::Polycurve path, FITTEXTDATA data, bool reversed, QmkTxt::FrameID frame,
                       const POINT* point) override;
    bool RefitTextToPath(QmkTxt::FrameID frame) override;
    bool RemoveTextFromPath(bool keepShape, QmkTxt::FrameID frame) override;
    bool LoadFittedTextParams(const QmkCrv::Polycurve& path, QmkTxt::FrameID frame) override;
    bool LoadFittedTextParams(const QmkCrv::Polycurve& path, bool reversed, QmkTxt::FrameID frame) override;
    /// Of the frame's path; nothing when the frame is not fitted to one.
    std::optional<FITTEXTDATA> GetFittedTextParameters(QmkTxt::FrameID frame) const override;
    bool SetFittedTextParameters(const FITTEXTDATA* data, QmkTxt::FrameID frame) override;
    double GetStartPosition(const QmkCrv::Polycurve& path, const FITTEXTDATA* data, bool closed,
                            bool reversed) const override;
    int32_t GetFittedTextKernInfo(std::span<KernInfo> records, int32_t first) const override;
    int32_t SetFittedTextKernInfo(std::span<const KernInfo> records, int32_t first) override;
    bool SwapFittedTextParameters(QmkTxt::FrameID frame, QmkTxt::Text& other, QmkTxt::FrameID otherFrame) override;

    void BeginPreview(QmkTxt::FrameID frame) override;
    void EndPreview() override;
    bool GetPreviewOutlines(QmkCrv::Polycurve& out) override;
    bool GetPreviewSnappingPoints(FitToPathAPI::SnapPtsSubSet subset,
                                  std::span<FitToPathAPI::SnapLine, FitToPathAPI::kSnapLineCount> lines) override;

    bool CanSaveFittedDataToTextEngineV7(QmkTxt::FrameID frame) const override;
    bool CanSaveFakeFittedDataToTextEngineV7() const override;
    /// Whether the text carries fitting parameters without a path, which leave its frames unfilled.
    bool HasFakeFittedParams() const override;
    void ClearFakeFittedParams() override;

    // ---- The same for the first frame

    bool RemoveTextFromPath(bool keepShape);
    bool LoadFittedTextParams(const QmkCrv::Polycurve& path);
    bool LoadFittedTextParams(const QmkCrv::Polycurve& path, bool reversed);
    std::optional<FITTEXTDATA> GetFittedTextParameters() const;
    bool SetFittedTextParameters(const FITTEXTDATA* data);

    // ---- Kern records of a frame's first paragraph

    /// Answers how many records lie in the asked range, 0 when the frame has no characters.
    int32_t GetFittedTextKernInfo(std::span<KernInfo> records, int32_t first, QmkTxt::FrameID frame) const;
    /// Makes the paragraph's records when it has none, and answers the index after the last one set.
    int32_t SetFittedTextKernInfo(std::span<const KernInfo> records, int32_t first, QmkTxt::FrameID frame);
    /// Zeroes what a path has added to these characters, and answers their number. -1 is an open end, and with both
    /// ends open the paragraph loses its records.
    int32_t ClearFittedTextKernInfo(int32_t paragraph, int32_t first, int32_t last);

    // ---- The matrix of one character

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
    /// What a fit gives the fitted paragraph's characters: its orientation, the path's matrix and the mirror flags.
    static FitToPathAPI::FitTxtScaleData ScaleDataOf(const FITTED_TEXT_PARAMETERS& parameters);

    /// The frame's settings in the record form of streams before the 40-byte one.
    void ConvertFromFitTextData(int32_t frameIndex, const FITTED_TEXT_PARAMETERS& parameters, FITTEXTDATA32& out) const;
    /// The distance along the path in the form of those streams: measured along the path in the frame's space, as
    /// characters turned with the path in the orientation `written` are placed. The frame's characters tell how far
    /// the baseline lies from the path.
    int32_t LegacyDistance(int32_t frameIndex, const FITTED_TEXT_PARAMETERS& parameters, FitOrientation written) const;

    // ---- Preview

    /// Forgets the outlines and snap lines, and keeps the preview running.
    void ClearPreviewCache();

private:
    bool BuildPreviewCache();
    bool BuildPreviewSnappingCache();
    /// Places a cached outline where the path puts its character. Without `withStyleShifts` only the path's own
    /// shifts count.
    MATRIX GetPreviewCurveMatrix(const QmkTxt::CharOutlineInfo& record, const FitToPathAPI::FitTxtScaleData& data,
                                 bool withStyleShifts) const;

    bool m_previewActive = false;
    int32_t m_previewFrameIndex = -1;
    std::vector<QmkTxt::CharOutlineInfo> m_previewOutlines;
    std::array<FitToPathAPI::SnapLine, FitToPathAPI::kSnapLineCount> m_previewSnapLines{};
    size_t m_previewMiddle = 0;
};
