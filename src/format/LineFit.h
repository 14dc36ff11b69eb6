#pragma once

#include <algorithm>
#include <cstdint>

#include <QmkTxt/ParagraphStyle.h>

#include "chars/CharacterArray.h"
#include "format/Formatter.h"
#include "format/Line.h"

// What the format loop, line fitting and alignment hand to one another.

/// The line that is being fitted. The format loop prepares it, and copies the results into its WLine.
struct LINEFITDATA : QmkTxt::TrialLine
{
    /// A result, unless `keepEnd` is set.
    int32_t lastChar = QmkTxt::kNoIndex;
    int32_t totalWidth = 0;
    /// From the first visible cluster to the last.
    int32_t coreWidth = 0;
    /// From the start of the segment to the line's origin. Fitting adds indents and alignment to what it is given.
    int32_t leftOffset = 0;
    LineJustification justification;

    /// Within its paragraph, from 0.
    int32_t lineNumber = 0;
    /// Room that is kept free once the indents are taken. It moves the line to the right as well.
    int32_t rightOffset = 0;
    bool besideCap = false;
    /// The line is only placed anew: it ends at `lastChar`.
    bool keepEnd = false;
};

namespace QmkTxt {

inline constexpr int32_t kMaxLineWidth = 0x1FFFFFFF;

/// The most glyphs that fitting adds to one cluster: leaders to a tab, kashidas to a letter. At a legible size that many
/// reach far beyond a page, and a stop or a frame set far out must not fill memory with them.
inline constexpr int32_t kMaxAddedGlyphs = 65536;

/// A sum of advances, as a width that may be handed out.
constexpr int32_t CapLineWidth(int64_t sum)
{
    return static_cast<int32_t>(std::clamp<int64_t>(sum, -kMaxLineWidth, kMaxLineWidth));
}

constexpr bool IsFullJustification(TXT_Justify justify)
{
    return justify == TXT_Justify::Full || justify == TXT_Justify::ForcedFull;
}

/// The shared attributes where they are in force and use any of these settings, else the paragraph's own.
const TXT_Attributes& StyleInForce(const PARAGRAPH& paragraph, ParagraphUseFlags settings);

/// The stretch of a row that is free for one line.
struct LineSegment
{
    int32_t width = 0;
    /// Indents apply only at those of its ends that lie on the edge of the column.
    bool leftEdge = true;
    bool rightEdge = true;
    /// The text follows a curve, and is neither wrapped nor aligned.
    bool fitted = false;
    /// From the start of the column to that of the segment.
    int32_t tabOrigin = 0;
};

/// Where a segment lies in relation to its paragraph's drop cap.
struct SegmentPlace
{
    /// In the frame and column of the drop cap.
    bool sameColumn = true;
    int32_t x = 0;
    int32_t width = 0;
    /// Read in shaped frames only.
    int32_t y = 0;
};

/// How far a line can reach.
struct LineReach
{
    /// Before the line's first character when nothing fits.
    int32_t lastChar = kNoIndex;
    int32_t totalWidth = 0;
    bool metTab = false;
};

/// In list order: in a right-to-left line the blanks at its end are the leading ones.
struct LineWidths
{
    int32_t total = 0;
    int32_t core = 0;
    int32_t leading = 0;
    int32_t trailing = 0;
};

/// A line whose end is chosen, and the room that it is aligned in.
struct MeasuredLine
{
    CharSpan chars;
    /// Leaves out the blanks at the end, but never the line's first character.
    int32_t lastVisible = kNoIndex;
    LineWidths widths;
    /// The segment's width, and what the indents leave of it.
    int32_t fullWidth = 0;
    int32_t available = 0;
    /// Negative only where artistic text is placed around its anchor.
    int32_t free = 0;
};

struct AlignOffset
{
    int32_t offset = 0;
    /// The line is to be fitted again, in a width that is less by this much; 0 when it may stay.
    int32_t refitLess = 0;
};

/// What a cluster of a finished line needs to know for its leader and its vertical shift.
struct ClusterPlace
{
    int32_t pen = 0;
    /// Of the line, in the pen's terms. A right-to-left line counts its tab stops back from there.
    int32_t rightEnd = 0;
    /// Of the line, in vertical text.
    AscentDescent lineExtent;
    int32_t typeSize = 0;
    FONTSTYLE fontStyle;
};

/// A paragraph's spacing settings, looked up once for a walk over its characters.
struct SpacingRules
{
    explicit SpacingRules(const PARAGRAPH& spaced);
    /// Those that the trials of one line share: the paragraph's style stays as it is while its line is tried out.
    static const SpacingRules& Of(TrialLine& trial, const PARAGRAPH& spaced);

    const PARAGRAPH& paragraph;
    bool rightToLeft = false;
    /// Korean users space East-Asian characters as any others.
    bool tellsFarEastApart = true;
    /// In millionths of a space.
    int32_t interWord = 0;
    int32_t interChar = 0;
    int32_t interLanguage = 0;
};

/// Which of those apply between two neighbours.
struct CharPairClass
{
    bool wordSpace = false;
    bool letterSpace = false;
    /// Where the script changes, the East-Asian one of the two: the gap is measured in its font.
    const CHARACTER* languageChange = nullptr;
};

} // namespace QmkTxt
