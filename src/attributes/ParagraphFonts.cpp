#include <QmkFnt/FontManager.h>

#include "attributes/FontTests.h"
#include "core/Paragraph.h"

bool PARAGRAPH::EnumerateAndModifyTypeSizes(void* context, TypeSizeCallback callback)
{
    if (!callback)
        return false;
    if (CountMarkedChars() < NumCharacters())
        return m_chars.EnumerateAndModifyTypeSizes(context, callback, WalkOver::MarkedCharacters);

    TXT_Attributes sizes;
    bool changed = false;
    for (CGlbLang language : CharacterStyle::Languages) {
        int32_t size = m_attributes.GetTypeSize(language);
        if (!callback(&size, context))
            return false;
        changed |= size != m_attributes.GetTypeSize(language);
        sizes.SetTypeSize(language, size);
        sizes.SetUseTypeSize(language, true);
    }
    if (changed)
        MergeAttributes(sizes);
    return m_chars.EnumerateAndModifyTypeSizes(context, callback, WalkOver::Entries);
}

void PARAGRAPH::SetFarEastFontsVertical(bool vertical)
{
    bool entriesHaveFonts = false;
    for (int32_t index = 0; index < m_chars.GetCharInfoCount(); ++index) {
        CHARINFO& entry = m_chars.GetCharInfo(index);
        if (!entry.IsFree() && entry.UseTypeNumForOwnLang()) {
            entry.SetTypeNum(entry.GetGlbLang(), OrientedFarEastFont(entry.GetTypeNum(entry.GetGlbLang()), vertical));
            entriesHaveFonts = true;
        }
    }

    TXT_FontInfo fonts = m_attributes.GetFontInfo();
    for (CGlbLang language : CharacterStyle::Languages)
        fonts.For(language).typeNum = OrientedFarEastFont(fonts.For(language).typeNum, vertical);
    if (fonts != m_attributes.GetFontInfo()) {
        TXT_Attributes record;
        record.EnableFontInfoAttrs(true);
        record.SetFontInfo(fonts);
        for (CGlbLang language : CharacterStyle::Languages)
            record.SetVariableAxesProperty(language, m_attributes.GetVariableAxesProperty(language));
        MergeAttributes(record);
    } else if (!entriesHaveFonts) {
        return;
    }
    ShapeRange(0, QmkTxt::kNoIndex);
}

bool PARAGRAPH::ReplaceWithLanguageFont(const TXT_Attributes& replaced)
{
    UpdateCharacterStyleCache();
    const CGlbLang language = m_chars.GetSentinel().GetGlbLang();
    const int own = m_attributes.GetTypeNum(language);

    TXT_Attributes record;
    record.CopyFrom(replaced, nullptr);
    // The replaced text's font may not write this paragraph's language; then the paragraph keeps its own.
    const std::optional<LANGID> id = language.GetWinLangID();
    const FontSearch sameFamily{.mayChangeFamily = false, .exactCharSet = true, .ansiWillDo = true};
    if (id && !NVKFindFontForLanguageID(*id, replaced.GetTypeNum(language), sameFamily)) {
        record.SetUseTypeNum(language, true);
        record.SetTypeNum(language, own);
    }
    const CGlbLang farEast = CharacterStyle::FarEast;
    if (const std::optional<OrientedFont> oriented =
            NVKMatchFontsOrientation(m_attributes.GetTypeNum(farEast), record.GetTypeNum(farEast))) {
        record.SetFEVerticalText(oriented->vertical);
        record.SetTypeNum(farEast, oriented->typeNum);
        record.SetUseTypeNum(farEast, true);
    }
    MergeAttributes(record);

    for (CHARACTER& character : m_chars)
        character.SetMarked(true);
    bool done = true;
    if (replaced.AnyCharAttrsEnabled())
        done = SetCharacterAttributes(replaced, {.selected = true}, Reshape::Later, own);
    else
        UpdateBulletCharacter(false);

    ShapeRange(0, QmkTxt::kNoIndex);
    UpdateCharacterStyleCache();
    return done;
}
