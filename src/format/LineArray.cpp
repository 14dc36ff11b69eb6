/*
 * Keeps the lines of a text ordered by paragraph and finds those that hold a given character,
 * paragraph or frame. Paragraph lookups rest on a binary search over that order, which StoreLine
 * preserves as it puts newly built lines in place. Lines up to the stream's last valid one form a
 * prefix that CountValid measures; frame lookups search it by halves in the text's own array and
 * walk through the rest one by one. The rebuild methods use these lookups to choose the lines
 * whose runs are made again.
 */
#include "format/LineArray.h"

#include <algorithm>
#include <ranges>
#include <stdexcept>

#include "core/Paragraph.h"
#include "core/TextImp.h"

using namespace QmkTxt;

namespace {

/// The first index from `first` up to `end` for which `before` is false. It must hold for none after that one.
template <typename Predicate>
int32_t PartitionPoint(int32_t first, int32_t end, Predicate before)
{
    // A binary search, so few indexes are tested. Gives `end` if `before` holds throughout, and
    // needs `first` to be no greater than `end`.
    const auto indexes = std::views::iota(first, end);
    return first + static_cast<int32_t>(std::ranges::partition_point(indexes, before) - indexes.begin());
}

bool HasMarkedChar(const WLine& line)
{
    const PARAGRAPH& paragraph = line._Paragraph();
    for (int32_t i = line.GetFirstCharIndex(); i <= line.lastChar && paragraph.HasCharacter(i); ++i) {
        if (paragraph.GetCharacter(i).IsMarked())
            return true;
    }
    return false;
}

} // namespace

LINEARRAY::LINEARRAY(TextImp* text, const LINEARRAY& source, BvnUtl::IDuplicationContext& context, bool stateOnly)
    : m_text(text)
{
    AppendCopies(source, context, stateOnly);
}

void LINEARRAY::AssignFrom(const LINEARRAY& source, TextImp* text, BvnUtl::IDuplicationContext& context)
{
    // Going on would delete the very lines that are to be copied.
    if (&source == this)
        return;
    m_lines.DeleteAll();
    AppendCopies(source, context, false);
    m_text = text;
}

void LINEARRAY::AppendCopies(const LINEARRAY& source, BvnUtl::IDuplicationContext& context, bool stateOnly)
{
    for (const WLine& line : source)
        m_lines.InsertAt(Count(), this, line.DuplicateInto(context, stateOnly));
}

void LINEARRAY::SwapContents(LINEARRAY& other)
{
    std::swap(m_lines, other.m_lines);
    std::swap(m_text, other.m_text);
    // Each line keeps a plain pointer to its array, which after the swap would still name the
    // other one.
    for (LINEARRAY* array : {this, &other}) {
        for (WLine& line : *array)
            line.SetContainer(array);
    }
}

const IText& LINEARRAY::GetText() const
{
    return _GetText();
}

TextImp& LINEARRAY::_GetText() const
{
    if (!m_text)
        throw std::runtime_error("");
    return *m_text;
}

WLine& LINEARRAY::StoreLine(int32_t index, WLine& built)
{
    while (index < Count() && GetLine(index).paragraphIndex < built.paragraphIndex)
        RemoveLine(index);
    if (index == Count() || GetLine(index).paragraphIndex > built.paragraphIndex)
        m_lines.InsertAt(index, this, std::make_unique<WLine>());
    WLine& stored = GetLine(index);
    // Afterwards `built` has lost its cluster list, and the runs it still lists name the stored
    // line.
    stored.AssignFrom(built);
    return stored;
}

int32_t LINEARRAY::CountValid() const
{
    // lastValidLine is an index, so -1 gives 0 lines. The minimum matters when lines have been
    // removed: 7 with only 5 lines left gives 5.
    return std::min(Count(), _GetText().GetStreamInfo().lastValidLine + 1);
}

// Gives the paragraph's first line or, if it has none, the place where it would go. For lines of
// paragraphs 0, 0, 1, 3, paragraph 1 gives 2, paragraph 2 gives 3 and paragraph 4 gives 4, which
// is Count().
int32_t LINEARRAY::LowerBound(int32_t paragraph) const
{
    return PartitionPoint(0, Count(), [&](int32_t line) { return GetLine(line).paragraphIndex < paragraph; });
}

int32_t LINEARRAY::GetLineStartChar(int32_t line) const
{
    if (line < 0 || line >= Count())
        return kNoIndex;
    // If the line before ends at 11 in the same paragraph, this one starts at 12.
    const bool startsParagraph = line == 0 || GetLine(line - 1).paragraphIndex != GetLine(line).paragraphIndex;
    return startsParagraph ? 0 : GetLine(line - 1).lastChar + 1;
}

