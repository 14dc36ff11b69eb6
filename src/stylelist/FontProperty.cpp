/*
 * Implements the font property, which holds a font for each script and, beside it, the set of
 * fields that the property itself defines. The remaining fields are filled in from the parent, or
 * from a last resort, without being marked as defined, so they can be taken afresh later. Equality
 * and hashing look at the defined fields alone, while applying to a record uses all of them.
 * Remapping and enumeration resolve first, let the host see complete fonts, and then mark the
 * property as unresolved.
 */
#include <algorithm>

#include <BvnPlatform/Hash.h>
#include <QmkFnt/FontManager.h>

#include "stylelist/Properties.h"

using QmkTxt::FontProperty;
using Font = TXT_FontInfo::Font;

namespace {

constexpr CGlbLang kLatin = CharacterStyle::Latin;
constexpr std::array kOtherScripts{CharacterStyle::FarEast, CharacterStyle::RTL};

// Weight and italic share one field. A record that uses only italic therefore defines Weight here,
// and ApplyToAttributes later marks both weight and italic as used.
constexpr std::pair<FontProperty, FontField> kFieldOfProperty[] = {
    {FontProperty::TypeNum, FontField::TypeNum},     {FontProperty::TypeSize, FontField::Size},
    {FontProperty::Weight, FontField::Weight},       {FontProperty::Italic, FontField::Weight},
    {FontProperty::Underline, FontField::Underline}, {FontProperty::Overline, FontField::Overline},
    {FontProperty::Strikeout, FontField::Strikeout}, {FontProperty::Script, FontField::Script},
    {FontProperty::Effect, FontField::Effect},
};

// Takes the set by value, so the caller's own set is unchanged. For example, {TypeNum, Size}
// without {Size} gives {TypeNum}.
FontFields Without(FontFields fields, FontFields others)
{
    fields.Clear(others);
    return fields;
}

/// `font` with the given fields of `source`.
Font Overlaid(Font font, FontFields fields, const Font& source)
{
    const auto pick = [&](FontField field, auto own, auto theirs) { return fields.Has(field) ? theirs : own; };
    font.typeNum = pick(FontField::TypeNum, font.typeNum, source.typeNum);
    font.typeSize = pick(FontField::Size, font.typeSize, source.typeSize);

    FONTSTYLE& style = font.typeStyle;
    const FONTSTYLE theirs = source.typeStyle;
    style.weight = pick(FontField::Weight, style.weight, theirs.weight);
    style.underline = pick(FontField::Underline, style.underline, theirs.underline);
    style.overline = pick(FontField::Overline, style.overline, theirs.overline);
    style.strikeOut = pick(FontField::Strikeout, style.strikeOut, theirs.strikeOut);
    style.script = pick(FontField::Script, style.script, theirs.script);
    style.effect = pick(FontField::Effect, style.effect, theirs.effect);
    return font;
}

/// Its defined values, and zeros for the others.
Font DefinedPart(const WPROPFont& property, CGlbLang language)
{
    // Zeroing the rest keeps values that were merely resolved from a parent out of comparisons and
    // hashes.
    return Overlaid({}, property.GetDefined(language), property.GetFontInfo().For(language));
}

// Whatever is not RTL is tested as Far East, so this is meant for the scripts in kOtherScripts and
// not for Latin.
bool IsFontOfScript(int typeNum, CGlbLang language)
{
    return language.IsRTL() ? NVKIsRTLFont(typeNum) : NVKIsFarEastFont(typeNum);
}

} // namespace

// All values are copied, but only those that the record marks as used become defined; the others
// are replaced when the property is resolved.
WPROPFont::WPROPFont(const TXT_Attributes& attributes) : m_fonts(attributes.GetFontInfo())
{
    for (CGlbLang language : CharacterStyle::Languages) {
        for (const auto& [property, field] : kFieldOfProperty) {
            if (attributes.UseFontProperty(language, property))
                DefinedFor(language).Set(field);
        }
    }
}

