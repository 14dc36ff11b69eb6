#pragma once

#include <BvnPlatform/Export.h>
#include <Windows/Types.h>

#include <BvnClr/Color.h>

#include <array>

namespace ColorSystem {
struct ColorContext;
}

/// The host's record of how its screen shows colours.
struct RIPDISPLAY
{
    /// Shown over what the screen cannot show as it is: first for colours out of its gamut, then for overprinted
    /// ones. An invalid colour marks nothing. The stand-in's screen shows every colour, so it marks nothing either way.
    std::array<CLR_COLORSPEC, 2> colors{};
};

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
