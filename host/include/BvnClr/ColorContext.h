#pragma once

#include <BvnPlatform/Export.h>
#include <BvnPlatform/String.h>

namespace ColorSystem {

/// Names the profiles under which colour values are to be understood.
struct QMKHOST_API ColorContext
{
    BvnPlatform::BvnStringT rgbProfile;
    BvnPlatform::BvnStringT cmykProfile;

    /// What colours mean outside any document.
    static const ColorContext& GetApplicationDefaultColorContext();
    /// The context of the document that the user is working in, else the application's.
    static ColorContext GetActiveColorContext();
    /// How the screen shows colours: sRGB on the stand-in's screen.
    static ColorContext GetDisplayColorContext();

    friend bool operator==(const ColorContext&, const ColorContext&) = default;
};

} // namespace ColorSystem
