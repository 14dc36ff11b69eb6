#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include <QmkCrv/PathMeasure.h>
#include <QmkCrv/Polycurve.h>
#include <QmkTxt/FittedText.h>

/// A flattened path with the length along it at each point.
struct MeasuredPath
{
    QmkCrv::Polycurve polyline;
    double length = 0;
    std::vector<double> nodeLengths;
};

/// The path that fitted characters follow: flattened, moved sideways by the text's vertical offset, and measured.
/// It runs in the document's space, and once more mapped back into the frame's.
class FitPathGeometry
{
public:
    /// Runs the text forwards along the path.
    static constexpr int32_t kForwards = 1;
    /// Runs it backwards.
    static constexpr int32_t kBackwards = -1;

    /// Whether characters with these settings are placed in the frame's own space rather than the document's.
    static bool UsesFrameSpace(const FITTEXTDATA& data);

    /// Makes it anew for the parameters. `offset` is the baseline's distance from the path. False, and empty, when
    /// the path gives nothing to place on.
    bool Build(const FITTED_TEXT_PARAMETERS& parameters, const MATRIX& frameTransform, int32_t offset);
    /// Flattens the parameters' path into the document-space path, measures its segment angles and runs the turn
    /// test, then moves it sideways by `offset`, positive to the left of travel.
    bool FlattenAndOffset(const FITTED_TEXT_PARAMETERS& parameters, int32_t offset);
    /// Whether the text lies on the inner side of a bend of the path; also kept as the turn mode.
    int32_t DetectTurn(const FITTED_TEXT_PARAMETERS& parameters);

    /// The distance along the placement path at which the straight line's x = 0 lands. `lead` and `trail` are the
    /// text's left and right extents, both 0 when only the start is wanted. With `reproject` a start found on the
    /// document-space path is measured again on the frame-space one.
    int32_t GetStartPosition(int32_t lead, int32_t trail, const FITTED_TEXT_PARAMETERS& parameters, bool reproject,
                             QmkCrv::PathWalk walk) const;
    /// Sets the parameters' distance so that the text starts at the point of the path nearest to `point`, which is in
    /// the document's space.
    void SetDistanceFromPoint(FITTED_TEXT_PARAMETERS& parameters, POINT point, const MATRIX& frameTransform) const;

    /// Lets the two paths change places, each with its length and node lengths, as when the frame's space is taken
    /// for the document's.
    void ExchangeSpaces() { std::swap(m_documentPath, m_framePath); }

    /// The path that characters are placed on: that of the frame's space or that of the document's.
    const MeasuredPath& PlacementPath() const { return m_frameSpace ? m_framePath : m_documentPath; }
    const MeasuredPath& DocumentPath() const { return m_documentPath; }
    const MeasuredPath& FramePath() const { return m_framePath; }
    /// Whether placement happens in the frame's space; otherwise placed points are mapped back into it.
    bool PlacesInFrameSpace() const { return m_frameSpace; }
    /// kForwards or kBackwards; 0 before a build.
    int32_t Direction() const { return m_direction; }
    int32_t TurnMode() const { return m_turnMode; }
    /// One per point of the document-space path, in millionths of a radian; the last one is 0.
    const std::vector<int32_t>& SegmentAngles() const { return m_segmentAngles; }

private:
    void Clear();

    int32_t m_turnMode = 0;
    int32_t m_direction = 0;
    bool m_frameSpace = false;
    MeasuredPath m_documentPath;
    MeasuredPath m_framePath;
    std::vector<int32_t> m_segmentAngles;
};

/// How far the baseline must lie from the path for the text's vertical placement, measured on the outlines of its
/// characters. `matrix` is the frame's transform.
int32_t GetFittedTextVerticalOffset(const QmkCrv::Polycurve& outlines, const FITTEXTDATA& data, const MATRIX& matrix);

/// Maps a point through the inverse of the matrix, rounding half away from zero.
POINT InverseTransformPoint(const MATRIX& matrix, POINT point);
