// Fitting one line into a segment: its indents, how far it can reach, where it ends, and its alignment.

#include <BvnMath/Rounding.h>

#include "chars/ShownLook.h"
#include "core/Paragraph.h"
#include "core/SharedData.h"
#include "format/BreakRules.h"
#include "format/Indents.h"
#include "format/LineFit.h"
#include "glyphs/GlyphCluster.h"
#include "glyphs/GlyphClusterList.h"

namespace QmkTxt {
namespace {

using BvnMath::ClampToInt32;

/// What is added to a line at its end.
enum class Ending
{
    Nothing,
    Hyphen,
    Ellipsis,
    LineBreakMark,
    ParagraphMark,
};

struct LineEnd
{
    // Stays kNoIndex for an empty paragraph, whose line shows a mark but has no characters.
    int32_t last = kNoIndex;
    Ending ending = Ending::Nothing;
};

// Serves a single line. FitLine takes the indents, measures the reach, chooses an end and
// finishes; FinishLine may send the line through all of that once more by way of Refit. The
// results go into the caller's record, whose cluster list must exist beforehand.
class LineFitter
{
public:
    LineFitter(const WFormatter& formatter, PARAGRAPH& paragraph, const LineSegment& segment, LINEFITDATA& fit)
        : m_formatter(formatter),
          m_paragraph(paragraph),
          m_shared(paragraph.GetSharedData()),
          m_segment(segment),
          m_fit(fit),
          m_first(fit.firstChar),
          m_givenOffset(fit.leftOffset)
    {}

    /// `used` is taken from the segment's width beforehand.
    bool FitLine(int32_t used)
    {
        if (!SetAvailable(int64_t{m_segment.width} - used))
            return false;
        // An empty paragraph still gets a line, aligned from offset 0 without its indents.
        if (m_paragraph.IsEmpty()) {
            m_fit.leftOffset = 0;
            return FinishLine({kNoIndex, Ending::ParagraphMark});
        }
        // With the end given, no indents or tabs are worked out and no hyphen, ellipsis or mark is
        // added. The line is aligned in the width set above, from the offset in the record.
        if (m_fit.keepEnd)
            return FinishLine({m_fit.lastChar});
        if (!TakeIndents())
            return false;

        const std::optional<int32_t> last = LastCharThatFits();
        const std::optional<LineEnd> end = last ? ChooseLineEnd(*last) : std::nullopt;
        return end && FinishLine(*end);
    }

private:
    CGlbChar CharAt(int32_t index) const { return m_paragraph.GetCharacter(index).GetGlbChar(); }

    /// Artistic text gets its line even without any room.
    bool SetAvailable(int64_t width)
    {
        // Stored even when the result is false. A width of 100 less indents of 60 and 50 gives
        // -10: 0 is kept, and only artistic text goes on.
        m_available = ClampToInt32(std::max<int64_t>(width, 0));
        return width > 0 || m_shared.artistic;
    }

    bool TakeIndents()
    {
        const LineIndents indents = FindLineIndents(m_formatter, m_paragraph, m_first, m_segment, m_fit);
        // Overwrites what the caller gave, so Refit needs the copy in `m_givenOffset`.
        m_fit.leftOffset = ClampToInt32(indents.left);
        return SetAvailable(m_available - indents.left - indents.right);
    }

    std::optional<int32_t> LastCharThatFits()
    {
        const auto measure = [this] {
            return m_formatter.FitLineEnd(m_paragraph, m_first, m_available, m_segment.fitted, m_fit);
        };
        LineReach reach = measure();
        // The first measure only tells which tabs are within reach. Positioning them can change
        // their widths and so the reach, which is why it is measured again.
        if (reach.lastChar >= m_first && reach.metTab && !m_shared.artistic) {
            m_formatter.PositionTabs(m_paragraph, {m_first, reach.lastChar}, m_fit, m_segment.tabOrigin,
                                     /*fixedWidth=*/false);
            // Both describe the list before the tabs were positioned. Without `filled` the next
            // shaping fills the list whole instead of moving its end, and without `spacings` it
            // computes the spacing afresh.
            m_fit.filled.reset();
            m_fit.spacings.clear();
            reach = measure();
        }
        // Set before the end is chosen, because the ellipsis and hyphenation steps are given it.
        // FinishLine replaces it with the measured width.
        m_fit.totalWidth = reach.totalWidth;
        return reach.lastChar >= m_first ? std::optional(reach.lastChar) : std::nullopt;
    }

