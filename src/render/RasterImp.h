#pragma once

#include <QmkFnt/FontStyle.h>
#include <QmkTxt/RasterAPI.h>
#include <Windows/Types.h>

#include "core/BaseImp.h"

class RasterImp final : public RasterAPI, private BaseImp
{
public:
    explicit RasterImp(TextImp& text) : BaseImp(text) {}

    /// The anti-aliasing that the text asks of the raster, and the resolution when one is set. True when the mode is
    /// none or a resolution is set.
    bool GetRasterAntiAlias(NVK_RasterOverRide& mode, SIZE& resolution) const;
    /// The font engine rasterises by the text's settings while one of its frames is drawn.
    void SetupFontEngineRasterGlobals() const;
    void ClearFontEngineRasterGlobals() const;

    /// Overrides the anti-aliasing of the text's rasters, and lays the text out again when that changes.
    void SetRasterAntiAlias(NVK_RasterOverRide mode, const SIZE& resolution);
};
