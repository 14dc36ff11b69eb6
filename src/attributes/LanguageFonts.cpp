// Choosing fonts for a language: a record that takes a language gets a font that can write it.

#include <QmkFnt/FontManager.h>

#include <string_view>

#include "attributes/FontTests.h"
#include "core/TextImp.h"

namespace {

/// Where no font of the document serves a language, the family that its systems come with.
struct DefaultFamily
{
    bool (CGlbLang::*applies)() const;
    std::u16string_view name;
    uint8_t charSet;
};

constexpr DefaultFamily kDefaultFamilies[] = {
    {&CGlbLang::IsJapanese, u"ＭＳ 明朝", SHIFTJIS_CHARSET},
    {&CGlbLang::IsKorean, u"굴림", HANGUL_CHARSET},
    {&CGlbLang::IsCS, u"宋体", GB2312_CHARSET},
    {&CGlbLang::IsCT, u"細明體", CHINESEBIG5_CHARSET},
    {&CGlbLang::IsArabic, u"Arial", ARABIC_CHARSET},
    {&CGlbLang::IsFarsi, u"Arial", ARABIC_CHARSET},
    {&CGlbLang::IsHebrew, u"Arial", HEBREW_CHARSET},
};
constexpr DefaultFamily kOtherLanguages{nullptr, u"Arial", ANSI_CHARSET};

const DefaultFamily& DefaultFamilyOf(CGlbLang language)
{
    for (const DefaultFamily& family : kDefaultFamilies) {
        if ((language.*family.applies)())
            return family;
    }
    return kOtherLanguages;
}

/// East-Asian and right-to-left languages try the family in its own script first, then the language's default
/// family; every language may then change family.
std::optional<int> FindFontForLanguage(LANGID id, CGlbLang language, int typeNum, bool exactCharSet)
{
    if (language.IsFarEast() || language.IsRTL()) {
        if (const std::optional<int> found = NVKFindFontForLanguageID(
                id, typeNum, {.mayChangeFamily = false, .exactCharSet = exactCharSet, .ansiWillDo = false}))
            return found;
        const DefaultFamily& family = DefaultFamilyOf(language);
        const std::optional<NVKFACE> face = NVKGetFaceFromFamily(family.name, family.charSet, FONTTECH::Any, {});
        if (face && face->GetIsAvailable()) {
            if (const std::optional<int> found = NVKFindFontForLanguageID(
                    id, face->typeNum, {.mayChangeFamily = true, .exactCharSet = true, .ansiWillDo = false}))
                return found;
        }
    }
    return NVKFindFontForLanguageID(id, typeNum,
                                    {.mayChangeFamily = true, .exactCharSet = exactCharSet, .ansiWillDo = false});
}

} // namespace

bool TextImp::ModifyAttributesForLanguage(TXT_Attributes& record, CGlbLang language) const
{
    bool changed = false;
    if (!record.UseLangID() || record.GetGlbLang() != language) {
        record.SetUseLangID(true);
        record.SetGlbLang(language);
        changed = true;
    }
    const std::optional<LANGID> id = language.GetWinLangID();
    if (!id)
        return changed;

    const int current = record.GetTypeNum(language);
    const std::optional<int> found = FindFontForLanguage(*id, language, current, record.UseTypeNum(language));
    // A record that has the upright form of the font it would get keeps it, also in vertical text.
    if (!found || *found == current)
        return changed;

    record.SetUseTypeNum(language, true);
    record.SetTypeNum(language, IsVerticalText() && language.IsFarEast() ? OrientedFarEastFont(*found, true) : *found);
    return true;
}

bool TextImp::OverWriteTxtFontInfos(TXT_Attributes& target, const TXT_Attributes& source)
{
    bool result = false;
    for (const CGlbLang language : CharacterStyle::Languages) {
        const int targetFont = target.GetTypeNum(language);
        const std::optional<uint32_t> targetPage = NVKGetCodePage(targetFont);
        // A font of another script stays, when its language can be found a font of its own.
        if (targetFont != 0 && targetPage && NVKGetCodePage(source.GetTypeNum(language)) != targetPage) {
            if (ModifyAttributesForLanguage(target, CGlbLang().SetFromCodePage(*targetPage))) {
                m_stream->insertAttributesStale = true;
                result = true;
            }
            continue;
        }
        target.SetTypeNum(language, source.GetTypeNum(language));
        result = true;
    }
    return result;
}
