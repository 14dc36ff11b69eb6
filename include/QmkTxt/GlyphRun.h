#pragma once

#include <QmkFnt/FontStyle.h>

#include <cstdint>

/// A font as it is drawn.
struct FontRecord
{
    int typeNum = 0;
    int32_t typeSize = 0;
    FONTSTYLE style;
};
