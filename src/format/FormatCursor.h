#pragma once

// How a text is laid out:
//
//   FormatFrame.cpp             what is owed up to a frame; then what depends on a whole frame
//   VerticalLayout.cpp          vertical justification and automatic height, which lay a frame out again
//   FormatCursor.cpp            where a pass resumes, from the last valid line
//   LinePlacer.cpp              one line: kept, or carried down the columns and frames until it fits
//   RectangularLine.cpp         a line across a column
//   ShapedRow.cpp               the pieces that an outline leaves of a row
//   LineHeight.cpp              from one baseline to the next
//
// Between passes nothing is kept but the lines with their requests, and the index of the last valid one.

#include <array>
#include <cstdint>

#include <QmkTxt/Columns.h>

#include "format/Line.h"

/// What vertical justification adds in one column.
struct ColumnAdjust
{
    /// Above its first line.
    int32_t shift = 0;
    /// Between its lines.
    int32_t lineGap = 0;

    bool operator==(const ColumnAdjust&) const = default;
};
using ColumnAdjusts = std::array<ColumnAdjust, TXT_Columns::kMaxColumns>;

/// Where a formatting pass stands. It lives for that pass only.
struct FORMATDATA
{
    /// Where the next line starts.
    QmkTxt::CharIndex next{0, 0};
    /// Where it is tried first. The frame is one past the last when they are used up.
    int32_t frame = 0;
    int32_t column = 0;
    /// The baseline that it is measured from, unless it starts its column.
    int32_t curY = 0;

    /// For the frame that is being filled.
    ColumnAdjusts columnAdjust{};

    /// The text or the frames are used up.
    bool done = false;
    /// The position is out of date, and must be derived from the last valid line again.
    bool recalc = false;
    /// The pass starts before the line that was asked for.
    bool restartMoved = false;
    /// A line found no break, and none has been stored since.
    bool missedBreak = false;

    bool operator==(const FORMATDATA&) const = default;
};

struct FormatLineOptions
{
    /// A line that leaves its frame is not placed in the next by the same call.
    bool stopAtFrameEnd = false;
    /// A rectangular frame that is fitted to a curve takes its paragraph unwrapped.
    bool fitToCurve = false;
    /// The last frame may grow, if it has an automatic height.
    bool autoHeight = true;
    /// When given, learns whether the baseline grid moved the line.
    bool* snapped = nullptr;

    bool operator==(const FormatLineOptions&) const = default;
};

namespace QmkTxt {

/// It takes one line, however long it is.
bool EndsInEllipsis(const PARAGRAPH& paragraph);
/// Where the line after this one starts; the paragraph may be one past the last. Null stands for the top of the text.
CharIndex StartAfter(const TextImp& text, const WLine* line);
/// In a shaped frame a drop cap is a line of its own, and the rest of its row follows as the next.
bool IsLoneDropCap(const PARAGRAPH& paragraph, int32_t lastChar);
/// Of a paragraph's first line: how far down its drop cap reaches.
int32_t DropCapBottom(PARAGRAPH& paragraph, int32_t baseline, int32_t ascent);
int32_t BottomOf(const WLine& line);

/// At least 1.
int32_t ColumnCountOf(const FRAMEDATA& frame);
int32_t ColumnLeft(const WFrame& frame, int32_t column);
/// Of a rectangle or an outline; 0 for an empty outline.
int32_t TopOf(const FRAMEDATA& frame);
int32_t BottomOf(const FRAMEDATA& frame);
/// Moves a rectangle's bottom edge along its sides.
void SetBottomKeepingSlant(FRAMEDATA& frame, int32_t bottom);

} // namespace QmkTxt
