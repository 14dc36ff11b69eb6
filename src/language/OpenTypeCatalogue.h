#pragma once

#include <array>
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
    /// No source is longer; a longer probe is never looked for.
    static constexpr size_t kLongestSource = 4;
    using SourceStarts = std::bitset<4096>;

    /// Whether a character may start a source: it does if its bit is set, counted modulo the size. Few characters of a
    /// text start one, and the others need no look-up.
    SourceStarts sourceStarts;
    /// The same, for the sources of each length from one on. A letter may start a one-letter source and none longer,
    /// and then the longer ones need no look-up either.
    std::array<SourceStarts, kLongestSource> sourceStartsByLength;

    bool MayStartSource(char32_t ch) const { return sourceStarts.test(ch % sourceStarts.size()); }
    bool MayStartSource(char32_t ch, size_t length) const
    {
        return length > 0 && length <= kLongestSource &&
               sourceStartsByLength[length - 1].test(ch % sourceStarts.size());
    }
    void NoteSource(std::u32string_view source)
    {
        if (source.empty())
            return;
        sourceStarts.set(source.front() % sourceStarts.size());
        if (source.size() <= kLongestSource)
            sourceStartsByLength[source.size() - 1].set(source.front() % sourceStarts.size());
    }
};
