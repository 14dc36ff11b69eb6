#pragma once

#include <BvnPlatform/Export.h>
#include <Windows/Types.h>

class CLR_COLORSPEC;
namespace ColorSystem {
struct ColorContext;
}

/// The host's record of how its screen shows colours.
struct RIPDISPLAY;

/// What the host tells about its display. A cleared record is valid: it means the screen shows colours as they are.
struct PXRV_TE_PaletteDisplayData
{
    RIPDISPLAY* display = nullptr;
};

// What a dithered brush is for.
inline constexpr int kDitherForPrint = 0;
inline constexpr int kDitherForScreen = 1;

/// A brush that shows the colour as well as the display can, for the device context behind `dc`. The caller deletes
/// it with DvxDeleteBrush. Null for an invalid colour. `reserved` is 0.
QMKHOST_API HBRUSH RIPCreateDitherBrush(RIPDISPLAY* display, HDC dc, const CLR_COLORSPEC& color, int reserved,
                                        const ColorSystem::ColorContext& context, int purpose);
