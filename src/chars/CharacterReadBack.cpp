// Turning a character's look back into an attribute record.

#include "chars/Attachments.h"
#include "chars/CharacterArray.h"
#include "styleprops/CharacterStyleDetail.h"

#include <QmkTxt/Attributes.h>

using QmkTxt::CharacterUse;
using QmkTxt::FontProperty;

namespace {

// Fills an attribute record from a character's stored look, leaving out the font properties,
// shifts and angle that a named style supplies. The record gets the applied styles as well, so
// what is left out can still be had from them. Whether a property is written depends on the entry
// or the paragraph, whichever decides it, while its value is read through the character. Paint is
// copied whole from the one record that decides it, and the functions for that also serve the
// shown look.
constexpr LookMode kStored = LookMode::Stored;

// The character style that is asked whether it holds a property itself. Null when that style follows no named one, and
// so counts as holding everything.
const CharacterStyle* StyleThatMayInherit(const CHARACTER& character, bool entryUsesProperty)
{
    const auto ifNamed = [](const auto& record) -> const CharacterStyle* {
        return record.GetAppliedCharacterStyle() || record.GetAppliedStyleset() ? &record : nullptr;
    };
    const CHARINFO& entry = character.GetOwnEntry();
    // The base entry leaves the decision to the paragraph, and so does an entry that neither uses
    // the property nor has a styleset with a parent. A character on entry 3 without a weight of
    // its own thus has its paragraph's style asked about the weight.
    const bool entryDecides = character.GetStyleIndex() != CHARACTERARRAY::kBaseEntry &&
                              (entryUsesProperty || entry.GetStyleset().HasParentalDependency());
    return entryDecides ? ifNamed(entry) : ifNamed(character.GetParagraphAttributes());
}

bool OverridesLanguageProperty(const CHARACTER& character, CGlbLang lang, FontProperty property)
{
    const CHARINFO& entry = character.GetOwnEntry();
    // Whether the entry uses the property is asked in the entry's own language, but whether the
    // style overrides it in the language being read.
    const CharacterStyle* style = StyleThatMayInherit(character, entry.UseFontProperty(entry.GetGlbLang(), property));
    return !style || style->DoesOverrideLanguageProperty(lang, QmkTxt::KeyOf(property));
}

// The flag and the key must name the same property, as one picks the style and the other is asked
// of it.
bool OverridesProperty(const CHARACTER& character, CharacterUse use, Styles::PropertyKey key)
{
    const CharacterStyle* style = StyleThatMayInherit(character, character.GetOwnEntry().GetUsageFlags().Has(use));
    return !style || style->DoesOverrideProperty(key);
}

void ReadFont(const CHARACTER& character, CGlbLang lang, TXT_Attributes& out)
{
    const auto overrides = [&](FontProperty property) { return OverridesLanguageProperty(character, lang, property); };
    const auto read = [&](FontProperty property, auto get, auto set) {
        if (overrides(property))
            (out.*set)(lang, (character.*get)(kStored, lang));
    };
    // Face, weight and slant that are read together have the font's dependents derived once for all of them.
    const bool face = overrides(FontProperty::TypeNum);
    const bool weightAndItalic = overrides(FontProperty::Weight) && overrides(FontProperty::Italic);
    // With face and weight overridden but not the slant, the face is set here and the weight by
    // itself further down. With all three, one call below sets them together.
    if (face && !weightAndItalic)
        out.SetTypeNum(lang, character.GetTypeNum(kStored, lang));
    read(FontProperty::VariableAxes, &CHARACTER::GetVariableAxes, &CharacterStyle::SetVariableAxesProperty);
    read(FontProperty::TypeSize, &CHARACTER::GetTypeSize, &CharacterStyle::SetTypeSize);
    if (weightAndItalic) {
        const uint32_t weight = character.GetWeight(kStored, lang);
        const bool italic = character.GetItalic(kStored, lang);
        if (face)
            out.SetTypeNumWeightAndItalic(lang, character.GetTypeNum(kStored, lang), weight, italic);
        else
            out.SetWeightAndItalic(lang, weight, italic);
    } else {
        read(FontProperty::Weight, &CHARACTER::GetWeight, &CharacterStyle::SetWeight);
        read(FontProperty::Italic, &CHARACTER::GetItalic, &CharacterStyle::SetItalic);
    }
    read(FontProperty::Underline, &CHARACTER::GetUnderline, &CharacterStyle::SetUnderline);
    read(FontProperty::Overline, &CHARACTER::GetOverline, &CharacterStyle::SetOverline);
    read(FontProperty::Strikeout, &CHARACTER::GetStrikeOut, &CharacterStyle::SetStrikeOut);
    read(FontProperty::Script, &CHARACTER::GetScript, &CharacterStyle::SetScript);
    read(FontProperty::Effect, &CHARACTER::GetEffect, &CharacterStyle::SetEffect);
}

void ReadPlacement(const CHARACTER& character, ShiftPart part, TXT_Attributes& out)
{
    if (OverridesProperty(character, CharacterUse::HShift, Character_HShift))
        out.SetCharHShift(character.GetCharHShift(part, kStored));
    if (OverridesProperty(character, CharacterUse::VShift, Character_VShift))
        out.SetCharVShift(character.GetCharVShift(part, kStored));
    if (OverridesProperty(character, CharacterUse::Angle, Character_Angle))
        out.SetCharAngle(character.GetCharAngle(part, kStored));
    // Kerning is the character's own and not its entry's, so no style is asked and it is written
    // every time.
    out.SetRangeKern(character.GetKernPercent());
}

const CharacterStyle& PaintToCopy(const CHARACTER& character, CharacterUse use, LookMode mode)
{
    // Shared attributes come before the entry and the paragraph, but only for the shown look and
    // only if they use this paint.
    const TXT_Attributes* shared = mode == LookMode::Shown ? character.GetSharedAttributes() : nullptr;
    if (shared && shared->GetUsageFlags().Has(use))
        return *shared;
    const CHARINFO& entry = character.GetOwnEntry();
    // An entry whose styleset has a parent is taken even if it does not use the paint itself,
    // since the parent may supply it.
    if (entry.GetUsageFlags().Has(use) || entry.GetStyleset().HasParentalDependency())
        return entry;
    return character.GetParagraphAttributes();
}

} // namespace

