#pragma once

#include <QmkCrv/Polycurve.h>
#include <Windows/Types.h>

#include <cstdint>
#include <memory>

class WGlyphCluster;
struct PLM_FILL;
struct PLM_OUTLINE;

namespace QmkTxt {

/// The outline of one glyph cluster, inline graphic or drawn shape, as the outline collector and the host receive it.
struct CharOutlineInfo
{
    /// Its first node starts a letter.
    QmkCrv::Polycurve outline;
    /// Neither is owned.
    const PLM_FILL* fill = nullptr;
    const PLM_OUTLINE* outlinePen = nullptr;
    /// The glyphs of characters, or an inline graphic's box.
    bool glyph = false;
    /// Something drawn that is not text.
    bool shape = false;
    /// The pen position of the cluster, or the start of the inline graphic.
    POINT position{};
    /// That of the run when the outline was transformed, else 0. In millionths of a degree.
    int32_t angle = 0;
    /// Of an inline graphic, its run's first.
    std::shared_ptr<WGlyphCluster> cluster;
};

} // namespace QmkTxt
