#include <QmkTxt/PropertyKeys.h>

#include <tuple>

#include "chars/CharacterArray.h"
#include "format/GCPHelper.h"
#include "format/SharedAnswers.h"
#include "glyphs/GlyphCluster.h"

namespace QmkTxt {
namespace {

/// A face's layout tables do not change with its size or the values of its axes.
struct FeatureQuestion
{
    EFormatterID formatter{};
    int typeNum = 0;
    uint32_t weight = 0;
    CGlbLang language;
    OPENTYPE_TAG feature = 0;

    friend bool operator<(const FeatureQuestion& a, const FeatureQuestion& b)
    {
        return std::tie(a.formatter, a.typeNum, a.weight, a.language, a.feature) <
               std::tie(b.formatter, b.typeNum, b.weight, b.language, b.feature);
    }
};

/// What every text and thread has learnt of the features of fonts. Deciding runs and effect sizes asks the same few
/// questions over and over.
SharedAnswers<FeatureQuestion, bool>& FeatureAnswers()
{
    // A session that tries many fonts and weights would otherwise keep every answer it was ever given.
    constexpr size_t kCapacity = 4096;
    static SharedAnswers<FeatureQuestion, bool> answers(kCapacity);
    return answers;
}

} // namespace

bool WFormatter::IsOpenTypeFeatureAvailable(FontHandle font, CGlbLang language, OPENTYPE_TAG feature) const
{
    return GCPHelper::IsOpenTypeFeatureAvailableInFont(font, language, feature);
}

std::optional<bool> WFormatter::IsOpenTypeFeatureAvailable(const FontRequest& font, CGlbLang language,
                                                           OPENTYPE_TAG feature) const
{
    const FeatureQuestion question{GetFormatterID(), font.typeNum, font.style.weight, language, feature};
    if (const std::optional<bool> known = FeatureAnswers().Find(question))
        return known;

    // A font that cannot be made now may be made later, so only answers are kept.
    const ScopedFont made(font);
    if (!made)
        return std::nullopt;
    return FeatureAnswers().Add(question, IsOpenTypeFeatureAvailable(made, language, feature));
}

bool WFormatter::IsOpenTypeFeatureApplied(const CHARACTER& character, FONTSTYLE style, int32_t size,
                                          OPENTYPE_TAG feature) const
{
    if (character.GetIntProperty(GetOpenTypeFeatureStyleProperty(feature)) == 0)
        return false;
    return IsOpenTypeFeatureAvailable(FontRequest{character.GetTypeNum(LookMode::Shown), style, size},
                                      character.GetGlbLang(), feature)
        .value_or(false);
}

bool WFormatter::NeedsSyntheticSmallCaps(const CHARACTER& character, FONTSTYLE style, int32_t size) const
{
    return style.effect == EFFECT::SmallCaps &&
           !IsOpenTypeFeatureApplied(character, style, size, MakeOpenTypeTag(u"smcp"));
}

bool WFormatter::NeedsSyntheticSubSuperscript(const CHARACTER& character, FONTSTYLE style, int32_t size) const
{
    if (style.script == SCRIPT::None)
        return false;
    const OPENTYPE_TAG feature = MakeOpenTypeTag(style.script == SCRIPT::Superscript ? u"sups" : u"subs");
    return !IsOpenTypeFeatureApplied(character, style, size, feature);
}

bool WFormatter::GetEffectFontSize(const CHARACTER& character, FONTSTYLE style, int32_t& size) const
{
    size = character.GetTypeSize(LookMode::Shown);
    POINT unusedShift;
    bool changed = character.IsDropCap() && GetDropCapMetrics(character, size, unusedShift);
    if (NeedsSyntheticSmallCaps(character, style, size))
        changed |= NVKGetSmallCapsEffectFontSize(character.GetGlbChar(), character.GetGlbLang(), style, size);
    if (NeedsSyntheticSubSuperscript(character, style, size))
        changed |= NVKGetSubscriptSuperscriptEffectFontSizeAndGlyphShift(style, size, unusedShift);
    return changed;
}

bool WFormatter::ApplyClusterEffectShift(WGlyphCluster& cluster, int32_t size, FONTSTYLE style) const
{
    const CHARACTER* character = cluster.GetFirstCharacter();
    if (!character)
        return false;

    // Nearly every cluster is neither a drop cap nor a synthetic subscript or superscript, and its offsets are then not
    // even read. A drop cap's metrics change the size that the script is asked about.
    const bool isDropCap = character->IsDropCap();
    if (!isDropCap && !NeedsSyntheticSubSuperscript(*character, style, size))
        return false;

    POINT shift{cluster.GetGlyphOffsetX(), cluster.GetGlyphOffsetY()};
    bool shifted = isDropCap && GetDropCapMetrics(*character, size, shift);
    if (NeedsSyntheticSubSuperscript(*character, style, size))
        shifted |= NVKGetSubscriptSuperscriptEffectFontSizeAndGlyphShift(style, size, shift);
    if (shifted) {
        cluster.SetGlyphOffsetX(shift.x);
        cluster.SetGlyphOffsetY(shift.y);
    }
    return shifted;
}

bool WFormatter::BuildShapingText(const CHARACTERARRAY& chars, CharSpan range, GlbString& text) const
{
    text.clear();
    if (!range.IsWithin(chars.GetCount()))
        return false;

    const auto isShownInCapitals = [this](const CHARACTER& character) {
        const EFFECT effect = character.GetEffect(LookMode::Shown);
        return effect == EFFECT::AllCaps || (effect == EFFECT::SmallCaps &&
                                             NeedsSyntheticSmallCaps(character, character.GetFontStyle(LookMode::Shown),
                                                                     character.GetTypeSize(LookMode::Shown)));
    };

    text.reserve(static_cast<size_t>(range.Count()));
    const CHARACTER* styled = nullptr;
    bool capitals = false;
    bool replaced = false;
    for (int32_t i = range.first; i <= range.last; ++i) {
        const CHARACTER& character = chars.GetAt(i);
        if (!styled || !character.HasSameStyle(*styled)) {
            styled = &character;
            capitals = isShownInCapitals(character);
        }
        // Glyph indexes, capitals and characters without case are their own upper case.
        text.push_back(capitals ? character.GetUpperCase() : character.GetGlbChar());
        replaced |= text.back() != character.GetGlbChar();
    }
    return replaced;
}

} // namespace QmkTxt
