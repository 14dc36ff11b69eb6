#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include <BvnMath/Matrix.h>
#include <QmkCrv/Polycurve.h>
#include <QmkTxt/Export.h>

class FitPathGeometry;

/// How characters stand on a path.
enum class FitOrientation : int32_t
{
    Rotated = 0,
    Upright = 1,
    VerticalSkew = 2,
    HorizontalSkew = 3,
    UprightInPathSpace = 4,
};

/// Where text lies across its path.
enum class FitPlacement : int32_t
{
    AtDistance = 0, ///< The baseline keeps FITTEXTDATA::explicitDistance.
    OnPath = 1,     ///< The lowest point touches the path.
    UnderPath = 2,  ///< The highest point does.
    Centred = 3,
    Baseline = 4,
};

/// The host's settings for text on a path. Lengths are in 254000ths of an inch.
struct FITTEXTDATA
{
    /// Nonzero puts the text on the other side of the path. Kept as the host or a stored record gives it.
    int32_t otherSide = 0;
    FitOrientation orientation = FitOrientation::Rotated;
    /// Nonzero: characters that overlap in a bend are not pushed apart. Kept as given, like the side.
    int32_t noOverlapAdjust = 0;
    /// Where the text is anchored, in ten-thousandths of the path. Every placement writes it.
    int32_t startRatio = 0;
    /// Along the path, from where the alignment puts the text.
    int32_t distance = 0;
    FitPlacement verticalPlacement = FitPlacement::AtDistance;
    int32_t explicitDistance = 0;
    /// On an open path 2 is the end, 3 the centre and anything else the start. On a closed one, the face of the shape.
    int32_t alignment = 0;
    bool mirrorVertically = false;
    bool mirrorHorizontally = false;

    bool OnOtherSide() const { return otherSide != 0; }
    bool operator==(const FITTEXTDATA&) const = default;
};

/// The path that a frame's text is fitted to.
struct FITTED_TEXT_PARAMETERS
{
    FITTED_TEXT_PARAMETERS() = default;
    /// Leaves out the cached geometry and the legacy mark.
    FITTED_TEXT_PARAMETERS(const FITTED_TEXT_PARAMETERS& other)
        : reversed(other.reversed),
          closed(other.closed),
          path(other.path),
          data(other.data),
          pathMatrix(other.pathMatrix)
    {}
    FITTED_TEXT_PARAMETERS& operator=(const FITTED_TEXT_PARAMETERS&) = delete;

    /// Turns FITTEXTDATA::otherSide round.
    bool reversed = false;
    bool closed = false;
    /// In the document's space.
    QmkCrv::Polycurve path;
    FITTEXTDATA data;
    std::shared_ptr<FitPathGeometry> cachedGeometry;
    /// The frame's transformation when the path was loaded.
    MATRIX pathMatrix;
    /// Read from a stream that has the older form of these settings.
    bool legacy = false;
};

namespace FitToPathAPI {

/// What a path adds to the place of one character.
struct FittedTextKernInfo
{
    int32_t hShift = 0; ///< In percent of the type size.
    int32_t vShift = 0; ///< In percent of the type size.
    int32_t angle = 0;  ///< In millionths of a degree.
    int32_t pathShift = 0;
    int32_t carried = 0;
    int32_t overlapPush = 0;

    bool operator==(const FittedTextKernInfo&) const = default;
};

/// What a paragraph's glyphs keep of the path they are, or once were, fitted to.
struct FitTxtScaleData
{
    FitOrientation orientation = FitOrientation::Rotated;
    MATRIX matrix;
    bool mirrorVertically = false;
    bool mirrorHorizontally = false;

    bool operator==(const FitTxtScaleData&) const = default;
};

/// One point of a snap line of the preview.
struct SnapPoint
{
    int32_t x = 0;
    int32_t y = 0;
    /// Which end of the text it marks, as FITTEXTDATA::alignment counts them: 1 start, 3 middle, 2 end.
    int32_t horizontalKind = 0;
    /// The vertical placement that puts the path on this line.
    int32_t verticalKind = 0;

    bool operator==(const SnapPoint&) const = default;
};

/// Where the path would run under one vertical placement, at the start, middle and end of the text.
struct SnapLine
{
    std::array<SnapPoint, 3> points{};

    bool operator==(const SnapLine&) const = default;
};

/// Which snap lines a preview is asked for.
enum class SnapPtsSubSet : int32_t
{
    BaselineOnly = 0, ///< The second line, that of the baseline.
    All = 1,          ///< Any value but 0 asks for all four.
};

/// The preview keeps its lines in the order of vertical placement 1, 4, 3, 2.
inline constexpr size_t kSnapLineCount = 4;

/// Whether a path is open: it has no node above 63, or a subpath that is not closed.
QMKTXT_API int FTIsOpenPath(std::span<const QmkCrv::NodeType> nodeTypes, int count);
/// Copies the path, or its welded outline when it is closed, into `out`. True when it counts as open.
QMKTXT_API bool PreprocessPath(QmkCrv::Polycurve path, QmkCrv::Polycurve& out);

} // namespace FitToPathAPI