bool WPROPFont::SameContentsAs(const WPROPERTY& other) const
{
    return m_defined == Cast(other).m_defined && std::ranges::all_of(CharacterStyle::Languages, [&](CGlbLang language) {
               return DefinedPart(*this, language) == DefinedPart(Cast(other), language);
           });
}

// Stricter than SameContentsAs: undefined fields count as well, because ApplyInherited writes the
// whole of m_fonts into the record.
bool WPROPFont::AppliesAlike(const WPROPERTY& other) const
{
    const WPROPFont& theirs = Cast(other);
    const auto fields = [](const TXT_FontInfo::Font& font) {
        return std::tuple(font.typeNum, font.typeSize, font.typeStyle.ToWord());
    };
    const auto sameFonts = [&](CGlbLang language) {
        return fields(m_fonts.For(language)) == fields(theirs.m_fonts.For(language));
    };
    return m_defined == theirs.m_defined && m_loaded == theirs.m_loaded && m_fonts.valid == theirs.m_fonts.valid &&
           std::ranges::all_of(CharacterStyle::Languages, sameFonts);
}

// The defined sets are not mixed in, so a defined size of 0 and an undefined size hash alike.
// SameContentsAs tells such properties apart.
size_t WPROPFont::Hash() const
{
    size_t hash = 0;
    for (CGlbLang language : CharacterStyle::Languages) {
        const Font font = DefinedPart(*this, language);
        hash = BvnPlatform::MixHash(hash, font.typeNum, font.typeSize, font.typeStyle.ComparedBits());
    }
    return hash;
}

bool WPROPFont::IsComplete() const
{
    return std::ranges::all_of(m_defined, [](FontFields fields) { return fields == kAllFontFields; });
}

// Latin has to be complete in any case. Another script may have gaps if its font does not belong
// to that script, and for a loaded property the other scripts are not checked at all.
bool WPROPFont::IsCompleteForFonts() const
{
    const auto isSettled = [&](CGlbLang language) {
        return GetDefined(language) == kAllFontFields || !IsFontOfScript(m_fonts.For(language).typeNum, language);
    };
    return GetDefined(kLatin) == kAllFontFields && (m_loaded || std::ranges::all_of(kOtherScripts, isSettled));
}

// Leaves the defined set to the caller: FillMissingFrom marks what it took,
// ResolveMissingFromParent does not. The valid member is shared by all scripts, so it follows
// whichever script last took a typeface.
void WPROPFont::TakeFields(CGlbLang language, FontFields fields, const TXT_FontInfo& source)
{
    m_fonts.For(language) = Overlaid(m_fonts.For(language), fields, source.For(language));
    if (fields.Has(FontField::TypeNum))
        m_fonts.valid = source.valid;
}

void WPROPFont::FillMissingFrom(const WPROPERTY& other)
{
    for (CGlbLang language : CharacterStyle::Languages) {
        // If this property defines TypeNum and the other defines TypeNum and Size, only Size is
        // taken. The set is worked out before DefinedFor changes, as afterwards nothing would seem
        // missing.
        const FontFields missing = Without(Cast(other).GetDefined(language), GetDefined(language));
        TakeFields(language, missing, Cast(other).m_fonts);
        DefinedFor(language).Set(missing);
    }
}

void WPROPFont::ResolveMissingFromParent()
{
    // The parent's values are read as they stand, undefined ones included, so the parent has to be
    // resolved before this runs.
    const TXT_FontInfo source = GetParent() ? Cast(*GetParent()).m_fonts : LastResort().GetFontInfo();
    for (CGlbLang language : CharacterStyle::Languages)
        TakeFields(language, Without(kAllFontFields, GetDefined(language)), source);
}

// Writes every use flag, clearing those of undefined fields. ApplyInherited alone would leave the
// flags of the record as they were.
void WPROPFont::ApplyToAttributes(TXT_Attributes& attributes)
{
    for (CGlbLang language : CharacterStyle::Languages) {
        for (const auto& [property, field] : kFieldOfProperty)
            attributes.SetUseFontProperty(language, property, GetDefined(language).Has(field));
    }
    ApplyInherited(attributes);
}

