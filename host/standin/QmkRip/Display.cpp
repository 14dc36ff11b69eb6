#include <QmkRip/Display.h>

#include <Bvn2D/DeviceContext.h>
#include <BvnClr/Color.h>

// The stand-in's screen shows every colour as it is, so a dithered brush is a solid one.
HBRUSH RIPCreateDitherBrush(RIPDISPLAY*, HDC, const CLR_COLORSPEC& color, int, const ColorSystem::ColorContext&, int)
{
    if (color.IsInvalid())
        return nullptr;
    return DvxCreateSolidBrush(color.ToCOLORREF());
}
