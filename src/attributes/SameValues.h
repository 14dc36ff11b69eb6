#pragma once

#include <BvnFOM/Fill.h>
#include <BvnFOM/Outline.h>
#include <QmkTxt/CharacterStyle.h>
#include <QmkTxt/CharacterUsage.h>

#include <string_view>

// Comparisons that the readers of a range share.

namespace QmkTxt {

/// Whether the two hold one value of the property for the language's category.
inline bool SameFontProperty(const CharacterStyle& a, const CharacterStyle& b, CGlbLang lang, FontProperty property)
{
    switch (property) {
    case FontProperty::TypeNum: return a.GetTypeNum(lang) == b.GetTypeNum(lang);
    case FontProperty::TypeSize: return a.GetTypeSize(lang) == b.GetTypeSize(lang);
    case FontProperty::Weight: return a.GetWeight(lang) == b.GetWeight(lang);
    case FontProperty::Italic: return a.GetItalic(lang) == b.GetItalic(lang);
    case FontProperty::Underline: return a.GetUnderline(lang) == b.GetUnderline(lang);
    case FontProperty::Overline: return a.GetOverline(lang) == b.GetOverline(lang);
    case FontProperty::Strikeout: return a.GetStrikeOut(lang) == b.GetStrikeOut(lang);
    case FontProperty::Script: return a.GetScript(lang) == b.GetScript(lang);
    case FontProperty::Effect: return a.GetEffect(lang) == b.GetEffect(lang);
    case FontProperty::VariableAxes: return a.GetVariableAxesProperty(lang) == b.GetVariableAxesProperty(lang);
    }
    return false;
}

/// Null equals only null.
inline bool SameText(const char16_t* a, const char16_t* b)
{
    if (!a || !b)
        return a == b;
    return std::u16string_view(a) == std::u16string_view(b);
}

/// The same handle, or two that are set and draw alike.
template <typename Handle>
bool SameOrEqualHandle(const Handle* a, const Handle* b)
{
    return a == b || (a && b && a->SameContentsAs(*b));
}

} // namespace QmkTxt
