/*
 * Gives tests a character style that can be built, copied and inspected without a document around
 * it. Values set through CharacterStyle land in a substyle that the record's own styleset holds,
 * so a copy has separate storage.
 */
#pragma once

#include "support/Paints.h"

#include <QmkTxt/CharacterStyle.h>

/// The least that a CharacterStyle needs around it: a styleset with a character substyle.
struct CharacterRecord : CharacterStyle
{
    // Has to be declared before style, whose initialiser calls it.
    Styles::Style styleset{nullptr, Styles::StyleCategoryName};
    Styles::Style& style =
        styleset.GetOrCreateSubstyle(GetCharacterStyleCategoryName(), GetCharacterStyleCategoryName());

    CharacterRecord() { Clear(); }
    CharacterRecord(const CharacterRecord& source, QmkTxt::IDuplicationContext* context = nullptr) : CharacterStyle()
    {
        CopyFrom(source, context, true);
    }

    Styles::Style& GetCharacterStyle() override { return style; }
    const Styles::Style& GetCharacterStyle() const override { return style; }
};

inline constexpr CGlbLang kLatin = CharacterStyle::Latin;
inline constexpr CGlbLang kFarEast = CharacterStyle::FarEast;
inline constexpr CGlbLang kRightToLeft = CharacterStyle::RTL;
