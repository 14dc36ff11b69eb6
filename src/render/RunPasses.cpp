// The passes over glyph runs and decorators.
//
// A pass groups the runs that share a style, so that the device sets up fill and outline once per group, and hands the
// runs that continue one another to the device in one call.

#include <algorithm>
#include <limits>

#include "core/TextImp.h"
#include "format/Line.h"
#include "glyphs/GlyphRun.h"
#include "render/RenderMgr.h"

using QmkTxt::IRenderDev;
using RenderType = IRenderDev::RenderType;

namespace {

/// What one call of DrawRunChars may take.
constexpr size_t kMaxRunsPerCall = std::numeric_limits<int16_t>::max();

} // namespace

// Adds the runs of a line as one unbroken block, in run order. RenderRunChain relies on this to
// find where a line begins: entry 7 holding run 2 means that the line starts at entry 5.
void RenderMgr::RunCursor::AppendLine(const WLine& line, int32_t lineIndex)
{
    for (int32_t run = 0; run < line.GetRuns().GetCount(); ++run)
        entries.push_back({lineIndex, run, false});
}

void RenderMgr::RunCursor::MarkDrawn(int32_t entry)
{
    entries[entry].drawn = true;
    // Entries are also marked out of order, so the index skips all that are done. With 1 and 2
    // already drawn, marking 0 moves it from 0 to 3.
    while (index < static_cast<int32_t>(entries.size()) && entries[index].drawn)
        ++index;
}

WGlyphRun& RenderMgr::RunOf(const RunCursor::Entry& entry) const
{
    return Line(entry.line).GetRuns()._GetRun(entry.run);
}

bool RenderMgr::PrepareRun(WGlyphRun& run) const
{
    // Comes before the visibility test, which is to see the whole run. A group's first run is
    // prepared by the pass, the group and the chain in turn, so this step must bear repeating.
    if (m_fullRender && !m_collectOnly)
        run.UnionBBoxWithExtent1();
    return m_collectOnly || run.IsVisibleIn(m_redraw);
}

void RenderMgr::AskWhetherInterrupted()
{
    // The device is asked first, so that the host is not troubled during a render that cannot be
    // broken off.
    if (m_device->IsInterruptable() && m_text->UserInterruptedDisplay())
        m_device->SetInterrupted();
}

bool RenderMgr::RenderRuns(const std::vector<int32_t>& lines, RenderType type)
{
    if (m_device->GetShouldCombineRunsAccrossLines())
        return RenderRunPassByParagraph(lines, type);

    bool succeeded = true;
    for (const int32_t line : lines) {
        if (m_device->WasInterrupted())
            break;
        // A new cursor for each line keeps groups and chains within that line.
        RunCursor cursor;
        cursor.AppendLine(Line(line), line);
        // The call is made whatever came before, so one failed line does not keep the next from
        // being drawn.
        succeeded &= RenderRunPass(cursor, type);
    }
    return succeeded;
}

bool RenderMgr::RenderRunPassByParagraph(const std::vector<int32_t>& lines, RenderType type)
{
    // In the order of the text, so that what overlaps is drawn the same way every time.
    std::map<int32_t, RunCursor> paragraphs;
    // Lines of one paragraph share a cursor, which is what lets a chain cross from one line to the
    // next.
    for (const int32_t line : lines)
        paragraphs[Line(line).paragraphIndex].AppendLine(Line(line), line);

    bool succeeded = true;
    for (auto& [paragraph, cursor] : paragraphs) {
        if (m_device->WasInterrupted())
            break;
        succeeded &= RenderRunPass(cursor, type);
    }
    return succeeded;
}

// Each turn opens a group on the first undrawn run and draws later runs of that style with it. The
// index must move on in every turn, or the loop would not end. An interruption ends the pass early
// but does not count as a failure.
bool RenderMgr::RenderRunPass(RunCursor& cursor, RenderType type)
{
    SortByStyle(cursor);
    bool succeeded = true;
    while (cursor.index < static_cast<int32_t>(cursor.entries.size()) && !m_device->WasInterrupted()) {
        const int32_t start = cursor.index;
        WGlyphRun& run = RunOf(cursor.entries[start]);
        cursor.groupRun = &run;

        if (PrepareRun(run)) {
            if (m_device->BeginFillOutlGroup(&run, type)) {
                const bool drawn = RenderRunGroup(cursor);
                // The group is closed even when drawing in it failed, so the closing call stands
                // before the test.
                succeeded &= m_device->EndFillOutlGroup(&run) && drawn;
            } else {
                // Only this run is given up. The next undrawn one tries a group of its own.
                succeeded = false;
            }
        }
        // A group that stopped short, or never began, still leaves its first run behind.
        if (cursor.index == start)
            cursor.MarkDrawn(start);
        AskWhetherInterrupted();
    }
    return succeeded;
}

void RenderMgr::SortByStyle(RunCursor& cursor) const
{
    cursor.styles.clear();
    cursor.styleOf.assign(cursor.entries.size(), 0);
    for (size_t entry = 0; entry < cursor.entries.size(); ++entry) {
        const WGlyphRun& run = RunOf(cursor.entries[entry]);
        // A paragraph has few styles, and the latest is the likeliest.
        auto style = std::ranges::find_if(cursor.styles.rbegin(), cursor.styles.rend(), [&](const auto& entries) {
            const WGlyphRun& first = RunOf(cursor.entries[entries.front()]);
            return &first == &run || run.IsSameStyle(first);
        });
        if (style == cursor.styles.rend()) {
            // Growing the vector can move its storage, so the iterator is taken anew.
            cursor.styles.emplace_back();
            style = cursor.styles.rbegin();
        }
        style->push_back(static_cast<int32_t>(entry));
        // Turns the reverse position into a forward index: of three styles, the latest lies 3
        // before the reverse end and gets index 2.
        cursor.styleOf[entry] = static_cast<int32_t>(std::distance(style, cursor.styles.rend()) - 1);
    }
}

