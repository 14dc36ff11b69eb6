/*
 * Holds a line's runs, links each to the next one whose first cluster compares alike, and applies
 * a pending move when they are read.
 */
#include "glyphs/RunArray.h"

#include <algorithm>
#include <ranges>

#include "glyphs/GlyphRun.h"

WRunArray WRunArray::Duplicate(BvnUtl::IDuplicationContext& context) const
{
    WRunArray copy = *this;
    for (std::shared_ptr<WGlyphRun>& run : copy.m_runs)
        run = context.FindOrDuplicateMappedPtrInstance(run);
    return copy;
}

const IBvnGlyphRun& WRunArray::GetRun(int32_t index) const
{
    return _GetRun(index);
}

void WRunArray::Add(std::shared_ptr<WGlyphRun> run)
{
    const auto earlier = All() | std::views::reverse;
    const auto alike =
        std::ranges::find_if(earlier, [&](const auto& other) { return other->CompareFirstCluster(*run); });
    // When run 2 is like run 0 but not run 1, entry 0 becomes 2.
    if (alike != earlier.end())
        m_continuations[earlier.end() - alike - 1] = GetCount();

    m_runs.push_back(std::move(run));
    m_continuations.push_back(QmkTxt::kNoIndex);
}

void WRunArray::ApplyPendingOrigin() const
{
    // All() calls this only with a pending y; without a pending x each run keeps its own.
    for (const std::shared_ptr<WGlyphRun>& run : m_runs)
        run->SetOrigin({m_pendingX.value_or(run->GetOrigin().x), *m_pendingY});
    m_pendingX.reset();
    m_pendingY.reset();
}
