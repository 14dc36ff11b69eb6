#pragma once

#include <QmkTxt/Export.h>

/// Fits a text to a path.
class QMKTXT_API IFitToPath
{
protected:
    ~IFitToPath() = default;
};
