#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include <QmkTxt/FittedText.h>
#include <Windows/Types.h>

#include "format/fitpath/FitPathGeometry.h"

class CHARACTER;
class PARAGRAPH;
class WFrame;
class WGlyphCluster;
struct FitGlyphRecord;
struct FitRasterCache;

/// A cluster of the fitted line in the order of the line, where the straight line puts it.
struct LineOrderCluster
{
    WGlyphCluster* cluster = nullptr;
    POINT origin{};
};

/// The middle of the text on the path, and where its ends reach once through the base character matrix.
struct FitAnchor
{
    size_t index = 0;
    int32_t left = 0;
    int32_t right = 0;
};

/// Where a cluster's pen position lands on the path.
struct PathPlace
{
    POINT point{};
    /// In millionths of a degree.
    int32_t angle = 0;
};

/// Places the characters of a fitted frame along its path, for one fit or for one interactive move. Its owner is
/// whoever asked the formatter for it. Placement keeps one record per line-order cluster in the form of the
/// characters' kern records, but with the shifts in internal units until they are stored.
class FitToPathAlgorithm
{
public:
    using KernInfo = FitToPathAPI::FittedTextKernInfo;

    FitToPathAlgorithm();
    FitToPathAlgorithm(const FitToPathAlgorithm&) = delete;
    FitToPathAlgorithm& operator=(const FitToPathAlgorithm&) = delete;
    virtual ~FitToPathAlgorithm();

    // ---- What the versions do their own way

    /// Turns settings read from older documents into those of this placement.
    virtual void ConvertLegacyParameters() = 0;
    /// The baseline's distance from the path for the vertical placement, from the text's lowest bottom and highest
    /// top. `matrix` is the frame's transform.
    virtual int32_t GetVerticalOffset(const FITTEXTDATA& data, const MATRIX& matrix, int32_t bottom,
                                      int32_t top) const = 0;
    /// Drops clusters from the end until what is left fits on the path. Always true.
    virtual bool TrimToFit();
    /// Where on the path the straight line's x = 0 goes, given the start that the alignment and distance give.
    virtual int32_t AdjustStart(int32_t start) const = 0;
    /// How far off an open path, at the end where the text begins, the start adjustment may put a cluster's middle
    /// while the text still has room there; placement then keeps that cluster, piled at that end, instead of dropping
    /// it.
    virtual int32_t StartShortfall() const { return 0; }

    // ---- Fitting

    /// Binds it to the characters `first` to `last` of the paragraph that the frame shows. The parameters must
    /// outlive it.
    bool Initialize(WFrame& frame, PARAGRAPH& paragraph, int32_t first, int32_t last,
                    FITTED_TEXT_PARAMETERS& parameters);
    /// Builds the path that the characters follow. A point, when given, becomes the distance of the text along it.
    bool BuildPath(const POINT* point);
    /// Clears what the last placement stored, keeping each cluster's path shift and carried value.
    void ResetKernInfo();
    /// Places every cluster, dropping from the end what does not fit paragraph text.
    void LayOut();
    /// Writes the placement records into the characters' kern records.
    void StoreKernInfo();
    /// The last character that kept its place; -1 when none did.
    int32_t GetLastCharIndex() const;
    /// Those of the last placement pass.
    std::span<const LineOrderCluster> GetLineClusters() const { return m_lineClusters; }

    // ---- Placement, for the versions and the move

    void CollectLineClusters();
    /// The character whose kern record stands for all of the cluster's; null for a cluster without characters.
    static const CHARACTER* FirstCharacter(const WGlyphCluster& cluster);
    /// Finds where on the path the middle of cluster `index` goes, `push` further on. False when it falls off an open
    /// path's end or the path has no point there.
    bool PlaceCluster(int32_t start, size_t index, const KernInfo& record, PathPlace& place, int32_t push) const;
    /// The distance along the placement path of its point nearest to `point`, rounded.
    int32_t GetPathDistance(POINT point) const;

    // ---- A move of the characters along the path. The points are in the space of the placement path.

    bool StartMove(POINT point);
    /// Slides the node-selected characters by how far the point moved along the path.
    bool Move(POINT point);
    /// Puts back the kern records that the characters had when the move started.
    void CancelMove();

protected:
    const FITTED_TEXT_PARAMETERS& Parameters() const { return *m_parameters; }
    FITTED_TEXT_PARAMETERS& Parameters() { return *m_parameters; }
    const FitPathGeometry& Geometry() const { return *m_geometry; }
    PARAGRAPH& Paragraph() const { return *m_paragraph; }
    /// The highest top and the lowest bottom of the clusters' boxes.
    int32_t Top() const { return m_top; }
    int32_t Bottom() const { return m_bottom; }
    /// Turns and flips the straight line as the characters are turned and flipped, without moving it.
    const MATRIX& BaseMatrix() const { return m_baseMatrix; }

