#include <QmkTxt/CharacterStyle.h>

#include "styleprops/CustomProperties.h"

#include <BavinCmn/Doc.h>
#include <QmkFnt/FontManager.h>

int CharacterStyle::ComputeTypeNum(CGlbLang lang) const
{
    return FindTypeNumForFont(lang, GetFontCharset(lang), OverrideTypeNum(lang));
}

int CharacterStyle::FindTypeNumForFont(CGlbLang lang, int charSet, bool nameIsOwn) const
{
    // A technology that was set elsewhere than the name describes some other family.
    const bool technologyApplies = nameIsOwn == DoesOverrideLanguageProperty(lang, Font_Technology);
    const auto face = NVKGetFaceFromFamilyEx(GetFontName(lang), static_cast<uint8_t>(charSet),
                                             technologyApplies ? GetFontTechnology(lang) : FONTTECH::Any,
                                             GetTypeStyle(lang), GetFontSubstitutionDoc(lang));
    return face ? face->typeNum : kNoTypeNum;
}

void CharacterStyle::SetTypeNum(CGlbLang lang, int typeNum)
{
    if (std::exchange(CacheOf(lang).typeNum, typeNum) != typeNum)
        UpdateFontDependentProperties(lang, true);
}

const IBavinCmn_Doc* CharacterStyle::GetFontSubstitutionDoc(CGlbLang lang) const
{
    // The stored pointer may have been read from a file, or have outlived its document.
    return BavinCmn::LiveDocumentOrNull(DocumentIn(GetLanguageProperty(lang, Font_SubstitutionDoc)));
}

void CharacterStyle::UpdateFontDependentProperties(CGlbLang lang, bool writeFont)
{
    std::optional<FontFaceDescription> face = DescribeFontFace(GetTypeNum(lang), GetTypeStyle(lang));
    if (!face) {
        ClearTypeNum(lang);
        return;
    }
    if (writeFont) {
        SetFontValue(lang, Font_TypeName, std::move(face->family));
        SetFontValue(lang, Font_Charset, face->charSet);
        SetFontSubstitutionDoc(lang, face->substitutionDoc);
    }

    // Technology and version belong to one font of the family. A style that inherits any part of that choice must
    // inherit them too.
    const bool choosesFont = OverrideTypeNum(lang) && OverrideWeight(lang) && OverrideItalic(lang);
    const auto storeOrClear = [&](auto key, auto& value) {
        if (choosesFont && value)
            SetFontValue(lang, key, std::move(*value));
        else
            ClearLanguageProperty(lang, key);
    };
    storeOrClear(Font_Technology, face->technology);
    storeOrClear(Font_Version, face->version);
}

void CharacterStyle::MakeAllLangCatsTheSame(CGlbLang lang)
{
    for (const CGlbLang target : Languages) {
        SetTypeNum(target, FindTypeNumForFont(lang, target.GetCharSet(), true));
        SetTypeSize(target, GetTypeSize(lang));
        SetTypeStyle(target, GetTypeStyle(lang));
    }
}

void CharacterStyle::ValidateFontInfo()
{
    if (UseTypeNum(FarEast) && !NVKIsFarEastFont(GetTypeNum(FarEast)))
        m_uses.Clear(QmkTxt::FontUsesOf(FarEast));
    if (UseTypeNum(RTL) && !NVKIsRTLFont(GetTypeNum(RTL)))
        m_uses.Clear(QmkTxt::FontUsesOf(RTL));
}

void CharacterStyle::SetWeightUpdate(CGlbLang lang, uint32_t weight, bool update)
{
    if (weight == 0)
        ClearWeight(lang);
    else
        SetFontValue(lang, Font_Weight, weight);
    if (update)
        UpdateFontDependentProperties(lang, false);
}

void CharacterStyle::SetItalicUpdate(CGlbLang lang, bool italic, bool update)
{
    SetFontValue(lang, Font_Italic, italic);
    if (update)
        UpdateFontDependentProperties(lang, false);
}

