#pragma once

#include <cstdint>

#include <QmkTxt/EditMode.h>

#include "format/FormatCursor.h"

namespace QmkTxt {

/// A line that no frame from the cursor's on could take, and what decided that.
///
/// Text that overflows leaves its next line owed, so every pass starts over at that line and carries it down each
/// frame that is left; a text asked for its frames one by one would do that once for each. A walk that changed
/// nothing, neither the lines nor the cursor it started from, would change nothing again: while the text, its styles
/// and its frames stay as they are, the walk is taken as done. The text forgets it at every change that could give
/// the line a place.
class UnplacedLine
{
public:
    /// What a walk that starts at `cursor` depends on, as far as the text and the lines show it.
    UnplacedLine(const TextImp& text, const FORMATDATA& cursor, const FormatLineOptions& options);

    /// Whether a walk that started here may be remembered at all.
    static bool MayBeRemembered(const TextImp& text, const FORMATDATA& cursor, const FormatLineOptions& options);

    /// The cursor as the walk left it: past the last frame.
    const FORMATDATA& Outcome() const { return m_outcome; }
    void SetOutcome(const FORMATDATA& cursor) { m_outcome = cursor; }

    /// Of the text when the walk began.
    int32_t ValidLines() const { return m_shape.validLines; }

    /// The same start over the same lines. The outcome is not compared.
    bool Matches(const UnplacedLine& other) const;

private:
    /// The owed line, or the row it heads, as a walk leaves it.
    struct OwedLine
    {
        int32_t paragraph = -1;
        int32_t lastChar = -1;
        int32_t frame = -1;
        int32_t column = -1;
        REBREAKTYPE request = REBREAKTYPE::Valid;
        int32_t brokenWidth = 0;

        bool operator==(const OwedLine&) const = default;
    };
    static OwedLine LineAt(const TextImp& text, int32_t index);

    struct Shape
    {
        int32_t validLines = 0;
        int32_t lines = 0;
        int32_t frames = 0;
        int32_t paragraphs = 0;
        int32_t characters = 0;
        EditMode editMode = EditMode::None;
        OwedLine owed;
        /// The line after it, which a walk also marks.
        OwedLine following;

        bool operator==(const Shape&) const = default;
    };

    /// The cursor as the walk found it, and how it was asked to go.
    FORMATDATA m_start;
    FormatLineOptions m_options;
    Shape m_shape;
    FORMATDATA m_outcome;
};

/// What a walk from the cursor is known to come to; null when it must be taken.
const UnplacedLine* KnownWalk(const TextImp& text, const FORMATDATA& cursor, const FormatLineOptions& options);

} // namespace QmkTxt
