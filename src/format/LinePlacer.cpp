/*
 * Formats text one line or row at a time, reusing what is still valid. `FormatLine` first tries to
 * step over a valid row, then brings a stale cursor up to date, and only then lets a `LinePlacer`
 * try column after column and frame after frame. A line that fits is broken, stored and counted as
 * valid, after which the next line is told how much work it is owed and the cursor moves on. The
 * stored lines, their rebreak types and the index of the last valid line are the state that ties
 * these steps together. A walk that ran out of frames and changed nothing is remembered, so that
 * the same attempt need not be repeated.
 */
#include "format/LinePlacer.h"

#include <algorithm>

#include <BvnMath/Rounding.h>

#include "core/Paragraph.h"
#include "core/TextImp.h"
#include "core/TextInfo.h"
#include "format/LineArray.h"
#include "format/ShapedRow.h"
#include "format/UnplacedLine.h"
#include "format/fitpath/FitToPathImp.h"
#include "glyphs/GlyphCluster.h"
#include "glyphs/GlyphClusterList.h"

using namespace QmkTxt;
using BvnMath::ClampToInt32;

namespace {

const WLine* LastValidLine(const TextImp& text)
{
    return text.NumLines() > 0 ? &text._Line(text.NumLines() - 1) : nullptr;
}

/// As far as the line's indexes tell.
bool CanStartAt(const TextImp& text, const WLine& line, CharIndex start)
{
    // The paragraph index is checked before it is used for the lookup below.
    if (line.paragraphIndex != start.paragraph || start.paragraph >= text.NumParagraphs())
        return false;
    const PARAGRAPH& paragraph = text._Paragraph(start.paragraph);
    // With a start at 40, a line whose last character is 35 is refused, as it would end before it
    // began. An empty paragraph is exempt from that test.
    return paragraph.IsShaped() && line.lastChar < paragraph.NumCharacters() &&
           (line.lastChar >= start.character || paragraph.IsEmpty());
}

/// Counts the row after the last valid line as valid too, when nothing is owed to it.
bool StepOverValidRow(TextImp& text)
{
    const int32_t first = text.NumLines();
    if (first == text._Lines().Count() || text._Line(first).GetRebreakType() != REBREAKTYPE::Valid ||
        !CanStartAt(text, text._Line(first), StartAfter(text, LastValidLine(text))))
        return false;

    const int32_t end = text.NextLine(first);
    for (int32_t piece = first; piece < end; ++piece) {
        const WLine& line = text._Line(piece);
        if (line.GetRebreakType() != REBREAKTYPE::Valid || line.frameIndex >= text.NumFrames())
            return false;
    }
    text.GetStreamInfo().lastValidLine = end - 1;
    return true;
}

BaselineGrid AskForBaselineGrid(const TextImp& text, int32_t frame)
{
    TXT_BaselineGridRequest request{text.GetDocument(), text.GetFrameID(frame)};
    text.GetThreadInfo().AskHost(TXT_HostRequest::QueryBaselineGrid, &request);
    return {.origin = request.origin, .applies = request.applies};
}

void RaiseRequest(WLine& line, REBREAKTYPE request)
{
    // Relies on the order of the REBREAKTYPE values. A request is only ever raised, so a later,
    // weaker one cannot wipe out a stronger one still owed.
    if (request > line.GetRebreakType())
        line.SetRebreakType(request);
}

/// What an ellipsis stands for is on no line, and keeps nothing of the places it was tried in.
void HideCharsAfter(const PARAGRAPH& paragraph, int32_t lastShown)
{
    for (int32_t index = lastShown + 1; index < paragraph.NumCharacters(); ++index) {
        WGlyphCluster* cluster = paragraph.GetCharacter(index).GetGlyphCluster().get();
        // A cluster that begins at or before the last shown character is still partly visible and
        // keeps its place: with `lastShown` at 10, one over characters 9 to 11 is left alone.
        if (!cluster || cluster->GetFirstCharIndex() <= lastShown)
            continue;
        cluster->SetX(0);
        cluster->SetY(0);
        cluster->SetLeadingSpacing(0);
        cluster->SetTrailingSpacing(0);
        cluster->SetLeadingJustification(0);
        cluster->SetTrailingJustification(0);
    }
}

/// Carries the owed line down the frames, unless that is known to be in vain as the text and its frames now are.
bool PlaceOrRecall(TextImp& text, FORMATDATA& cursor, const FormatLineOptions& options)
{
    if (!UnplacedLine::MayBeRemembered(text, cursor, options))
        return LinePlacer(text, cursor, options).Place();
    if (const UnplacedLine* known = KnownWalk(text, cursor, options)) {
        cursor = known->Outcome();
        return true;
    }
    // The placer moves the cursor through a reference, so its starting state is copied first. The
    // same copy serves for the second snapshot after the walk.
    const FORMATDATA before = cursor;
    const UnplacedLine start(text, before, options);

    LinePlacer placer(text, cursor, options);
    const bool placed = placer.Place();
    // Whatever was remembered before is dropped, even if this walk turns out not to be worth
    // keeping.
    text.ForgetUnplacedLine();
    // Only a walk that found the lines as it left them is sure to leave them so again.
    const bool inVain =
        placed && cursor.done && cursor.frame == text.NumFrames() && text.NumLines() == start.ValidLines();
    if (inVain && !placer.ChangedAFrame() && UnplacedLine(text, before, options).Matches(start)) {
        auto walk = std::make_shared<UnplacedLine>(start);
        walk->SetOutcome(cursor);
        text.RememberUnplacedLine(std::move(walk));
    }
    return placed;
}

} // namespace