// For lines that end at 9, 19 and 25, character 12 gives the second. Character 40 lies past them
// all and gives the third, the paragraph's last. Empty only if the paragraph has no lines.
std::optional<int32_t> LINEARRAY::FindLineOfChar(CharIndex index) const
{
    // Lines that await layout need not be in the order of their characters, so a paragraph's are tried in turn.
    std::optional<int32_t> found;
    for (int32_t i = LowerBound(index.paragraph); i < Count() && GetLine(i).paragraphIndex == index.paragraph; ++i) {
        found = i;
        if (GetLine(i).lastChar >= index.character)
            break;
    }
    return found;
}

LineRange LINEARRAY::GetLineRange(const CharRange& range) const
{
    const std::optional<int32_t> first = FindLineOfChar(range.start);
    const std::optional<int32_t> last = FindLineOfChar(range.end);
    return first && last && *first <= *last ? LineRange(*first, *last) : LineRange();
}

std::optional<LineRange> LINEARRAY::GetLineRangeOfParagraph(int32_t paragraph) const
{
    const std::optional<int32_t> line = FindLineOfChar({paragraph, 0});
    return line ? GetParagraphLines(*line) : std::nullopt;
}

std::optional<LineRange> LINEARRAY::GetParagraphLines(int32_t line) const
{
    if (line < 0 || line >= CountValid())
        return std::nullopt;
    const int32_t paragraph = GetLine(line).paragraphIndex;
    return LineRange(LowerBound(paragraph), std::min(LowerBound(paragraph + 1), CountValid()) - 1);
}

std::optional<LineRange> LINEARRAY::GetFirstAndLastLinesInFrame(int32_t frame, LineScope scope) const
{
    const int32_t end = scope == LineScope::All ? Count() : CountValid();
    // The bound is tested before a line is read. A line marked RebreakAll ends the walks below.
    const auto isUsable = [&](int32_t i) { return i < end && GetLine(i).GetRebreakType() != REBREAKTYPE::RebreakAll; };
    const auto isInFrame = [&](int32_t i) { return GetLine(i).frameIndex == frame; };

    // Only the valid lines of a text are sure to be in the order of their frames.
    const int32_t ordered = m_text && &m_text->_Lines() == this ? CountValid() : 0;
    int32_t first = PartitionPoint(0, ordered, [&](int32_t i) { return GetLine(i).frameIndex < frame; });
    // The search stopped at a later frame, so no ordered line is in this one; the walk goes on
    // behind them.
    if (first < ordered && !isInFrame(first))
        first = ordered;
    while (isUsable(first) && !isInFrame(first))
        ++first;

    int32_t stop = PartitionPoint(first, std::max(first, ordered), isInFrame);
    while (isUsable(stop) && isInFrame(stop))
        ++stop;
    return stop > first ? std::optional(LineRange(first, stop - 1)) : std::nullopt;
}

std::optional<FrameContent> LINEARRAY::GetCharRangeOfFrame(int32_t frame, LineScope scope) const
{
    const std::optional<LineRange> lines = GetFirstAndLastLinesInFrame(frame, scope);
    return lines ? std::optional(ContentOf(*lines)) : std::nullopt;
}

FrameContent LINEARRAY::ContentOf(LineRange lines) const
{
    // Each end carries its own paragraph index, so the range may span paragraphs. Both lines must
    // exist.
    return {lines, {GetLine(lines.first).GetCharIndexRange().start, GetLine(lines.last).GetCharIndexRange().end}};
}

void LINEARRAY::RebuildLinesOfParagraph(int32_t paragraph, int32_t lastLine)
{
    // A paragraph without lines has equal bounds, so nothing is rebuilt. `lastLine` itself is
    // included.
    const int32_t end = LowerBound(paragraph + 1);
    for (int32_t line = LowerBound(paragraph); line < end && line <= lastLine; ++line)
        GetLine(line).RebuildRuns();
}

bool LINEARRAY::RebuildLinesOfFrame(int32_t frame, bool onlyMarked)
{
    const std::optional<LineRange> lines = GetFirstAndLastLinesInFrame(frame, LineScope::Valid);
    if (!lines)
        return false;
    for (int32_t line = lines->first; line <= lines->last; ++line) {
        if (!onlyMarked || HasMarkedChar(GetLine(line)))
            GetLine(line).RebuildRuns();
    }
    // Tells that the frame has valid lines, even if none was marked and so none rebuilt.
    return true;
}
