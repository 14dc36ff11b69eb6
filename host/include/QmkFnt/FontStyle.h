#pragma once

#include <BvnPlatform/Export.h>
#include <BvnPlatform/String.h>

#include <compare>
#include <cstdint>
#include <map>
#include <tuple>
#include <vector>

// A weight is one bit. The upright weights are the even bits, heavier ones higher, and the italic form of a weight is
// the bit above it. A face offers a mask of them.
inline constexpr uint32_t kWeightThin = 0x1;
inline constexpr uint32_t kWeightExtraLight = 0x4;
inline constexpr uint32_t kWeightLight = 0x10;
inline constexpr uint32_t kWeightNormal = 0x40;
inline constexpr uint32_t kWeightMedium = 0x100;
inline constexpr uint32_t kWeightSemiBold = 0x400;
inline constexpr uint32_t kWeightBold = 0x1000;
inline constexpr uint32_t kWeightExtraBold = 0x4000;
inline constexpr uint32_t kWeightBlack = 0x10000;

inline constexpr uint32_t kUprightWeights = 0x15555;
inline constexpr uint32_t kItalicWeights = kUprightWeights << 1;
inline constexpr uint32_t kAllWeights = kUprightWeights | kItalicWeights;

/// The "Words" kinds leave out the blanks between words.
enum class UNDERLINE : uint32_t
{
    None,
    Thin,
    ThinWords,
    Thick,
    ThickWords,
    DoubleThin,
    DoubleThinWords
};

enum class OVERLINE : uint32_t
{
    None,
    Thin,
    ThinWords,
    Thick,
    ThickWords,
    DoubleThin,
    DoubleThinWords
};

enum class STRIKEOUT : uint32_t
{
    None,
    Thin,
    ThinWords,
    Thick,
    ThickWords,
    DoubleThin,
    DoubleThinWords
};

enum class SCRIPT : uint32_t
{
    None,
    Superscript,
    Subscript
};

enum class EFFECT : uint32_t
{
    None,
    SmallCaps,
    AllCaps
};

/// The kind of a font's outlines.
enum class FONTTECH : int32_t
{
    /// Not known; in a search, any kind will do.
    Any,
    TrueType,
    PostScript
};

/// How a font is shown, packed into 32 bits. A value assigned to a field is cut to the field's width.
struct FONTSTYLE
{
    /// One weight bit, upright or italic.
    uint32_t weight : 18 = 0;
    UNDERLINE underline : 3 = UNDERLINE::None;
    OVERLINE overline : 3 = OVERLINE::None;
    STRIKEOUT strikeOut : 3 = STRIKEOUT::None;
    SCRIPT script : 2 = SCRIPT::None;
    EFFECT effect : 2 = EFFECT::None;
    /// Carried through streams, and ignored when styles are compared.
    uint32_t reserved : 1 = 0;

    constexpr FONTSTYLE() = default;
    /// That weight and nothing else.
    constexpr explicit FONTSTYLE(uint32_t onlyWeight) : weight(onlyWeight & kAllWeights) {}

    /// The word as streams hold it, the fields in order from the lowest bit.
    static constexpr FONTSTYLE FromWord(uint32_t word)
    {
        FONTSTYLE style;
        style.weight = word & kAllWeights;
        style.underline = UNDERLINE{word >> 18 & 7};
        style.overline = OVERLINE{word >> 21 & 7};
        style.strikeOut = STRIKEOUT{word >> 24 & 7};
        style.script = SCRIPT{word >> 27 & 3};
        style.effect = EFFECT{word >> 29 & 3};
        style.reserved = word >> 31;
        return style;
    }
    constexpr uint32_t ToWord() const { return ComparedBits() | static_cast<uint32_t>(reserved) << 31; }

    /// The word without the reserved bit: what equality, and so any hash, goes by.
    constexpr uint32_t ComparedBits() const
    {
        return static_cast<uint32_t>(weight) | static_cast<uint32_t>(underline) << 18 |
               static_cast<uint32_t>(overline) << 21 | static_cast<uint32_t>(strikeOut) << 24 |
               static_cast<uint32_t>(script) << 27 | static_cast<uint32_t>(effect) << 29;
    }

    friend constexpr bool operator==(FONTSTYLE a, FONTSTYLE b) { return a.ComparedBits() == b.ComparedBits(); }
};

/// The setting of one axis of a variable font, in the axis's own units.
struct QMKHOST_API VariableAxisValue
{
    /// An OpenType tag, such as that of "wght".
    uint32_t tag = 0;
    uint32_t flags = 0;
    double value = 0;
    double defaultValue = 0;
    double minValue = 0;
    double maxValue = 0;
    BvnPlatform::BvnStringT name{};
    /// The tags of axes that move with this one. Takes no part in comparisons.
    std::vector<uint32_t> linkedAxes{};

    auto Compared() const { return std::tie(tag, flags, value, defaultValue, minValue, maxValue, name); }

    friend bool operator==(const VariableAxisValue& a, const VariableAxisValue& b)
    {
        return a.Compared() == b.Compared();
    }
    friend std::partial_ordering operator<=>(const VariableAxisValue& a, const VariableAxisValue& b)
    {
        return a.Compared() <=> b.Compared();
    }
};

/// Axis settings by tag.
using VariableAxisMap = std::map<uint32_t, VariableAxisValue>;

/// The axes by tag; of two with one tag, the first counts.
QMKHOST_API VariableAxisMap NVKAxesVector2Map(const std::vector<VariableAxisValue>& axes);

/// A text's own choice of how its glyphs are rasterised.
enum class NVK_RasterOverRide : int32_t
{
    None,
    Aliased,
    AntiAliased
};

/// How glyphs sit in the raster cells of a text that is rasterised by the font engine.
enum class NVK_RipTopAlignStretch : int32_t
{
    None
};