void CharacterStyle::SetWeightAndItalic(CGlbLang lang, uint32_t weight, bool italic)
{
    // What the update after the weight alone writes, the one after the slant writes again or clears, as long as both
    // find the same type number: it is looked up where the first would have looked it up. Without a number, the first
    // clears the face, which changes what the second looks up, and so it is made.
    SetWeightUpdate(lang, weight, false);
    if (GetTypeNum(lang) == kNoTypeNum)
        UpdateFontDependentProperties(lang, false);
    SetItalicUpdate(lang, italic, true);
}

void CharacterStyle::SetTypeNumWeightAndItalic(CGlbLang lang, int typeNum, uint32_t weight, bool italic)
{
    // Looking up an unknown number reads the weight and slant, so those must not be set before it.
    if (typeNum < 0) {
        SetTypeNum(lang, typeNum);
        SetWeightAndItalic(lang, weight, italic);
        return;
    }
    // The face's name, character set and document come from the number alone, and the technology and version derived
    // with them are derived again once the weight and slant are in. So these go in first, and one update comes last:
    // the face's own, or else the one that they would have asked for.
    const bool faceChanges = CacheOf(lang).typeNum != typeNum;
    SetWeightUpdate(lang, weight, false);
    SetItalicUpdate(lang, italic, false);
    SetTypeNum(lang, typeNum);
    if (!faceChanges)
        UpdateFontDependentProperties(lang, false);
}

void CharacterStyle::SetItalicizedWeightUpdate(CGlbLang lang, uint32_t weight, bool update)
{
    const ItalicAndWeight split = SplitItalicWeight(weight);
    SetItalicUpdate(lang, split.italic, false);
    SetWeightUpdate(lang, split.weight, update);
}

void CharacterStyle::SetUseItalicAndWeight(CGlbLang lang, bool use, bool clear)
{
    SetUseWeight(lang, use, clear);
    SetUseItalic(lang, use, clear);
}

void CharacterStyle::SetUseTypeStyle(CGlbLang lang, bool use)
{
    SetUseItalicAndWeight(lang, use);
    SetUseUnderline(lang, use);
    SetUseOverline(lang, use);
    SetUseStrikeout(lang, use);
    SetUseScript(lang, use);
    SetUseEffect(lang, use);
}

void CharacterStyle::SetEffect(CGlbLang lang, EFFECT effect)
{
    SetFontValue(lang, Font_Effect, effect);
    CacheOf(lang).effect = effect;
}

FONTSTYLE CharacterStyle::GetTypeStyle(CGlbLang lang) const
{
    FONTSTYLE style;
    style.weight = GetItalicizedWeight(lang) & kAllWeights;
    style.underline = GetUnderline(lang);
    style.overline = GetOverline(lang);
    style.strikeOut = GetStrikeOut(lang);
    style.script = GetScript(lang);
    style.effect = GetEffect(lang);
    return style;
}

void CharacterStyle::SetTypeStyle(CGlbLang lang, FONTSTYLE style)
{
    SetItalicizedWeight(lang, style.weight);
    SetUnderline(lang, style.underline);
    SetOverline(lang, style.overline);
    SetStrikeOut(lang, style.strikeOut);
    SetScript(lang, style.script);
    SetEffect(lang, style.effect);
}

FONTSTYLE CharacterStyle::GetOverrideTypeStyle(CGlbLang lang, CGlbLang otherLang, const CharacterStyle& other) const
{
    const auto pick = [&](Font property, auto get) {
        return UseFontProperty(lang, property) ? (this->*get)(lang) : (other.*get)(otherLang);
    };
    const bool italic = pick(Font::Italic, &CharacterStyle::GetItalic);

    FONTSTYLE style;
    style.weight = CombineItalicWeight(italic, pick(Font::Weight, &CharacterStyle::GetWeight)) & kAllWeights;
    style.underline = pick(Font::Underline, &CharacterStyle::GetUnderline);
    style.overline = pick(Font::Overline, &CharacterStyle::GetOverline);
    style.strikeOut = pick(Font::Strikeout, &CharacterStyle::GetStrikeOut);
    style.script = pick(Font::Script, &CharacterStyle::GetScript);
    style.effect = pick(Font::Effect, &CharacterStyle::GetEffect);
    return style;
}
