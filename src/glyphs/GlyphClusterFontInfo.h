#pragma once

#include <QmkFnt/FontStyle.h>

class CHARACTER;

struct FontInfoOptions
{
    bool keepHandle = false;
    bool bulletFont = false;
    bool reorderFont = false;
    bool symbolCheck = false;
};

/// The font in which a character is drawn.
class WGlyphClusterFontInfo
{
public:
    WGlyphClusterFontInfo(const CHARACTER& character, FontInfoOptions options, const VariableAxisMap* axes);
};
