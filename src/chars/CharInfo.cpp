/*
 * Implements the entries of a paragraph's style table: copying, emptying, comparing, hashing and
 * merging them. An entry keeps its values in the character substyle of its own styleset and
 * reaches them through a cached pointer, which must be renewed whenever substyles may have been
 * replaced. Comparison first makes sure that both entries use the same properties, and only then
 * looks at the values in use. The hash covers a part of what the comparison looks at, so it can
 * rule out equality but not prove it.
 */
#include "chars/CharInfo.h"

#include "chars/CharacterArray.h"
#include "styleprops/CharacterStyleDetail.h"
#include "styleprops/StyleOperations.h"

#include <QmkFnt/FontManager.h>
#include <QmkTxt/EmbeddedGraphic.h>
#include <QmkTxt/FieldData.h>

#include <algorithm>
#include <string_view>

using QmkTxt::BothAbsentOrSame;
using QmkTxt::CharacterUse;
using QmkTxt::FontProperty;
using QmkTxt::SameText;

namespace {

// Two entries that use different properties are unequal even if their stored values agree, since
// an unused property is left to the paragraph.
bool UseTheSameProperties(const CHARINFO& a, const CHARINFO& b)
{
    using Usage = CharacterPropertiesData::Usage;
    constexpr CharacterUse kUses[] = {CharacterUse::Angle,       CharacterUse::HShift,  CharacterUse::VShift,
                                      CharacterUse::Fill,        CharacterUse::Outline, CharacterUse::BackFill,
                                      CharacterUse::AppliedStyle};
    constexpr Usage kUsages[] = {Usage::Anchor,    Usage::HotLink, Usage::EmbeddedGraphic,
                                 Usage::FieldData, Usage::LangID,  Usage::AppliedStyleset};

    const auto sameUse = [&](CharacterUse use) { return a.GetUsageFlags().Has(use) == b.GetUsageFlags().Has(use); };
    const auto sameUsage = [&](Usage usage) { return a.GetPropFlags().Has(usage) == b.GetPropFlags().Has(usage); };
    // Each entry is asked about its own language, so the flags of its other categories cannot make
    // a difference here.
    const auto sameFontUse = [&](FontProperty property) {
        return a.UseFontProperty(a.GetGlbLang(), property) == b.UseFontProperty(b.GetGlbLang(), property);
    };
    return std::ranges::all_of(kUses, sameUse) && std::ranges::all_of(kUsages, sameUsage) &&
           std::ranges::all_of(QmkTxt::kFontProperties, sameFontUse);
}

// From here on both use the same properties, so the flags of `a` speak for both.

bool SameAttachments(const CHARINFO& a, const CHARINFO& b)
{
    // A value that is not in use is skipped, so a leftover anchor or language does not keep two
    // entries apart.
    return (!a.UseLangID() || a.GetGlbLang() == b.GetGlbLang()) &&
           (!a.UseAnchor() || SameText(a.GetAnchor(), b.GetAnchor())) &&
           (!a.UseHotLink() || SameText(a.GetHotLink(), b.GetHotLink())) &&
           (!a.UseEmbeddedGraphic() || BothAbsentOrSame(a.GetGraphic(), b.GetGraphic(), std::equal_to<>())) &&
           (!a.UseFieldData() || BothAbsentOrSame(a.GetFieldData(), b.GetFieldData(), SameFieldData));
}

bool SameFont(const CHARINFO& a, const CHARINFO& b)
{
    const auto same = [&](FontProperty property, auto get) {
        // The getters are passed as member pointers so that one rule serves all the font
        // properties: unused ones match, used ones are compared, each in its own entry's language.
        return !a.UseFontProperty(a.GetGlbLang(), property) || (a.*get)(a.GetGlbLang()) == (b.*get)(b.GetGlbLang());
    };
    return same(FontProperty::TypeNum, &CharacterStyle::GetTypeNum) &&
           same(FontProperty::Weight, &CharacterStyle::GetWeight) &&
           same(FontProperty::Italic, &CharacterStyle::GetItalic) &&
           same(FontProperty::Underline, &CharacterStyle::GetUnderline) &&
           same(FontProperty::Overline, &CharacterStyle::GetOverline) &&
           same(FontProperty::Strikeout, &CharacterStyle::GetStrikeOut) &&
           same(FontProperty::Script, &CharacterStyle::GetScript) &&
           same(FontProperty::Effect, &CharacterStyle::GetEffect) &&
           same(FontProperty::TypeSize, &CharacterStyle::GetTypeSize) &&
           same(FontProperty::VariableAxes, &CharacterStyle::GetVariableAxesProperty);
}

bool SamePlacement(const CHARINFO& a, const CHARINFO& b)
{
    return (!a.UseCharAngle() || a.GetCharAngle() == b.GetCharAngle()) &&
           (!a.UseCharHShift() || a.GetCharHShift() == b.GetCharHShift()) &&
           (!a.UseCharVShift() || a.GetCharVShift() == b.GetCharVShift());
}

bool SamePaint(const CHARINFO& a, const CHARINFO& b)
{
    return (!a.UseCharFill() || a.HasSameCharFill(b)) && (!a.UseCharOutline() || a.HasSameCharOutline(b)) &&
           (!a.UseCharBackFill() || a.HasSameCharBackFill(b));
}

bool SameValues(const CHARINFO& a, const CHARINFO& b)
{
    // Under a named style it matters which values are the entry's own: the others will follow that style.
    if (a.GetAppliedCharacterStyle() || a.GetAppliedStyleset())
        return a.GetCharacterStyle() == b.GetCharacterStyle();
    return SameFont(a, b) && SamePlacement(a, b) && SamePaint(a, b);
}

} // namespace

