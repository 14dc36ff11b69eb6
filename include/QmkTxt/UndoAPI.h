#pragma once

#include <QmkTxt/Export.h>

/// Undoes and redoes the changes of a text.
class QMKTXT_API UndoAPI
{
protected:
    ~UndoAPI() = default;
};
