/*
 * Maps font properties to their storage keys and describes a decoration as a constant entry: a
 * substyle key, two usage flags and a handle member. The template code takes the CharacterStyle as
 * owner, so an entry holds no paint itself. Rebuild only replaces the owner's handle; the usage
 * flag follows when UseIfPresent is called after it.
 */
#pragma once

#include <QmkTxt/CharacterStyle.h>
#include <QmkTxt/PaintSubstyles.h>

// What the files that define CharacterStyle share.

namespace QmkTxt {

// The key that holds the value of a font property. The face takes further keys besides.
constexpr Styles::PropertyKey KeyOf(FontProperty property)
{
    switch (property) {
    case FontProperty::TypeNum: return Font_TypeName;
    case FontProperty::Weight: return Font_Weight;
    case FontProperty::Italic: return Font_Italic;
    case FontProperty::Underline: return Font_Underline;
    case FontProperty::Overline: return Font_Overline;
    case FontProperty::Strikeout: return Font_StrikeOut;
    case FontProperty::Script: return Font_Script;
    case FontProperty::Effect: return Font_Effect;
    case FontProperty::TypeSize: return Font_TypeSize;
    case FontProperty::VariableAxes: return Font_TypeAxes;
    }
    // Reached only for a value that matches none of the cases; the result is then a
    // default-constructed key.
    return {};
}

inline constexpr CharacterUses kDecorationUses{CharacterUse::Fill, CharacterUse::Outline, CharacterUse::BackFill};

// The flags of the font properties, the rotation and the shifts that a character style holds itself.
CharacterUses FontAndPlacementUsesHeldBy(const Styles::Style& style);

} // namespace QmkTxt

template <typename Handle>
struct CharacterStyle::Decoration
{
    Styles::PropertyKey key;
    Use use;
    // Marks paint that was overlaid property by property. It can stand beside use, which Copy sets
    // afterwards if there is a handle.
    Use partialUse;
    // A pointer to member, so that one entry serves every CharacterStyle. Copies of a style may
    // share the object it leads to.
    std::shared_ptr<Handle> CharacterStyle::*handle;

    void Rebuild(CharacterStyle& owner, const BvnFOM::FOMStyleSheet* sheet, bool force) const
    {
        // Fill and background fill have the same handle type and take the same branch; key tells
        // them apart.
        if constexpr (std::is_same_v<Handle, WFillHandle>)
            owner.*handle = BuildFillHandleFromSubstyle(owner.GetCharacterStyle(), key, sheet, force);
        else
            owner.*handle = BuildOutlineHandleFromSubstyle(owner.GetCharacterStyle(), key, sheet, force);
    }

    void UseIfPresent(CharacterStyle& owner) const { owner.m_uses.Set(use, owner.*handle != nullptr); }

    void Set(CharacterStyle& owner, std::shared_ptr<Handle> paint, const BvnFOM::FOMStyleSheet* sheet) const;
    void Set(CharacterStyle& owner, const Styles::Style& paint, const BvnFOM::FOMStyleSheet* sheet) const;
    void Copy(CharacterStyle& owner, const CharacterStyle& source, bool partial, const CharacterStyle* base,
              const BvnFOM::FOMStyleSheet* sheet) const;
    void Overlay(CharacterStyle& owner, const CharacterStyle& source, const CharacterStyle* base,
                 const BvnFOM::FOMStyleSheet* sheet) const;
    bool GetOverprint(const CharacterStyle& owner, Styles::PropertyKey overprintKey) const;
    void SetOverprint(CharacterStyle& owner, Styles::PropertyKey overprintKey, bool overprint) const;
};
