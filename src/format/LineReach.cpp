// How many characters fit into a line: an estimate from the clusters at hand, corrected by trying the line out.

#include "core/Paragraph.h"
#include "core/SharedData.h"
#include "format/BreakRules.h"
#include "format/LineFit.h"
#include "glyphs/GlyphCluster.h"
#include "glyphs/GlyphClusterList.h"

namespace QmkTxt {
namespace {

bool TakesNoRoom(const CHARACTER& character)
{
    const CGlbChar ch = character.GetGlbChar();
    return (ch.IsControl() && ch != HTABCHAR) || (ch == GLBCHAR_OPTIONALHYPHEN && !character.IsKind3());
}

/// A line of prose holds a hundred characters or so. Room for that many spares a line's table of spacing most of its
/// growth, while a long paragraph does not have room made for all of its characters.
constexpr int32_t kSpacingsOfALine = 128;

bool HasWidthLimit(const SHAREDDATA& shared, bool fitted)
{
    return !shared.IsUnwrappedArtistic() && (!fitted || shared.editMode == EditMode::Uniform);
}

struct Trial
{
    LineReach reach;
    /// What has to fit: the total less all that may hang over the end.
    int64_t width = 0;
};

/// Measures the lines that start at one character.
class LineTrials
{
public:
    LineTrials(const WFormatter& formatter, PARAGRAPH& paragraph, int32_t first, bool fitted, TrialLine& line)
        : m_formatter(formatter),
          m_paragraph(paragraph),
          m_line(line),
          m_first(first),
          m_limited(HasWidthLimit(paragraph.GetSharedData(), fitted)),
          m_rightToLeft(paragraph.IsRTL()),
          m_hanging(paragraph)
    {}

    Trial EndAt(int32_t last)
    {
        m_formatter.ShapeParagraphRange(m_paragraph, {m_first, last}, &m_line, /*rebreak=*/true);
        Trial trial = MeasureRange();
        trial.reach.lastChar = last;
        return trial;
    }

    bool MetTab() const { return m_metTab; }

private:
    Trial MeasureRange()
    {
        const auto clusters = m_line.clusters->All();
        const size_t count = clusters.size();
        int64_t total = 0;
        int64_t overhang = 0;
        bool atEnd = true;
        for (size_t i = 0; i < count; ++i) {
            const auto& cluster = clusters[m_rightToLeft ? i : count - 1 - i];
            const int32_t width = GetClusterFitWidth(*cluster);
            total += width;
            atEnd = atEnd && !CountsTowardsWidth(*cluster);
            if (atEnd)
                overhang += width;
        }
        return {{.totalWidth = CapLineWidth(total)}, m_limited ? total - overhang : 0};
    }

    int32_t GetClusterFitWidth(const WGlyphCluster& cluster)
    {
        const CHARACTER& character = *cluster.GetFirstCharacter();
        m_metTab |= character.GetGlbChar() == HTABCHAR;
        return TakesNoRoom(character) ? 0 : cluster.GetAdvance();
    }

    bool CountsTowardsWidth(const WGlyphCluster& cluster)
    {
        const CHARACTER& character = *cluster.GetFirstCharacter();
        const bool loneSpace =
            cluster.GetCharacterCount() == 1 && (character.IsBreakingSpace() || character.IsDBSpace());
        return !loneSpace && !m_hanging.Includes(character);
    }

    const WFormatter& m_formatter;
    PARAGRAPH& m_paragraph;
    TrialLine& m_line;
    const int32_t m_first;
    const bool m_limited;
    const bool m_rightToLeft;
    HangingPunctuation m_hanging;
    bool m_metTab = false;
};

/// Keyed as the filling of the trial line looks it up: by the character after the cluster, and the cluster's width.
void KeepSpacing(TrialLine& trial, int32_t index, const CHARACTER* next, int32_t width, CharSpacing spacing)
{
    if (index < trial.firstChar)
        return;
    const auto slot = static_cast<size_t>(index - trial.firstChar);
    if (slot < trial.spacings.size()) {
        KnownSpacing::Keep(trial.spacings[slot], next, width, spacing);
        return;
    }
    // The estimate walks forward, and so mostly appends.
    trial.spacings.resize(slot);
    KnownSpacing::Keep(trial.spacings.emplace_back(), next, width, spacing);
}

bool MayGoOnAfter(const PARAGRAPH& paragraph, int32_t last, bool fitted)
{
    return paragraph.HasCharacter(last + 1) && paragraph.GetCharacter(last).GetGlbChar() != GLBCHAR_COLUMNBREAK &&
           (fitted || !paragraph.IsCReturnAt(last + 1));
}

/// Walks the clusters at hand from one character on, adding their widths and the spacing between them, until the
/// line is full.
class LineEstimate
{
public:
    LineEstimate(const WFormatter& formatter, const PARAGRAPH& paragraph, int32_t first, bool fitted, TrialLine* trial)
        : m_formatter(formatter),
          m_paragraph(paragraph),
          m_first(first),
          m_count(paragraph.NumCharacters()),
          m_fitted(fitted),
          m_limited(HasWidthLimit(paragraph.GetSharedData(), fitted)),
          m_rules(trial ? SpacingRules::Of(*trial, paragraph) : m_untried.emplace(paragraph)),
          m_hanging(paragraph),
          // The filling that follows works the spacing of every cluster out again, unless it finds it known. Only
          // what it would work out alike is kept: a lone character's, in a cluster that runs left to right as the
          // filling sets it.
          m_keptIn(trial && formatter.EstimatesSpacingAsComputed() ? trial : nullptr),
          m_spacesHang(!paragraph.IsDefaultRTL())
    {
        if (m_keptIn)
            m_keptIn->spacings.reserve(static_cast<size_t>(std::clamp(m_count - first, 0, kSpacingsOfALine)));
    }

