#include <BvnMath/Rounding.h>

#include <array>
#include <vector>

#include "core/Paragraph.h"
#include "core/SharedData.h"
#include "format/LineFit.h"
#include "glyphs/GlyphCluster.h"
#include "glyphs/GlyphClusterList.h"

using BvnMath::ClampToInt32;

namespace QmkTxt {
namespace {

/// How far the first pass may widen clusters, in millionths. Half of it is granted.
struct SpacingLimits
{
    int32_t word = 0;
    int32_t letter = 0;
};

constexpr SpacingLimits kArtisticLimits{.word = 3 * TXT_Spacing::kWhole, .letter = 2 * TXT_Spacing::kWhole};

SpacingLimits LimitsOf(const PARAGRAPH& paragraph)
{
    if (paragraph.GetSharedData().artistic)
        return kArtisticLimits;
    const ParagraphStyle& style = paragraph.GetAttributes();
    return {.word = std::max(style.GetInterWordSpacing(), style.GetMaxInterWordSpacing()),
            .letter = std::max(style.GetInterCharSpacing(), style.GetMaxInterCharSpacing())};
}

constexpr bool TakesSpace(SCRIPT_JUSTIFY kind)
{
    return kind == SCRIPT_JUSTIFY::ArabicBlank || kind == SCRIPT_JUSTIFY::Character || kind == SCRIPT_JUSTIFY::Blank;
}

constexpr bool TakesKashidas(SCRIPT_JUSTIFY kind)
{
    return kind >= SCRIPT_JUSTIFY::ArabicNormal && kind <= SCRIPT_JUSTIFY::ArabicSeenMedial;
}

constexpr bool GrowsOnTheLeft(SCRIPT_JUSTIFY kind)
{
    return kind == SCRIPT_JUSTIFY::ArabicBlank || kind == SCRIPT_JUSTIFY::ArabicSeen ||
           kind == SCRIPT_JUSTIFY::ArabicSeenMedial;
}

/// A cluster that may grow, and how it does.
struct JustificationRecord
{
    WGlyphCluster* cluster = nullptr;
    SCRIPT_JUSTIFY kind = SCRIPT_JUSTIFY::None;
};

JustificationRecord GetJustificationRecord(WGlyphCluster& cluster, bool rightmost)
{
    const CHARACTER& character = *cluster.GetFirstCharacter();
    const SCRIPT_JUSTIFY kind = cluster.GetJustificationClass();
    const bool fixed =
        character.GetGlbChar().IsSpecialSpaceChar(character.IsKind3()) || (rightmost && !GrowsOnTheLeft(kind));
    return {&cluster, fixed ? SCRIPT_JUSTIFY::None : kind};
}

/// Those from the leftmost cluster of the characters to their rightmost.
std::vector<JustificationRecord> RecordsOf(const WGlyphClusterList& clusters, CharSpan chars)
{
    const auto isOutside = [&](int32_t position) {
        const auto& cluster = clusters.GetAt(position);
        const CHARACTER* character = cluster ? cluster->GetFirstCharacter() : nullptr;
        return !character || character->GetIndex() < chars.first || character->GetIndex() > chars.last;
    };
    int32_t leftmost = 0;
    int32_t rightmost = clusters.GetCount() - 1;
    while (leftmost <= rightmost && isOutside(leftmost))
        ++leftmost;
    while (leftmost < rightmost && isOutside(rightmost))
        --rightmost;

    std::vector<JustificationRecord> records;
    records.reserve(rightmost - leftmost + 1);
    for (int32_t position = leftmost; position <= rightmost; ++position) {
        if (const auto& cluster = clusters.GetAt(position); cluster && cluster->GetFirstCharacter())
            records.push_back(GetJustificationRecord(*cluster, position == rightmost));
    }
    return records;
}

/// Shares a line's free width out among its clusters, class by class. The shares are counted up first, so that each
/// cluster is changed only once.
class Justifier
{
public:
    Justifier(std::vector<JustificationRecord> records, int32_t free) : m_records(std::move(records)), m_left(free)
    {
        for (const JustificationRecord& record : m_records)
            Enlist(record);
    }

    /// Stops once no more than `tolerance` is left, or nothing will take more.
    void Distribute(SpacingLimits limits, int32_t tolerance)
    {
        RunPass(&limits);
        while (m_left > tolerance) {
            const int64_t before = m_left;
            RunPass(nullptr);
            if (m_left == before)
                break;
        }
    }

    void Apply() const
    {
        for (const auto& [cluster, kind] : m_records) {
            if (TakesSpace(kind))
                AddSpace(*cluster, kind, m_groups[static_cast<size_t>(kind)].spaceEach);
        }
        for (size_t kind = 0; kind < m_groups.size(); ++kind) {
            for (const Joint& joint : m_groups[kind].joints)
                AddKashidas(joint, static_cast<SCRIPT_JUSTIFY>(kind));
        }
    }

private:
    static constexpr size_t kClassCount = static_cast<size_t>(SCRIPT_JUSTIFY::ArabicSeenMedial) + 1;

    /// A place where an Arabic word can be drawn out.
    struct Joint
    {
        WGlyphCluster* cluster = nullptr;
        ShapedGlyph kashida;
        int32_t count = 0;
    };

    /// The clusters of one class. They take either space, all alike, or kashidas.
    struct Group
    {
        int32_t count = 0;
        int64_t glyphsWidth = 0;
        int64_t spaceEach = 0;

        std::vector<Joint> joints;
        /// Of one kashida at every joint.
        int64_t roundWidth = 0;
    };

