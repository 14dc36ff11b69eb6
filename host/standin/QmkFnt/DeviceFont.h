#pragma once

#include <QmkFnt/DeviceText.h>

/// A font at its size, and how its text goes onto one device context.
class DeviceFont
{
public:
    DeviceFont(__DVXDC* dc, FontHandle font, const DeviceFontRequest& request)
        : dc(dc), font(font), transform(request.transform), angle(request.angle)
    {}

    __DVXDC* const dc;
    /// Lent by the font engine, and given back with this.
    const FontHandle font;
    const MATRIX transform;
    const int32_t angle;
};
