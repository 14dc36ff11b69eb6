#pragma once

#include <BvnCharacter/GlbLang.h>
#include <BvnPlatform/Flags.h>

#include <array>
#include <cstdint>

namespace QmkTxt {

/// What a character style keeps once for each language category.
enum class FontProperty
{
    TypeNum,
    Weight,
    Italic,
    Underline,
    Overline,
    Strikeout,
    Script,
    Effect,
    TypeSize,
    VariableAxes
};

/// All of them, with the face and the size before what depends on these.
inline constexpr std::array kFontProperties = {
    FontProperty::TypeNum,   FontProperty::TypeSize,    FontProperty::Weight,    FontProperty::Italic,
    FontProperty::Underline, FontProperty::Overline,    FontProperty::Strikeout, FontProperty::Script,
    FontProperty::Effect,    FontProperty::VariableAxes};

/// The values that a character style stands for, as opposed to those that it leaves open.
enum class CharacterUse : uint64_t
{
    AppliedStyle = 1 << 0,
    Style = 1 << 1,
    // Bits 2 to 31 are those of UseOf.
    Angle = 1ull << 32,
    HShift = 1ull << 33,
    VShift = 1ull << 34,
    Fill = 1ull << 35,
    Outline = 1ull << 36,
    BackFill = 1ull << 37,
    // "Partial": only those properties of the substyle that it sets itself.
    PartialFill = 1ull << 38,
    PartialOutline = 1ull << 39,
    PartialBackFill = 1ull << 40
};

using CharacterUses = BvnPlatform::Flags<CharacterUse>;

/// The flag of a font property for the category of a language: ten bits for Latin, then far-east, then right-to-left.
constexpr CharacterUse UseOf(CGlbLang lang, FontProperty property)
{
    constexpr size_t kFirstBit = 2;
    const size_t block = lang.IsRTL() ? 2 : lang.IsFarEast() ? 1 : 0;
    return CharacterUse{1ull << (kFirstBit + block * kFontProperties.size() + static_cast<size_t>(property))};
}

/// The flags of all font properties for the category of a language.
constexpr CharacterUses FontUsesOf(CGlbLang lang)
{
    CharacterUses uses;
    for (const FontProperty property : kFontProperties)
        uses.Set(UseOf(lang, property));
    return uses;
}

} // namespace QmkTxt
