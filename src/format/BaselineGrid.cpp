/*
 * Moves baselines onto a frame's grid by rounding their depth below the grid's origin up to a
 * multiple of the spacing; WFormatter15 leaves them in place.
 */
#include <BvnMath/Rounding.h>
#include <QmkTxt/Frame.h>

#include "format/FormatterVersions.h"

namespace QmkTxt {

int32_t WFormatter::GetBaselineGridSpacing(const FRAMEDATA& frame) const
{
    return frame.GetBaselineGridSpacing();
}

// The early returns leave moved unwritten, so the caller must initialise it.
int32_t WFormatter::SnapToBaselineGrid(const FRAMEDATA& frame, int32_t y, BaselineGrid grid, bool* moved) const
{
    if (!grid.applies)
        return y;
    const int64_t spacing = GetBaselineGridSpacing(frame);
    if (spacing == 0 || frame.GetVJustify() != TXT_VJustify::Top)
        return y;

    // A baseline that lies on the grid already also moves, by a whole step.
    const int64_t frameY = BvnMath::TruncateToInt32(frame.GetTransfo().ty);
    // With a spacing of 10, depths 20 and 24 both become 30; a baseline above the origin drops to
    // it.
    const int64_t depth = grid.origin - (y + frameY);
    const int64_t snappedDepth = depth < 0 ? 0 : depth - depth % spacing + spacing;
    const int32_t snapped = BvnMath::ClampToInt32(grid.origin - snappedDepth - frameY);
    if (moved)
        *moved = snapped != y;
    return snapped;
}

int32_t WFormatter15::SnapToBaselineGrid(const FRAMEDATA&, int32_t y, BaselineGrid, bool* moved) const
{
    if (moved)
        *moved = false;
    return y;
}

} // namespace QmkTxt
