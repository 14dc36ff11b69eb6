#pragma once

#include <QmkFnt/FontStyle.h>
#include <QmkTxt/RasterAPI.h>
#include <Windows/Types.h>

#include "core/BaseImp.h"

class RasterImp final : public RasterAPI, private BaseImp
{
public:
    explicit RasterImp(TextImp& text) : BaseImp(text) {}

    /// Overrides the anti-aliasing of the text's rasters, and lays the text out again when that changes.
    void SetRasterAntiAlias(NVK_RasterOverRide mode, const SIZE& resolution);
};
