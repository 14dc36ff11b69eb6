#pragma once

#include <QmkFnt/FontStyle.h>
#include <QmkTxt/Export.h>
#include <Windows/Types.h>

/// How a text is rasterised.
class QMKTXT_API RasterAPI
{
public:
    /// The raster data that the font engine gets while the text's frames are drawn.
    virtual void GetData(int& number, NVK_RipTopAlignStretch& mode) const = 0;
    /// Changes no layout.
    virtual void SetData(int number, NVK_RipTopAlignStretch mode) = 0;
    /// Also drops the anti-aliasing override, but keeps its size.
    virtual void ClearData() = 0;

    /// The anti-aliasing override, and its size when one is set (`size` is left alone otherwise). 1 when there is
    /// no override or a size was given, else 0.
    virtual int GetRasterAntiAlias(NVK_RasterOverRide& rasterOverride, SIZE& size) const = 0;
    /// Lays the text out again when the override or its size changes. Ignored without a positive width, and for an
    /// override without a positive height.
    virtual void SetRasterAntiAlias(NVK_RasterOverRide rasterOverride, const SIZE& size) = 0;
    /// Forgets the size (and lays the text out again), but keeps the override.
    virtual void ClearRasterAntiAlias() = 0;

protected:
    ~RasterAPI() = default;
};
