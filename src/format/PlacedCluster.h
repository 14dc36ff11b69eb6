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
        uint32_t glyph = helper.GetClusterStart(results.lpOrder[position]);
        const SCRIPT_GLYPHPROP_EX& properties = results.glyphProperties[glyph];
        traits = {DirectionOf(properties), properties.justification, properties.diacritic};

        glyphs.clear();
        do {
            const GOFFSET offset = results.glyphOffsets[glyph];
            glyphs.push_back({results.lpGlyphs[glyph], results.lpDx[glyph], offset.du, offset.dv});
        } while (helper.NextGlyphInCluster(glyph));
    }
};
