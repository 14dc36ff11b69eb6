/*
 * Gives the characters of a run the glyph clusters that show them. WFormatter::ShapeRange checks
 * its spans and hands the work to a RunShaper, which widens the changed range to what the change
 * may bear on, has a GCPHelper place that span, and cuts the placement into clusters. Clusters
 * that come out as before stay where they are. The formatter versions differ here in how they tell
 * direction and in the font options of a cluster.
 */
#include <BvnMath/Rounding.h>
#include <QmkFnt/FontManager.h>

#include <algorithm>
#include <optional>

#include "chars/Kerning.h"
#include "chars/ShownLook.h"
#include "core/Paragraph.h"
#include "core/TextImp.h"
#include "format/FormatPassMemo.h"
#include "format/FormatterVersions.h"
#include "format/GCPHelper.h"
#include "format/PlacedCluster.h"
#include "glyphs/GlyphClusterFontInfo.h"

namespace QmkTxt {
namespace {

/// The cluster shows exactly these characters.
bool ShowsJust(const WGlyphCluster& cluster, const CHARACTERARRAY& chars, CharSpan span)
{
    // Equal counts rule out a cluster that covers the span and more; the loop then rules out
    // another one of the same length.
    if (cluster.GetCharacterCount() != span.Count())
        return false;
    for (int32_t i = span.first; i <= span.last; ++i) {
        if (chars.GetAt(i).GetGlyphCluster().get() != &cluster)
            return false;
    }
    return true;
}

/// Whether the character's cluster also holds characters from `index` on, or up to `index`.
bool ReachesForwardTo(const CHARACTER& character, int32_t index)
{
    const WGlyphCluster* cluster = character.GetGlyphCluster().get();
    return cluster && cluster->GetCharacterCount() > 1 && cluster->GetLastCharIndex() >= index;
}

bool ReachesBackTo(const CHARACTER& character, int32_t index)
{
    const WGlyphCluster* cluster = character.GetGlyphCluster().get();
    return cluster && cluster->GetCharacterCount() > 1 && cluster->GetFirstCharIndex() <= index;
}

/// Whether any style of the characters switches on a feature that may reach beyond a word. Hardly any does, and then
/// an edit need not look at every character of its run.
bool AnyStyleReachesFar(const CHARACTERARRAY& chars)
{
    const TXT_Attributes& paragraph = chars.GetParagraphAttributes();
    GAPITextRangeProperties ranges;
    std::vector<opentype_feature_record> features;
    for (int32_t entry = 0; entry < chars.GetCharInfoCount(); ++entry) {
        // The base entry counts even with no characters on it, the others only when in use. The
        // answer is for the whole paragraph, so a yes must still be checked against the run.
        if (entry == CHARACTERARRAY::kBaseEntry || chars.HasCharactersOn(entry)) {
            paragraph.GetOpenTypeFeatureRecords(chars.GetCharInfo(entry), features);
            ranges.AddNewRange(features);
        }
    }
    return ranges.NeedFullRangeShaping();
}

/// Gives clusters to characters of one run.
class RunShaper
{
public:
    RunShaper(const WFormatter& formatter, CHARACTERARRAY& chars, CharSpan run, const CharacterStyle* fallbackAxes)
        : m_formatter(formatter),
          m_chars(chars),
          m_run(run),
          m_described(&chars.GetAt(run.first)),
          m_language(m_described->GetGlbLang()),
          m_symbolFont(NVKIsSymbolFont(m_described->GetTypeNum(LookMode::Shown))),
          m_axes(AxesOfRun(fallbackAxes)),
          m_fontInfo(formatter.CreateGlyphClusterFontInfo(*m_described, m_axes)),
          m_knownGlyphs(KnownGlyphsFor(chars))
    {}

