// The defaults of an attribute record, and its fonts as one value.

#include <QmkTxt/Attributes.h>

#include "attributes/ParagraphGroups.h"
#include "styleprops/DefaultFonts.h"

#include <BvnFOM/PaintStyles.h>
#include <BvnInternationalization/Locale.h>
#include <QmkTxt/FarEastRules.h>

using namespace QmkTxt;

namespace {

void ResetParagraphTextSettings(TXT_Attributes& attributes)
{
    if (attributes.UseTabs())
        attributes.SetTabsToDefaults();
    if (attributes.UseLevelListStyle())
        attributes.SetLevelListStyleToDefaults();
    // One indent in use is enough to clear the indents as a group.
    if (attributes.GetParagraphUseFlags().HasAny(kIndentUses))
        attributes.ClearIndents();
    if (attributes.UseHyphenation())
        attributes.SetHyphenateToDefaults();
}

void SetJapaneseBodyText(TXT_Attributes& attributes)
{
    // Multiplying first keeps the half in integer arithmetic: a whole of 100 would give 300 / 2 =
    // 150, whereas 3 / 2 on its own would be 1.
    constexpr int32_t kLineAndAHalf = TXT_Spacing::kWhole * 3 / 2;
    attributes.SetTypeSize(CharacterStyle::Latin, kTwelvePoints);
    attributes.SetJustify(TXT_Justify::Full);
    attributes.SetInterCharSpacing(0);
    attributes.SetInterLineSpacing(kLineAndAHalf);
    attributes.SetBeforeParaSpacing(kLineAndAHalf);
}

/// Null when the paragraph style has none of its own for that level.
Styles::Style* FindOwnLevelStyle(Styles::Style& paragraphStyle, int level)
{
    // Level 0 is kept in the paragraph style itself and the higher levels in substyles of its
    // level list, so the latter may be missing.
    if (level == 0)
        return &paragraphStyle;
    Styles::Style* levels = paragraphStyle.GetSubstyle(Paragraph_LevelListStyle);
    return levels ? levels->GetSubstyle(GetLevelListLevelPropKey(level)) : nullptr;
}

} // namespace

TXT_FontInfo TXT_Attributes::GetFontInfo() const
{
    TXT_FontInfo info;
    for (const CGlbLang lang : Languages)
        info.For(lang) = {GetTypeNum(lang), GetTypeSize(lang), GetTypeStyle(lang)};
    return info;
}

void TXT_Attributes::SetFontInfo(const TXT_FontInfo& info)
{
    // Sets number, size and style for each language. The number goes through SetTypeNum of this
    // class, which also drops the cached bullet fonts.
    for (const CGlbLang lang : Languages) {
        const TXT_FontInfo::Font& font = info.For(lang);
        SetTypeNum(lang, font.typeNum);
        SetTypeSize(lang, font.typeSize);
        SetTypeStyle(lang, font.typeStyle);
    }
}

void TXT_Attributes::SetFontInfoToDefaults(bool artistic)
{
    TXT_FontInfo defaults;
    defaults.SetToDefaults(/*large=*/artistic);
    // Where the default fonts cannot be set up, the present ones serve better than none.
    if (defaults.valid)
        SetFontInfo(defaults);

    // The variable axes are reset even when the default fonts were not valid and the present fonts
    // stayed.
    for (const CGlbLang lang : Languages) {
        SetUseVariableAxesProperties(lang, false);
        SetVariableAxesProperty(lang, {});
    }
}

void TXT_Attributes::SetKernInfoToDefaults()
{
    SetCharAngle(0);
    SetCharHShift(0);
    SetCharVShift(0);
}

void TXT_Attributes::SetFEProhibitedRulesToDefaults()
{
    // The rules are reset in place, and a record without any is left without.
    if (TXT_FarEastRules* rules = GetFEProhibitedRules())
        *rules = TXT_FarEastRules();
}

void TXT_Attributes::SetToDefaults(bool artistic)
{
    // A group is reset only where the record uses it, so the defaults do not spread to values that
    // the record does not concern.
    if (UsesLanguageCharacterProperties()) {
        SetFontInfoToDefaults(artistic);
        ValidateFontInfo();
    }
    // The three are reset together: a record that uses only the angle gets both shifts set to 0 as
    // well.
    if (UseCharAngle() || UseCharHShift() || UseCharVShift())
        SetKernInfoToDefaults();

    if (UseJustify())
        SetJustifyToDefaults();
    if (GetParagraphUseFlags().HasAny(kBasicSpacingUses))
        SetSpacingToDefaults();
    // Artistic text leaves out tabs, list levels, indents and hyphenation.
    if (!artistic)
        ResetParagraphTextSettings(*this);
    if (UseUnderlines())
        SetUnderlinesToDefaults();
    if (UseDropCap())
        SetDropCapToDefaults();
    if (UseDirection())
        SetDirectionToDefaults();

    if (UseFEProhibitedRules())
        SetFEProhibitedRulesToDefaults();
    if (UseFEVerticalText())
        SetFEVerticalText(true);

    // Comes last because it replaces the justification and spacing that were set above. Unlike the
    // resets before it, it does not ask which values the record uses.
    if (!artistic && BavIsUserLocaleJapanese())
        SetJapaneseBodyText(*this);
}

void TXT_Attributes::InitDefaultColors(bool rgb)
{
    // Colours go only into fills that exist already. A missing owner, such as a list level without
    // a style of its own, is passed over and no substyle is created for it.
    const auto initFill = [rgb](Styles::Style* owner, Styles::PropertyKey key, bool foreground) {
        if (Styles::Style* fill = owner ? owner->GetSubstyle(key) : nullptr)
            BvnFOM::InitFillColor(*fill, rgb, foreground);
    };
    initFill(m_characterStyle, Character_Fill, /*foreground=*/true);
    initFill(m_characterStyle, Character_BackFill, /*foreground=*/false);
    for (int level = 0; level < kListLevelCount; ++level)
        initFill(FindOwnLevelStyle(*m_paragraphStyle, level), Paragraph_BulletFill, /*foreground=*/true);
    initFill(m_frameStyle, Frame_Fill, /*foreground=*/true);
    if (Styles::Style* outline = m_frameStyle->GetSubstyle(Frame_Outline))
        BvnFOM::InitOutlineColor(*outline, rgb);
}
