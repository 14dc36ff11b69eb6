#pragma once

#include <BvnCharacter/GlbChar.h>
#include <BvnUtl/Duplication.h>

#include <memory>

class IBvnGlyphCluster;

/// A character of a text, as far as the host's drawing code knows it.
class QMKHOST_API IBvnCharacter : public BvnUtl::Duplicatable
{
public:
    virtual CGlbChar GetGlbChar() const = 0;

    /// The glyphs that show the character, alone or with its neighbours; null until it has been formatted.
    std::shared_ptr<IBvnGlyphCluster> GetGlyphCluster() const { return ShareGlyphCluster(); }

private:
    // Kept apart from GetGlyphCluster so that an implementation can offer its own cluster class under that name.
    virtual std::shared_ptr<IBvnGlyphCluster> ShareGlyphCluster() const = 0;
};
