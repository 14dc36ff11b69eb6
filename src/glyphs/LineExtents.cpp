// What a line covers, and what of it must be drawn again.

#include <BvnMath/Rounding.h>

#include <algorithm>

#include "core/Paragraph.h"
#include "core/StreamInfo.h"
#include "core/TextImp.h"
#include "format/Line.h"
#include "glyphs/GlyphRun.h"

using BvnMath::ClampToInt32;
using QmkTxt::SimpleCharRange;

// `stored` has to refer to a member of this line's extents, not to a copy: ComputeExtents rewrites
// that member, and the return below then reads the new value through the reference.
RECT WLine::Extent(const RECT& stored, Measure measure)
{
    if (m_rebreak != REBREAKTYPE::Valid)
        return BvnMath::kEmptyRect;
    if (measure == Measure::IfNeeded && BvnMath::IsUnsetRect(stored))
        ComputeExtents();
    return stored;
}

RECT WLine::GetExtents(Measure measure)
{
    RECT all = Extent(extents.ink, measure);
    // The selection is added to the result only, never to the stored ink.
    if (m_rebreak == REBREAKTYPE::Valid && measure == Measure::IfNeeded)
        BvnMath::UnionRect(all, GetSelectionRect());
    return all;
}

int32_t WLine::GetWidth() const
{
    // Subtracted in 64 bits: from -2,000,000,000 to 2,000,000,000 is 4,000,000,000, which clamps
    // to 2,147,483,647 instead of overflowing.
    return BvnMath::IsValidRect(extents.cells) ? ClampToInt32(int64_t{extents.cells.right} - extents.cells.left) : 0;
}

RECT WLine::GetFullExtents() const
{
    RECT all = m_area;
    for (const std::shared_ptr<WGlyphRun>& run : m_runs.All())
        BvnMath::UnionRect(all, run->GetBBox());
    return all;
}

RECT WLine::GetSelectionRect() const
{
    RECT all = BvnMath::kEmptyRect;
    if (!HasText() || GetOwnerText().GetEditMode() == EditMode::None ||
        GetOwnerText().GetStreamInfo().selection.IsSelectionEmpty())
        return all;

    const CharInterval selected = _Paragraph().GetSelectedRange();
    // One shared character is enough to add the boxes of all runs, selected or not.
    if (SimpleCharRange common; SimpleCharRange::Intersect(common, {selected.start, selected.end}, GetCharRange())) {
        for (const std::shared_ptr<WGlyphRun>& run : m_runs.All())
            BvnMath::UnionRect(all, run->GetTransformedBBox());
    }
    return all;
}

void WLine::ComputeExtents()
{
    // Cleared first, so a line without text keeps no old extents; it adds nothing to the area
    // either.
    extents = {};
    if (!HasText())
        return;

    extents = MeasureDrawing();
    // Only valid ink is widened: a left of 100 with a leading overhang of 20 becomes 80.
    if (RECT& ink = extents.ink; BvnMath::IsValidRect(ink)) {
        ink.left = ClampToInt32(int64_t{ink.left} - leadingOverhang);
        ink.right = ClampToInt32(int64_t{ink.right} + trailingOverhang);
    }
    AddExtentsToArea();
}

void WLine::RecalculateExtents()
{
    // Runs go first, so that the line is not measured while they hold old extents.
    std::ranges::for_each(m_runs.All(), &WGlyphRun::ComputeExtents);
    ComputeExtents();
}

void WLine::ResetRunExtents(bool withSelection)
{
    m_area = BvnMath::kEmptyRect;
    std::ranges::for_each(m_runs.All(), &WGlyphRun::ResetBBox);
    for (const WRunDecoratorArray& decorators : m_decorators) {
        // Compared by address, to spare just the selection's decorators when their boxes must
        // survive.
        if (withSelection || &decorators != &m_decorators[kSelection])
            std::ranges::for_each(decorators, &WRunDecorator::ResetBBox);
    }
}

bool WLine::InvalidateRunsIn(const RECT& rect)
{
    bool any = false;
    for (const std::shared_ptr<WGlyphRun>& run : m_runs.All()) {
        // IntersectRect narrows `common` to the overlap: ink from 0 to 100 and a rect from 60 to
        // 200 give the run 60 to 100, while the line's area takes the whole rect.
        if (RECT common = run->GetExtent1(); BvnMath::IntersectRect(common, rect)) {
            run->UnionBBox(common);
            any = true;
        }
    }
    if (any)
        BvnMath::UnionRect(m_area, rect);
    return any;
}