void CHARACTER::GetAttributes(TXT_Attributes& out, bool withKernOffsets) const
{
    out.MutableStyleset().SetParent(GetAppliedStyleset(kStored));
    out.SetAppliedCharacterStyle(GetAppliedCharacterStyle(kStored));

    // Goes through the languages of the style, not just the character's own, because an entry can
    // hold a different font for each.
    for (const CGlbLang lang : CharacterStyle::Languages)
        ReadFont(*this, lang, out);
    // The paragraph goes first, so that where both use a feature the entry's value is written
    // last.
    out.CopyUsedOpenTypeFeatures(GetParagraphAttributes());
    out.CopyUsedOpenTypeFeatures(GetOwnEntry());

    CopyFillTo(out, kStored);
    CopyOutlineTo(out, kStored);
    CopyBackFillTo(out, kStored);

    // The total includes what a path adds to this character, the style part leaves it out.
    ReadPlacement(*this, withKernOffsets ? ShiftPart::Total : ShiftPart::Style, out);
    CopyAttachments(*this, out);
    out.SetGlbLang(GetGlbLang());
}

bool CHARACTER::CopyFillTo(CharacterStyle& target, LookMode mode) const
{
    // The result tells whether the target uses a fill after the copy, not whether the copy changed
    // anything.
    target.CopyCharFill(PaintToCopy(*this, CharacterUse::Fill, mode), /*partial=*/false, nullptr, nullptr);
    return target.UseCharFill();
}

bool CHARACTER::CopyOutlineTo(CharacterStyle& target, LookMode mode) const
{
    target.CopyCharOutline(PaintToCopy(*this, CharacterUse::Outline, mode), /*partial=*/false, nullptr, nullptr);
    return target.UseCharOutline();
}

bool CHARACTER::CopyBackFillTo(CharacterStyle& target, LookMode mode) const
{
    // The source is chosen for each kind of paint by itself, so the back fill can come from the
    // paragraph while the fill comes from the entry.
    target.CopyCharBackFill(PaintToCopy(*this, CharacterUse::BackFill, mode), /*partial=*/false, nullptr, nullptr);
    return target.UseCharBackFill();
}
