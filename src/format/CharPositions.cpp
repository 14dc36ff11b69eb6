// Where characters and clusters stand in their lines.

#include <algorithm>

#include <BvnMath/Matrix.h>
#include <BvnMath/Rounding.h>

#include "core/Paragraph.h"
#include "format/Formatter.h"
#include "format/Line.h"
#include "glyphs/GlyphCluster.h"
#include "glyphs/GlyphClusterFontInfo.h"
#include "glyphs/GlyphClusterList.h"

namespace QmkTxt {
namespace {

using BvnMath::ClampToInt32;

/// The characters of a cluster divide its advance evenly.
POINT PositionInCluster(const WGlyphCluster& cluster, POINT start, const CHARACTER& character,
                        const CharPositionOptions& options)
{
    // A cluster without characters has no cells to divide, so its start is returned before the
    // division below.
    const int32_t count = cluster.GetCharacterCount();
    if (count == 0)
        return start;

    // Cells are counted from the left, so a right-to-left cluster is searched from its last
    // character backwards. With three characters and an advance of 300, the first character of
    // such a cluster gives before = 2 and stands at start.x + 200.
    int32_t before = 0;
    while (count > 1 && before < count &&
           cluster.GetCharacter(character.IsRTL() ? count - 1 - before : before) != &character)
        ++before;
    // The division drops its remainder: an advance of 100 over three characters puts the end of
    // the last one at 99.
    const int64_t share = cluster.GetAdvance() / count;
    const POINT position{ClampToInt32(start.x + share * (before + (options.atEnd ? 1 : 0))), start.y};

    const int32_t angle = options.atEnd && options.rotate ? cluster.GetAngle() : 0;
    if (angle == 0)
        return position;
    MATRIX turn;
    UTLRotateMatrixAround(turn, angle, start);
    return turn.Transform(position);
}

} // namespace

// An index past the end of the line becomes the trailing edge of the line's last character.
POINT WFormatter::GetCharPosition(const PARAGRAPH& paragraph, const WLine& line, int32_t index,
                                  CharPositionOptions options) const
{
    const int32_t last = line.GetLastCharIndex();
    index = std::clamp(index, 0, paragraph.NumCharacters());
    if (index > last) {
        index = last;
        options.atEnd = true;
    }

    // This stays the answer when the index has no character or the character has no cluster yet.
    POINT position = line.GetPosition();
    if (paragraph.HasCharacter(index)) {
        const CHARACTER& character = paragraph.GetCharacter(index);
        if (const WGlyphCluster* cluster = character.GetGlyphCluster().get()) {
            POINT start = GetClusterPosition(cluster, position.x, options.rotate);
            // GetClusterPosition was given the line's x but measures heights from 0, so only y
            // still needs the line's position.
            start.y = ClampToInt32(int64_t{start.y} + position.y);
            position = PositionInCluster(*cluster, start, character, options);
        }
    }
    return options.matrix ? options.matrix->Transform(position) : position;
}

// Adds up the advances of the clusters that precede this one in its list. A cluster that is null
// or in no list stands at x0.
POINT WFormatter::GetClusterPosition(const WGlyphCluster* cluster, int32_t x0, bool withOffsets) const
{
    const auto clusters = cluster ? cluster->GetList() : nullptr;
    if (!clusters)
        return {x0, 0};

    int64_t x = x0;
    for (int32_t i = 0; i < clusters->GetCount(); ++i) {
        const auto other = clusters->GetAt(i);
        if (other.get() == cluster)
            break;
        if (other)
            x += other->GetAdvance();
    }
    if (!withOffsets)
        return {ClampToInt32(x), 0};
    return {ClampToInt32(x + cluster->GetAbsoluteX()), cluster->GetAbsoluteY()};
}

std::optional<AscentDescent> WFormatter::GetBulletFontMetrics(const WGlyphCluster* cluster) const
{
    // Only a bullet with at least one neighbour in its list gets an answer; the metrics are those
    // of the nearest cluster that is not excluded.
    const CHARACTER* character = cluster ? cluster->GetFirstCharacter() : nullptr;
    const auto clusters = character && character->IsBullet() ? cluster->GetList() : nullptr;
    if (!clusters || clusters->GetCount() < 2)
        return std::nullopt;

    // The text lies to the left of the bullet in a right-to-left line.
    const int32_t place = clusters->IndexOf(cluster);
    // A bullet at place 0 searches to the right. At any later place it searches to the left, down
    // to place 0.
    const int32_t step = place > 0 ? -1 : 1;
    for (int32_t i = place + step; i >= 0 && i < clusters->GetCount(); i += step) {
        if (const auto other = clusters->GetAt(i); other && !clusters->IsExcluded(other.get()))
            return AscentDescent{other->GetFontInfo()->GetEffectiveAscent(),
                                 other->GetFontInfo()->GetEffectiveDescent()};
    }
    return std::nullopt;
}

// The extent starts at 0, so the left edge is never positive and the right edge never negative. A
// first cluster with an offset of -20 and an advance of 100 gives -20 on the left and 80 on the
// right.
int32_t WFormatter::GetClusterListExtent(const WGlyphClusterList& clusters, bool rightEdge) const
{
    int64_t extent = 0;
    int64_t pen = 0;
    for (int32_t i = 0; i < clusters.GetCount(); ++i) {
        if (const auto& cluster = clusters.GetAt(i)) {
            const int64_t left = pen + cluster->GetX();
            const int32_t advance = cluster->GetAdvance();
            extent = rightEdge ? std::max(extent, left + advance) : std::min(extent, left);
            pen += advance;
        }
    }
    return ClampToInt32(extent);
}

} // namespace QmkTxt
