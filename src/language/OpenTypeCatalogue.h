#pragma once

#include <bitset>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include <QmkFnt/Placement.h>

/// Placements fill the glyphs that they take away with this one.
inline constexpr uint16_t kEmptyGlyph = 0xFFFF;

/// Neither missing nor taken away.
constexpr bool IsRealGlyph(uint16_t glyph)
{
    constexpr uint16_t kMissingGlyph = 0;
    return glyph != kMissingGlyph && glyph != kEmptyGlyph;
}

/// A precomposed glyph of a font that its feature does not reach: the plain glyphs of the characters that take it,
/// and the placed glyph, its advance and offset kept per em so that any size of the font can use it.
struct OpenTypeCatalogueRecord
{
    opentype_feature_record feature;
    std::vector<uint16_t> sourceGlyphs;
    double advancePerEm = 0;
    uint16_t glyph = 0;
    double offsetXPerEm = 0;
    double offsetYPerEm = 0;
    SCRIPT_GLYPHPROP_EX cluster;
};

/// What one font leaves to the catalogue. It is not changed once built.
struct OpenTypeCatalogue
{
    using ByValue = std::map<int32_t, OpenTypeCatalogueRecord>;
    using ByTag = std::map<OPENTYPE_TAG, ByValue>;
    /// Searched by views of the placed text, so that a look-up copies nothing.
    using BySource = std::map<std::u32string, ByTag, std::less<>>;

    /// By source length in characters, then source text.
    std::map<size_t, BySource> records;
    /// Of each tag, the values recorded for it, ascending.
    std::map<OPENTYPE_TAG, std::vector<int32_t>> featureIndex;
    /// Whether a character may start a source: it does if its bit is set, counted modulo the size. Few characters of a
    /// text start one, and the others need no look-up.
    std::bitset<4096> sourceStarts;

    bool MayStartSource(char32_t ch) const { return sourceStarts.test(ch % sourceStarts.size()); }
};
