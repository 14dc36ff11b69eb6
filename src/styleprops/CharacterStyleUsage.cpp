/*
 * Manages the flags that say which properties a character style supplies, and converts between
 * flags, stored properties and property paths. Flag groups are put together at compile time, so
 * that methods can set or test a whole group at once. FontAndPlacementUsesHeldBy derives flags
 * from what a style holds, and GetUsedCharacterProperties turns flags back into paths; both rely
 * on the same key tables, which keeps the two directions consistent.
 */
#include <QmkTxt/CharacterStyle.h>

#include "styleprops/CharacterStyleDetail.h"

#include <algorithm>

using QmkTxt::CharacterUse;
using QmkTxt::CharacterUses;
using QmkTxt::FontProperty;
using QmkTxt::kDecorationUses;
using QmkTxt::kFontProperties;

namespace {

// Gives one flag for each pair of language and property, so two properties yield two flags per
// language.
constexpr CharacterUses InAllCategories(std::initializer_list<FontProperty> properties)
{
    CharacterUses uses;
    for (const CGlbLang lang : CharacterStyle::Languages) {
        for (const FontProperty property : properties)
            uses.Set(UseOf(lang, property));
    }
    return uses;
}

constexpr CharacterUses kFaceAndSizeUses = InAllCategories({FontProperty::TypeNum, FontProperty::TypeSize});
constexpr CharacterUses kTypeStyleUses =
    InAllCategories({FontProperty::Weight, FontProperty::Italic, FontProperty::Underline, FontProperty::Overline,
                     FontProperty::Strikeout, FontProperty::Script, FontProperty::Effect});
constexpr CharacterUses kAxesUses = InAllCategories({FontProperty::VariableAxes});
constexpr CharacterUses kFontStyleUses = kTypeStyleUses | kAxesUses;
constexpr CharacterUses kFontUses = kFaceAndSizeUses | kFontStyleUses;
constexpr CharacterUses kPlacementUses{CharacterUse::Angle, CharacterUse::HShift, CharacterUse::VShift};
// The variable axes are left out, so a style counts as complete without them unless the extras are
// asked for too.
constexpr CharacterUses kCoreUses = kFaceAndSizeUses | kTypeStyleUses | kPlacementUses;
constexpr CharacterUses kExtraUses{CharacterUse::Style, CharacterUse::PartialFill, CharacterUse::PartialOutline,
                                   CharacterUse::PartialBackFill};

// These keys together make up the face that FontProperty::TypeNum stands for, though KeyOf names
// only the first of them.
constexpr Styles::PropertyKey kFaceKeys[] = {Font_TypeName, Font_Charset, Font_SubstitutionDoc};

constexpr std::pair<Styles::PropertyKey, CharacterUse> kPlacements[] = {{Character_Angle, CharacterUse::Angle},
                                                                        {Character_HShift, CharacterUse::HShift},
                                                                        {Character_VShift, CharacterUse::VShift}};

} // namespace

CharacterUses QmkTxt::FontAndPlacementUsesHeldBy(const Styles::Style& style)
{
    CharacterUses uses;
    for (const CGlbLang lang : CharacterStyle::Languages) {
        const Styles::Style* font = style.GetSubstyle(GetLanguageCategory(lang));
        // A language without a font substyle of its own contributes no flags.
        if (!font)
            continue;
        const auto holds = [font](Styles::PropertyKey key) { return font->DoesOverrideProperty(key); };
        for (const FontProperty property : kFontProperties) {
            // Any one of the face keys is enough: a style that overrides just Font_Charset gets
            // the TypeNum flag.
            uses.Set(UseOf(lang, property), property == FontProperty::TypeNum ? std::ranges::any_of(kFaceKeys, holds)
                                                                              : holds(KeyOf(property)));
        }
    }
    // Rotation and shifts are looked up on the character style itself, not in a language's font
    // substyle.
    for (const auto& [key, use] : kPlacements)
        uses.Set(use, style.DoesOverrideProperty(key));
    return uses;
}