    void Enlist(const JustificationRecord& record)
    {
        if (TakesSpace(record.kind)) {
            Group& group = m_groups[static_cast<size_t>(record.kind)];
            ++group.count;
            group.glyphsWidth += record.cluster->GetGlyphsAdvance();
        } else if (TakesKashidas(record.kind)) {
            // Any number of kashidas without width would fit.
            const ShapedGlyph kashida = record.cluster->GetKashida();
            if (kashida.advance <= 0)
                return;
            Group& group = m_groups[static_cast<size_t>(record.kind)];
            group.joints.push_back({record.cluster, kashida});
            group.roundWidth += kashida.advance;
        }
    }

    void RunPass(const SpacingLimits* limits)
    {
        for (size_t kind = 0; kind < m_groups.size(); ++kind) {
            Group& group = m_groups[kind];
            if (!group.joints.empty())
                GiveKashidas(group);
            else if (group.glyphsWidth > 0)
                GiveSpace(group, limits ? Allowance(group, static_cast<SCRIPT_JUSTIFY>(kind), *limits) : m_left);
        }
    }

    static int64_t Allowance(const Group& group, SCRIPT_JUSTIFY kind, SpacingLimits limits)
    {
        const double limit = kind == SCRIPT_JUSTIFY::Character ? limits.letter : limits.word;
        return BvnMath::TruncateToInt32(static_cast<double>(group.glyphsWidth) * limit / (2 * TXT_Spacing::kWhole));
    }

    void GiveSpace(Group& group, int64_t allowance)
    {
        const int64_t each = std::min(allowance, m_left) / group.count;
        group.spaceEach += each;
        m_left -= each * group.count;
    }

    /// Joint after joint, round and round, until the next one does not fit or a joint has all it may take.
    void GiveKashidas(Group& group)
    {
        // The first joint has been given the most.
        const int64_t room = kMaxAddedGlyphs - group.joints.front().count;
        const int32_t rounds = ClampToInt32(std::min(m_left / group.roundWidth, room));
        m_left -= rounds * group.roundWidth;

        bool fits = true;
        for (Joint& joint : group.joints) {
            joint.count += rounds;
            fits = fits && joint.count < kMaxAddedGlyphs && joint.kashida.advance <= m_left;
            if (fits) {
                ++joint.count;
                m_left -= joint.kashida.advance;
            }
        }
    }

    static void AddSpace(WGlyphCluster& cluster, SCRIPT_JUSTIFY kind, int64_t space)
    {
        if (GrowsOnTheLeft(kind))
            cluster.SetLeadingJustification(ClampToInt32(cluster.GetLeadingJustification() + space));
        else
            cluster.SetTrailingJustification(ClampToInt32(cluster.GetTrailingJustification() + space));
    }

    static void AddKashidas(const Joint& joint, SCRIPT_JUSTIFY kind)
    {
        if (joint.count == 0)
            return;
        if (GrowsOnTheLeft(kind))
            joint.cluster->AddLeadingGlyph(joint.kashida, joint.count);
        else
            joint.cluster->AddTrailingGlyph(joint.kashida, joint.count);
    }

    std::vector<JustificationRecord> m_records;
    std::array<Group, kClassCount> m_groups;
    int64_t m_left;
};

/// The blanks that end a right-to-left line stand at its left, where any advance would push the text over the edge.
void ClearAdvanceAdjust(const PARAGRAPH& paragraph, CharSpan blanks)
{
    for (int32_t index = blanks.first; index <= blanks.last; ++index) {
        const auto& cluster = paragraph.GetCharacter(index).GetGlyphCluster();
        if (!cluster)
            return;
        cluster->SetAdvance(0);
    }
}

} // namespace

void WFormatter::JustifyLine(PARAGRAPH& paragraph, LINEFITDATA& fit, const MeasuredLine& line,
                             TXT_Justify justify) const
{
    if (line.lastVisible < 0)
        return;

    if (line.free != 0) {
        const int32_t lastFixed = FindLastTabOrCReturn(paragraph.Characters(), {line.chars.first, line.lastVisible});
        fit.justification.lastFixedChar = lastFixed;

        const CharSpan stretched{lastFixed + 1, line.lastVisible};
        Justifier justifier(RecordsOf(*fit.clusters, stretched), line.free);
        justifier.Distribute(LimitsOf(paragraph), stretched.Count());
        justifier.Apply();
    }

    // A line that fits exactly still has its trailing blanks, and they must not push it over the edge either.
    const CharSpan trailing{line.lastVisible + 1, line.chars.last};
    if (line.free != 0 || trailing.Count() > 0) {
        ClearAdvanceAdjust(paragraph, trailing);
        const LineWidths widths = MeasureLineClusters(*fit.clusters, line.chars.last, line.lastVisible);
        fit.totalWidth = widths.total;
        fit.coreWidth = widths.core;
    }
    AdjustAlignment(paragraph, fit, line, justify);
}

void WFormatter::AdjustAlignment(const PARAGRAPH& paragraph, LINEFITDATA& fit, const MeasuredLine&,
                                 TXT_Justify justify) const
{
    if (IsFullJustification(justify) && paragraph.GetSharedData().IsUnwrappedArtistic() && paragraph.IsRTL())
        fit.leftOffset = ClampToInt32(int64_t{fit.leftOffset} - fit.totalWidth);
}

int32_t WFormatter::FindLastTabOrCReturn(const CHARACTERARRAY& chars, CharSpan range)
{
    for (int32_t index = range.last; index >= range.first; --index) {
        if (const CGlbChar code = chars.GetAt(index).GetGlbChar(); code == HTABCHAR || code == CRETURN)
            return index;
    }
    return range.first - 1;
}

} // namespace QmkTxt
