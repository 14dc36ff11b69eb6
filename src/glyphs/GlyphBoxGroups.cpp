// The boxes behind a run's clusters, in groups that are placed alike, for highlights and backgrounds.

#include <BvnMath/Rect.h>
#include <BvnMath/Rounding.h>

#include <algorithm>

#include "chars/Character.h"
#include "chars/CharacterArray.h"
#include "core/Paragraph.h"
#include "core/TextImp.h"
#include "format/Formatter.h"
#include "format/fitpath/FitToPathImp.h"
#include "glyphs/GlyphCluster.h"
#include "glyphs/GlyphRun.h"

using BvnMath::ClampToInt32;
using GlyphBoxGroup = WGlyphRun::GlyphBoxGroup;

namespace {

/// A cluster without a character stands this many of its advances above the baseline, and one below.
constexpr int32_t kCharlessAscentInAdvances = 3;

// Both operands are 64-bit, so adding two coordinates cannot wrap; a sum outside the 32-bit range
// is held at the limit.
int32_t Sum(int64_t a, int64_t b)
{
    return ClampToInt32(a + b);
}

/// Builds the groups of one request, cluster by cluster.
class GroupBuilder
{
public:
    // The request is kept by reference, so a builder must not outlive it. The initializers rely on
    // the order of the fields: m_paragraph precedes the flags read from it, and m_start the two x
    // positions that begin there.
    GroupBuilder(const WGlyphRun& run, const WGlyphRun::GlyphBoxRequest& request)
        : m_run(run),
          m_request(request),
          m_paragraph(run.GetParagraph()),
          m_useGlyphBoxes(request.useGlyphBoxes &&
                          m_paragraph._GetText()._Formatter().GetFormatterID() > QmkTxt::EFormatterID::Version15),
          m_fitted(FitToPathImp::HasCharDependentTransform(m_paragraph.GetFitTxtScaleData(), true)),
          m_start(request.useWidths ? run.GetStartPointWithOffset() : run.GetGlyphOrigin()),
          m_penX(m_start.x),
          m_turnX(m_start.x)
    {
        if (request.selectedOnly)
            m_selected = m_paragraph.GetSelectedRange();
    }

    // Starts at cluster 0 even when the request begins later, since the clusters before it move
    // the pen to the right place. The end shift goes to the group still open after the loop;
    // groups closed earlier keep their edges.
    std::vector<GlyphBoxGroup> Build()
    {
        EnterFirstCluster();
        const int32_t endShift = EndShift();
        m_groupStart = m_request.first;
        for (int32_t i = 0; Covers(i); ++i)
            TakeCluster(i);
        if (m_open) {
            m_group.box.right = Sum(m_group.box.right, endShift);
            Finish(m_request.last);
        }
        return std::move(m_groups);
    }

private:
    int32_t SizeOf(const WGlyphCluster& cluster) const
    {
        return m_request.useWidths ? cluster.GetWidth() : cluster.GetAdvance();
    }

    /// Truncated toward zero.
    static int32_t PartOf(int32_t size, double fraction) { return BvnMath::TruncateToInt32(size * fraction); }

    // Moves the pen into the first cluster so that its box starts there, and notes the opposite
    // shift, which keeps right edges where they would have been. With a size of 400 and a start
    // fraction of 0.25 the pen gains 100 and the pending shift is -100: the left edge lies 100 in,
    // the right edge still 400 from the cluster's start.
    void EnterFirstCluster()
    {
        const WGlyphCluster* first = m_run.GetCluster(m_request.first);
        if (m_request.startFraction == 0 || !first)
            return;
        const int32_t entered = PartOf(SizeOf(*first), m_request.startFraction);
        m_penX += entered;
        m_pendingShift = -int64_t{entered};
    }

    /// Of the right edge: what the end fraction leaves of the last cluster, less that cluster's width.
    int32_t EndShift() const
    {
        const WGlyphCluster* last = m_run.GetCluster(m_request.last);
        // At an end fraction of 0 Covers leaves the last cluster out, so there is nothing to cut.
        // Otherwise, with widths in use, a width of 400 and a fraction of 0.5 give 200 - 400 =
        // -200, which pulls the edge back to the cluster's middle.
        if (m_request.endFraction == 0 || !last)
            return 0;
        return Sum(PartOf(SizeOf(*last), m_request.endFraction), -int64_t{last->GetWidth()});
    }

    // Also true for clusters before the first one asked for, which are passed for their sizes
    // alone. With first and last both 3 and both fractions 0.5, clusters 0 to 2 are passed and no
    // box is made.
    bool Covers(int32_t i) const
    {
        if (i >= m_run.GetClusterCount())
            return false;
        if (i < m_request.last)
            return true;
        const bool nothingBetween =
            m_request.first == m_request.last && m_request.startFraction == m_request.endFraction;
        return i == m_request.last && m_request.endFraction > 0 && !nothingBetween;
    }

    bool IsWanted(int32_t i, const WGlyphCluster& cluster) const
    {
        return i >= m_request.first &&
               (!m_request.selectedOnly || cluster.HasCharacterInRange(m_selected.start, m_selected.end));
    }

    void TakeCluster(int32_t i)
    {
        const WGlyphCluster& cluster = *m_run.GetCluster(i);
        const int32_t size = SizeOf(cluster);
        if (IsWanted(i, cluster)) {
            const CHARACTER* first = cluster.GetFirstCharacter();
            // A line end has no cell of its own, and the pen does not pass it.
            if (!m_request.useWidths && first &&
                (first->GetGlbChar() == CRETURN || first->GetGlbChar() == GLBCHAR_LINEBREAK))
                return;
            Place(i, cluster, CellOf(cluster, size));
        }
        m_penX += size;
        m_turnX += size;
    }

