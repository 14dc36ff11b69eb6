#pragma once

#include <BvnFOM/Fill.h>
#include <BvnFOM/Outline.h>
#include <QmkTxt/CharacterStyle.h>

/// The least that a CharacterStyle needs around it: a styleset with a character substyle.
struct CharacterRecord : CharacterStyle
{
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

inline constexpr CLR_COLORSPEC kRed = CLR_COLORSPEC::MakeRGB(255, 0, 0);
inline constexpr CLR_COLORSPEC kBlue = CLR_COLORSPEC::MakeRGB(0, 0, 255);

inline std::shared_ptr<WFillHandle> UniformFill(const CLR_COLORSPEC& color)
{
    return std::make_shared<WFillHandle>(PLM_FILL::MakeUniform(color));
}

inline std::shared_ptr<WOutlineHandle> SolidOutline(int32_t width, const CLR_COLORSPEC& color)
{
    return std::make_shared<WOutlineHandle>(PLM_OUTLINE::MakeSolid(width, color));
}

inline bool Paints(const WFillHandle* fill, const CLR_COLORSPEC& color)
{
    return fill && fill->GetPLMType() == PlmFillType::Uniform && fill->GetPLMFill()->color == color;
}
