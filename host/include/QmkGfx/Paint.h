#pragma once

#include <BvnClr/Color.h>
#include <BvnMath/Matrix.h>
#include <BvnPlatform/Export.h>

#include <array>
#include <compare>
#include <cstdint>

// What the graphics engine paints a shape with. The records are plain values: assignment copies them whole.

enum class PlmFillType : uint16_t
{
    None = 0,
    Uniform = 1,
    /// This kind and all later ones have more than one colour.
    Fountain = 2,
    // Patterns, which repeat a tile over the shape.
    TwoColorPattern = 7,
    FullColorPattern = 8,
    VectorPattern = 9,
    Texture = 10,
    PostScript = 11,
    /// Parallel lines.
    Hatch = 12,
};

/// The tile that a pattern repeats.
struct PlmTile
{
    /// The tile is sized and placed on the object it fills.
    static constexpr uint8_t kFitsObject = 4;
    /// Up to this, both sides are percentages of the object's.
    static constexpr int32_t kMaxPercent = 500;

    uint8_t flags = 0;
    /// In 254000ths of an inch, or in percent.
    int32_t width = 0;
    int32_t height = 0;
    /// Where the first tile starts, in percent of the tile.
    int16_t offsetX = 0;
    int16_t offsetY = 0;

    friend auto operator<=>(const PlmTile&, const PlmTile&) = default;
};

/// The lines of a hatch.
struct PlmHatch
{
    /// The lines turn and scale with the object.
    static constexpr uint8_t kFollowsObject = 1;
    /// ... but do not move with it.
    static constexpr uint8_t kStaysInPlace = 2;
    /// Their angle and spacing are mapped by the object's transform.
    static constexpr uint8_t kMapsLines = 4;

    uint8_t flags = 0;
    /// In millionths of a degree, anticlockwise.
    int32_t angle = 0;
    /// Between two lines, in 254000ths of an inch.
    int32_t spacing = 0;

    friend auto operator<=>(const PlmHatch&, const PlmHatch&) = default;
};

/// Where a fountain runs. Until it is made absolute it runs across the box of what it fills, at its angle.
struct PlmFountain
{
    /// In millionths of a degree, anticlockwise from left to right.
    int32_t angle = 0;
    bool absolute = false;
    /// On the page, once absolute: where the first colour is, and where the last.
    BvnMath::Vector start;
    BvnMath::Vector end;

    friend bool operator==(const PlmFountain&, const PlmFountain&) = default;
};

/// The inside of a shape. A new record paints nothing.
struct PLM_FILL
{
    PlmFillType type = PlmFillType::None;
    /// The uniform colour, or the one that a fountain starts with.
    CLR_COLORSPEC color{};
    /// The colour that a fountain ends with.
    CLR_COLORSPEC endColor{};
    bool overprint = false;
    /// Of a pattern.
    PlmTile tile{};
    /// Of a hatch.
    PlmHatch hatch{};
    PlmFountain fountain{};
    /// What a fill of several colours is spread over when it has its own box, as a bullet's fill does.
    RECT boundingRect{};

    static constexpr PLM_FILL MakeUniform(const CLR_COLORSPEC& color) { return {PlmFillType::Uniform, color}; }

    constexpr void Clear() { *this = {}; }
    constexpr bool IsNone() const { return type == PlmFillType::None; }
    constexpr bool IsMultiColor() const { return type >= PlmFillType::Fountain; }

    friend bool operator==(const PLM_FILL&, const PLM_FILL&) = default;
};

enum class PlmOutlineType : uint16_t
{
    None = 1,
    Solid = 2,
};

/// Where the pen runs, seen from the edge of the shape.
enum class PlmOutlineAlignment : uint16_t
{
    Centre = 0,
    Inside = 1,
    Outside = 2,
};

/// The pen along the edge of a shape. A new record draws nothing.
struct PLM_OUTLINE
{
    PlmOutlineType type = PlmOutlineType::None;
    /// In 254000ths of an inch.
    int32_t width = 0;
    CLR_COLORSPEC color{};
    PlmOutlineAlignment alignment = PlmOutlineAlignment::Centre;
    bool behindFill = false;
    /// The pen is transformed along with the object.
    bool scalesWithObject = false;
    bool overprint = false;
    /// The shape of the nib.
    MATRIX transform{};

    static constexpr PLM_OUTLINE MakeSolid(int32_t width, const CLR_COLORSPEC& color)
    {
        return {PlmOutlineType::Solid, width, color};
    }

    constexpr PlmOutlineType GetType() const { return type; }
    constexpr void SetToNoOutline() { *this = {}; }
    constexpr bool IsNone() const { return type == PlmOutlineType::None; }

    friend auto operator<=>(const PLM_OUTLINE&, const PLM_OUTLINE&) = default;
};

/// Black, in RGB or else in CMYK.
QMKHOST_API PLM_FILL FILLGetDefaultUniformFill(bool rgb);
/// Bounds as left, top, right, bottom.
using PlmBounds = std::array<double, 4>;

/// Fixes the fountain on the page: across the box, mapped by the transform. An empty box leaves it spread over what
/// is drawn, within `drawn`.
QMKHOST_API void MakeFountainFillAbsolute(PlmFountain& fountain, const PlmBounds& box, const MATRIX& transform,
                                          const PlmBounds& drawn);
/// Turns and spaces the hatch's lines as the transform maps them.
QMKHOST_API void FILLTransformHatchLines(PlmHatch& hatch, const MATRIX& transform);
/// A black hairline, in RGB or else in CMYK.
QMKHOST_API PLM_OUTLINE OUTGetDefaultOutline(bool rgb);
