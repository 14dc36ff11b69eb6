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

/// What a frame handle stretches or squeezes when it changes the spacing of a whole frame.
enum class SPACINGTYPE : int32_t
{
    InterChar = 0,
    InterWord = 1,
    InterLine = 2,
    /// Before and after each paragraph.
    Paragraph = 3,
    InterCharAndWord = 4,
    ParagraphAndLine = 5,
    /// Between runs of different languages; only a paragraph changes it.
    InterLanguage = 6,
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
