#pragma once

#include <cstdint>

#include "format/LineFit.h"

namespace QmkTxt {

/// What a line leaves free of its segment.
struct LineIndents
{
    /// From the segment's start to the line's.
    int64_t left = 0;
    /// From the room that the line may fill to the segment's end.
    int64_t right = 0;
};

/// For the line that starts at `first`. They take in the offsets that the record holds for a drop cap.
LineIndents FindLineIndents(const WFormatter& formatter, const PARAGRAPH& paragraph, int32_t first,
                            const LineSegment& segment, const LINEFITDATA& fit);

/// Where the lines after the first of a list item start when its bullet hangs, its first line being indented that
/// far; 0 unless the bullet hangs.
int64_t FindHangingBulletIndent(const WFormatter& formatter, const PARAGRAPH& paragraph, int32_t firstLineIndent);

} // namespace QmkTxt