    /// As much of the run as a change of `range` may bear on.
    CharSpan Reach(CharSpan range) const
    {
        // In a run `ab cd ef` from 0 to 7, without ligatures or far-reaching features, a change at
        // 3 starts as 2 to 4, grows back over `ab` and ends as 0 to 4.
        CharSpan span{std::max(range.first - 1, m_run.first), std::min(range.last + 1, m_run.last)};
        if (span == m_run || NeedsWholeRun())
            return m_run;

        while (span.first > m_run.first && IsInWord(span.first - 1))
            --span.first;
        while (span.last < m_run.last && IsInWord(span.last + 1))
            ++span.last;
        span.first = std::max(span.first - 1, m_run.first);

        // No cluster is left with some of its characters only.
        while (span.first > m_run.first && ReachesForwardTo(m_chars.GetAt(span.first - 1), span.first))
            --span.first;
        while (span.last < m_run.last && ReachesBackTo(m_chars.GetAt(span.last + 1), span.last))
            ++span.last;
        return span;
    }

    /// Goes further when the last cluster turns out to take the next character. False leaves every cluster as it was.
    bool Shape(CharSpan span)
    {
        const auto font = m_fontInfo->GetFontHandle();
        // This ends because each further round starts from a span that holds the whole last
        // placement, one character more than the span before, and no span leaves the run.
        while (true) {
            // The next character is placed too, for its effect on the last one.
            const CharSpan placed{span.first, std::min(span.last + 1, m_run.last)};
            if (!Place(placed, font.get()))
                return false;
            // The extra character sits at position span.Count(), which exists only when something
            // was placed beyond the span, so the two tests cannot be swapped. With a span of 4 to
            // 6 it is character 7, at position 3.
            if (placed == span || !SharesClusterWithPrevious(span.Count()))
                break;
            span = Reach(placed);
        }

        // No character has been changed up to here, which is how a failed placement leaves
        // everything as it was. Equal order numbers mark one cluster: 0, 1, 1, 2 gives clusters
        // for positions 0, 1 to 2, and 3. The extra character gets neither flags nor a cluster.
        for (int32_t first = 0, end = 0; first < span.Count(); first = end) {
            do
                m_chars.GetAt(span.first + end).SetByteFlags(m_helper->GetLogicalAttributes()[end].ToByte());
            while (++end < span.Count() && SharesClusterWithPrevious(end));
            GiveCluster({span.first + first, span.first + end - 1}, first);
        }
        return true;
    }

private:
    /// Those of the pass, else this run's own.
    KnownGlyphRecords& KnownGlyphsFor(const CHARACTERARRAY& chars)
    {
        if (FormatPassMemo* memo = chars.GetParagraph()._GetText().GetPassMemo())
            return memo->glyphs;
        return m_ownGlyphs.emplace();
    }

    // The fallback counts only when the run's own entry yields no axes. `m_axes` keeps the
    // returned reference, so the map has to outlive the shaper.
    const VariableAxisMap& AxesOfRun(const CharacterStyle* fallback) const
    {
        const VariableAxisMap& own = m_formatter.GetVariableAxes(m_described->GetOwnEntry(), m_language);
        return own.empty() && fallback ? m_formatter.GetVariableAxes(*fallback, m_language) : own;
    }

    bool IsInWord(int32_t index) const { return m_chars.GetAt(index).GetGlbChar() > SPACE; }

    bool NeedsWholeRun() const
    {
        // The styles are looked at first, and feature ranges are built only when one of them asks
        // for it, since that style may belong to another run.
        if (!AnyStyleReachesFar(m_chars))
            return false;
        GAPITextRangeProperties ranges;
        m_formatter.CreateGCPHelper()->BuildFeatureRanges(m_chars, m_run, m_run, ranges);
        return ranges.NeedFullRangeShaping();
    }

    bool Place(CharSpan span, FontHandle font)
    {
        // Direction is asked for at the run's start, not the span's, so that shaping a part again
        // agrees with shaping the whole.
        const PlacementFlow flow{.rightToLeft = m_formatter.IsCharacterArrayRTL(m_chars, m_run.first),
                                 .vertical = NVKIsVerticalFont(font) && m_formatter._GetText().IsVerticalText()};
        m_helper = m_formatter.CreateGCPHelper(font);
        if (m_helper->PlaceRange(m_chars, span, flow, m_language, font))
            return true;
        // The second try replaces the helper, so the flags, order and glyphs read later all come
        // from the placement that succeeded.
        m_helper = std::make_unique<GCPHelper15>();
        return m_helper->PlaceRange(m_chars, span, flow, m_language, font);
    }