void WPROPFont::ApplyInherited(TXT_Attributes& attributes)
{
    Resolve();
    attributes.SetFontInfo(m_fonts);
    // The flag is only raised here; a font that is not vertical leaves the record's earlier
    // setting in place.
    if (NVKIsVerticalFont(attributes.GetTypeNum(CharacterStyle::FarEast)))
        attributes.SetFEVerticalText(true);
}

// A size alone does not count. A script that defines only Size is thus derived from Latin in
// RemapFonts and skipped in EnumerateFonts.
bool WPROPFont::NamesAFont(CGlbLang language) const
{
    return Without(GetDefined(language), FontField::Size).Any();
}

// Latin goes first because the other scripts fall back on its remapped font. When Latin names no
// font, they derive from its resolved values instead.
void WPROPFont::RemapFonts(void* context, FontRemapCallback remap)
{
    if (!remap)
        return;
    Resolve();
    if (NamesAFont(kLatin))
        RemapLatin(context, remap);
    for (CGlbLang language : kOtherScripts) {
        if (!NamesAFont(language) || !RemapOtherScript(language, context, remap))
            DeriveFromLatin(language);
    }
    // Without the loaded mark, IsCompleteForFonts checks the other scripts again. Undefined fields
    // must be resolved anew, since the parent's fonts may be remapped too.
    m_loaded = false;
    SetResolved(false);
}

void WPROPFont::RemapLatin(void* context, FontRemapCallback remap)
{
    Font& font = m_fonts.latin;
    FONTREMAPDATA mapped{font.typeNum, font.typeStyle};
    const bool found = remap(&mapped, context);
    font.typeNum = found ? mapped.typeNum : NVKGetDefaultFontNum();
    font.typeStyle = found ? mapped.style : NVKGetDefaultFontStyle();
    // Replaces the earlier result, whereas RemapOtherScript adds its bits to it: 1 from Latin and
    // 2 from another script give 3.
    SetRemapResult(mapped.result);
}

bool WPROPFont::RemapOtherScript(CGlbLang language, void* context, FontRemapCallback remap)
{
    Font& font = m_fonts.For(language);
    // The host works on a copy, so when this returns false the font is still untouched and the
    // caller can derive it from Latin.
    FONTREMAPDATA mapped{.typeNum = font.typeNum, .style = font.typeStyle, .category = language.GetLangCat()};
    if (!remap(&mapped, context) || !NVKChangeScriptForLangCat(language.GetLangCat(), mapped.typeNum))
        return false;
    font.typeNum = mapped.typeNum;
    font.typeStyle = mapped.style;
    SetRemapResult(GetRemapResult() | mapped.result);
    return true;
}

void WPROPFont::DeriveFromLatin(CGlbLang language)
{
    Font& font = m_fonts.For(language);
    font.typeNum = m_fonts.latin.typeNum;
    font.typeStyle = m_fonts.latin.typeStyle;
    if (!NVKChangeScriptForLangCat(language.GetLangCat(), font.typeNum)) {
        font.typeNum = NVKGetDefaultFontNum(language.GetLangCat());
        font.typeStyle = NVKGetDefaultFontStyle();
    }
    // With no parent, the next resolve would overwrite undefined fields with the last resort, so
    // the derived ones are marked as defined. Size is marked only if Latin defines it: with a
    // Latin size of 12 the script keeps 12, otherwise its size stays open.
    if (!GetParent() && IsFontOfScript(font.typeNum, language)) {
        font.typeSize = m_fonts.latin.typeSize;
        DefinedFor(language) = kAllFontFields;
        DefinedFor(language).Set(FontField::Size, GetDefined(kLatin).Has(FontField::Size));
    }
}

void WPROPFont::EnumerateFonts(void* context, StyleFontCallback report)
{
    if (!report)
        return;
    Resolve();
    for (CGlbLang language : CharacterStyle::Languages) {
        if (NamesAFont(language))
            report(m_fonts.For(language).typeNum, m_fonts.For(language).typeStyle, context);
    }
    SetResolved(false);
}