    LineReach Walk(int32_t available)
    {
        LineReach reach{.lastChar = m_first - 1};
        int64_t total = 0;
        int64_t spacing = 0;
        const WGlyphCluster* previous = nullptr;
        for (int32_t i = m_first; i < m_count; ++i) {
            const CHARACTER& character = m_paragraph.GetCharacter(i);
            const CGlbChar ch = character.GetGlbChar();
            if (ch == CRETURN && i > m_first && !m_fitted)
                break;
            reach.metTab |= ch == HTABCHAR;

            if (const WGlyphCluster* cluster = character.GetGlyphCluster().get(); cluster != previous) {
                const int32_t width = TakesNoRoom(character) ? 0 : cluster->GetGlyphsAdvance();
                if (m_limited && total + spacing + width > available && !MayOverflow(character, i))
                    break;
                total += spacing + width;
                previous = cluster;
                if (i + 1 < m_count)
                    spacing = SpacingAfter(character, i, *cluster, width).Sum();
            }
            reach.lastChar = i;
            if (m_limited && ch == GLBCHAR_COLUMNBREAK)
                break;
        }
        reach.totalWidth = CapLineWidth(total);
        return reach;
    }

private:
    CharSpacing SpacingAfter(const CHARACTER& character, int32_t index, const WGlyphCluster& cluster, int32_t width)
    {
        const CHARACTER& next = m_paragraph.GetCharacter(index + 1);
        if (!m_keptIn || cluster.GetCharacterCount() != 1 || cluster.IsRightToLeft())
            return m_formatter.GetCharSpacing(m_rules, character, &next, width);
        const CharSpacing spacing = m_formatter.ComputeCharSpacing(m_rules, character, &next, width);
        KeepSpacing(*m_keptIn, index, &next, width, spacing);
        return spacing;
    }

    /// Whether the character may stand past the end of the line. Once one space is known to hang, so do those that
    /// follow it.
    bool MayOverflow(const CHARACTER& character, int32_t index)
    {
        const CGlbChar ch = character.GetGlbChar();
        if (m_hanging.Includes(character))
            return true;
        if (ch == SPACE && !m_spacesHang)
            return m_spacesHang = !BreakAtOverflowingSpace(m_paragraph, {m_first, index});
        return IsBlank(ch) && ch != HTABCHAR;
    }

    const WFormatter& m_formatter;
    const PARAGRAPH& m_paragraph;
    const int32_t m_first;
    const int32_t m_count;
    const bool m_fitted;
    const bool m_limited;
    std::optional<SpacingRules> m_untried;
    const SpacingRules& m_rules;
    HangingPunctuation m_hanging;
    TrialLine* const m_keptIn;
    bool m_spacesHang;
};

} // namespace

LineReach WFormatter::EstimateLineEnd(const PARAGRAPH& paragraph, int32_t first, int32_t available, bool fitted,
                                      TrialLine* trial) const
{
    return LineEstimate(*this, paragraph, first, fitted, trial).Walk(available);
}

LineReach WFormatter::FitLineEnd(PARAGRAPH& paragraph, int32_t first, int32_t available, bool fitted,
                                 TrialLine& line) const
{
    const LineReach guess = EstimateLineEnd(paragraph, first, available, fitted, &line);
    if (guess.lastChar < first)
        return {};

    LineTrials trials(*this, paragraph, first, fitted, line);
    const Trial estimate = trials.EndAt(guess.lastChar);
    Trial trial = estimate;

    // The end moves by whole clusters, since half of one is as wide as all of it.
    const CHARACTERARRAY& chars = paragraph.Characters();
    if (!paragraph.GetSharedData().IsUnwrappedArtistic()) {
        while (trial.width < available && MayGoOnAfter(paragraph, trial.reach.lastChar, fitted))
            trial = trials.EndAt(LastCharOfCluster(chars, trial.reach.lastChar + 1));
        while (trial.width > available) {
            const int32_t last = FirstCharOfCluster(chars, trial.reach.lastChar) - 1;
            if (last < first)
                return {};
            trial = last == guess.lastChar ? estimate : trials.EndAt(last);
        }
    }
    trial.reach.metTab = guess.metTab || trials.MetTab();
    return trial.reach;
}

} // namespace QmkTxt
