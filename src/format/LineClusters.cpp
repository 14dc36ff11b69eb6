#include <algorithm>
#include <numeric>

#include "core/Paragraph.h"
#include "core/TextImp.h"
#include "format/LineFit.h"
#include "format/PlacedCluster.h"
#include "glyphs/GlyphClusterList.h"

namespace QmkTxt {
namespace {

/// A line that ends in a hyphen, an ellipsis or a mark shows one cluster more than it has characters.
constexpr int32_t kGeneratedAtLineEnd = 1;

using ClusterList = std::shared_ptr<WGlyphClusterList>;

/// Leaves the clusters that stand in other lines to those lines. One that is in no line needs no copy.
void TakeCopiesForTrial(const CHARACTERARRAY& chars, CharSpan range, TrialLine& trial)
{
    std::vector<std::shared_ptr<WGlyphCluster>>& replaced = trial.replacedClusters;
    for (int32_t i = std::max(range.first, trial.firstChar); i <= range.last; ++i) {
        CHARACTER& character = chars.GetAt(i);
        const std::shared_ptr<WGlyphCluster>& cluster = character.GetGlyphCluster();
        if (!cluster || !cluster->GetList())
            continue;

        const auto slot = static_cast<size_t>(i - trial.firstChar);
        if (slot >= replaced.size())
            replaced.resize(static_cast<size_t>(range.last - trial.firstChar) + 1);
        if (replaced[slot])
            continue;

        replaced[slot] = cluster;
        const bool isCopied = slot > 0 && replaced[slot - 1] == cluster;
        character.SetGlyphCluster(isCopied ? chars.GetAt(i - 1).GetGlyphCluster() : cluster->CloneSharingData(), true);
    }
}

/// Appends the clusters of characters, once for the characters of one cluster.
class ListFiller
{
public:
    explicit ListFiller(const ClusterList& list) : m_list(list) {}

    void Add(const CHARACTER& character)
    {
        const std::shared_ptr<WGlyphCluster>& cluster = character.GetGlyphCluster();
        if (!cluster || cluster.get() == m_last)
            return;
        m_last = cluster.get();
        cluster->ResetLayout();
        m_list->Append(cluster);
        cluster->SetList(m_list);
    }

private:
    const ClusterList& m_list;
    const WGlyphCluster* m_last = nullptr;
};

void SetDirection(const CHARACTER& character, GlyphDirection direction)
{
    WGlyphCluster* cluster = character.GetGlyphCluster().get();
    if (cluster && cluster->GetDirection() != direction)
        cluster->SetDirection(direction);
}

void AppendInLogicalOrder(const CHARACTERARRAY& chars, CharSpan range, const ClusterList& list)
{
    ListFiller filler(list);
    for (int32_t i = range.first; i <= range.last; ++i) {
        SetDirection(chars.GetAt(i), GlyphDirection::LeftToRight);
        filler.Add(chars.GetAt(i));
    }
}

/// The probe was placed in another font than the text, and may have joined other characters. Makes the characters of
/// one cluster share a position, and those of two clusters not.
void MatchPositionsToClusters(const CHARACTERARRAY& chars, int32_t first, std::span<uint32_t> positions)
{
    for (size_t i = 1; i < positions.size(); ++i) {
        const CHARACTER& character = chars.GetAt(first + static_cast<int32_t>(i));
        const WGlyphCluster* cluster = character.GetGlyphCluster().get();
        const uint32_t previous = positions[i - 1];
        if (cluster && cluster->IsMultiCharacterNotStartingWith(&character)) {
            positions[i] = previous;
        } else if (positions[i] == previous) {
            for (uint32_t& position : positions)
                position += position >= previous;
            if (character.IsRTLByClass()) {
                for (size_t k = i; k < positions.size() && positions[k] == previous + 1; ++k)
                    positions[k] = previous;
            } else {
                for (size_t k = i; k > 0 && positions[k - 1] == previous + 1; --k)
                    positions[k - 1] = previous;
            }
        }
    }
}

void AppendInVisualOrder(const CHARACTERARRAY& chars, CharSpan range, const GCP_RESULTSW& probe,
                         const ClusterList& list)
{
    std::vector<uint32_t> positions = probe.lpOrder;
    for (int32_t i = range.first; i <= range.last; ++i)
        SetDirection(chars.GetAt(i), DirectionOf(probe.glyphProperties[positions[i - range.first]]));
    MatchPositionsToClusters(chars, range.first, positions);

    std::vector<int32_t> indexes(positions.size());
    std::iota(indexes.begin(), indexes.end(), range.first);
    std::ranges::stable_sort(indexes, {}, [&](int32_t index) { return positions[index - range.first]; });

    ListFiller filler(list);
    for (int32_t index : indexes)
        filler.Add(chars.GetAt(index));
}

bool NeedsReordering(const PARAGRAPH& paragraph, CharSpan range)
{
    if (!paragraph.IsDefaultRTL())
        return false;
    for (int32_t i = range.first; i <= range.last; ++i) {
        if (paragraph.GetCharacter(i).IsRTL())
            return true;
    }
    return paragraph.IsRTL();
}

} // namespace

bool WFormatter::ShapeParagraphRange(PARAGRAPH& paragraph, CharSpan range, TrialLine* trial, bool rebreak) const
{
    const CHARACTERARRAY& chars = paragraph.Characters();
    if (!range.IsWithin(chars.GetCount()))
        return false;
    const WGlyphCluster* firstCluster = chars.GetAt(range.first).GetGlyphCluster().get();
    const ClusterList list = trial ? trial->clusters : firstCluster ? firstCluster->GetList() : nullptr;
    if (!list)
        return false;

    list->Clear(rebreak);
    list->Reserve(range.Count() + kGeneratedAtLineEnd);
    if (trial)
        TakeCopiesForTrial(chars, range, *trial);

    const std::unique_ptr<GCPHelper> helper = NeedsReordering(paragraph, range) ? CreateGCPHelper() : nullptr;
    const bool reordered =
        helper && helper->PlaceRangeForReorder(chars, range, {paragraph.IsRTL(), m_text.IsVerticalText()});
    if (reordered)
        AppendInVisualOrder(chars, range, helper->GetResults(), list);
    else
        AppendInLogicalOrder(chars, range, list);

    ApplyClusterSpacing(paragraph, range);
    return reordered || !helper;
}

void WFormatter::ApplyClusterSpacing(PARAGRAPH& paragraph, CharSpan range) const
{
    const SpacingRules rules(paragraph);
    for (int32_t index = range.first; index <= range.last;) {
        const CHARACTER& character = paragraph.GetCharacter(index);
        WGlyphCluster* cluster = character.GetGlyphCluster().get();
        const CHARACTER* next = nullptr;
        do
            next = paragraph.HasCharacter(++index) ? &paragraph.GetCharacter(index) : nullptr;
        while (next && next->GetGlyphCluster().get() == cluster);
        if (!cluster)
            continue;

        CharSpacing spacing = ComputeCharSpacing(rules, character, next, cluster->GetGlyphsAdvance());
        if (spacing.trailing != 0 || spacing.leading != 0)
            spacing = TrimLineEndSpacing(rules, character, spacing);
        if (spacing.Sum() == 0)
            continue;
        cluster->SetTrailingSpacing(BvnMath::ClampToInt32(int64_t{cluster->GetTrailingSpacing()} + spacing.trailing));
        cluster->SetLeadingSpacing(BvnMath::ClampToInt32(int64_t{cluster->GetLeadingSpacing()} + spacing.leading));
    }
}

} // namespace QmkTxt
