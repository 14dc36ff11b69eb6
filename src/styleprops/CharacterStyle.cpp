/*
 * Copies, clears and looks up the properties of a character style. What is in use is recorded as
 * flags in m_uses, while the values lie in the style from GetCharacterStyle, those of a language
 * in a substyle for its category. The two are set separately, so a flag can be off while its value
 * remains. Fills, outline and font caches are members beside the style and have to be copied and
 * cleared along with it.
 */
#include <QmkTxt/CharacterStyle.h>

#include "styleprops/CharacterStyleDetail.h"
#include "styleprops/StyleOperations.h"

#include <BvnFOM/Fill.h>
#include <BvnFOM/Outline.h>
#include <QmkTxt/DuplicationContext.h>

CharacterStyle& CharacterStyle::operator=(const CharacterStyle& source)
{
    CopyFrom(source, nullptr, true);
    return *this;
}

void CharacterStyle::CopyFrom(const CharacterStyle& source, QmkTxt::IDuplicationContext* context, bool remapStyle)
{
    m_uses = source.m_uses;
    m_fontCaches = source.m_fontCaches;
    m_pendingFeatures = source.m_pendingFeatures;

    // The style has to be copied before the loop at the end, whose override test asks this object
    // and whose writes go into its style.
    QmkTxt::CopyStyle(GetCharacterStyle(), source.GetCharacterStyle(), context, remapStyle);
    m_fill = QmkTxt::HandleForCopy(source.m_fill, context);
    m_outline = QmkTxt::HandleForCopy(source.m_outline, context);
    m_backFill = QmkTxt::HandleForCopy(source.m_backFill, context);

    // Axes that are in use become the copy's own, also where the source only inherits them. Those that the source
    // holds itself came over with its style, and writing them again would change nothing.
    for (const CGlbLang lang : Languages) {
        if (source.UseVariableAxesProperties(lang) && !OverrideVariableAxesProperties(lang))
            CopyFontProperty(lang, Font::VariableAxes, source, lang);
    }
}

void CharacterStyle::Clear()
{
    GetCharacterStyle().Clear();
    m_uses = {};
    ClearCharacterStyleCache();
    m_fill.reset();
    m_backFill.reset();
    m_outline.reset();
}

void CharacterStyle::Swap(CharacterStyle& other)
{
    std::swap(m_uses, other.m_uses);
    std::swap(m_fontCaches, other.m_fontCaches);
    std::swap(m_fill, other.m_fill);
    std::swap(m_outline, other.m_outline);
    std::swap(m_backFill, other.m_backFill);
    GetCharacterStyle().SwapData(other.GetCharacterStyle());
}

void CharacterStyle::ClearCharacterStyleCache()
{
    // The type number goes back to kNoTypeNum, but the effect is fetched right away, so a caller
    // such as Clear must change the style first.
    for (const CGlbLang lang : Languages)
        CacheOf(lang) = {kNoTypeNum, GetFontValue(lang, Font_Effect)};
}

bool CharacterStyle::DoesOverrideLanguageProperty(CGlbLang lang, Styles::PropertyKey key) const
{
    return DoesOverrideLanguageProperty(GetLanguageCategory(lang), key);
}

bool CharacterStyle::DoesOverrideLanguageProperty(Styles::PropertyKey categoryKey, Styles::PropertyKey key) const
{
    return Styles::DoesOverrideSubstyleProperty(GetCharacterStyle(), categoryKey, key);
}

bool CharacterStyle::GetOverrideProperty(CGlbLang lang, Styles::PropertyKey key, BvnUtils::Any& value) const
{
    return Styles::GetSubstyleProperty(GetCharacterStyle(), GetLanguageCategory(lang), key, value);
}

bool CharacterStyle::GetOverrideProperty(Styles::PropertyKey key, BvnUtils::Any& value) const
{
    return GetCharacterStyle().GetProperty(key, value);
}

void CharacterStyle::SetLanguageProperty(CGlbLang lang, Styles::PropertyKey key, BvnUtils::Any value)
{
    Styles::SetSubstyleProperty(GetCharacterStyle(), GetFontStyleCategoryName(), GetLanguageCategory(lang), key,
                                std::move(value));
}

void CharacterStyle::ClearLanguageProperty(CGlbLang lang, Styles::PropertyKey key)
{
    Styles::ClearSubstyleProperty(GetCharacterStyle(), GetLanguageCategory(lang), key);
}

void CharacterStyle::SetUseOfKey(Use flag, Styles::PropertyKey key, bool use, bool clear)
{
    // With clear false, switching a use off leaves the value in the style, so switching it on
    // again brings the value back. When use is true, clear has no effect.
    m_uses.Set(flag, use);
    if (!use && clear)
        GetCharacterStyle().ClearProperty(key);
}

void CharacterStyle::SetUseFontProperty(CGlbLang lang, Font property, bool use, bool clear)
{
    m_uses.Set(UseOf(lang, property), use);
    if (!use && clear)
        ClearFontProperty(lang, property);
}

bool CharacterStyle::OverrideFontProperty(CGlbLang lang, Font property) const
{
    // A type number counts as overridden even if the style holds just Font_Charset for the
    // language.
    return DoesOverrideLanguageProperty(lang, KeyOf(property)) ||
           (property == Font::TypeNum && DoesOverrideLanguageProperty(lang, Font_Charset));
}

void CharacterStyle::ClearFontProperty(CGlbLang lang, Font property)
{
    ClearLanguageProperty(lang, KeyOf(property));
    if (property == Font::TypeNum) {
        ClearLanguageProperty(lang, Font_Charset);
        ClearLanguageProperty(lang, Font_TypeAxes);
        ClearLanguageProperty(lang, Font_SubstitutionDoc);
    }
    // A type number thus takes five further keys with it, weight and italic take two, and other
    // properties such as the effect none.
    if (property == Font::TypeNum || property == Font::Weight || property == Font::Italic) {
        ClearLanguageProperty(lang, Font_Technology);
        ClearLanguageProperty(lang, Font_Version);
    }
}

// The two languages may differ, so a value can go from one category to another. Four properties
// pass through their own getters and setters; the rest, such as the axes that CopyFrom copies, go
// over under their key.
void CharacterStyle::CopyFontProperty(CGlbLang lang, Font property, const CharacterStyle& source, CGlbLang sourceLang)
{
    switch (property) {
    case Font::TypeNum: return SetTypeNum(lang, source.GetTypeNum(sourceLang));
    case Font::Weight: return SetWeight(lang, source.GetWeight(sourceLang));
    case Font::Italic: return SetItalic(lang, source.GetItalic(sourceLang));
    case Font::Effect: return SetEffect(lang, source.GetEffect(sourceLang));
    default: return SetLanguageProperty(lang, KeyOf(property), source.GetLanguageProperty(sourceLang, KeyOf(property)));
    }
}
