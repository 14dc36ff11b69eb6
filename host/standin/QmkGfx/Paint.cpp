#include <QmkGfx/Paint.h>

namespace {

constexpr int32_t kHairlineWidth = 762;

} // namespace

PLM_FILL FILLGetDefaultUniformFill(bool rgb)
{
    return PLM_FILL::MakeUniform(CLR_COLORSPEC::MakeBlack(rgb));
}

PLM_OUTLINE OUTGetDefaultOutline(bool rgb)
{
    return PLM_OUTLINE::MakeSolid(kHairlineWidth, CLR_COLORSPEC::MakeBlack(rgb));
}