    bool SharesClusterWithPrevious(int32_t position) const
    {
        const std::vector<uint32_t>& order = m_helper->GetResults().lpOrder;
        return order[position] == order[position - 1];
    }

    const std::shared_ptr<WGlyphClusterFontInfo>& FontInfoFor(const CHARACTER& character)
    {
        const bool isAlike = character.HasSameStyle(*m_described) && character.Kind() == m_described->Kind();
        if (!isAlike && !m_formatter.SameRunAttributes({}, *m_described, character))
            m_fontInfo = m_formatter.CreateGlyphClusterFontInfo(character, m_axes);
        // Moves on even when the font info is kept, so the next cluster is compared with its
        // neighbour and not with the run's start.
        m_described = &character;
        return m_fontInfo;
    }

    bool HasGlyphs(const CHARACTER& character) const
    {
        const CGlbChar code = character.GetGlbChar();
        return !code.IsControl() && !code.IsNonPrintableFomattingCode(m_symbolFont) && !character.IsFieldMarker();
    }

    POINT OriginOf(const CHARACTER& character)
    {
        if (character.IsDropCap())
            return {};
        const ShownLook& look = m_looks.Of(character);
        return {LengthOfShift(look.hShift, look.typeSize), LengthOfShift(look.vShift, look.typeSize)};
    }

    /// `position` is that of the span's first character in the placement.
    void GiveCluster(CharSpan span, int32_t position)
    {
        const CHARACTER& character = m_chars.GetAt(span.first);
        m_placed.Read(*m_helper, position);
        std::vector<ShapedGlyph>& glyphs = m_placed.glyphs;
        if (!HasGlyphs(character))
            glyphs.clear();
        else if (character.IsEmbeddedGraphic())
            glyphs.front().advance = m_formatter.GetGraphicCharWidth(character, glyphs.front().advance);
        const POINT origin = OriginOf(character);
        const std::shared_ptr<WGlyphClusterFontInfo>& font = FontInfoFor(character);
        // A lone glyph goes through the known records, so that equal ones can share; none or
        // several are handed to the cluster itself.
        const auto cluster =
            glyphs.size() == 1
                ? std::make_shared<WGlyphCluster>(origin, m_knownGlyphs.Intern(glyphs.front(), m_placed.traits, font))
                : std::make_shared<WGlyphCluster>(origin, m_placed.traits, glyphs, font);

        // Keeping a cluster keeps its line from being broken again.
        const WGlyphCluster* old = character.GetGlyphCluster().get();
        // A ligature over 4 and 5 that is now cut down to 4 fails on the count, however alike the
        // glyphs are.
        if (old && ShowsJust(*old, m_chars, span) && old->HasSameShape(*cluster))
            return;
        for (int32_t i = span.first; i <= span.last; ++i)
            m_chars.GetAt(i).SetGlyphCluster(cluster);
    }

