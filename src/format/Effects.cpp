#include <QmkTxt/PropertyKeys.h>

#include "chars/CharacterArray.h"
#include "format/GCPHelper.h"
#include "glyphs/GlyphCluster.h"

namespace QmkTxt {

bool WFormatter::IsOpenTypeFeatureAvailable(FontHandle font, CGlbLang language, OPENTYPE_TAG feature) const
{
    return GCPHelper::IsOpenTypeFeatureAvailableInFont(font, language, feature);
}

bool WFormatter::IsOpenTypeFeatureApplied(const CHARACTER& character, FONTSTYLE style, int32_t size,
                                          OPENTYPE_TAG feature) const
{
    if (character.GetIntProperty(GetOpenTypeFeatureStyleProperty(feature)) == 0)
        return false;
    const ScopedFont font(
        {character.GetTypeNum(LookMode::Shown), style, size, &character.GetVariableAxes(LookMode::Shown)});
    return font && IsOpenTypeFeatureAvailable(font, character.GetGlbLang(), feature);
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

    POINT shift{cluster.GetGlyphOffsetX(), cluster.GetGlyphOffsetY()};
    bool shifted = character->IsDropCap() && GetDropCapMetrics(*character, size, shift);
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
