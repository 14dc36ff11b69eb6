#include <algorithm>

#include "core/Paragraph.h"
#include "core/TextImp.h"
#include "format/Formatter.h"
#include "format/Line.h"
#include "glyphs/GlyphRun.h"

using QmkTxt::CharRange;
using QmkTxt::LineRange;
using QmkTxt::SimpleCharRange;

namespace {

/// Gathers the ranges of a paragraph one after the other. The latest stays open, and may still grow.
class RangeCollector
{
public:
    RangeCollector(std::vector<CharRange>& ranges, int32_t paragraph) : m_ranges(ranges), m_paragraph(paragraph) {}

    const SimpleCharRange& Open() const { return m_open; }

    void Add(const SimpleCharRange& characters, bool joinsOpen)
    {
        if (!joinsOpen)
            Close();
        if (m_open.IsEmpty())
            m_open = characters;
        else
            m_open.Set(std::min(m_open.first, characters.first), std::max(m_open.last, characters.last));
    }

    void Close()
    {
        if (!m_open.IsEmpty())
            m_ranges.emplace_back(m_paragraph, m_open);
        m_open.Invalidate();
    }

private:
    std::vector<CharRange>& m_ranges;
    int32_t m_paragraph;
    SimpleCharRange m_open;
};

void CollectRuns(const WLine& line, RangeCollector& collector)
{
    for (int32_t i = 0; i < line.GetRuns().GetCount(); ++i) {
        const WGlyphRun& run = line.GetRuns()._GetRun(i);
        if (const SimpleCharRange characters = run.GetCharRange(); !characters.IsEmpty())
            collector.Add(characters, i == 0 && run.ContinuesFromPrevious());
    }
}

} // namespace

void PARAGRAPH::GetRunRanges(std::vector<CharRange>& ranges) const
{
    RangeCollector collector(ranges, Index());
    if (LineRange lines; GetLineRange(lines)) {
        for (int32_t line = lines.first; line <= lines.last; ++line)
            CollectRuns(m_text->_Line(line), collector);
    }

    const QmkTxt::WFormatter& formatter = m_text->_Formatter();
    for (int32_t i = GetLastLaidOutChar() + 1; i < NumCharacters(); ++i) {
        const SimpleCharRange& open = collector.Open();
        const bool joins = !open.IsEmpty() && formatter.CanShareRun({}, GetCharacter(open.first), GetCharacter(i));
        collector.Add(SimpleCharRange(i), joins);
    }
    collector.Close();
}
