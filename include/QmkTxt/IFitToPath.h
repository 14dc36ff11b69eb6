#pragma once

#include <optional>
#include <span>

#include <QmkCrv/Polycurve.h>
#include <QmkTxt/Export.h>
#include <QmkTxt/FittedText.h>
#include <QmkTxt/FrameID.h>

namespace QmkTxt {
class Text;
}

/// Fits the frames of a text to paths, and answers what a fitted frame holds. An unknown frame means the first one.
class QMKTXT_API IFitToPath
{
public:
    /// Whether the frame is fitted to a path; `open`, when given, is set to 1 for an open path and 0 for a closed one.
    virtual int IsFittedToAPath(int* open, QmkTxt::FrameID frame) const = 0;
    /// Lays the frame's text out along the path. `reversed` turns FITTEXTDATA::otherSide round; the point, when given,
    /// becomes the distance of the text along the path.
    virtual bool FitTextToPath(QmkCrv::Polycurve path, FITTEXTDATA data, bool reversed, QmkTxt::FrameID frame,
                               const POINT* point) = 0;
    /// Fits the frame again to the path and settings it has.
    virtual bool RefitTextToPath(QmkTxt::FrameID frame) = 0;
    /// With `keepShape` the characters keep their bent places as shifts and angles of their own.
    virtual bool RemoveTextFromPath(bool keepShape, QmkTxt::FrameID frame) = 0;
    /// Gives a fitted frame a new path. False when the frame is not fitted.
    virtual bool LoadFittedTextParams(const QmkCrv::Polycurve& path, QmkTxt::FrameID frame) = 0;
    virtual bool LoadFittedTextParams(const QmkCrv::Polycurve& path, bool reversed, QmkTxt::FrameID frame) = 0;
    /// Nothing when the frame is not fitted.
    virtual std::optional<FITTEXTDATA> GetFittedTextParameters(QmkTxt::FrameID frame) const = 0;
    /// Null data takes the frame off its path; other data fits a frame that was not fitted yet.
    virtual bool SetFittedTextParameters(const FITTEXTDATA* data, QmkTxt::FrameID frame) = 0;
    /// The distance along the path at which the text would start. Null data counts as all zero.
    virtual double GetStartPosition(const QmkCrv::Polycurve& path, const FITTEXTDATA* data, bool closed,
                                    bool reversed) const = 0;
    /// Of the first frame's paragraph, from character `first` on, as many as `records` holds and the paragraph has.
    /// Getting answers how many were in that range, setting the index after the last one set.
    virtual int32_t GetFittedTextKernInfo(std::span<FitToPathAPI::FittedTextKernInfo> records,
                                          int32_t first) const = 0;
    virtual int32_t SetFittedTextKernInfo(std::span<const FitToPathAPI::FittedTextKernInfo> records,
                                          int32_t first) = 0;
    /// Exchanges the paths and settings of two frames, which may be of two texts of this engine.
    virtual bool SwapFittedTextParameters(QmkTxt::FrameID frame, QmkTxt::Text& other, QmkTxt::FrameID otherFrame) = 0;

    // A preview shows the outlines of a frame's characters and the lines the path would snap to.

    virtual void BeginPreview(QmkTxt::FrameID frame) = 0;
    virtual void EndPreview() = 0;
    /// False outside a preview.
    virtual bool GetPreviewOutlines(QmkCrv::Polycurve& out) = 0;
    /// In the document's space. False outside a preview.
    virtual bool GetPreviewSnappingPoints(FitToPathAPI::SnapPtsSubSet subset,
                                          std::span<FitToPathAPI::SnapLine, FitToPathAPI::kSnapLineCount> lines) = 0;

    /// Whether the frame's settings fit the records of streams before the 40-byte one.
    virtual bool CanSaveFittedDataToTextEngineV7(QmkTxt::FrameID frame) const = 0;
    virtual bool CanSaveFakeFittedDataToTextEngineV7() const = 0;
    /// Whether an artistic text that is not fitted still keeps a path's transform of its characters.
    virtual bool HasFakeFittedParams() const = 0;
    virtual void ClearFakeFittedParams() = 0;

protected:
    ~IFitToPath() = default;
};
