// A line's clusters become runs, and its runs get their decorators.

#include <algorithm>

#include "chars/Character.h"
#include "core/Paragraph.h"
#include "core/Preferences.h"
#include "format/Line.h"
#include "glyphs/Decorators.h"
#include "glyphs/GlyphCluster.h"
#include "glyphs/GlyphClusterFontInfo.h"
#include "glyphs/GlyphClusterList.h"
#include "glyphs/GlyphRun.h"
#include "glyphs/GlyphRunAttributes.h"

namespace {

// A field adds a decorator only when its value lies from Thin to DoubleThinWords.
void AddStrokes(WRunDecoratorArray& strokes, const std::shared_ptr<WGlyphRun>& run, FONTSTYLE style)
{
    const std::pair<StrokePosition, StrokeKind> fields[] = {
        {StrokePosition::Underline, static_cast<StrokeKind>(style.underline)},
        {StrokePosition::Overline, static_cast<StrokeKind>(style.overline)},
        {StrokePosition::Strikeline, static_cast<StrokeKind>(style.strikeOut)},
    };
    for (const auto& [position, kind] : fields) {
        if (kind >= StrokeKind::Thin && kind <= StrokeKind::DoubleThinWords)
            strokes.Add(MakeStrokeDecorator(run, position, kind));
    }
}

// Neither this nor the decorators need a run's attributes, which are made when something asks for them.
LinePasses PassesOf(const WRunArray& runs)
{
    // Each run is judged by its first character alone, and one without a character adds nothing.
    // The flags are only ever set, so one run that needs a pass switches it on for the whole line.
    LinePasses passes;
    for (const std::shared_ptr<WGlyphRun>& run : runs.All()) {
        const CHARACTER* first = run->GetFirstCharacter();
        if (!first)
            continue;
        const RunPaint paint = RunPaint::Of(*first);
        if (paint.fill && paint.fill->type != PlmFillType::None)
            passes.fill = true;
        if (paint.outline && !paint.outline->IsNone())
            (paint.outline->behindFill ? passes.outlineBehindFill : passes.outlineOverFill) = true;
        if (paint.backFill)
            passes.characterBackground = true;
    }
    return passes;
}

} // namespace

std::shared_ptr<WGlyphClusterList> WLine::MakeGlyphClusterList(WLine* owner)
{
    return std::make_shared<WGlyphClusterList>(owner);
}

// Clusters are taken in list order and offered to the current run; one that it refuses starts the
// next run. A line that has runs is left as it is.
void WLine::BuildGlyphRuns()
{
    if (!m_runs.IsEmpty() || !m_clusters)
        return;

    const std::shared_ptr<const ClusterEntries> entries = m_clusters->ShareEntries();
    std::shared_ptr<WGlyphRun> run;
    std::optional<FONTSTYLE> style;
    int64_t offset = 0;
    for (size_t i = 0; entries && i < entries->size(); ++i) {
        WGlyphCluster* cluster = (*entries)[i].get();
        // A cluster without a character joins no run, and its advance does not move the runs after
        // it.
        if (!cluster || !cluster->GetFirstCharacter())
            continue;
        if (!run || !run->AddCluster(style, entries, i)) {
            if (run)
                run->FinishExtents();
            // The count is read before the run is added, so it is the run's own index. With
            // advances 500 and 300 in the first run, the second gets offset 800 and index 1.
            const WGlyphRun::Place place{m_origin, BvnMath::ClampToInt32(offset), m_runs.GetCount()};
            style = cluster->GetFirstCharacter()->GetFontStyle(LookMode::Shown);
            run = std::make_shared<WGlyphRun>(&_Paragraph(), this, place);
            // WRunArray::Add compares first clusters, so the run must take this one before it
            // joins the array.
            run->AddCluster(style, entries, i);
            m_runs.Add(run);
        }
        cluster->SetRun(run);
        offset += cluster->GetAdvance();
    }
    if (run)
        run->FinishExtents();
}

