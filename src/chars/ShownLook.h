#pragma once

#include "chars/Character.h"

/// What layout asks of every character, as it is drawn.
struct ShownLook
{
    CGlbLang language;
    int typeNum = 0;
    int32_t typeSize = 0;
    FONTSTYLE fontStyle;
    /// These three leave out what a path adds, which differs from character to character.
    int32_t hShift = 0;
    int32_t vShift = 0;
    int32_t angle = 0;
};

/// Resolves the look once for each stretch of characters that share an entry. It does not notice changes of styles or
/// attributes, so it belongs to one walk over the characters and goes with it.
class ShownLookCache
{
public:
    /// Holds until the next call.
    const ShownLook& Of(const CHARACTER& character)
    {
        const Key key{character.GetContainer(), character.GetStyleIndex(), character.IsBullet()};
        if (key != m_key) {
            m_look = Resolve(character);
            m_key = key;
        }
        return m_look;
    }

private:
    struct Key
    {
        const CHARACTERARRAY* container = nullptr;
        int32_t styleIndex = 0;
        bool bullet = false;

        bool operator==(const Key&) const = default;
    };

    static ShownLook Resolve(const CHARACTER& character)
    {
        constexpr LookMode kShown = LookMode::Shown;
        return {.language = character.GetGlbLang(),
                .typeNum = character.GetTypeNum(kShown),
                .typeSize = character.GetTypeSize(kShown),
                .fontStyle = character.GetFontStyle(kShown),
                .hShift = character.GetCharHShift(ShiftPart::Style, kShown),
                .vShift = character.GetCharVShift(ShiftPart::Style, kShown),
                .angle = character.GetCharAngle(ShiftPart::Style, kShown)};
    }

    Key m_key;
    ShownLook m_look;
};
