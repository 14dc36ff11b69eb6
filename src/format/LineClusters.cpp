#include <algorithm>
#include <numeric>

#include "core/Paragraph.h"
#include "core/TextImp.h"
#include "format/BreakRules.h"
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
        if (!cluster || !cluster->IsListed())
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
    /// `last` is a cluster that the list already ends with.
    explicit ListFiller(const ClusterList& list, const WGlyphCluster* last = nullptr) : m_list(list), m_last(last) {}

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
    const WGlyphCluster* m_last;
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

/// Null for a character before the trial's or after `last`, up to which the table has room.
std::optional<KnownSpacing>* KnownSpacingOf(TrialLine& trial, int32_t index)
{
    if (index < trial.firstChar)
        return nullptr;
    const auto slot = static_cast<size_t>(index - trial.firstChar);
    return slot < trial.spacings.size() ? &trial.spacings[slot] : nullptr;
}

/// Grows the table at once for all that a filling reaches, rather than by one character at a time.
void MakeRoomForSpacings(TrialLine& trial, int32_t last)
{
    if (last < trial.firstChar)
        return;
    const auto needed = static_cast<size_t>(last - trial.firstChar) + 1;
    if (needed > trial.spacings.size())
        trial.spacings.resize(needed);
}

/// The cluster of the character is not shared with the next one.
bool EndsCluster(const CHARACTERARRAY& chars, int32_t index)
{
    const WGlyphCluster* cluster = chars.GetAt(index).GetGlyphCluster().get();
    return cluster && (index + 1 >= chars.GetCount() || chars.GetAt(index + 1).GetGlyphCluster().get() != cluster);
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

/// A trial that moves the end of a line by a few clusters leaves the rest of its list as a new filling would make it:
/// the clusters are those of the same characters, reset and spaced alike. Only the clusters about the two ends change.
class ListEndMover
{
public:
    ListEndMover(const WFormatter& formatter, PARAGRAPH& paragraph, TrialLine& trial, const ClusterList& list)
        : m_formatter(formatter), m_paragraph(paragraph), m_chars(paragraph.Characters()), m_trial(trial), m_list(list)
    {}

    /// False, having changed nothing, where the list cannot be taken as it is.
    bool MoveEnd(CharSpan range)
    {
        const std::optional<CharSpan> filled = m_trial.filled;
        // Lines that may be reordered or that end on the left are filled anew.
        if (!filled || filled->first != range.first || filled->last == range.last || m_paragraph.IsDefaultRTL() ||
            m_paragraph.IsRTL() || !EndsCluster(m_chars, filled->last) || !EndsCluster(m_chars, range.last))
            return false;
        return range.last > filled->last ? Extend(filled->last, range.last) : Shorten(range.last);
    }

private:
    bool Extend(int32_t oldLast, int32_t last)
    {
        const std::shared_ptr<WGlyphCluster>& oldEnd = m_chars.GetAt(oldLast).GetGlyphCluster();
        if (m_list->GetCount() == 0 || m_list->GetAt(m_list->GetCount() - 1) != oldEnd)
            return false;

        const CharSpan added{oldLast + 1, last};
        TakeCopiesForTrial(m_chars, added, m_trial);
        m_list->Truncate(m_list->GetCount());
        m_list->Reserve(CharSpan{m_trial.filled->first, last}.Count());
        // The old end had its spacing cut short as the line's last cluster.
        oldEnd->ResetLayout();
        ListFiller filler(m_list, oldEnd.get());
        for (int32_t i = added.first; i <= added.last; ++i) {
            SetDirection(m_chars.GetAt(i), GlyphDirection::LeftToRight);
            filler.Add(m_chars.GetAt(i));
        }
        m_formatter.ApplyClusterSpacing(m_paragraph, {FirstCharOfCluster(m_chars, oldLast), last}, &m_trial);
        return true;
    }

    bool Shorten(int32_t last)
    {
        const WGlyphCluster* newEnd = m_chars.GetAt(last).GetGlyphCluster().get();
        int32_t kept = m_list->GetCount();
        while (kept > 0 && m_list->GetAt(kept - 1).get() != newEnd)
            --kept;
        if (kept == 0)
            return false;

        // What a new filling leaves outside the list is detached.
        m_list->Truncate(kept);
        m_list->GetAt(kept - 1)->ResetLayout();
        m_formatter.ApplyClusterSpacing(m_paragraph, {FirstCharOfCluster(m_chars, last), last}, &m_trial);
        return true;
    }

    const WFormatter& m_formatter;
    PARAGRAPH& m_paragraph;
    const CHARACTERARRAY& m_chars;
    TrialLine& m_trial;
    const ClusterList& m_list;
};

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
    if (trial && ListEndMover(*this, paragraph, *trial, list).MoveEnd(range)) {
        trial->filled = range;
        return true;
    }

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

    // Characters placed in visual order may take another direction in another range, and with it their spacing.
    ApplyClusterSpacing(paragraph, range, reordered ? nullptr : trial);
    if (trial)
        trial->filled = range;
    return reordered || !helper;
}

void WFormatter::ApplyClusterSpacing(PARAGRAPH& paragraph, CharSpan range, TrialLine* trial) const
{
    std::optional<SpacingRules> untried;
    const SpacingRules& rules = trial ? SpacingRules::Of(*trial, paragraph) : untried.emplace(paragraph);
    if (trial)
        MakeRoomForSpacings(*trial, range.last);
    const auto spacingOf = [&](int32_t index, const CHARACTER& character, const CHARACTER* next, int32_t width) {
        std::optional<KnownSpacing>* known = trial ? KnownSpacingOf(*trial, index) : nullptr;
        if (!known)
            return ComputeCharSpacing(rules, character, next, width);
        if (*known && (*known)->next == next && (*known)->width == width)
            return (*known)->spacing;
        const CharSpacing spacing = ComputeCharSpacing(rules, character, next, width);
        KnownSpacing::Keep(*known, next, width, spacing);
        return spacing;
    };
    for (int32_t index = range.first; index <= range.last;) {
        const int32_t own = index;
        const CHARACTER& character = paragraph.GetCharacter(index);
        WGlyphCluster* cluster = character.GetGlyphCluster().get();
        const CHARACTER* next = nullptr;
        do
            next = paragraph.HasCharacter(++index) ? &paragraph.GetCharacter(index) : nullptr;
        while (next && next->GetGlyphCluster().get() == cluster);
        if (!cluster)
            continue;

        CharSpacing spacing = spacingOf(own, character, next, cluster->GetGlyphsAdvance());
        if (spacing.trailing != 0 || spacing.leading != 0)
            spacing = TrimLineEndSpacing(rules, character, spacing);
        if (spacing.Sum() == 0)
            continue;
        cluster->SetTrailingSpacing(BvnMath::ClampToInt32(int64_t{cluster->GetTrailingSpacing()} + spacing.trailing));
        cluster->SetLeadingSpacing(BvnMath::ClampToInt32(int64_t{cluster->GetLeadingSpacing()} + spacing.leading));
    }
}

} // namespace QmkTxt