CHARINFO::CHARINFO()
{
    // The constructor starts with a null m_characterStyle, so the substyle has to exist before
    // Clear works on the properties.
    UpdateSubstyleCache();
    Clear();
}

CHARINFO::CHARINFO(const CHARINFO& source, QmkTxt::IDuplicationContext* context)
    : CharacterProperties(), CharInfoState()
{
    // The bases were only default-constructed and m_characterStyle is still null; CopyFrom does
    // all the filling.
    CopyFrom(source, context);
}

void CHARINFO::CopyFrom(const CHARINFO& source, QmkTxt::IDuplicationContext* context)
{
    CharInfoState::operator=(source);
    QmkTxt::CopyStyle(m_styleset, source.m_styleset, context, true);
    // The pointer must be found anew between the two copies: copying the styleset may have
    // replaced the substyle that it pointed to.
    UpdateSubstyleCache();
    CopyCharacterPropertiesFrom(source, context, true);
}

void CHARINFO::Swap(CHARINFO& other)
{
    // Naming the base type swaps just the bookkeeping, counts included. m_characterStyle must not
    // be swapped, for it points into this entry's own styleset.
    std::swap<CharInfoState>(*this, other);
    CharacterProperties::Swap(other);
}

void CHARINFO::ResetStyle(const Styles::Style* appliedStyleset)
{
    // The substyle is emptied and not removed, so m_characterStyle stays valid.
    m_characterStyle->Clear();
    m_styleset.SetParent(appliedStyleset);
}

void CHARINFO::UpdateSubstyleCache()
{
    m_styleset.ClearProperty(GetFrameStyleCategoryName());
    m_styleset.ClearProperty(GetParagraphStyleCategoryName());
    const Styles::PropertyKey character = GetCharacterStyleCategoryName();
    // The substyle is created if it is absent, so the pointer is not null after this call.
    m_characterStyle = &m_styleset.GetOrCreateSubstyle(character, character);
}

bool CHARINFO::IsEqual(const CHARINFO& other) const
{
    // The order matters: SameAttachments and SameValues read the flags of one entry only, which is
    // right only once UseTheSameProperties has held.
    return UseTheSameProperties(*this, other) && GetAppliedCharacterStyle() == other.GetAppliedCharacterStyle() &&
           GetAppliedStyleset() == other.GetAppliedStyleset() && SameAttachments(*this, other) &&
           SameValues(*this, other) && DoOpenTypeFeaturesMatch(other);
}

