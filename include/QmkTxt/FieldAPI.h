#pragma once

#include <QmkTxt/Export.h>

/// The fields of a text.
class QMKTXT_API FieldAPI
{
public:
    virtual bool HasField() const = 0;
    /// Gives every field that shows nothing its placeholder text.
    virtual void FixEmptyPlaceholders() = 0;

protected:
    ~FieldAPI() = default;
};