bool TextImp::FormatLine(FORMATDATA& cursor, const FormatLineOptions& options)
{
    if (StepOverValidRow(*this)) {
        // The cursor still stands before the row just stepped over, so the next call that has to
        // place a line must recalculate it.
        cursor.recalc = true;
        return true;
    }

    const WLine* previous = LastValidLine(*this);
    const bool stale = cursor.recalc || cursor.done || !_Paragraph(cursor.next.paragraph).IsShaped() ||
                       (previous && cursor.frame == previous->frameIndex && IsFrameFittedToACurve(cursor.frame));
    if (stale && !FormatRecalc(cursor))
        return false;
    // Recalculating may show that nothing is left to place, which is a success too.
    return cursor.done || PlaceOrRecall(*this, cursor, options);
}

namespace QmkTxt {

bool StillShowsCharsFrom(const TextImp& text, const WLine& line, CharIndex start)
{
    const WGlyphClusterList* clusters = line.GetGlyphClusterList().get();
    if (!CanStartAt(text, line, start) || !clusters || clusters->GetCount() == 0)
        return false;
    // The clusters' own character range is compared with the stored indexes. If two characters are
    // inserted ahead of a line over 40 to 58, its clusters cover 42 to 60 while `lastChar` still
    // says 58.
    return line._Paragraph().IsEmpty() ||
           (clusters->GetFirstCharIndex() == start.character && clusters->GetLastCharIndex() == line.lastChar);
}

LinePlacer::LineEnd::LineEnd(const WLine& line)
    : lastChar(line.paragraphIndex, line.lastChar),
      frame(line.frameIndex),
      column(line.columnIndex),
      origin(line.GetPosition()),
      descent(line.descent)
{}

// Paragraph, index and previous line are fixed here, so a placer serves for one line or row only.
// The options are a copy, which `Place` may change without the caller noticing.
LinePlacer::LinePlacer(TextImp& text, FORMATDATA& cursor, const FormatLineOptions& options)
    : m_text(text),
      m_formatter(text._Formatter()),
      m_cursor(cursor),
      m_options(options),
      m_paragraph(text._Paragraph(cursor.next.paragraph)),
      m_index(text.NumLines()),
      m_previous(LastValidLine(text))
{}

bool LinePlacer::Place()
{
    // The old end must be noted before anything is stored, because storing overwrites the line.
    // For a row it is the end of the last piece.
    std::optional<LineEnd> old;
    if (const WLine* existing = Existing()) {
        old.emplace(m_text._Line(m_text.NextLine(m_index) - 1));
        // RebreakAll is handed to the next line now, since this one becomes valid when stored. In
        // that way the request travels down the text line by line.
        if (existing->GetRebreakType() == REBREAKTYPE::RebreakAll && m_index + 1 < m_text._Lines().Count())
            m_text._Line(m_index + 1).SetRebreakType(REBREAKTYPE::RebreakAll);
    }

    for (;;) {
        const bool shaped = !Frame().IsRectangular();
        if (shaped && !Frame().GetPolygon().GetSimplePolypoly())
            return false;

        EnterColumn();
        m_work = REBREAKTYPE::Rebreak;
        m_broken = false;
        if (!shaped ? PlaceInRectangle() : ShapedRow(*this).Place()) {
            FinishAfter(old);
            return true;
        }

        // In a frame of two columns, a failure in column 0 leads to column 1, and a failure there
        // to column 0 of the next frame.
        if (++m_cursor.column < ColumnCountOf(Frame()))
            continue;
        ++m_cursor.frame;
        m_cursor.column = 0;
        m_cursor.columnAdjust = {};
        m_cursor.done = m_cursor.frame == m_text.NumFrames();
        // Returns true although the line has no place yet. It stays owed, filed under the frame
        // the cursor has reached.
        if (m_cursor.done || m_options.stopAtFrameEnd) {
            LeaveForNextFrame();
            return true;
        }
        // Once a shaped frame has been passed, this stays set for all frames tried after it.
        m_options.fitToCurve |= shaped;
        m_options.snapped = nullptr;
    }
}

WFrame& LinePlacer::Frame() const
{
    return m_text._Frame(m_cursor.frame);
}

WLine* LinePlacer::Existing() const
{
    return m_index < m_text._Lines().Count() ? &m_text._Line(m_index) : nullptr;
}

bool LinePlacer::StartsColumn() const
{
    // In artistic text only a change of column index counts; a new frame or a missing previous
    // line does not.
    if (m_previous && m_previous->columnIndex != m_cursor.column)
        return true;
    return !m_text.IsArtisticText() && (!m_previous || m_previous->frameIndex != m_cursor.frame);
}

bool LinePlacer::FollowsColumnBreak() const
{
    // Needs `m_line` to be addressed already, as `EnterColumn` does.
    return m_previous && m_previous->IsInSameColumn(m_line) &&
           m_previous->_Paragraph().GetGlbCharAt(m_previous->lastChar) == GLBCHAR_COLUMNBREAK;
}

void LinePlacer::EnterColumn()
{
    // Must come first, since the comparison with the previous line reads the frame and column set
    // here.
    Address(m_line);
    const ColumnAdjust adjust = m_cursor.columnAdjust[m_cursor.column];
    const bool continues = m_previous && m_previous->IsInSameColumn(m_line);
    // Y falls down the column. A continued column at 500 with a line gap of 20 starts at 480; a
    // fresh one with its top at 1000 and a shift of 30 starts at 970.
    m_cursor.curY =
        ClampToInt32(continues ? int64_t{m_cursor.curY} - adjust.lineGap : int64_t{TopOf(Frame())} - adjust.shift);
    m_grid = AskForBaselineGrid(m_text, m_cursor.frame);
}

/// Files the line under the frame that the cursor has moved on to, which need not exist, and leaves it owed.
void LinePlacer::LeaveForNextFrame()
{
    LINEARRAY& lines = m_text._Lines();
    if (!Existing()) {
        Address(m_line);
        // A line never broken has no end of its own, so it gets one within the paragraph and is
        // marked for breaking. One already broken only needs a new position.
        if (!m_broken)
            m_line.lastChar = std::min(m_cursor.next.character, m_paragraph.NumCharacters() - 1);
        lines.StoreLine(m_index, m_line).SetRebreakType(m_broken ? REBREAKTYPE::Reposition : REBREAKTYPE::Rebreak);
        return;
    }

    WLine& left = *Existing();
    left.frameIndex = m_cursor.frame;
    RaiseRequest(left, m_work);
    for (int32_t index = m_index + 1; index < lines.Count(); ++index) {
        WLine& later = lines.GetLine(index);
        // No later line may be filed under an earlier frame than this one. When this line goes to
        // frame 3, a later line in frame 2 moves to 3 and one in frame 5 stays.
        later.frameIndex = std::max(later.frameIndex, left.frameIndex);
        RaiseRequest(later, REBREAKTYPE::Reposition);
    }
}

void LinePlacer::FinishAfter(const std::optional<LineEnd>& old)
{
    LINEARRAY& lines = m_text._Lines();
    const int32_t next = m_text.NumLines();
    const WLine& placed = lines.GetLine(next - 1);
    m_cursor.next = StartAfter(m_text, &placed);

    if (next < lines.Count()) {
        // After a line that has only moved, the next keeps its characters. A drop cap bears on it either way.
        const LineEnd end(placed);
        WLine& following = lines.GetLine(next);
        following.continuesRow = false;
        // If the line used to end at character 57 and now ends at 60, the next must be broken
        // again. If it still ends at 57 but has moved, the next only needs repositioning. If
        // nothing differs, its request stays as it was, and a valid line can then be stepped over.
        if (!old || old->lastChar != end.lastChar || !StillShowsCharsFrom(m_text, following, m_cursor.next))
            RaiseRequest(following, REBREAKTYPE::Rebreak);
        else if (*old != end || m_paragraph.HasDropCap())
            RaiseRequest(following, REBREAKTYPE::Reposition);
    }

    if (EndsInEllipsis(m_paragraph))
        HideCharsAfter(m_paragraph, placed.lastChar);
    m_cursor.done = m_cursor.next.paragraph == m_text.NumParagraphs();
    // Lines beyond the end of the text are leftovers. They go only when the text is done, and from
    // the back.
    while (m_cursor.done && lines.Count() > next)
        lines.RemoveLine(lines.Count() - 1);
}

// What rectangular and shaped frames have in common

void LinePlacer::Address(WLine& line) const
{
    line.frameIndex = m_cursor.frame;
    line.columnIndex = m_cursor.column;
    line.paragraphIndex = m_cursor.next.paragraph;
    line.continuesRow = false;
}

int32_t LinePlacer::HeightOf(const WLine& line, bool legacyFirstLine) const
{
    return m_text.GetLineHeight(m_previous, line, legacyFirstLine);
}

int32_t LinePlacer::Snapped(int64_t y) const
{
    return m_formatter.SnapToBaselineGrid(Frame(), ClampToInt32(y), m_grid, m_options.snapped);
}

/// The paragraph's first line, when that has a drop cap and this is a later one.
const WLine* LinePlacer::DropCapLine() const
{
    if (m_cursor.next.character == 0 || !m_paragraph.HasDropCap() || m_text.IsArtisticText())
        return nullptr;
    // Relies on the line with the paragraph's first character being stored already, as this one
    // starts further on.
    return &m_text._Line(*m_text._Lines().FindLineOfChar({m_cursor.next.paragraph, 0}));
}

/// Narrows the place to what a drop cap leaves of it.
LINEFITDATA LinePlacer::PrepareFit(SegmentPlace& place) const
{
    LINEFITDATA fit;
    if (const WLine* capLine = DropCapLine()) {
        fit.lineNumber = m_index - capLine->GetIndex();
        place.sameColumn = capLine->IsInSameColumn(m_line);
        place.width = m_formatter.GetLineIndents(*capLine, place, fit);
    }
    return fit;
}

/// Gives the line its characters, clusters and metrics.
bool LinePlacer::Break(WLine& line, int32_t first, const LineSegment& segment, LINEFITDATA& fit) const
{
    const auto attempt = [&](LINEFITDATA& record) {
        // Each attempt gets a fresh cluster list, so the second one below does not build on the
        // first.
        line.SetGlyphClusterList(WLine::MakeGlyphClusterList(&line));
        record.clusters = line.GetGlyphClusterList();
        return m_formatter.BreakLine(m_paragraph, first, segment, record);
    };

    // Characters that come from a curve must lose the shifts it gave them before they are placed.
    if (m_paragraph.Characters().HasFittedKernInfo() && !Frame().IsFittedToPath()) {
        // The trial works on a copy, leaving `fit` as it was for the real break. It only finds how
        // far the shifts have to be cleared, and the second break then measures without them.
        LINEFITDATA trial = fit;
        if (!attempt(trial))
            return false;
        m_text.ImpFitToPath().ClearFittedTextKernInfo(line.paragraphIndex, first > 0 ? first : kNoIndex,
                                                      trial.lastChar);
    }
    if (!attempt(fit))
        return false;

    line.ClearLayout();
    line.lastChar = fit.lastChar;
    line.leftOffset = fit.leftOffset;
    line.justification = fit.justification;
    line.brokenWidth = segment.width;
    // The drop cap is left out, so that its height does not push this line away from the one
    // above.
    line.SetAscentDescent(m_paragraph.GetMaxAscentDescent(first, fit.lastChar, /*withDropCap=*/false));
    return true;
}

/// Makes a freshly broken line the last valid one.
void LinePlacer::Store(WLine& line)
{
    LINEARRAY& lines = m_text._Lines();
    // Later pieces of a row go after the last valid line, the first one to `m_index`. For a row
    // that starts at 5, the second piece goes to 6.
    const int32_t index = line.continuesRow ? m_text.NumLines() : m_index;
    // Lines of earlier paragraphs from here on are outdated, because the text has already moved
    // past them.
    while (index < lines.Count() && lines.GetLine(index).paragraphIndex < line.paragraphIndex)
        lines.RemoveLine(index);
    if (index < lines.Count() && lines.GetLine(index).paragraphIndex == line.paragraphIndex)
        RaiseRequest(lines.GetLine(index), REBREAKTYPE::Rebreak);

    line.SetRebreakType(REBREAKTYPE::Valid);
    WLine& stored = lines.StoreLine(index, line);
    // From here on the line is included in `NumLines`, on which the next piece of the row and
    // `FinishAfter` both depend.
    m_text.GetStreamInfo().lastValidLine = index;
    stored.BuildRunsAndDecorators();
}

} // namespace QmkTxt
