/*
 * Gives tests two fixed colours, makes shared handles for plain fills and outlines, and checks
 * which colour a fill paints.
 */
#pragma once

#include <BvnFOM/Fill.h>
#include <BvnFOM/Outline.h>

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
    /* A null fill or one of another type paints no colour here; the colour is read only after both
       checks. */
    return fill && fill->GetPLMType() == PlmFillType::Uniform && fill->GetPLMFill()->color == color;
}