// Of the values that tell many entries of one paragraph apart.
size_t CHARINFO::Hash() const
{
    size_t hash = 0;
    const auto add = [&hash](size_t value) {
        constexpr size_t kOddMultiplier = 0x9E3779B97F4A7C15;
        // Multiplying after each addition makes the position count, so an angle of 5 with no shift
        // differs from a shift of 5 with no angle. An odd factor loses no bits, as it can be
        // undone modulo a power of two.
        hash = (hash + value) * kOddMultiplier;
    };
    const auto hashOfText = [](const char16_t* text) { return text ? std::hash<std::u16string_view>()(text) : 0; };

    add(UseLangID() ? GetGlbLang().GetLangName() : 0);
    add(UseAnchor() ? hashOfText(GetAnchor()) : 0);
    add(UseHotLink() ? hashOfText(GetHotLink()) : 0);
    add(UseEmbeddedGraphic() && GetGraphic() ? std::hash<const void*>()(GetGraphic()->Get()) : 0);
    // The same choice as in SameValues, where a named style makes the whole character style count.
    // Without one, only some values are added: two entries that differ just in italics hash alike,
    // and IsEqual has to tell them apart.
    if (GetAppliedCharacterStyle() || GetAppliedStyleset()) {
        add(m_characterStyle->Hash());
    } else {
        const Styles::Style* fill = UseCharFill() ? m_characterStyle->GetSubstyle(Character_Fill) : nullptr;
        add(fill ? fill->Hash() : 0);
        add(UseTypeNumForOwnLang() ? GetTypeNum(GetGlbLang()) : 0);
        add(UseTypeSizeForOwnLang() ? GetTypeSizeForOwnLang() : 0);
        add(UseWeightForOwnLang() ? GetWeightForOwnLang() : 0);
        add(UseCharAngle() ? GetCharAngle() : 0);
        add(UseCharHShift() ? GetCharHShift() : 0);
        add(UseCharVShift() ? GetCharVShift() : 0);
    }
    // An entry that uses nothing adds only zeros and ends at 0, which knownHash reserves for "not
    // computed". It gets 1 instead.
    return std::max<size_t>(hash, 1);
}

bool CHARINFO::HoldsFontProperty(CGlbLang category, FontProperty property) const
{
    return Styles::FindSubstyleProperty(*m_characterStyle, GetLanguageCategory(category), KeyOf(property)) != nullptr;
}

int CHARINFO::TypeNumOr(int inherited) const
{
    // The flag alone is not enough, as an entry may use a font without holding one. With an
    // inherited font of 12, such an entry yields 12.
    const bool own = UseTypeNumForOwnLang() && HoldsFontProperty(GetGlbLang(), FontProperty::TypeNum);
    return own ? GetTypeNum(GetGlbLang()) : inherited;
}

int32_t CHARINFO::TypeSizeOr(int32_t inherited) const
{
    const bool own = UseTypeSizeForOwnLang() && HoldsFontProperty(GetGlbLang(), FontProperty::TypeSize);
    return own ? GetTypeSizeForOwnLang() : inherited;
}

bool TXTUTL_IsSameFontIgnoringCharset(const CharacterProperties& a, const CharacterProperties& b)
{
    // An entry with a face or size of its own never matches one that leaves it to the paragraph.
    // The paragraph is not known here, so the two cannot be compared.
    if (a.UseTypeNumForOwnLang() != b.UseTypeNumForOwnLang() ||
        a.UseTypeSizeForOwnLang() != b.UseTypeSizeForOwnLang() ||
        a.UseVariableAxesPropertiesForOwnLang() != b.UseVariableAxesPropertiesForOwnLang())
        return false;

    const auto faceOf = [](const CharacterProperties& entry) {
        // The numbers may differ for one face in two character sets, so the comparison goes by an
        // id that leaves the set out.
        return NVKGetCharsetIndependentUniqueID(entry.GetTypeNum(entry.GetGlbLang()));
    };
    return (!a.UseTypeNumForOwnLang() || faceOf(a) == faceOf(b)) &&
           (!a.UseTypeSizeForOwnLang() || a.GetTypeSizeForOwnLang() == b.GetTypeSizeForOwnLang()) &&
           a.GetVariableAxesProperty(a.GetGlbLang()) == b.GetVariableAxesProperty(b.GetGlbLang());
}

void TXTUTL_MergeCharacterProperties(const CHARACTERARRAY& owner, CHARINFO& target, const CharacterProperties& source,
                                     bool keepTarget)
{
    // Read before the clearing below, because the target may itself be the owner's base entry.
    const CGlbLang baseLanguage = owner.GetEntryLanguage(CHARACTERARRAY::kBaseEntry);
    if (!keepTarget) {
        // The count survives because characters still name this entry. The rest of the
        // bookkeeping, the known hash among it, described the old contents and is reset.
        static_cast<CharInfoState&>(target) = {.refCount = target.refCount};
        target.Clear();
    }
    target.MergeIntoOwnLanguage(source, baseLanguage);
}
