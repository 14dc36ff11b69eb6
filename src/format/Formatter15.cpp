// The oldest layout rules: one drop-cap character, line ends as estimated, alignment without overhang allowances at the
// line's start, and spacing that knows little of right-to-left text.

#include <BvnMath/Rect.h>
#include <BvnMath/Rounding.h>

#include "chars/CharacterArray.h"
#include "core/Paragraph.h"
#include "core/SharedData.h"
#include "core/TextImp.h"
#include "format/FormatterVersions.h"
#include "format/Line.h"
#include "format/LineFit.h"
#include "glyphs/GlyphCluster.h"
#include "glyphs/GlyphClusterList.h"

using BvnMath::ClampToInt32;

namespace QmkTxt {
namespace {

/// A paragraph whose character array allows right-to-left text, and which itself runs right to left.
bool RunsRightToLeft(const PARAGRAPH& paragraph)
{
    return paragraph.IsDefaultRTL() && paragraph.IsRTL();
}

/// True when any cluster had glyphs added. Tabs keep their leaders, which their stops decide.
bool RemoveKashidas(const PARAGRAPH& paragraph, CharSpan chars)
{
    bool removed = false;
    for (int32_t index = std::max(chars.first, 0); index <= chars.last; ++index) {
        const CHARACTER& character = paragraph.GetCharacter(index);
        const auto& cluster = character.GetGlyphCluster();
        if (!cluster || character.GetGlbChar() == HTABCHAR ||
            cluster->GetGlyphCount() == cluster->GetData().Shape().ownGlyphs)
            continue;
        cluster->RemoveAddedGlyphs();
        removed = true;
    }
    return removed;
}

int32_t IndexOf(const WGlyphCluster& cluster)
{
    const CHARACTER* character = cluster.GetFirstCharacter();
    return character ? character->GetIndex() : kNoIndex;
}

} // namespace

// ---- Drop caps

int32_t WFormatter15::GetDropCapCharCount(const CHARACTERARRAY& chars, int32_t) const
{
    return !chars.IsEmpty() && chars.GetAt(0).IsDropCap() ? 1 : 0;
}

RECT WFormatter15::GetDropCapRect(const PARAGRAPH& paragraph, const WLine& line, bool toLineEdge) const
{
    if (paragraph.IsEmpty())
        return {};

    const auto& cluster = paragraph.GetCharacter(0).GetGlyphCluster();
    const RECT box = cluster ? cluster->GetBBox() : RECT{};
    RECT rect = BvnMath::IsValidRect(box) ? box : RECT{};
    const POINT origin = line.GetPosition();
    BvnMath::TranslateValidRect(rect, 0, origin.y);

    const int64_t left = GetCharPosition(paragraph, line, 0, {.rotate = true}).x;
    const int64_t advance = cluster ? cluster->GetGlyphsAdvance() : 0;
    const int64_t gap =
        paragraph.HasDropCap() ? StyleInForce(paragraph, ParagraphUse::DropCap).GetDropCapSpacingFromText() : 0;
    rect.left = ClampToInt32(left);
    rect.right = ClampToInt32(left + advance + gap);

    if (toLineEdge && paragraph.IsFirstCharRTL())
        rect.right = ClampToInt32(int64_t{origin.x} + line.brokenWidth);
    else if (toLineEdge)
        rect.left = ClampToInt32(int64_t{origin.x} - line.leftOffset);
    return rect;
}

// ---- Fitting a line

LineReach WFormatter15::FitLineEnd(PARAGRAPH& paragraph, int32_t first, int32_t available, bool fitted,
                                   TrialLine&) const
{
    // The estimate reads the clusters as they are, and the kashidas of an earlier justification would make the line
    // shorter each time it is laid out. They go only from characters that the line reaches, which it justifies anew.
    LineReach reach = EstimateLineEnd(paragraph, first, available, fitted);
    while (RemoveKashidas(paragraph, {first, reach.lastChar}))
        reach = EstimateLineEnd(paragraph, first, available, fitted);
    return reach;
}

bool WFormatter15::BreakLine15(PARAGRAPH& paragraph, int32_t first, const LineSegment& segment, LINEFITDATA& fit) const
{
    return BreakLine(paragraph, first, segment, fit);
}

int32_t WFormatter15::MakeHyphenCluster(PARAGRAPH& paragraph, int32_t index) const
{
    const auto& cluster = paragraph.GetCharacter(index).GetGlyphCluster();
    if (paragraph.IsRTL() || !cluster || cluster->IsRightToLeft())
        return 0;
    return InsertGeneratedCluster(paragraph, index, GLBCHAR_NORM_DASH);
}

// ---- Alignment

LineWidths WFormatter15::MeasureLineClusters(const WGlyphClusterList& clusters, int32_t last, int32_t lastVisible) const
{
    int64_t used = 0;
    int64_t visible = 0;
    for (int32_t position = 0; position < clusters.GetCount(); ++position) {
        const auto& cluster = clusters.GetAt(position);
        if (!cluster)
            continue;
        const int32_t index = IndexOf(*cluster);
        used += index == last ? cluster->GetGlyphsAdvance() : cluster->GetAdvance();
        if (index == lastVisible)
            visible += cluster->GetGlyphsAdvance();
        else if (index < lastVisible)
            visible += cluster->GetAdvance();
    }
    return {.total = CapLineWidth(used), .core = CapLineWidth(visible)};
}

TXT_Justify WFormatter15::GetJustify(const PARAGRAPH& paragraph, bool lastLine) const
{
    const TXT_Justify justify = StyleInForce(paragraph, ParagraphUse::Justify).GetJustify();
    return lastLine && justify == TXT_Justify::Full ? TXT_Justify::None : justify;
}

AlignOffset WFormatter15::GetLeftOffset(const PARAGRAPH& paragraph, const LINEFITDATA& fit,
                                        const MeasuredLine& line) const
{
    if (RunsRightToLeft(paragraph))
        return {std::min(line.widths.core - line.widths.total, 0)};
    return CorrectLeftOverhang(paragraph, fit, line, 0);
}

int32_t WFormatter15::GetCentreOffset(const PARAGRAPH& paragraph, const MeasuredLine& line) const
{
    // The shifts round down on both sides of the anchor, which a division would not.
    if (!paragraph.IsRTL())
        return line.free >> 1;
    if (paragraph.GetSharedData().IsUnwrappedArtistic())
        return ClampToInt32(int64_t{line.widths.core >> 1} - line.widths.total);
    return ClampToInt32(int64_t{line.available} - (line.free >> 1) - line.widths.total);
}

AlignOffset WFormatter15::GetRightOffset(const PARAGRAPH& paragraph, const LINEFITDATA& fit,
                                         const MeasuredLine& line) const
{
    if (!paragraph.IsRTL())
        return {line.free};
    if (paragraph.GetSharedData().IsUnwrappedArtistic())
        return {-line.widths.total};
    return CorrectRightOverhang(paragraph, fit, line, ClampToInt32(int64_t{line.available} - line.widths.total));
}

// ---- Tabs

void WFormatter15::PositionTabs(PARAGRAPH& paragraph, CharSpan range, LINEFITDATA& fit, int32_t tabOrigin, bool) const
{
    ShapeParagraphRange(paragraph, range, &fit, /*rebreak=*/true);
    for (int32_t position = 0; position < fit.clusters->GetCount(); ++position) {
        const auto cluster = fit.clusters->GetAt(position);
        const CHARACTER* character = cluster ? cluster->GetFirstCharacter() : nullptr;
        if (character && !character->IsBullet())
            cluster->ResetLayout();
    }

    // Lines that are not aligned at the start of their reading give each tab the width of a space.
    const TXT_Justify justify = StyleInForce(paragraph, ParagraphUse::Justify).GetJustify();
    const TXT_Justify farEdge = RunsRightToLeft(paragraph) ? TXT_Justify::Left : TXT_Justify::Right;
    const bool fixedWidth = justify == TXT_Justify::Centre || justify == farEdge;
    WFormatter16::PositionTabs(paragraph, range, fit, tabOrigin, fixedWidth);
}

TabStop WFormatter15::GetNextTabStop(const PARAGRAPH& paragraph, int32_t x, int32_t mirrorWidth) const
{
    // Whether the stop has a leader is read where the position is not mirrored.
    const bool leader = paragraph.GetTab(x).leader;
    TabStop stop = paragraph.GetTab(paragraph.IsRTL() ? ClampToInt32(int64_t{mirrorWidth} - x) : x);
    stop.leader = leader;
    return stop;
}

bool WFormatter15::IsParagraphRTL(const PARAGRAPH&) const
{
    return false;
}

// ---- Spacing

CharSpacing WFormatter15::GetCharSpacing(const SpacingRules& rules, const CHARACTER& character, const CHARACTER* next,
                                         int32_t width) const
{
    CharSpacing spacing = WFormatter16::GetCharSpacing(rules, character, next, width);
    const PARAGRAPH& paragraph = rules.paragraph;
    if (!paragraph.IsRTL())
        return spacing;
    if (character.IsBullet())
        return {};

    // The character before a bullet keeps the bullet's gap to the text.
    const int32_t after = character.GetClusterFirstIndex() + 1;
    if (paragraph.HasCharacter(after)) {
        const int32_t follower = paragraph.GetCharacter(after).GetClusterLastIndex();
        if (paragraph.HasCharacter(follower) && paragraph.GetCharacter(follower).IsBullet()) {
            const TXT_Attributes* shared = paragraph.GetSharedData().SharedAttributes();
            const ParagraphStyle& style = shared ? *shared : paragraph.GetAttributes();
            spacing.trailing = ClampToInt32(int64_t{spacing.trailing} + style.GetBulletFirstCharIndent(0));
        }
    }
    return spacing;
}

int32_t WFormatter15::GetInterCharSpacing(const SpacingRules& rules, const CHARACTER& character,
                                          const CHARACTER* next) const
{
    if (next)
        return WFormatter16::GetInterCharSpacing(rules, character, next);
    // Only a space at the end of a right-to-left line keeps its letter spacing.
    if (!rules.paragraph.IsDefaultRTL() || character.GetGlbChar() != SPACE || rules.interChar == 0)
        return 0;
    return BvnMath::RoundToInt32(static_cast<double>(character.GetFontMetric3()) * rules.interChar /
                                 TXT_Spacing::kWhole);
}

CharPairClass WFormatter15::ClassifyCharPair(const SpacingRules& rules, const CHARACTER& character,
                                             const CHARACTER& next) const
{
    CharPairClass pair = WFormatter16::ClassifyCharPair(rules, character, next);
    if (rules.paragraph.IsDefaultRTL() && character.GetGlbChar() == SPACE)
        pair.letterSpace = true;
    return pair;
}

void WFormatter15::SetClusterSpacing(WGlyphCluster& cluster, ClusterSide, int32_t amount) const
{
    cluster.SetLeadingSpacing(amount);
}

bool WFormatter15::IsLeftToRightCluster(const WGlyphCluster&) const
{
    return true;
}

// Whether a caller asks to ignore a graphic's own width is decided before this is asked, as in the newer rules.
int32_t WFormatter15::GetGraphicCharWidth(const CHARACTER& character, int32_t width) const
{
    return WFormatter16::GetGraphicCharWidth(character, width);
}

void WFormatter15::CentreVerticalCluster(PARAGRAPH&, WGlyphCluster&, AscentDescent) const {}

} // namespace QmkTxt
