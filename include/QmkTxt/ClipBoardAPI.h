#pragma once

#include <QmkTxt/Export.h>

/// Copies from a text and pastes into it.
class QMKTXT_API ClipBoardAPI
{
protected:
    ~ClipBoardAPI() = default;
};
