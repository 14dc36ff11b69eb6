#pragma once

#include <cstdint>

/// How far the caret moves, or what a click or a drag selects. The values are the host's.
enum class MOVEMENTTYPE : int32_t
{
    /// Extends the selection to a point, by character.
    ToPoint = 0,
    NextChar = 1,
    PrevChar = 2,
    /// Past the end of the word, with the spaces after it.
    NextWord = 3,
    /// To the start of the word, or of the one before when already there.
    PrevWord = 4,
    NextWordStart = 5,
    PrevWordStart = 6,
    /// Keeps the horizontal position.
    LineUp = 7,
    LineDown = 8,
    /// Of this paragraph, or of the one before when already there.
    ParagraphStart = 9,
    NextParagraph = 10,
    /// Visual in right-to-left text.
    LineStart = 11,
    /// As a unit to select: the whole paragraph.
    ParagraphEnd = 12,
    LineEnd = 13,
    SentenceStart = 14,
    SentenceEnd = 15,
    /// To the start of the column, or of the one before when already there.
    ColumnUp = 16,
    /// To the end of the column, then into the next.
    ColumnDown = 17,
    ColumnStart = 18,
    ColumnEnd = 19,
    TextStart = 20,
    TextEnd = 21,

    // Units to select
    Word = 22,
    Line = 23,
    Sentence = 24,
    /// While dragging.
    Paragraph = 25,
};

/// What a deletion takes out. The values are the host's.
enum class DELETIONTYPE : int32_t
{
    NextChar = 1,
    PrevChar = 2,
    NextWord = 3,
    PrevWord = 4,
    /// Nothing when nothing is selected.
    SelectionOnly = 5,
};
