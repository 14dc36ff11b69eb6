#pragma once

#include <QmkTxt/RasterAPI.h>

#include "core/BaseImp.h"

class RasterImp final : public RasterAPI, private BaseImp
{
public:
    explicit RasterImp(TextImp& text) : BaseImp(text) {}

    /// The font engine rasterises by the text's settings while one of its frames is drawn.
    void SetupFontEngineRasterGlobals() const;
    void ClearFontEngineRasterGlobals() const;
};
