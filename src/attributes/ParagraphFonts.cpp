#include <QmkFnt/FontManager.h>

#include "core/Paragraph.h"

namespace {

int InOrientation(int typeNum, bool vertical)
{
    const int alternate = NVKGetAlternateFarEastFont(typeNum, vertical);
    return alternate < 0 ? typeNum : alternate;
}

} // namespace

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
            entry.SetTypeNum(entry.GetGlbLang(), InOrientation(entry.GetTypeNum(entry.GetGlbLang()), vertical));
            entriesHaveFonts = true;
        }
    }

    TXT_FontInfo fonts = m_attributes.GetFontInfo();
    for (CGlbLang language : CharacterStyle::Languages)
        fonts.For(language).typeNum = InOrientation(fonts.For(language).typeNum, vertical);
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
