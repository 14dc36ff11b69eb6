#pragma once

#include <cstdint>

#include <QmkTxt/FrameID.h>
#include <Windows/Types.h>

/// Where a laid-out line lies, in its frame's space, with y pointing up.
struct TXT_LinePosData
{
    int32_t left = 0;
    /// In a rectangular frame of paragraph text, the right side of the line's column.
    int32_t right = 0;
    int32_t bottom = 0;
    int32_t baseline = 0;
    int32_t top = 0;
    int32_t characters = 0;
    QmkTxt::FrameID frame;
};

/// What the text tool drags to stretch a frame.
enum class StretchKind : int32_t
{
    Top = 0,
    Bottom = 1,
    /// Of a column, or of the whole frame when its columns are equally wide.
    ColumnLeft = 2,
    ColumnRight = 3,
    /// The right side of the column, where its gutter starts.
    GutterStart = 4,
    /// The left side of the next column, where the gutter ends.
    GutterEnd = 5,
};

struct STRETCHINFO
{
    StretchKind kind = StretchKind::Top;
    /// Where the drag started and ended, in the document's space.
    POINT start;
    POINT end;
    QmkTxt::FrameID frame;
    int32_t column = 0;
};
