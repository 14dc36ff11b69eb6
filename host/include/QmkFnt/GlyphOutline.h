#pragma once

#include <BvnMath/Rect.h>
#include <QmkCrv/Polycurve.h>
#include <QmkFnt/Font.h>

/// A glyph at its font's size: unhinted, in closed subpaths, with y up and the origin on the baseline.
struct SGlyphOutlineData
{
    QmkCrv::Polycurve outline;
    RECT box = BvnMath::kEmptyRect;
};

/// A blank has an empty outline. False for a null handle, and for a glyph that the font does not have.
QMKHOST_API bool NVKGetGlyphOutlineData(FontHandle font, uint32_t glyph, SGlyphOutlineData& data);