bool CharacterStyle::SetUseEverything(bool skipExtras, bool withDecorations)
{
    UsageFlags wanted = kCoreUses | Use::AppliedStyle;
    wanted.Set(kDecorationUses, withDecorations);
    wanted.Set(kExtraUses, !skipExtras);

    // Has to be worked out before the flags are set, as afterwards it would always be false. The
    // result is true if at least one wanted flag was missing.
    const bool changes = !m_uses.HasAll(wanted);
    // Only adds flags: the groups that the arguments leave out keep the state they had.
    m_uses.Set(wanted);
    return changes;
}

bool CharacterStyle::EverythingIsUsed(UsageFlags uses, bool ignoreExtras, bool ignoreDecorations)
{
    // The applied style is counted among the extras here, whereas SetUseEverything sets its flag
    // even when it skips the extras.
    return uses.HasAll(kCoreUses) && (ignoreDecorations || uses.HasAll(kDecorationUses)) &&
           (ignoreExtras || uses.HasAll(kExtraUses | kAxesUses | Use::AppliedStyle));
}

void CharacterStyle::EnableFontStyleAttrs(bool on)
{
    m_uses.Set(kFontStyleUses, on);
}

bool CharacterStyle::AnyFontStyleAttrsEnabled() const
{
    return m_uses.HasAny(kFontStyleUses);
}

void CharacterStyle::EnableFontInfoAttrs(bool on)
{
    m_uses.Set(kFontUses, on);
}

bool CharacterStyle::UsesLanguageCharacterProperties() const
{
    return m_uses.HasAny(kFontUses);
}

void CharacterStyle::EnableAllCharacterStyleAttributes(bool on)
{
    // Covers fonts, rotation and shifts; the flags for decorations and the applied style stay as
    // they are.
    m_uses.Set(kFontUses | kPlacementUses, on);
}

void CharacterStyle::SetUsedCharacterPropertiesFromOverrides()
{
    // Adds to the flags already set, so one whose property the style does not hold is not cleared.
    m_uses.Set(QmkTxt::FontAndPlacementUsesHeldBy(GetCharacterStyle()));
    // An overridden decoration is marked as partial, since the style may hold only some of its
    // paint properties.
    if (OverrideCharFill())
        SetUsePartialFillProperties(true);
    if (OverrideCharOutline())
        SetUsePartialOutlineProperties(true);
    if (OverrideCharBackFill())
        SetUsePartialBackFillProperties(true);
}

QmkTxt::PropertyPaths CharacterStyle::GetUsedCharacterProperties() const
{
    QmkTxt::PropertyPaths paths;
    // This fixes the order of the font paths: Latin first, then FarEast, then RTL.
    for (const CGlbLang lang : {Latin, FarEast, RTL}) {
        const Styles::PropertyKey category = GetLanguageCategory(lang);
        for (const Font property : kFontProperties) {
            if (!UseFontProperty(lang, property))
                continue;
            // The face expands to several paths. TypeNum and Weight in use for Latin give four:
            // the type name, the character set, the substitution document and the weight.
            if (property != Font::TypeNum) {
                paths.push_back({category, KeyOf(property)});
                continue;
            }
            for (const Styles::PropertyKey key : kFaceKeys)
                paths.push_back({category, key});
        }
    }

    for (const auto& [key, use] : kPlacements) {
        if (m_uses.Has(use))
            paths.push_back({key});
    }

    const auto addDecoration = [&](const auto& decoration) {
        // Without a handle no path is added, even if one of the decoration's flags is set.
        if (!(this->*decoration.handle))
            return;
        // Partial use lists the overridden paint properties one by one, so that the rest is not
        // claimed. Otherwise the decoration's key alone stands for the whole of it.
        if (m_uses.Has(decoration.partialUse)) {
            std::ranges::move(Styles::GetOverriddenSubstyleProperties(GetCharacterStyle(), decoration.key, true),
                              std::back_inserter(paths));
        } else {
            paths.push_back({decoration.key});
        }
    };
    addDecoration(kFill);
    addDecoration(kOutline);
    addDecoration(kBackFill);

    // Features are listed because the style holds them; no usage flag is consulted.
    for (const Styles::PropertyKey feature : GetUsedOpenTypeFeatures())
        paths.push_back({feature});
    return paths;
}