bool RenderMgr::RenderRunGroup(RunCursor& cursor)
{
    const WGlyphRun& groupRun = *cursor.groupRun;
    const std::vector<int32_t>& style = cursor.styles[cursor.styleOf[cursor.index]];
    bool succeeded = true;
    // Chains mark entries further on and move the index, but the style's own list does not change,
    // so the iterator stays valid. After a failure the loop ends, and what is left undrawn goes to
    // a later group.
    for (auto at = std::ranges::lower_bound(style, cursor.index); at != style.end() && succeeded; ++at) {
        const int32_t entry = *at;
        if (cursor.entries[entry].drawn)
            continue;
        WGlyphRun& run = RunOf(cursor.entries[entry]);
        if (!PrepareRun(run)) {
            // Marked although nothing is drawn, since an unmarked entry would hold the index back.
            cursor.MarkDrawn(entry);
        } else if (&run == &groupRun || run.IsSameStyle(groupRun)) {
            const bool styled = m_device->SetFontStyle(&run);
            // The chain runs even when the style was refused, or the pass would never move on.
            succeeded = RenderRunChain(cursor, entry) && styled;
        }
    }
    return succeeded;
}

// Follows the text from the start entry: along the successors within a line, then to the first run
// of the next line if it belongs to the same paragraph and the cluster comparison agrees. Runs
// that are out of sight or whose layer is off are passed through and marked, but not handed to the
// device.
bool RenderMgr::RenderRunChain(RunCursor& cursor, int32_t start)
{
    std::vector<const IBvnGlyphRun*> chain;
    bool succeeded = true;
    try {
        const int32_t count = static_cast<int32_t>(cursor.entries.size());
        for (int32_t entry = start; entry < count && !cursor.entries[entry].drawn;) {
            const RunCursor::Entry here = cursor.entries[entry];
            WGlyphRun& run = RunOf(here);
            if (PrepareRun(run) && IsLayerEnabled(RenderLayer::Glyphs))
                chain.push_back(&run);
            cursor.MarkDrawn(entry);

            // Entries of a line are consecutive and in the order of its runs.
            const WLine& line = Line(here.line);
            const int32_t lineStart = entry - here.run;
            if (const int32_t next = line.GetRuns().GetRunValue(here.run); next >= 0) {
                entry = lineStart + next;
                continue;
            }
            entry = lineStart + line.GetRuns().GetCount();
            if (entry >= count)
                break;
            const RunCursor::Entry following = cursor.entries[entry];
            if (Line(following.line).paragraphIndex != line.paragraphIndex ||
                !run.CompareFirstCluster(RunOf(following)))
                break;
        }
    } catch (...) {
        // The runs gathered so far are still drawn below. They are already marked, so no later
        // group would pick them up.
        succeeded = false;
    }

    if (chain.empty())
        return succeeded;
    HideCaret();
    // The count is passed as 16 bits, so a long chain is split: 40000 runs go out as 32767 and
    // then 7233.
    for (size_t from = 0; from < chain.size(); from += kMaxRunsPerCall) {
        const size_t take = std::min(kMaxRunsPerCall, chain.size() - from);
        succeeded &= m_device->DrawRunChars(chain.data() + from, static_cast<int16_t>(take));
    }
    return succeeded;
}

bool RenderMgr::RenderDecorators(const std::vector<int32_t>& lines, const WRunDecoratorArray& (WLine::*list)() const)
{
    // Counts failures, where the run passes report success. Callers must not mix up the two
    // results.
    bool failed = false;
    for (const int32_t line : lines) {
        if (m_device->WasInterrupted())
            break;
        failed |= RenderDecorators((Line(line).*list)());
    }
    return failed;
}

bool RenderMgr::PrepareDecorator(WRunDecorator& decorator) const
{
    if (m_fullRender && !m_collectOnly)
        decorator.UnionBBox();
    return m_collectOnly || decorator.IsVisibleIn(m_redraw);
}

bool RenderMgr::RenderDecorators(const WRunDecoratorArray& list)
{
    bool failed = false;
    for (const std::shared_ptr<WRunDecorator>& decorator : list) {
        if (m_device->WasInterrupted())
            break;
        if (!PrepareDecorator(*decorator))
            continue;
        if (IsLayerEnabled(decorator->GetLayer())) {
            HideCaret();
            failed |= !decorator->Draw(*m_device);
        }
        AskWhetherInterrupted();
    }
    return failed;
}

bool RenderMgr::HasDrawableDecorator(const WRunDecoratorArray& list)
{
    bool drawable = false;
    for (const std::shared_ptr<WRunDecorator>& decorator : list) {
        if (m_device->WasInterrupted())
            break;
        // The loop does not stop at the first hit, and the preparation stands before the layer
        // test, because in a full render it also extends the box of each decorator.
        drawable |= PrepareDecorator(*decorator) && IsLayerEnabled(decorator->GetLayer());
    }
    return drawable;
}
