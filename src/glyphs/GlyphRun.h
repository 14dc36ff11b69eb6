#pragma once

#include <BvnMath/Rect.h>
#include <QmkTxt/GlyphRun.h>
#include <QmkTxt/RenderLayer.h>

#include <algorithm>
#include <span>

#include "glyphs/GlyphClusterList.h"

class CHARACTER;
class PARAGRAPH;
class WBvnGlyphRunAttributes;
class WGlyphCluster;
class WLine;

/// How much of a run a range of its characters covers.
enum class RunPart
{
    Whole,
    Selected,
};

using ClusterEntries = WGlyphClusterList::Entries;

class WGlyphRun final : public IBvnGlyphRun, public std::enable_shared_from_this<WGlyphRun>
{
public:
    /// Consecutive clusters that are placed alike, and the box behind them.
    struct GlyphBoxGroup
    {
        /// In the run's own frame, y up.
        RECT box = BvnMath::kEmptyRect;
        /// Puts the box in place: the character angle or the fitted-text placement, then the clusters' shift.
        MATRIX transform;
        /// Indexes of clusters in the run.
        int32_t first = -1;
        int32_t last = -1;
    };

    /// A stretch of a run's clusters, and how its boxes are measured.
    struct GlyphBoxRequest
    {
        int32_t first = 0;
        /// How far into the first cluster the stretch begins, as a fraction of its size.
        double startFraction = 0;
        int32_t last = 0;
        /// How far into the last cluster it reaches; 0 leaves that cluster out.
        double endFraction = 0;
        /// Widths and the start point with its offset, as a caret sees them; else advances from the glyph origin.
        bool useWidths = false;
        /// Only clusters with a character in the paragraph's selection.
        bool selectedOnly = false;
        /// The sides of each cell are those of its ink.
        bool useGlyphBoxes = false;
    };

    /// Where a run stands.
    struct Place
    {
        /// The line's.
        POINT origin;
        /// The advances of the line's earlier clusters.
        int32_t offset = 0;
        /// Among the line's runs.
        int32_t index = 0;
    };

    /// The lowest and highest index of a cluster's characters; -1 as the highest where one is not in the text.
    struct TextEnds
    {
        int32_t first = -1;
        int32_t last = -1;
    };

    /// It has no clusters yet.
    WGlyphRun(PARAGRAPH* paragraph, WLine* line, Place place) : m_paragraph(paragraph), m_line(line), m_place(place) {}
    WGlyphRun(const WGlyphRun&) = delete;
    WGlyphRun& operator=(const WGlyphRun&) = delete;
    /// Its clusters that name it name no run.
    ~WGlyphRun() override;

    /// These need a context.
    std::shared_ptr<IDuplicatable> DuplicatePtr(BvnUtl::IDuplicationContext* context) const override;
    void CopyTo(IDuplicatable& target, BvnUtl::IDuplicationContext* context) const override;

    PARAGRAPH& GetParagraph() const { return *m_paragraph; }
    /// Null once the line is gone.
    WLine* GetLine() const { return m_line; }
    void SetLine(WLine* line) { m_line = line; }

    // ---- Its clusters, from left to right

    /// Takes the cluster of the entry if it can be drawn with those before it; an empty run takes any. `style` is that
    /// of the run's first character, for a caller that has it. A run that takes the entries that follow one another in
    /// its line's list shares them with the list.
    /// The extents of a run of unturned clusters behind one that moves the pen are summed once the run is whole: the
    /// one who adds clusters calls FinishExtents after the last.
    bool AddCluster(const std::optional<FONTSTYLE>& style, const std::shared_ptr<const ClusterEntries>& entries,
                    size_t index);
    void FinishExtents();
    std::span<const std::shared_ptr<WGlyphCluster>> Clusters() const
    {
        return m_entries ? std::span(m_entries->data() + m_first, m_count)
                         : std::span<const std::shared_ptr<WGlyphCluster>>();
    }
    int32_t GetClusterCount() const { return static_cast<int32_t>(m_count); }
    /// These answer null where there is none.
    WGlyphCluster* GetCluster(int32_t index) const
    {
        return index >= 0 && index < GetClusterCount() ? Clusters()[index].get() : nullptr;
    }
    WGlyphCluster* GetFirstCluster() const { return GetCluster(0); }
    WGlyphCluster* GetLastCluster() const { return GetCluster(GetClusterCount() - 1); }
    CHARACTER* GetFirstCharacter() const;

    /// Generated characters count too, as lying between two of the text's.
    QmkTxt::SimpleCharFloatRange GetCharFloatRange(RunPart part = RunPart::Whole) const;
    QmkTxt::SimpleCharRange GetCharRange(RunPart part = RunPart::Whole) const;

    // ---- What it is

    bool IsRightToLeft() const;
    bool IsDropCapRun() const { return m_dropCap; }
    bool IsMultiColorBullet() const override { return m_multiColorBullet; }
    void SetMultiColorBullet(bool on) override { m_multiColorBullet = on; }
    bool IsEmbeddedGraphic() const override;
    std::optional<PlacedGraphic> GetEmbeddedGraphic() const override;
    QmkTxt::RenderLayer GetLayer() const { return QmkTxt::RenderLayer::Glyphs; }

