#pragma once

#include <QmkTxt/Export.h>

/// How a text is rasterised.
class QMKTXT_API RasterAPI
{
protected:
    ~RasterAPI() = default;
};