bool WLine::HasDecorators() const
{
    // Each run has its selection decorator, made or not.
    return !m_runs.IsEmpty() || !std::ranges::all_of(m_decorators, &WRunDecoratorArray::IsEmpty);
}

const WRunDecoratorArray& WLine::PerRunDecorators(DecoratorList list) const
{
    // All three lists are made at the first request for any list. A line without runs leaves the
    // flag unset, so an early request does not keep them empty later.
    if (!m_perRunDecoratorsMade && !m_runs.IsEmpty()) {
        m_perRunDecoratorsMade = true;
        for (const std::shared_ptr<WGlyphRun>& run : m_runs.All()) {
            m_decorators[kSelection].Add(MakeSelectionDecorator(run));
            m_decorators[kSquiggles].Add(MakeSquiggleDecorator(run));
            m_decorators[kOpenTypePrompts].Add(MakeOpenTypePromptDecorator(run));
        }
        for (const DecoratorList made : {kSelection, kSquiggles, kOpenTypePrompts})
            std::ranges::for_each(m_decorators[made], &WRunDecorator::OnRunMoved);
    }
    return m_decorators[list];
}

void WLine::BuildRunDecorators()
{
    if (m_runDecoratorsBuilt)
        return;
    // An empty line stays unmarked, so its decorators can still be made once it has runs.
    m_runDecoratorsBuilt = !m_runs.IsEmpty();

    const bool showBoxes = TXTGetBBoxDecoratorPref().GetValue();
    for (const std::shared_ptr<WGlyphRun>& run : m_runs.All()) {
        if (const CHARACTER* first = run->GetFirstCharacter()) {
            if (RunPaint::Of(*first).backFill)
                m_decorators[kBackground].Add(MakeCharacterBackgroundDecorator(run));
            AddStrokes(m_decorators[kStrokes], run, run->GetFirstCluster()->GetFontInfo()->GetFontRecord().style);
        }
        if (showBoxes)
            m_decorators[kStrokes].Add(MakeRunBBoxDecorator(run));
    }
}

void WLine::BuildRunsAndDecorators()
{
    // Decorators and passes are read from the runs, so the runs come first. The assignment to
    // passes replaces the whole value, hence its decorators flag is set afterwards.
    BuildGlyphRuns();
    BuildRunDecorators();
    passes = PassesOf(m_runs);
    passes.decorators = HasDecorators();
    extents = {};
    for (const WRunDecoratorArray& decorators : m_decorators)
        std::ranges::for_each(decorators, &WRunDecorator::OnRunMoved);
}

void WLine::RebuildRuns()
{
    // BuildGlyphRuns returns at once while runs exist, so the old ones must go first.
    DropRuns();
    BuildRunsAndDecorators();
}

bool WLine::HitTest(POINT point, bool reversed, QmkTxt::CharHit& nearest) const
{
    bool hit = false;
    for (const std::shared_ptr<WGlyphRun>& run : m_runs.All())
        hit |= run->HitTestCluster(point, reversed, nearest);
    return hit;
}

bool WLine::EndsWithHyphen() const
{
    if (lastChar < 0 || !_Paragraph().HasCharacter(lastChar))
        return false;
    const WGlyphCluster* last = _Paragraph().Characters().GetAt(lastChar).GetGlyphCluster().get();
    const std::shared_ptr<WGlyphClusterList> list = last ? last->GetList() : nullptr;
    if (!list)
        return false;

    // The hyphen's cluster follows the last character's in reading direction: after index 4 that
    // is 5, or 3 for a right-to-left cluster. A dash that the list does not exclude gives false.
    const std::shared_ptr<WGlyphCluster> next = list->GetAt(list->IndexOf(last) + (last->IsRightToLeft() ? -1 : 1));
    return next && list->IsExcluded(next.get()) && next->GetFirstCharacter() &&
           next->GetFirstCharacter()->GetGlbChar() == GLBCHAR_NORM_DASH;
}