    std::shared_ptr<IBvnGlyphRunAttributes> GetAttributes() const override;
    const std::shared_ptr<WBvnGlyphRunAttributes>& MakeAttributes() const;
    const std::vector<opentype_feature_record>& GetOpenTypeFeatureRecords() const override;
    const VariableAxisMap& GetVariableAxes() const;

    // ---- What devices draw

    bool ConvertToLegacyChars(std::vector<CGlbChar>& characters, std::vector<POINT>& positions,
                              std::vector<std::shared_ptr<WGlyphCluster>>& clusters, ERenderDevType device,
                              bool append) const override;
    bool ConvertToOutlines(std::vector<QmkTxt::CharOutlineInfo>& records, bool transformed, bool markedOnly,
                           ERenderDevType device, bool append) const override;
    /// A new group starts wherever a cluster is shifted otherwise than the one before, or is turned.
    std::vector<GlyphBoxGroup> ComputeGlyphPositions(const GlyphBoxRequest& request) const;

    // ---- Other runs

    /// Whether the other's first character could have continued this run.
    bool CompareFirstCluster(const WGlyphRun& other) const;
    /// In fill and outline.
    bool IsSameStyle(const WGlyphRun& other) const;
    /// In font. `other` may be null.
    bool HasSameCharacterStyle(const WGlyphRun* other) const;
    /// The runs of this line that show the next and the previous character.
    std::shared_ptr<WGlyphRun> GetNeighbourAfter() const;
    std::shared_ptr<WGlyphRun> GetNeighbourBefore() const;
    bool ContinuesIntoNext() const { return HasSameCharacterStyle(GetNeighbourAfter().get()); }
    bool ContinuesFromPrevious() const { return HasSameCharacterStyle(GetNeighbourBefore().get()); }

    // ---- Where it is

    POINT GetOrigin() const { return m_place.origin; }
    void SetOrigin(POINT origin);
    /// The origin, less the width of leading clusters that have no advance.
    POINT GetStartPoint() const;
    POINT GetStartPointWithOffset() const;
    /// Where its first cell starts.
    POINT GetGlyphOrigin() const;

    RECT GetExtent1() const override { return m_extents.ink; }
    RECT GetExtent2() const override { return m_extents.cells; }
    RECT GetExtent3() const override { return m_extents.rotatedCells; }
    void ComputeExtents() override;
    RECT GetTransformedBBox() const;
    bool HitTestCluster(POINT point, bool reversed, QmkTxt::CharHit& nearest) const override;

    // ---- The update box: all that it and its decorators have covered since it was last drawn

    RECT GetBBox() const { return m_updateBox; }
    void ResetBBox() { m_updateBox = BvnMath::kEmptyRect; }
    void UnionBBox(const RECT& rect) { BvnMath::UnionRect(m_updateBox, rect); }
    void UnionBBoxWithExtent1() { UnionBBox(m_extents.ink); }
    /// A run with an update box is always drawn.
    bool IsVisibleIn(RECT redrawn) const;

private:
    struct Extents
    {
        RECT ink = BvnMath::kEmptyRect;
        RECT cells = BvnMath::kEmptyRect;
        RECT rotatedCells = BvnMath::kEmptyRect;
        /// Of the clusters that have been taken in. Ink follows the widths, and cells the advances.
        int64_t width = 0;
        int64_t advance = 0;
    };

    static TextEnds EndsOf(const WGlyphCluster& cluster);
    void Take(const std::shared_ptr<const ClusterEntries>& entries, size_t index);
    void TakeKindFrom(const CHARACTER& first);
    bool IsContinuedBy(const std::optional<FONTSTYLE>& style, const WGlyphCluster& cluster, TextEnds ends) const;
    void ExtendExtents(const WGlyphCluster& cluster, int32_t angle);
    /// All clusters' extents at once, in 64 bits: false, and nothing changed, where a coordinate would need clamping.
    bool SumExtents();
    /// It has clusters.
    bool FrontMovesPen() const;
    /// `placed` is where the run stands, with its offset.
    POINT GlyphOriginFrom(POINT placed) const;
    std::shared_ptr<WGlyphRun> RunOfChar(int32_t index) const;

    PARAGRAPH* m_paragraph;
    WLine* m_line;
    Place m_place;
    /// Its clusters are `m_count` of these from `m_first` on: a stretch of its line's list, or `m_own`.
    std::shared_ptr<const ClusterEntries> m_entries;
    size_t m_first = 0;
    size_t m_count = 0;
    /// Those of the last cluster taken, which the next one has to follow in the text.
    TextEnds m_lastEnds;
    /// Null while it shares its line's.
    std::shared_ptr<ClusterEntries> m_own;

    Extents m_extents;
    RECT m_updateBox = BvnMath::kEmptyRect;
    bool m_multiColorBullet = false;
    bool m_dropCap = false;
    /// No further cluster may join.
    bool m_closed = false;
    /// Clusters have been taken in whose extents FinishExtents sums.
    bool m_extentsOwed = false;

    mutable std::shared_ptr<WBvnGlyphRunAttributes> m_attributes;
    mutable std::vector<opentype_feature_record> m_features;
};
