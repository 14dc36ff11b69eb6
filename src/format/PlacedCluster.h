#pragma once

#include <vector>

#include "format/GCPHelper.h"
#include "glyphs/GlyphCluster.h"

constexpr GlyphDirection DirectionOf(const SCRIPT_GLYPHPROP_EX& glyph)
{
    return glyph.rightToLeft ? GlyphDirection::RightToLeft : GlyphDirection::LeftToRight;
}

/// What a placement made of one cluster.
struct PlacedCluster
{
    ClusterTraits traits{};
    std::vector<ShapedGlyph> glyphs{};

    /// Becomes the cluster of the character at `position` in the helper's results.
    void Read(const GCPHelper& helper, int32_t position)
    {
        const GCP_RESULTSW& results = helper.GetResults();
        const uint32_t first = helper.GetClusterStart(results.lpOrder[position]);
        uint32_t last = first;
        while (helper.NextGlyphInCluster(last)) {
        }
        const SCRIPT_GLYPHPROP_EX& properties = results.glyphProperties[first];
        traits = {DirectionOf(properties), properties.justification, properties.diacritic};

        // Sized once for the cluster, which is nearly always one glyph.
        glyphs.resize(last - first + 1);
        for (uint32_t glyph = first; glyph <= last; ++glyph) {
            const GOFFSET offset = results.glyphOffsets[glyph];
            glyphs[glyph - first] = {results.lpGlyphs[glyph], results.lpDx[glyph], offset.du, offset.dv};
        }
    }
};
