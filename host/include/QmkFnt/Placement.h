#pragma once

#include <QmkFnt/Font.h>
#include <QmkFnt/TextRangeProperties.h>
#include <Windows/Types.h>

#include <compare>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

// Turning characters into positioned glyphs. Everything here may be called from any thread, and fails for a null font.
// Lengths are unhinted, in 254000ths of an inch, and y points up.

/// The direction that a character is to be given.
enum class GCPCLASS : uint8_t
{
    /// The one that Unicode gives it.
    Natural = 0,
    LeftToRight = 1,
    RightToLeft = 2,
};

/// How a cluster may be stretched to fill a line.
enum class SCRIPT_JUSTIFY : uint8_t
{
    None = 0,
    ArabicBlank = 1,
    Character = 2,
    Blank = 4,

    // These join the letter before them, and take a kashida on their right.
    ArabicNormal = 7,
    ArabicKashida = 8,
    ArabicAlef = 9,
    ArabicHa = 10,
    ArabicRa = 11,
    ArabicBa = 12,
    ArabicBara = 13,

    // These join the letter after them, and take a kashida on their left.
    ArabicSeen = 14,
    ArabicSeenMedial = 15,
};

/// A glyph's distance from its pen position.
struct GOFFSET
{
    int32_t du = 0;
    int32_t dv = 0;

    friend constexpr bool operator==(GOFFSET, GOFFSET) = default;
};

struct SCRIPT_GLYPHPROP_EX
{
    /// Like `diacritic`, of the cluster, and set on its first glyph.
    SCRIPT_JUSTIFY justification = SCRIPT_JUSTIFY::None;
    /// The leftmost glyph of a cluster, in either direction.
    bool clusterStart = false;
    /// The cluster holds nothing but marks.
    bool diacritic = false;
    bool rightToLeft = false;
    /// Pair kerning is the shaper's business here, and must not be added to the advance.
    bool kerned = false;
};

/// What may happen before a character.
struct SCRIPT_LOGATTR
{
    bool softBreak : 1 = false;
    bool whiteSpace : 1 = false;
    /// The caret may stand here.
    bool charStop : 1 = false;
    bool wordStop : 1 = false;

    /// The fields in order from the lowest bit.
    constexpr uint8_t ToByte() const
    {
        return static_cast<uint8_t>(softBreak | whiteSpace << 1 | charStop << 2 | wordStop << 3);
    }
};

/// A placed text, its glyphs in visual order from left to right. A placement sizes the vectors itself.
struct GCP_RESULTSW
{
    /// For each character, and the caller's to fill: where it runs short, directions are natural.
    std::vector<GCPCLASS> lpClass;
    /// For each character, the leftmost glyph of its cluster.
    std::vector<uint32_t> lpOrder;
    std::vector<SCRIPT_LOGATTR> logicalAttributes;

    /// For each glyph. Index 0 is a character that the font lacks.
    std::vector<uint16_t> lpGlyphs;
    std::vector<int32_t> lpDx;
    std::vector<GOFFSET> glyphOffsets;
    std::vector<SCRIPT_GLYPHPROP_EX> glyphProperties;

    uint32_t NumGlyphs() const { return static_cast<uint32_t>(lpGlyphs.size()); }

    /// Gives every vector but the classes its length, and blank entries.
    void Reset(size_t numChars, size_t numGlyphs)
    {
        lpOrder.assign(numChars, 0);
        logicalAttributes.assign(numChars, {});
        lpGlyphs.assign(numGlyphs, 0);
        lpDx.assign(numGlyphs, 0);
        glyphOffsets.assign(numGlyphs, {});
        glyphProperties.assign(numGlyphs, {});
    }
};

/// A place in a text that holds a space, to be shown as this glyph.
struct GlyphIndexChar
{
    uint32_t position = 0;
    uint16_t glyph = 0;
};

enum class PlacementMode
{
    Display,
    /// One glyph for each character and nothing joined, so that `lpOrder` is the visual position.
    Probe,
};

struct PlacementOptions
{
    /// Upright forms for vertical text. The glyphs still advance from left to right.
    bool vertical = false;
    PlacementMode mode = PlacementMode::Display;
    /// In ascending position.
    std::span<const GlyphIndexChar> glyphIndexChars{};
};

/// Orders, shapes and positions a text that may mix directions and scripts. False for an empty text.
QMKHOST_API bool GBavGetCharacterPlacement(FontHandle font, GlbStringView text, GCP_RESULTSW& results,
                                           CGlbLang language, const GAPITextRangeProperties& ranges,
                                           const PlacementOptions& options);

/// The same with no more shaping than the script requires. The text's first letter decides the base direction.
QMKHOST_API bool GBavGetCharacterPlacement15(FontHandle font, GlbStringView text, GCP_RESULTSW& results,
                                             CGlbLang language);

/// The number of glyphs in the cluster that starts at this one.
QMKHOST_API uint32_t GBavGetClusterGlyphCount(const GCP_RESULTSW& results, uint32_t firstGlyph);

/// Whether the text's first letter joins the next one; marks between them do not count.
QMKHOST_API std::optional<bool> GBavCanCharBeConnectedtoNextChar(FontHandle font, GlbStringView text);

QMKHOST_API bool GBavIsOpenTypeFeatureAvailableInFont(FontHandle font, CGlbLang language, OPENTYPE_TAG feature);
/// Whether the font has substitution or positioning tables for the script of the text.
QMKHOST_API bool GBavIsOpenTypeShapingEngineForFontAvailable(FontHandle font, GlbStringView text);

struct KernedAdvance
{
    /// The whole advance of the first character.
    int32_t advance = 0;
    /// The font moves this pair closer together or further apart.
    bool kerned = false;
};

QMKHOST_API std::optional<KernedAdvance> NVKGetNormalCharSpacing(FontHandle font, CGlbChar ch, CGlbChar next);

// Effects made by scaling. Each answers whether it changed anything, and tests the style and the character itself.

/// For a lower-case letter in small capitals, the size to draw its capital at.
QMKHOST_API bool NVKGetSmallCapsEffectFontSize(CGlbChar ch, CGlbLang language, FONTSTYLE style, int32_t& size);
/// Adds to the shift.
QMKHOST_API bool NVKGetSubscriptSuperscriptEffectFontSizeAndGlyphShift(FONTSTYLE style, int32_t& size, POINT& shift);

// What shaping needs to know of a font

QMKHOST_API bool NVKIsVerticalFont(FontHandle font);

struct FontInformer
{
    enum class Kind
    {
        TrueType = 1,
        PostScript = 2,
        /// Not an OpenType file, so without tables.
        Type1 = 4,
    };

    Kind kind = Kind::TrueType;
    /// It has a "GPOS" table.
    bool hasPositioning = false;
};

QMKHOST_API std::optional<FontInformer> NVKCreateFontInformer(FontHandle font);

/// Equal for fonts that show every character alike.
struct FontCacheKey
{
    uint64_t face = 0;
    int32_t size = 0;
    /// The value of each axis of a variable font.
    std::vector<float> axes;

    friend auto operator<=>(const FontCacheKey&, const FontCacheKey&) = default;
};

QMKHOST_API std::optional<FontCacheKey> NVKGetCacheKey(FontHandle font);

/// A font that is always there, for placements that only ask for the visual order.
QMKHOST_API int NVKGetDefaultReorderFontNum();
QMKHOST_API FONTSTYLE NVKGetDefaultReorderFontStyle();