    std::optional<LineEnd> ChooseLineEnd(int32_t last) const
    {
        // The first test that applies decides. Ends that the text itself sets come before the
        // ellipsis and the hyphen, so such a line is never cut short.
        if (!m_paragraph.HasCharacter(last + 1))
            return LineEnd{last, Ending::ParagraphMark};
        // A line break belongs to the line it starts, so the caret after it is on the new line.
        if (m_shared.IsUnwrappedArtistic() || CharAt(last + 1) == CRETURN)
            return LineEnd{last, Ending::LineBreakMark};
        // Unlike a line break, a column break is the last character of the line it ends, and it
        // gets no mark.
        if (CharAt(last) == GLBCHAR_COLUMNBREAK)
            return LineEnd{last};

        const CharSpan fitting{m_first, last};
        if (const auto cut = m_formatter.ApplyEllipsis(m_paragraph, fitting, m_available, m_fit.totalWidth))
            return LineEnd{*cut, Ending::Ellipsis};
        // The room ends between words here, so there is nothing to hyphenate or to move down.
        if (IsBlank(CharAt(last)))
            return LineEnd{last};

        const CHARACTERARRAY& chars = m_paragraph.Characters();
        const int32_t opportunity = FindBreakOpportunity(chars, fitting);
        if (const auto cut = m_formatter.TryHyphenate(m_paragraph, fitting, opportunity, m_available, m_fit.totalWidth))
            return LineEnd{*cut, Ending::Hyphen};

        // An opportunity at the first character counts as none. In a line from 10 with room up to
        // 24, an opportunity of 18 ends it there, while 10 means that the word itself has to be
        // cut.
        const bool forced = opportunity == m_first;
        // Counted before the prohibition rules move the end. Characters 10 to 12 are 3, so a
        // start-up value of 4 refuses the line.
        if (CharSpan{m_first, forced ? last : opportunity}.Count() < m_paragraph.GetStartUpValue())
            return std::nullopt;
        // Moved on to the end of the cluster, so that two lines never share one.
        return LineEnd{LastCharOfCluster(chars, forced ? CutOverlongWord(last) : AllowedBreak(opportunity))};
    }

    int32_t CutOverlongWord(int32_t last) const
    {
        // Looks back for a dash to end on. The first character is left out, and without a dash the
        // cut is where the room ends.
        for (int32_t i = last; i > m_first; --i) {
            if (CharAt(i) == GLBCHAR_NORM_DASH)
                return i;
        }
        return last;
    }

    /// The prohibition rules give way where they would leave nothing of the line.
    int32_t AllowedBreak(int32_t opportunity) const
    {
        if (!m_paragraph.GetCharacter(opportunity).IsFarEast())
            return opportunity;
        // With a line from 10 and an opportunity of 18, a result of 17 is taken, but 9 would lie
        // before the line and leaves 18 in force.
        const int32_t allowed = ApplyKinsoku(m_paragraph, {m_first, opportunity});
        return allowed > 0 && allowed >= m_first ? allowed : opportunity;
    }

    bool FinishLine(LineEnd end)
    {
        const CharSpan chars{m_first, end.last};
        // Filling the list again with what the last trial left in it would change nothing. Whatever comes next
        // changes the clusters, so a later finish fills it anew.
        if (m_fit.filled != chars)
            m_formatter.ShapeParagraphRange(m_paragraph, chars, &m_fit, /*rebreak=*/true);
        m_fit.filled.reset();
        if (end.ending == Ending::Ellipsis)
            m_formatter.MakeEllipsisCluster(m_paragraph, end.last);
        else if (end.ending == Ending::Hyphen)
            m_formatter.MakeHyphenCluster(m_paragraph, end.last);

        // Comes after the hyphen or ellipsis, which count in the widths, and before the marks,
        // which do not.
        const MeasuredLine line = Measure(chars);
        m_fit.lastChar = end.last;
        m_fit.totalWidth = line.widths.total;
        m_fit.coreWidth = line.widths.core;
        // Clears what an earlier alignment left, since only full justification computes it anew.
        m_fit.justification = {};

        if (end.ending == Ending::ParagraphMark)
            m_formatter.MakeMarkClusters(m_paragraph, m_fit, LineMark::ParagraphEnd);
        else if (end.ending == Ending::LineBreakMark)
            m_formatter.MakeMarkClusters(m_paragraph, m_fit, LineMark::LineBreak);

        // Tabs found their stops before the line was aligned, and must find the same ones for their leaders.
        const int64_t tabStart = int64_t{m_segment.tabOrigin} + m_fit.leftOffset;
        if (!m_segment.fitted && (chars.Count() > 0 || end.last == kNoIndex)) {
            const AlignOffset aligned = Align(line);
            // The nested run has finished and placed the line, so nothing may follow it here. A
            // second request is ignored, which ends the recursion.
            if (aligned.refitLess > 0 && !m_refitted)
                return Refit(aligned.refitLess);
            m_fit.leftOffset = ClampToInt32(int64_t{m_fit.leftOffset} + aligned.offset);
        }
        if (chars.Count() > 0)
            PlaceClusters(chars, tabStart);
        return true;
    }

    int32_t LastVisibleChar(CharSpan chars) const
    {
        // Characters 10 to 14 with blanks at 13 and 14 give 12; blanks alone give 10. A
        // non-breaking space in a symbol font counts as visible.
        int32_t index = chars.last;
        while (index > chars.first &&
               (IsBlank(CharAt(index)) || (CharAt(index) == GLBCHAR_NONBREAKSPACE && !m_paragraph.IsSymbolFont(index))))
            --index;
        return index;
    }

