/*
 * Works out the space added beside each character and the few adjustments of clusters that go with
 * it. SpacingRules gathers what a paragraph's style says, once per trial line and paragraph.
 * ComputeCharSpacing then adds up manual kerning, the spacing for the pair of characters and the
 * gap after a drop cap, and puts the sum on the side where reading goes on. TrimLineEndSpacing
 * takes it away again at the end of a line.
 */
#include <BvnInternationalization/Locale.h>
#include <BvnMath/Rounding.h>

#include <cmath>

#include "core/Paragraph.h"
#include "core/SharedData.h"
#include "format/BreakRules.h"
#include "format/LineFit.h"
#include "glyphs/GlyphCluster.h"
#include "glyphs/GlyphClusterList.h"

using BvnMath::ClampToInt32;
using BvnMath::RoundToInt32;

namespace QmkTxt {
namespace {

/// Manual kerning is in percent of a space.
constexpr double kPercent = 100;
constexpr CharPairClass kWordSpace{.wordSpace = true};
constexpr CharPairClass kLetterSpace{.letterSpace = true};

/// Justified text is fitted with its narrowest gaps, since justification only ever widens them.
int32_t WordSpacingOf(const PARAGRAPH& paragraph)
{
    // The minimum applies only when the style in force is the paragraph's own, which is told by
    // address, and std::min guards against a minimum set above the normal spacing.
    const TXT_Attributes& style = StyleInForce(paragraph, ParagraphUse::InterWordSpacing);
    const bool narrowest = &style == &paragraph.GetAttributes() && !paragraph.GetSharedData().artistic &&
                           IsFullJustification(style.GetJustify());
    return narrowest ? std::min(style.GetMinInterWordSpacing(), style.GetInterWordSpacing())
                     : style.GetInterWordSpacing();
}

int32_t MillionthsOfASpace(const CHARACTER& character, int64_t millionths)
{
    if (millionths == 0)
        return 0;
    // The sign of the metric carries through here, unlike in ManualKerning.
    return RoundToInt32(static_cast<double>(character.GetFontMetric3() * millionths) / TXT_Spacing::kWhole);
}

int32_t ManualKerning(const CHARACTER& character)
{
    const int32_t percent = character.GetKernPercent();
    // The sign comes from the percentage alone: -50 percent with a metric of -200 gives -100.
    return percent == 0 ? 0 : RoundToInt32(percent * std::fabs(character.GetFontMetric3()) / kPercent);
}

bool IsNoBreakSpace(const CHARACTER& character)
{
    return character.GetGlbChar() == GLBCHAR_NONBREAKSPACE && !character.IsKind3();
}

bool IsSpaceOfItsLanguage(const CHARACTER& character)
{
    return character.GetGlbChar() == CGlbChar::GetDBSpace(character.GetGlbLang());
}

CharPairClass ClassifyAfterFarEast(const CHARACTER& character, const CHARACTER& next)
{
    if (next.IsFarEast())
        return IsSpaceOfItsLanguage(next) || IsSpaceOfItsLanguage(character) ? kWordSpace : kLetterSpace;
    if (next.GetGlbChar() == SPACE || (next.GetGlbChar() == GLBCHAR_NONBREAKSPACE && !character.IsKind3()))
        return kWordSpace;
    // The Far East character of the pair is named whichever side it is on, here and in
    // ClassifyBeforeFarEast, because the gap is measured by its font.
    return {.languageChange = &character};
}

CharPairClass ClassifyBeforeFarEast(const CHARACTER& character, const CHARACTER& next)
{
    if (character.GetGlbChar() == SPACE || IsSpaceOfItsLanguage(character) || IsNoBreakSpace(character))
        return kWordSpace;
    return {.languageChange = &next};
}

/// From the bullet's glyphs to the first character of the text.
int32_t GapAfterBullet(const WFormatter& formatter, const PARAGRAPH& paragraph, int32_t bulletWidth)
{
    const TXT_Attributes* shared = paragraph.GetSharedData().SharedAttributes();
    const ParagraphStyle& style = shared ? *shared : paragraph.GetAttributes();
    const int32_t level = formatter.GetLevelIndent(paragraph);
    const int32_t indent = style.GetBulletFirstCharIndent(level);
    if (!formatter.BulletFirstCharIndentIncludesBullet(style, level))
        return indent;
    // An indent that includes the bullet gives up the bullet's width: 360 with a bullet of 100
    // leaves 260, and with one of 400 leaves 0, so the text never moves back over the bullet.
    return indent > bulletWidth ? ClampToInt32(int64_t{indent} - bulletWidth) : 0;
}

CharSpacing AfterInReadingOrder(int32_t amount, bool leftToRight)
{
    return leftToRight ? CharSpacing{.trailing = amount} : CharSpacing{.leading = amount};
}

} // namespace

SpacingRules::SpacingRules(const PARAGRAPH& spaced)
    : paragraph(spaced),
      rightToLeft(spaced.IsRTL()),
      tellsFarEastApart(!BavIsUserLocaleKorean()),
      interWord(WordSpacingOf(spaced)),
      interChar(StyleInForce(spaced, ParagraphUse::InterCharSpacing).GetInterCharSpacing()),
      interLanguage(StyleInForce(spaced, ParagraphUse::InterLangSpacing).GetInterLangSpacing())
{}

// Rules are kept per paragraph, compared by address. Asking for another paragraph replaces them,
// so a reference returned earlier may no longer be used after that.
const SpacingRules& SpacingRules::Of(TrialLine& trial, const PARAGRAPH& spaced)
{
    if (!trial.spacingRules || &trial.spacingRules->paragraph != &spaced)
        trial.spacingRules = std::make_shared<const SpacingRules>(spaced);
    return *trial.spacingRules;
}

CharPairClass WFormatter::ClassifyCharPair(const SpacingRules& rules, const CHARACTER& character,
                                           const CHARACTER& next) const
{
    if (rules.tellsFarEastApart && character.IsFarEast())
        return ClassifyAfterFarEast(character, next);
    // Two Far East characters never get here, as the test above has taken them.
    if (rules.tellsFarEastApart && next.IsFarEast())
        return ClassifyBeforeFarEast(character, next);

    // Of a row of blanks only the last is spaced, and a word's last letter is not.
    if (!(next.GetGlbChar() > SPACE))
        return {};
    return IsBlank(character.GetGlbChar()) || IsNoBreakSpace(character) || character.IsDBSpace() ? kWordSpace
                                                                                                 : kLetterSpace;
}

int32_t WFormatter::GetInterCharSpacing(const SpacingRules& rules, const CHARACTER& character,
                                        const CHARACTER* next) const
{
    if (!next)
        return 0;

    const CharPairClass pair = ClassifyCharPair(rules, character, *next);
    int64_t amount = 0;
    // Word spacing counts the space itself, so only what differs from a whole one is added: one
    // and a half times kWhole with a metric of 200 adds 100, and less than kWhole takes away.
    // Letter spacing has nothing to deduct.
    if (pair.wordSpace)
        amount += MillionthsOfASpace(character, int64_t{rules.interWord} - TXT_Spacing::kWhole);
    if (pair.letterSpace)
        amount += MillionthsOfASpace(character, rules.interChar);
    if (pair.languageChange)
        amount += MillionthsOfASpace(*pair.languageChange, rules.interLanguage);
    return ClampToInt32(amount);
}

CharSpacing WFormatter::ComputeCharSpacing(const SpacingRules& rules, const CHARACTER& character, const CHARACTER* next,
                                           int32_t width) const
{
    if (character.GetGlbChar() == GLBCHAR_CRETURN)
        return {};
    // A bullet leaves before kerning is looked at, and its gap follows the paragraph's direction,
    // while other characters follow that of their cluster.
    if (character.IsBullet())
        return AfterInReadingOrder(GapAfterBullet(*this, rules.paragraph, width), !rules.rightToLeft);

    int64_t amount = ManualKerning(character);
    // Control codes below the space can still be kerned by hand, but get no spacing from the
    // paragraph.
    if (character.GetGlbChar() >= SPACE) {
        amount += GetInterCharSpacing(rules, character, next);
        if (character.IsDropCap())
            amount += rules.paragraph.GetAttributes().GetDropCapSpacingFromText();
    }
    if (amount == 0)
        return {};
    const auto& cluster = character.GetGlyphCluster();
    // A character without a cluster counts as left to right.
    return AfterInReadingOrder(ClampToInt32(amount), !cluster || IsLeftToRightCluster(*cluster));
}

CharSpacing WFormatter::GetCharSpacing(const SpacingRules& rules, const CHARACTER& character, const CHARACTER* next,
                                       int32_t width) const
{
    return ComputeCharSpacing(rules, character, next, width);
}

CharSpacing WFormatter::TrimLineEndSpacing(const SpacingRules& rules, const CHARACTER& character, CharSpacing spacing)
{
    // Refers into the by-value `spacing`, so clearing it changes the copy that is returned. The
    // outer side is the one that faces the line's end.
    int32_t& outer = rules.rightToLeft ? spacing.leading : spacing.trailing;
    const auto& cluster = character.GetGlyphCluster();
    if (outer == 0 || character.IsBullet() || !cluster)
        return spacing;

    // A cluster of the text names its list, and only a generated one needs a share of its list to find it.
    std::shared_ptr<WGlyphClusterList> shared;
    const WGlyphClusterList* list = cluster->ListedIn();
    if (!list) {
        shared = cluster->GetList();
        list = shared.get();
    }
    // The end of the line is its list's first or last entry, looked at without taking a share of it.
    const auto entries = list ? list->All() : std::span<const std::shared_ptr<WGlyphCluster>>();
    // The entries run from left to right, so a right-to-left line ends at the first. Without a
    // list the spacing stays.
    if (!entries.empty() && cluster == (rules.rightToLeft ? entries.front() : entries.back()))
        outer = 0;
    return spacing;
}

void WFormatter::SetClusterSpacing(WGlyphCluster& cluster, ClusterSide side, int32_t amount) const
{
    if (side == ClusterSide::Trailing)
        cluster.SetTrailingSpacing(amount);
    else
        cluster.SetLeadingSpacing(amount);
}

bool WFormatter::IsLeftToRightCluster(const WGlyphCluster& cluster) const
{
    return !cluster.IsRightToLeft();
}

int32_t WFormatter::GetGraphicCharWidth(const CHARACTER& character, int32_t width) const
{
    // The width passed in stands for characters without a graphic.
    return character.GetGraphic() ? character.GetExactExtents(LookMode::Shown).cx : width;
}

void WFormatter::CentreVerticalCluster(PARAGRAPH& paragraph, WGlyphCluster& cluster, AscentDescent lineExtent) const
{
    const SHAREDDATA& shared = paragraph.GetSharedData();
    if (!shared.IsVerticalText() || shared.editMode == EditMode::Uniform)
        return;
    const CHARACTER* character = cluster.GetFirstCharacter();
    if (!character || character->IsDropCap() || !character->IsFarEast() || character->GetIndex() <= 0)
        return;

    const AscentDescent own = paragraph.GetCharAscentDescent(character->GetIndex());
    const int64_t height = int64_t{own.ascent} + own.descent;
    if (height == 0)
        return;
    // With a line of 80 above and 20 below the baseline and a character of 50 and 10, the margin
    // is (100 - 60) / 2 = 20 and the offset 20 + 10 - 20 = 10, which brings both middles to 30
    // above the baseline. The margin is negative when the character is taller than the line.
    const int64_t margin = (int64_t{lineExtent.ascent} + lineExtent.descent - height) / 2;
    cluster.SetGlyphOffsetY(ClampToInt32(margin + own.descent - lineExtent.descent));
}

} // namespace QmkTxt