    // Measured from the pen and the baseline, with y growing upward: an ascent of 800 and a
    // descent of 200 give a top of 800 and a bottom of -200. Ink replaces the sides, never the
    // height.
    RECT CellOf(const WGlyphCluster& cluster, int32_t size) const
    {
        AscentDescent height = HeightOf(cluster);
        RECT cell{0, height.ascent, size, -height.descent};
        // A cluster without ink keeps the sides of its cell.
        if (const RECT ink = cluster.GetGlyphBBox(); m_useGlyphBoxes && BvnMath::IsValidRect(ink)) {
            cell.left = ink.left;
            cell.right = ink.right;
        }
        return cell;
    }

    // The first character decides for the whole cluster. A bullet for which the formatter has no
    // metrics falls through to the cluster's own heights.
    AscentDescent HeightOf(const WGlyphCluster& cluster) const
    {
        const CHARACTER* first = cluster.GetFirstCharacter();
        if (!first) {
            const int32_t advance = cluster.GetAdvance();
            return {ClampToInt32(int64_t{advance} * kCharlessAscentInAdvances), advance};
        }
        if (first->IsBullet()) {
            if (const std::optional<AscentDescent> bullet =
                    m_paragraph._GetText()._Formatter().GetBulletFontMetrics(&cluster))
                return *bullet;
        }
        AscentDescent height;
        cluster.GetAscentDescent(height.ascent, height.descent);
        return height;
    }

    void Place(int32_t i, const WGlyphCluster& cluster, const RECT& cell)
    {
        const int32_t angle = cluster.GetAngle();
        POINT shift{cluster.GetX(), cluster.GetY()};
        if (m_run.IsDropCapRun() && m_request.useWidths)
            shift = {Sum(shift.x, cluster.GetGlyphOffsetX()), Sum(shift.y, cluster.GetGlyphOffsetY())};

        // A group has one matrix, so a cluster with another shift needs a new group. A turned one
        // does too, even at an equal shift, because the point it turns about moves from cluster to
        // cluster.
        if (m_open && (shift != m_previousShift || angle != 0)) {
            Finish(i == 0 ? 0 : i - 1);
            m_groupStart = i;
            m_penX += m_pendingShift;
            m_pendingShift = 0;
        }
        m_previousShift = shift;

        const RECT placed{Sum(cell.left, m_penX), Sum(cell.top, m_start.y),
                          ClampToInt32(m_pendingShift + cell.right + m_penX), Sum(cell.bottom, m_start.y)};
        if (!m_open) {
            Open(angle, shift);
            m_group.box = placed;
            return;
        }
        // Top is the larger y, so the union takes the maximum of the tops and the minimum of the
        // bottoms.
        RECT& box = m_group.box;
        box.left = std::min(box.left, placed.left);
        box.right = std::max(box.right, placed.right);
        box.top = std::max(box.top, placed.top);
        box.bottom = std::min(box.bottom, placed.bottom);
    }

    /// The group's matrix is made from its first cluster: its angle about where the clusters have got to, then its
    /// shift.
    void Open(int32_t angle, POINT shift)
    {
        m_open = true;
        m_group = {};
        // Unlike the pen, m_turnX is not moved by a part-way entry, so a cut first cluster turns
        // about the same point as a whole one. The box itself stays unturned and unshifted until a
        // caller applies the matrix.
        const POINT turn{ClampToInt32(m_turnX), m_start.y};
        if (m_fitted)
            FitToPathImp::TransformCharacterMatrix(m_group.transform, angle, turn, m_paragraph.GetFitTxtScaleData(),
                                                   true);
        else
            UTLRotateMatrixAround(m_group.transform, angle, turn);
        if (shift != POINT{})
            UTLTranslateMatrix(m_group.transform, shift.x, shift.y);
    }

    void Finish(int32_t last)
    {
        m_group.first = m_groupStart;
        m_group.last = last;
        m_groups.push_back(m_group);
        m_open = false;
    }

    const WGlyphRun& m_run;
    const WGlyphRun::GlyphBoxRequest& m_request;
    const PARAGRAPH& m_paragraph;
    const bool m_useGlyphBoxes;
    const bool m_fitted;
    const POINT m_start;
    CharInterval m_selected;

    /// Where the next cell starts; only x moves.
    int64_t m_penX;
    /// The point that a group's matrix turns about; it moves with the clusters too.
    int64_t m_turnX;
    /// Takes back what entering the first cluster part-way added to the pen, once its group is done.
    int64_t m_pendingShift = 0;
    // Of the last cluster placed, not the last one passed; it is compared only while a group is
    // open.
    POINT m_previousShift;

    bool m_open = false;
    GlyphBoxGroup m_group;
    int32_t m_groupStart = 0;
    std::vector<GlyphBoxGroup> m_groups;
};

} // namespace

std::vector<GlyphBoxGroup> WGlyphRun::ComputeGlyphPositions(const GlyphBoxRequest& request) const
{
    return GroupBuilder(*this, request).Build();
}

RECT WGlyphRun::GetTransformedBBox() const
{
    RECT all{};
    // The last index is one past the end, so every cluster lies before it and the end fraction
    // does not decide whether one is covered. With nothing selected there is no group, and the
    // zero rectangle is returned.
    const GlyphBoxRequest selected{.last = GetClusterCount(), .selectedOnly = true};
    for (const GlyphBoxGroup& group : ComputeGlyphPositions(selected)) {
        if (BvnMath::IsValidRect(group.box))
            BvnMath::UnionRect(all, BvnMath::GetTransformedBBox(group.box, group.transform));
    }
    return all;
}
