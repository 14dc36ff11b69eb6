/*
 * Takes a snapshot of the state a formatting walk starts from: the cursor, the options, counts of
 * the text and the first two lines past the valid ones. KnownWalk takes a fresh snapshot and
 * compares it with the one the text remembers, so that a walk with an already known end need not
 * be repeated. Equal snapshots are what allows that, so state that could change a walk has to be
 * compared here or make the text forget.
 */
#include "format/UnplacedLine.h"

#include "core/Paragraph.h"
#include "core/TextImp.h"
#include "format/LineArray.h"

namespace QmkTxt {

UnplacedLine::OwedLine UnplacedLine::LineAt(const TextImp& text, int32_t index)
{
    // With every line valid there is no owed line; the default, with paragraph -1, then stands for
    // its absence and equals another absence.
    if (index >= text._Lines().Count())
        return {};
    const WLine& line = text._Line(index);
    return {.paragraph = line.paragraphIndex,
            .lastChar = line.lastChar,
            .frame = line.frameIndex,
            .column = line.columnIndex,
            .request = line.GetRebreakType(),
            .brokenWidth = line.brokenWidth};
}

UnplacedLine::UnplacedLine(const TextImp& text, const FORMATDATA& cursor, const FormatLineOptions& options)
    : m_start(cursor),
      m_options(options),
      m_shape{.validLines = text.NumLines(),
              .lines = text._Lines().Count(),
              .frames = text.NumFrames(),
              .paragraphs = text.NumParagraphs(),
              .characters = cursor.next.paragraph < text.NumParagraphs()
                                ? text._Paragraph(cursor.next.paragraph).NumCharacters()
                                : 0,
              .editMode = text.GetEditMode(),
              .owed = LineAt(text, text.NumLines()),
              .following = LineAt(text, text.NextLine(text.NumLines()))},
      m_outcome(cursor)
{}

bool UnplacedLine::MayBeRemembered(const TextImp& text, const FORMATDATA& cursor, const FormatLineOptions& options)
{
    // Artistic text has one frame, which it reshapes as it goes; the baseline grid's answer is the caller's to see;
    // characters that come from a curve lose its shifts on the way.
    return !text.IsArtisticText() && !options.snapped && cursor.next.paragraph < text.NumParagraphs() &&
           !text._Paragraph(cursor.next.paragraph).Characters().HasFittedKernInfo();
}

bool UnplacedLine::Matches(const UnplacedLine& other) const
{
    return m_start == other.m_start && m_options == other.m_options && m_shape == other.m_shape;
}

const UnplacedLine* KnownWalk(const TextImp& text, const FORMATDATA& cursor, const FormatLineOptions& options)
{
    const UnplacedLine* known = text.KnownUnplacedLine();
    // Eligibility is tested before a snapshot is built, which spares that work. The pointer
    // returned is the text's own, not a copy.
    return known && UnplacedLine::MayBeRemembered(text, cursor, options) &&
                   known->Matches(UnplacedLine(text, cursor, options))
               ? known
               : nullptr;
}

} // namespace QmkTxt
