/*
 * Gives fixed answers to TextImp's calls about changing rules and fitting text to its frame, and
 * forwards the layout decisions of WFormatter15 to WFormatter16. Apart from BreakLine15, each
 * forwarding method passes its arguments unchanged to the method of the same name in WFormatter16,
 * so an edit to one of those changes the layout under both sets of rules. The methods keep no
 * state of their own; what a call alters, it alters in the objects passed by reference.
 */
#include "chars/CharacterArray.h"
#include "core/Paragraph.h"
#include "core/TextImp.h"
#include "format/FormatterVersions.h"
#include "format/Line.h"
#include "format/LineFit.h"

// ---- Choosing the rules

void TextImp::UpgradeFormatterIfPossible() {}

// The formatter ID is left unnamed because the answer does not depend on it: every ID is reported
// as giving the same result.
bool TextImp::IsFormatterResultDifferent(QmkTxt::EFormatterID)
{
    return false;
}

int TextImp::ReApplyCustomOptionalHyphens()
{
    return 0;
}

// Reports a scale of 1.0, which leaves sizes as they are, and returns 0.
int TextImp::FitTextToFrame(double* scale)
{
    // The scale is optional: a caller that passes null gets only the return value.
    if (scale)
        *scale = 1.0;
    return 0;
}

// ---- The 1500 rules, as the 1600 ones until they have their own

namespace QmkTxt {

int32_t WFormatter15::GetDropCapCharCount(const CHARACTERARRAY& chars, int32_t last) const
{
    // The class name in front is essential. Without it the name would be looked up in WFormatter15
    // first and the method would call itself without end. The same holds for the other methods
    // here that forward to their namesakes.
    return WFormatter16::GetDropCapCharCount(chars, last);
}

RECT WFormatter15::GetDropCapRect(const PARAGRAPH& paragraph, const WLine& line, bool toLineEdge) const
{
    return WFormatter16::GetDropCapRect(paragraph, line, toLineEdge);
}

LineReach WFormatter15::FitLineEnd(PARAGRAPH& paragraph, int32_t first, int32_t available, bool fitted,
                                   TrialLine& trial) const
{
    return WFormatter16::FitLineEnd(paragraph, first, available, fitted, trial);
}

bool WFormatter15::BreakLine15(PARAGRAPH& paragraph, int32_t first, const LineSegment& segment,
                               LINEFITDATA& fit) const
{
    // Called without a class name, unlike its neighbours: the two names differ, so this cannot
    // turn into a call to itself, and if BreakLine is virtual the object's own version runs.
    return BreakLine(paragraph, first, segment, fit);
}

int32_t WFormatter15::MakeHyphenCluster(PARAGRAPH& paragraph, int32_t index) const
{
    return WFormatter16::MakeHyphenCluster(paragraph, index);
}

LineWidths WFormatter15::MeasureLineClusters(const WGlyphClusterList& clusters, int32_t last,
                                             int32_t lastVisible) const
{
    return WFormatter16::MeasureLineClusters(clusters, last, lastVisible);
}

TXT_Justify WFormatter15::GetJustify(const PARAGRAPH& paragraph, bool lastLine) const
{
    return WFormatter16::GetJustify(paragraph, lastLine);
}

AlignOffset WFormatter15::GetLeftOffset(const PARAGRAPH& paragraph, const LINEFITDATA& fit,
                                        const MeasuredLine& line) const
{
    return WFormatter16::GetLeftOffset(paragraph, fit, line);
}

int32_t WFormatter15::GetCentreOffset(const PARAGRAPH& paragraph, const MeasuredLine& line) const
{
    return WFormatter16::GetCentreOffset(paragraph, line);
}

AlignOffset WFormatter15::GetRightOffset(const PARAGRAPH& paragraph, const LINEFITDATA& fit,
                                         const MeasuredLine& line) const
{
    return WFormatter16::GetRightOffset(paragraph, fit, line);
}

void WFormatter15::JustifyLine(PARAGRAPH& paragraph, LINEFITDATA& fit, const MeasuredLine& line,
                               TXT_Justify justify) const
{
    // The paragraph and the fit are passed on by reference, so what the 1600 code changes in them
    // is changed for the caller too.
    WFormatter16::JustifyLine(paragraph, fit, line, justify);
}

void WFormatter15::AdjustAlignment(const PARAGRAPH& paragraph, LINEFITDATA& fit, const MeasuredLine& line,
                                   TXT_Justify justify) const
{
    WFormatter16::AdjustAlignment(paragraph, fit, line, justify);
}

void WFormatter15::PositionTabs(PARAGRAPH& paragraph, CharSpan range, LINEFITDATA& fit, int32_t tabOrigin,
                                bool fixedWidth) const
{
    WFormatter16::PositionTabs(paragraph, range, fit, tabOrigin, fixedWidth);
}

TabStop WFormatter15::GetNextTabStop(const PARAGRAPH& paragraph, int32_t x, int32_t mirrorWidth) const
{
    return WFormatter16::GetNextTabStop(paragraph, x, mirrorWidth);
}

bool WFormatter15::IsParagraphRTL(const PARAGRAPH& paragraph) const
{
    return WFormatter16::IsParagraphRTL(paragraph);
}

CharSpacing WFormatter15::GetCharSpacing(const SpacingRules& rules, const CHARACTER& character,
                                         const CHARACTER* next, int32_t width) const
{
    // The next character is passed on untested, so a null pointer reaches the 1600 code as it is.
    return WFormatter16::GetCharSpacing(rules, character, next, width);
}

int32_t WFormatter15::GetInterCharSpacing(const SpacingRules& rules, const CHARACTER& character,
                                          const CHARACTER* next) const
{
    return WFormatter16::GetInterCharSpacing(rules, character, next);
}

// Takes the next character by reference, where the two spacing methods above take a pointer, so a
// caller must have a following character before asking for the class of the pair.
CharPairClass WFormatter15::ClassifyCharPair(const SpacingRules& rules, const CHARACTER& character,
                                             const CHARACTER& next) const
{
    return WFormatter16::ClassifyCharPair(rules, character, next);
}

void WFormatter15::SetClusterSpacing(WGlyphCluster& cluster, ClusterSide side, int32_t amount) const
{
    WFormatter16::SetClusterSpacing(cluster, side, amount);
}

bool WFormatter15::IsLeftToRightCluster(const WGlyphCluster& cluster) const
{
    return WFormatter16::IsLeftToRightCluster(cluster);
}

int32_t WFormatter15::GetGraphicCharWidth(const CHARACTER& character, int32_t width) const
{
    return WFormatter16::GetGraphicCharWidth(character, width);
}

void WFormatter15::CentreVerticalCluster(PARAGRAPH& paragraph, WGlyphCluster& cluster,
                                         AscentDescent lineExtent) const
{
    WFormatter16::CentreVerticalCluster(paragraph, cluster, lineExtent);
}

} // namespace QmkTxt
