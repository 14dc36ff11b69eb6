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

/// How a change of case treats the characters. The values are the host's.
enum class TEXTCASE : int32_t
{
    /// The first character of each sentence upper case, the others lower case.
    Sentence = 0,
    Lower = 1,
    Upper = 2,
    /// The first character of each word upper case, the others lower case.
    Title = 3,
    /// A character that is its own lower-case form becomes upper case, any other lower case.
    Toggle = 4,
};

/// How the next occurrence of a string is looked for.
struct TXT_FindOptions
{
    /// Otherwise from the selection on, when there is one.
    bool fromStart = false;
    bool matchCase = false;
    /// Letters and digits of a text font may not touch the occurrence on either side.
    bool wholeWord = false;
    /// The search ends at the end of the text instead of going round to its other end.
    bool stopAtEnd = false;
    /// As stopAtEnd, and the selection is cleared there.
    bool clearAtEnd = false;
    bool forward = true;
};
