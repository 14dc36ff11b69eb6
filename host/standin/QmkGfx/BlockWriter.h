#pragma once

#include "BlockRecords.h"

#include <optional>
#include <vector>

struct UDIPort;

namespace StandIn {

/// What a block-writer port has been given so far.
struct BlockRecorder
{
    bool wide = true;
    BvnUtils::Stream output;
    std::vector<uint8_t> calls;
    /// The box of what was drawn, in page units.
    std::optional<RECT> extents;
};

/// The calls of the block as they follow one another; played back in order.
namespace Block {

struct NoFields
{};
inline void Fields(auto&, Is<NoFields> auto&) {}

struct ClipRegion
{
    std::vector<POINT> points;
    std::vector<QmkCrv::NodeType> types;
    int32_t mode = 0;
    int32_t pageUnits = 0;
};
void Fields(auto& io, Is<ClipRegion> auto& c)
{
    io(c.points, c.types, c.mode, c.pageUnits);
}

struct Mapping
{
    RECT from{};
    RECT to{};
};
void Fields(auto& io, Is<Mapping> auto& m)
{
    io(m.from, m.to);
}

struct TextGroup
{
    DISPATTRIB attributes;
    MATRIX transform;
    RECT extent{};
};
void Fields(auto& io, Is<TextGroup> auto& g)
{
    io(g.attributes, g.transform, g.extent);
}

struct Glyphs
{
    std::vector<CGlbChar> glyphs;
    std::vector<POINT> positions;
};
void Fields(auto& io, Is<Glyphs> auto& g)
{
    io(g.glyphs, g.positions);
}

struct SimpleGlyphRun
{
    DISPATTRIB attributes;
    int32_t typeNum = 0;
    FONTSTYLE style;
    int32_t size = 0;
    int32_t angle = 0;
    MATRIX transform;
    std::vector<POINT> positions;
    std::vector<uint16_t> glyphs;
    RECT bounds{};
};
void Fields(auto& io, Is<SimpleGlyphRun> auto& r)
{
    io(r.attributes, FontNumber{r.typeNum}, r.style, r.size, r.angle, r.transform, r.positions, r.glyphs, r.bounds);
}

struct Curve
{
    DISPATTRIB attributes;
    std::vector<POINT> points;
    std::vector<QmkCrv::NodeType> types;
    RECT bounds{};
    RECT drawnBounds{};
};
void Fields(auto& io, Is<Curve> auto& c)
{
    io(c.attributes, c.points, c.types, c.bounds, c.drawnBounds);
}

struct PlacedImage
{
    UDIIMG image;
    std::optional<RECT> placed; ///< The page rectangle the whole image lies on; none: the drawing rectangle.
    RECT drawing{};             ///< The part of the page drawn.
};
void Fields(auto& io, Is<PlacedImage> auto& p)
{
    io(p.image, p.placed, p.drawing);
}

struct MappedImage
{
    DISPATTRIB attributes;
    int32_t mode = 0;
    UDIIMG image;
    RECT destination{};
    MATRIX matrix;
};
void Fields(auto& io, Is<MappedImage> auto& m)
{
    io(m.attributes, m.mode, m.image, m.destination, m.matrix);
}

struct StreamBounds
{
    int32_t artistic = 0;
};
void Fields(auto& io, Is<StreamBounds> auto& s)
{
    io(s.artistic);
}

struct Characters
{
    std::vector<CGlbChar> chars;
    std::vector<int32_t> styles;
    std::optional<std::vector<PLM_TXT_FITTEXTSHIFT>> shifts;
};
void Fields(auto& io, Is<Characters> auto& c)
{
    io(c.chars, c.styles, c.shifts);
}

struct SimpleTextRun
{
    DISPATTRIB attributes;
    int32_t typeNum = 0;
    FONTSTYLE style;
    int32_t size = 0;
    int32_t angle = 0;
    std::vector<CGlbChar> chars;
};
void Fields(auto& io, Is<SimpleTextRun> auto& r)
{
    io(r.attributes, FontNumber{r.typeNum}, r.style, r.size, r.angle, r.chars);
}

struct Ending
{
    std::optional<RECT> extents;
};
void Fields(auto& io, Is<Ending> auto& e)
{
    io(e.extents);
}

} // namespace Block

/// Adds the call to the port's block, widening its box by the page rectangle when one is given. Refused when the
/// call cannot be held in the port's form.
template <class Record>
UDI_RC Keep(BlockRecorder& recorder, Block::Call call, const Record& record, const RECT* drawn = nullptr);

UDI_RC KeepCall(BlockRecorder& recorder, Block::Call call, std::vector<uint8_t> fields, bool fits, const RECT* drawn);

template <class Record>
UDI_RC Keep(BlockRecorder& recorder, Block::Call call, const Record& record, const RECT* drawn)
{
    std::vector<uint8_t> fields;
    Block::Writer out(fields, recorder.wide);
    out(record);
    return KeepCall(recorder, call, std::move(fields), out.AllFit(), drawn);
}

/// The box of the rectangle on the page, through what the port has pushed.
RECT PageBox(const UDIPort& port, const RECT& rect);

/// Writes the whole block into the port's output.
void FinishBlock(BlockRecorder& recorder);

} // namespace StandIn