    MeasuredLine Measure(CharSpan chars) const
    {
        const int32_t lastVisible = LastVisibleChar(chars);
        return {.chars = chars,
                .lastVisible = lastVisible,
                .widths = chars.Count() > 0 ? m_formatter.MeasureLineClusters(*m_fit.clusters, chars.last, lastVisible)
                                            : LineWidths{},
                .fullWidth = m_segment.width,
                .available = m_available};
    }

    AlignOffset Align(MeasuredLine line)
    {
        const TXT_Justify justify = m_formatter.GetJustify(m_paragraph, !m_paragraph.HasCharacter(line.chars.last + 1));
        // Unwrapped artistic text has no column to fill: a core of 300 gives -300. Otherwise 1000
        // available leave 700, and a core wider than the room leaves 0. Blanks at the end take no
        // part.
        line.free = m_shared.IsUnwrappedArtistic() && !IsFullJustification(justify)
                        ? -line.widths.core
                        : ClampToInt32(std::max<int64_t>(int64_t{m_available} - line.widths.core, 0));

        switch (justify) {
        case TXT_Justify::None: return {m_formatter.GetRTLOffset(m_paragraph, line)};
        case TXT_Justify::Left: return m_formatter.GetLeftOffset(m_paragraph, m_fit, line);
        case TXT_Justify::Centre: return {m_formatter.GetCentreOffset(m_paragraph, line)};
        case TXT_Justify::Right: return m_formatter.GetRightOffset(m_paragraph, m_fit, line);
        case TXT_Justify::Full:
        case TXT_Justify::ForcedFull: m_formatter.JustifyLine(m_paragraph, m_fit, line, justify); break;
        }
        return {};
    }

    /// Makes room for ink that reaches out of the line. The second result is final.
    bool Refit(int32_t used)
    {
        // Set before FitLine, which reaches the test of this flag again.
        m_refitted = true;
        m_segment.tabOrigin = 0;
        m_fit.leftOffset = m_givenOffset;
        return FitLine(used);
    }

    void PlaceClusters(CharSpan chars, int64_t pen)
    {
        const WGlyphClusterList& clusters = *m_fit.clusters;
        const int32_t count = clusters.GetCount();

        ClusterPlace place;
        place.rightEnd = ClampToInt32(pen + m_fit.totalWidth);
        if (m_shared.IsVerticalText())
            place.lineExtent = m_paragraph.GetMaxAscentDescent(chars.first, chars.last, /*withDropCap=*/false);

        ShownLookCache looks;
        for (int32_t i = 0; i < count; ++i) {
            const auto& cluster = clusters.GetAt(i);
            const ShownLook& look = looks.Of(*cluster->GetFirstCharacter());
            place.pen = ClampToInt32(pen);
            place.typeSize = look.typeSize;
            place.fontStyle = look.fontStyle;
            m_formatter.PlaceCluster(m_paragraph, *cluster, place);
            pen += cluster->GetAdvance();
        }
    }

    const WFormatter& m_formatter;
    PARAGRAPH& m_paragraph;
    const SHAREDDATA& m_shared;
    // A copy, because Refit changes its tab origin.
    LineSegment m_segment;
    LINEFITDATA& m_fit;
    const int32_t m_first;
    /// The record's left offset before any indent.
    const int32_t m_givenOffset;
    int32_t m_available = 0;
    bool m_refitted = false;
};

/// The characters after `last` get their clusters back. The lines that lose characters to this one are emptied, and
/// so marked for breaking again.
void SettleTrial(PARAGRAPH& paragraph, TrialLine& trial, int32_t last)
{
    int32_t index = trial.firstChar;
    // Slot n belongs to character `firstChar` + n, so the index moves on past empty slots too.
    // With a line from 10 to 14, slots 0 to 4 give up their old clusters and later ones are
    // restored.
    for (std::shared_ptr<WGlyphCluster>& replaced : trial.replacedClusters) {
        if (replaced && index <= last)
            replaced->SetList(nullptr, /*detach=*/true);
        else if (replaced)
            paragraph.GetCharacter(index).SetGlyphCluster(std::move(replaced), /*keep=*/true);
        ++index;
    }
    trial.replacedClusters.clear();
}

} // namespace

bool WFormatter::BreakLine(PARAGRAPH& paragraph, int32_t first, const LineSegment& segment, LINEFITDATA& fit) const
{
    fit.firstChar = first;
    // All of this belongs to the line tried before. Its slots count from that line's first
    // character and would be read for the wrong ones here.
    fit.replacedClusters.clear();
    fit.filled.reset();
    fit.spacings.clear();
    fit.spacingRules.reset();
    const bool made = LineFitter(*this, paragraph, segment, fit).FitLine(0);
    if (!made)
        fit.clusters->Clear(/*rebreak=*/false);
    // Without a line, `first - 1` lies before every slot, so all the characters get their clusters
    // back.
    SettleTrial(paragraph, fit, made ? fit.lastChar : first - 1);
    return made;
}

} // namespace QmkTxt