    /// The cluster that stays where the alignment puts the text, and the extents of the straight line. False without
    /// clusters.
    bool FindAnchor(FitAnchor& anchor) const;

private:
    /// Nothing when the path has no point at that distance.
    std::optional<PathPlace> GotoPathDistance(int32_t distance) const;
    /// How far along the path the middle of cluster `index` lies, `push` further on, before it is brought onto it.
    int64_t ClusterDistance(int32_t start, size_t index, const KernInfo& record, int32_t push) const;
    /// How far the middle of cluster `index` falls off an open path at the end where text from the start begins: the
    /// path's start, or its far end when the text runs backwards. 0 when it falls there on the path or off the other
    /// end.
    int64_t ShortOfBeginning(int32_t start, size_t index, const KernInfo& record, int32_t push) const;
    /// Whether the cluster falls off an open path where the text begins by no more than the start adjustment left
    /// short, so that it is kept where placement piles it, at that end.
    bool PiledAtStart(int32_t start, size_t index, const KernInfo& record, int32_t push) const;
    bool PlaceAll();
    struct AnchorWalk;
    void PlaceFromAnchor(int32_t start, const FitAnchor& anchor);
    int32_t AnchorPush(const AnchorWalk& walk) const;
    /// Places cluster `index` and pushes it clear of `previous`; false when paragraph text has no room for it.
    bool PlaceInWalk(AnchorWalk& walk, size_t index, size_t previous, int32_t towards);
    /// From the anchor back to the first cluster. False when a cluster after the first found no room.
    bool WalkBackwards(AnchorWalk& walk);
    /// From the anchor on to the last cluster. False when one found no room; `walk.failed` then names it.
    bool WalkForwards(AnchorWalk& walk);
    /// Anchors the text at the start of the path for the rest of the pass, and answers the settings it had.
    FITTEXTDATA RestartFromPathStart(AnchorWalk& walk);
    /// Whether text that the forward walk could not place all of was only slid off where it begins.
    bool SlidOffAtStart(const AnchorWalk& walk) const;
    bool ResolveOverlap(int32_t start, size_t index, size_t previous, KernInfo& record, int32_t& push,
                        int32_t step);
    bool ClustersOverlap(size_t index, size_t previous, const PathPlace& place);
    void MakeGlyphRecord(FitGlyphRecord& record, const WGlyphCluster& cluster, size_t glyph, POINT position,
                         int32_t angle) const;
    void RasterizeGlyph(FitGlyphRecord& record, double scale) const;
    static bool GlyphsOverlap(const FitGlyphRecord& a, const FitGlyphRecord& b);
    void CollectKernRecords();
    bool HasInnerTurn();
    /// Shows a moved cluster where its record puts it, with its own shifts and angle added.
    void ShowPlaced(WGlyphCluster& cluster, const KernInfo& record) const;

    WFrame* m_frame = nullptr;
    PARAGRAPH* m_paragraph = nullptr;
    FITTED_TEXT_PARAMETERS* m_parameters = nullptr;
    std::unique_ptr<FitPathGeometry> m_geometry = std::make_unique<FitPathGeometry>();
    /// In the order of the characters.
    std::vector<std::shared_ptr<WGlyphCluster>> m_clusters;
    int32_t m_top = 0;
    int32_t m_bottom = 0;
    MATRIX m_baseMatrix;
    std::vector<LineOrderCluster> m_lineClusters;
    /// The stored record of each line-order cluster's first character.
    std::vector<KernInfo> m_characterRecords;
    std::vector<KernInfo> m_placementRecords;
    size_t m_firstPlaced = 0;
    size_t m_lastPlaced = 0;
    /// False when the last pass found room for no cluster at all, so that first and last placed mean nothing.
    bool m_anyPlaced = false;
    int32_t m_moveStartDistance = 0;
    /// The placement records as the move found them, for a move that is let go without being kept.
    std::vector<KernInfo> m_recordsBeforeMove;
    /// The turn test looks at the whole path, and the path stays as it is until it is built again.
    std::optional<bool> m_innerTurn;
    /// Pushing a character apart rasterises the same glyphs over and over.
    std::unique_ptr<FitRasterCache> m_rasters;
};

/// The placement of the 1500 rules.
class FitToPathAlgorithm_P1 final : public FitToPathAlgorithm
{
public:
    void ConvertLegacyParameters() override;
    int32_t GetVerticalOffset(const FITTEXTDATA& data, const MATRIX& matrix, int32_t bottom,
                              int32_t top) const override;
    int32_t AdjustStart(int32_t start) const override;
    int32_t StartShortfall() const override;
};

/// The placement of the 1600 rules and later ones.
class FitToPathAlgorithm_P2 final : public FitToPathAlgorithm
{
public:
    void ConvertLegacyParameters() override {}
    int32_t GetVerticalOffset(const FITTEXTDATA& data, const MATRIX& matrix, int32_t bottom,
                              int32_t top) const override;
    int32_t AdjustStart(int32_t start) const override;
};
