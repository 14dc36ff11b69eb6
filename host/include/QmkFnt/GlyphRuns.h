#pragma once

#include <QmkFnt/FontStyle.h>
#include <Windows/Types.h>

#include <array>
#include <cstdint>
#include <vector>

/// Glyphs of one font, each at its own baseline position, in one colour.
struct GCP_RUN
{
    int typeNum = 0;
    FONTSTYLE style;
    /// In 254000ths of an inch.
    int32_t size = 0;
    std::vector<uint32_t> glyphs;
    /// One for each glyph.
    std::vector<POINT> positions;
    COLORREF color = 0;
    /// Two opposite corners of the box around the glyphs.
    std::array<POINT, 2> bounds{};

    RECT GetBoundingRect() const
    {
        return {bounds[0].x, bounds[0].y, bounds[1].x, bounds[1].y};
    }
};
