#pragma once

#include <BvnPlatform/String.h>

#include <cstdint>
#include <vector>

// What the glyph panel knows of one glyph: the text it stands for and the OpenType substitution that shows it.

namespace BavinOpenType {

/// A feature as a substitution turns it on.
struct SFeature
{
    uint32_t tag = 0;
    uint32_t value = 0;
    /// The panel's own.
    uint32_t extra = 0;

    friend bool operator==(const SFeature&, const SFeature&) = default;
};

struct SSubstitutionParms
{
    /// The OpenType language tag of the substitution; 0 for none.
    int32_t language = 0;
    std::vector<SFeature> features;

    friend bool operator==(const SSubstitutionParms&, const SSubstitutionParms&) = default;
};

struct SSubstitutionEntry
{
    /// The characters the glyph stands for; may be empty.
    BvnPlatform::BvnStringT text;
    SSubstitutionParms parms;
    /// The glyph's index, as a character.
    BvnPlatform::BvnStringT glyphString;

    friend bool operator==(const SSubstitutionEntry&, const SSubstitutionEntry&) = default;
};

} // namespace BavinOpenType
