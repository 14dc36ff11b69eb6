#pragma once

#include <QmkTxt/Export.h>

/// Brings outside text and pictures into a text.
class QMKTXT_API ImportAPI
{
protected:
    ~ImportAPI() = default;
};