    const WFormatter& m_formatter;
    CHARACTERARRAY& m_chars;
    const CharSpan m_run;
    /// A character that `m_fontInfo` is right for.
    const CHARACTER* m_described;
    const CGlbLang m_language;
    const bool m_symbolFont;
    const VariableAxisMap& m_axes;
    std::shared_ptr<WGlyphClusterFontInfo> m_fontInfo;
    std::unique_ptr<GCPHelper> m_helper;
    ShownLookCache m_looks;
    PlacedCluster m_placed;
    // Filled only outside a pass. It must stay declared before `m_knownGlyphs`, which may be bound
    // to its content during construction.
    std::optional<KnownGlyphRecords> m_ownGlyphs;
    KnownGlyphRecords& m_knownGlyphs;
};

// The run ends are last indices in rising order. With ends 4 and 9 in 13 characters, index 4 lies
// in 0 to 4, index 5 in 5 to 9, and index 11, past the last end, in 10 to 12.
CharSpan RunOf(const CHARACTERARRAY& chars, int32_t index)
{
    const std::vector<int32_t>& ends = chars.GetRunEnds();
    const auto end = std::ranges::lower_bound(ends, index);
    return {end == ends.begin() ? 0 : end[-1] + 1, end == ends.end() ? chars.GetCount() - 1 : *end};
}

bool IsSubstituted(const CHARACTER& character)
{
    const std::shared_ptr<INVKFONT> font =
        INVKFONT::Create(character.GetTypeNum(LookMode::Shown), character.GetFontStyle(LookMode::Shown));
    return font && font->IsSubstituted();
}

/// The older versions take a bullet's font from its paragraph, and show a missing font in the host's plainest.
FontInfoOptions OlderFontOptions(const CHARACTER& character)
{
    return {.keepHandle = true,
            .bulletFont = character.IsBullet(),
            .reorderFont = !character.IsBullet() && IsSubstituted(character)};
}

} // namespace

bool WFormatter::ShapeRange(CHARACTERARRAY& chars, CharSpan run, CharSpan range,
                            const CharacterStyle* fallbackAxes) const
{
    if (range.first > range.last || !run.IsWithin(chars.GetCount()))
        return false;

    RunShaper shaper(*this, chars, run, fallbackAxes);
    const CharSpan span = shaper.Reach(range);

    // Where the run begins or ends within what was a ligature, its other part must not go on showing all of it.
    const int32_t before = run.first - 1;
    const int32_t after = run.last + 1;
    // Read before Shape, which replaces the clusters at the edge and with them the trace of the
    // ligature. If one lay over 4 and 5 and the run now starts at 5, character 4 still reaches to
    // 5, and its run must be shaped again.
    const bool tearsBefore = span.first == run.first && before >= 0 && ReachesForwardTo(chars.GetAt(before), run.first);
    const bool tearsAfter =
        span.last == run.last && after < chars.GetCount() && ReachesBackTo(chars.GetAt(after), run.last);
    const auto shapeAlso = [&](int32_t index) {
        return ShapeRange(chars, RunOf(chars, index), {index, index}, fallbackAxes);
    };

    // This run comes first: once its edge characters have clusters of their own, the call for the
    // neighbour finds no tear there and does not come back. False can also come from a neighbour,
    // after this run has already been given its clusters.
    return shaper.Shape(span) && (!tearsBefore || shapeAlso(before)) && (!tearsAfter || shapeAlso(after));
}

bool WFormatter::IsCharacterArrayRTL(const CHARACTERARRAY& chars, int32_t) const
{
    return chars.GetParagraph().IsRTL();
}

// Here direction belongs to the character, not the paragraph, and the index may lie outside the
// text.
bool WFormatter15::IsCharacterArrayRTL(const CHARACTERARRAY& chars, int32_t index) const
{
    return chars.IsRTLEnabled() && chars.GetAtClamped(index).IsRTL();
}

std::shared_ptr<WGlyphClusterFontInfo> WFormatter::CreateGlyphClusterFontInfo(const CHARACTER& character,
                                                                              const VariableAxisMap& axes) const
{
    return std::make_shared<WGlyphClusterFontInfo>(character, FontInfoOptions{.keepHandle = true}, &axes);
}

std::shared_ptr<WGlyphClusterFontInfo> WFormatter17::CreateGlyphClusterFontInfo(const CHARACTER& character,
                                                                                const VariableAxisMap& axes) const
{
    return std::make_shared<WGlyphClusterFontInfo>(character, OlderFontOptions(character), &axes);
}

std::shared_ptr<WGlyphClusterFontInfo> WFormatter16::CreateGlyphClusterFontInfo(const CHARACTER& character,
                                                                                const VariableAxisMap& axes) const
{
    FontInfoOptions options = OlderFontOptions(character);
    // Only bullets get the symbol check; otherwise the options are those of WFormatter17.
    options.symbolCheck = options.bulletFont;
    return std::make_shared<WGlyphClusterFontInfo>(character, options, &axes);
}

} // namespace QmkTxt
