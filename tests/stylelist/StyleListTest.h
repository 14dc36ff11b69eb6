#pragma once

#include <QmkTxt/StyleList.h>

#include "stylelist/InnerStyle.h"
#include "stylelist/Properties.h"
#include "stylelist/PropertyBag.h"
#include "support/StyleTest.h"

inline constexpr CGlbLang kEnglish = CharacterStyle::Latin;

inline WFillHandle Red(uint8_t red)
{
    return WFillHandle(PLM_FILL::MakeUniform(CLR_COLORSPEC::MakeRGB(red, 0, 0)));
}

inline int RedOf(const WFillHandle* fill)
{
    return fill ? fill->GetPLMFill()->color.GetComponents()[0] : -1;
}

inline TXT_Attributes WithJustify(TXT_Justify justify)
{
    TXT_Attributes record;
    record.SetJustify(justify);
    record.SetUseJustify(true);
    return record;
}

inline TXT_Attributes WithSize(int32_t size)
{
    TXT_Attributes record;
    record.SetTypeSize(kEnglish, size);
    record.SetUseTypeSize(kEnglish, true);
    return record;
}

inline TXT_Attributes WithSpaceBefore(int32_t space)
{
    TXT_Attributes record;
    record.SetBeforeParaSpacing(space);
    record.SetUseBeforeParaSpacing(true);
    return record;
}

/// Makes the record a list entry whose bullet, in a font of its own, does not hang and keeps 200 from the text, on a
/// first line indented by 500.
inline void SetBulletWithGap(TXT_Attributes& record)
{
    record.SetLevelOn(true);
    record.SetBulletInheritFont(0, false);
    record.SetBulletHanging(0, false);
    record.SetBulletFirstCharIndent(0, 200);
    record.SetBulletFirstCharIndentIncludesBullet(0, false);
    record.SetIndents({0, 0, 500, 0});
}

/// A list with the default styles.
class StyleListTest : public StyleTest
{
protected:
    StyleListTest() { m_list.CreateDefaultStyles(); }

    WStyle& DefaultStyle() { return *m_list.GetDefaultStyle(WParagraphTextStyle::kClassName); }

    /// A paragraph style below the default one that has one use.
    WParagraphTextStyle UsedStyle(const TXT_Attributes& record)
    {
        WParagraphTextStyle style(&m_list, &record);
        m_list.Add(&style);
        return style;
    }

    /// The same, registered under a name. The list deletes the handle.
    WStyle& NamedStyle(std::u16string_view name, const TXT_Attributes& record)
    {
        auto* style = new WParagraphTextStyle(UsedStyle(record));
        style->SetName(name);
        m_list.AddUserDefinedStyle(style);
        return *style;
    }

    static WPROPERTY* PropertyIn(const WStyle& style, PropertyKind kind)
    {
        return style.GetInnerStyle()->GetOwnProperty(kind);
    }

    WStyleList m_list;
};
