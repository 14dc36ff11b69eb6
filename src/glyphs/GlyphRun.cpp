// What a run holds, and how it stands to other runs. Its geometry is in RunGeometry.cpp.

#include "glyphs/GlyphRun.h"

#include <algorithm>
#include <utility>

#include "chars/Character.h"
#include "core/Paragraph.h"
#include "core/StreamInfo.h"
#include "core/TextImp.h"
#include "format/Formatter.h"
#include "format/Line.h"
#include "glyphs/GlyphCluster.h"
#include "glyphs/GlyphClusterFontInfo.h"
#include "glyphs/GlyphClusterList.h"
#include "glyphs/GlyphRunAttributes.h"

using QmkTxt::SimpleCharFloatRange;
using QmkTxt::SimpleCharRange;

namespace {

// What the run check reads of a character itself rather than of its style entry: its kind, its direction and whether
// it stands for a glyph. Effects (the case of each character) and fitted text (an angle for each) are left out here.
bool HoldsAlikeOfItsOwn(const CHARACTER& a, const CHARACTER& b)
{
    return a.Kind() == b.Kind() && a.IsRTL() == b.IsRTL() &&
           a.GetGlbChar().IsGlyphIndex() == b.GetGlbChar().IsGlyphIndex();
}

// A cluster with a character that is not in the text has -1 as its last index, and follows nothing.
bool FollowsInText(WGlyphRun::TextEnds earlier, WGlyphRun::TextEnds later)
{
    return earlier.last >= 0 && later.first == earlier.last + 1 && later.last >= 0;
}

SimpleCharFloatRange RangeOfEnds(const WGlyphRun& run, Excluded excluded)
{
    SimpleCharFloatRange range(std::numeric_limits<int32_t>::max(), QmkTxt::kNoIndex);
    for (const WGlyphCluster* cluster : {run.GetFirstCluster(), run.GetLastCluster()}) {
        if (!cluster || (excluded == Excluded::Skip && cluster->IsExcluded()))
            continue;
        for (int32_t i = 0; i < cluster->GetCharacterCount(); ++i) {
            const double index = cluster->GetCharIndexAsDouble(i);
            range.Set(std::min(range.first, index), std::max(range.last, index));
        }
    }
    return range;
}

SimpleCharFloatRange ClipToSelection(SimpleCharFloatRange range, const PARAGRAPH& paragraph)
{
    if (range.IsEmpty())
        return range;
    const SELECTION& selection = paragraph._GetText().GetStreamInfo().selection;
    const CharInterval selected = paragraph.GetSelectedRange();
    const SimpleCharRange highlighted(selected.start, selection.IsSelectedNext() ? selected.end : selected.end - 1);
    if (selection.IsSelectionEmpty() ||
        !SimpleCharFloatRange::Intersect(range, range, SimpleCharFloatRange(highlighted)))
        range.Invalidate();
    return range;
}

SimpleCharFloatRange RangeOf(const WGlyphRun& run, Excluded excluded, RunPart part)
{
    const SimpleCharFloatRange range = RangeOfEnds(run, excluded);
    return part == RunPart::Selected ? ClipToSelection(range, run.GetParagraph()) : range;
}

bool IsShownInText(const CHARACTER* character)
{
    return character && character->GetGlyphCluster() && !character->GetGlyphCluster()->IsExcluded();
}

} // namespace

WGlyphRun::TextEnds WGlyphRun::EndsOf(const WGlyphCluster& cluster)
{
    // Nearly every cluster shows one character, whose index is then both its first and its last.
    if (cluster.GetCharacterCount() == 1) {
        const int32_t index = cluster.GetFirstCharacter()->GetIndex();
        return {index, index};
    }
    return {cluster.GetFirstCharIndex(), cluster.GetLastCharIndex()};
}

WGlyphRun::~WGlyphRun()
{
    for (const std::shared_ptr<WGlyphCluster>& cluster : Clusters()) {
        if (cluster)
            cluster->ForgetRun(this);
    }
}

// ---- Copies

std::shared_ptr<BvnUtl::IDuplicatable> WGlyphRun::DuplicatePtr(BvnUtl::IDuplicationContext* context) const
{
    auto copy = std::make_shared<WGlyphRun>(context->FindMappedInstance(m_paragraph), nullptr, m_place);
    MapAndCopyTo(copy, context);
    for (const std::shared_ptr<WGlyphCluster>& cluster : copy->Clusters())
        cluster->SetRun(copy);
    return copy;
}

void WGlyphRun::CopyTo(IDuplicatable& target, BvnUtl::IDuplicationContext* context) const
{
    auto& copy = dynamic_cast<WGlyphRun&>(target);
    copy.m_line = context->FindMappedInstance(m_line);
    copy.m_extents = m_extents;
    copy.m_updateBox = m_updateBox;
    copy.m_multiColorBullet = m_multiColorBullet;
    copy.m_dropCap = m_dropCap;
    copy.m_closed = m_closed;
    copy.m_lastEnds = m_lastEnds;
    copy.m_own = std::make_shared<ClusterEntries>();
    copy.m_own->reserve(m_count);
    for (const std::shared_ptr<WGlyphCluster>& cluster : Clusters())
        copy.m_own->push_back(context->FindOrDuplicateMappedPtrInstance(cluster));
    copy.m_entries = copy.m_own;
    copy.m_first = 0;
    copy.m_count = copy.m_own->size();
}

// ---- Clusters

bool WGlyphRun::AddCluster(const std::optional<FONTSTYLE>& style, const std::shared_ptr<const ClusterEntries>& entries,
                           size_t index)
{
    const WGlyphCluster& cluster = *(*entries)[index];
    const bool isFirst = m_count == 0;
    // Worked out once for each cluster: the next one is checked against the last one's ends.
    const TextEnds ends = EndsOf(cluster);
    if (!isFirst && !IsContinuedBy(style, cluster, ends))
        return false;

    Take(entries, index);
    m_lastEnds = ends;
    if (!isFirst) {
        if (!m_extentsOwed)
            ExtendExtents(cluster, 0);
        return true;
    }
    if (cluster.GetFirstCharacter())
        TakeKindFrom(*cluster.GetFirstCharacter());
    // Nearly every run is prose, unturned and behind a cluster that moves the pen: its clusters' rectangles are summed
    // once the run is whole, which spares clamping them one by one.
    const int32_t angle = cluster.GetAngle();
    m_extentsOwed = angle == 0 && !m_dropCap && cluster.GetAdvance() != 0;
    if (!m_extentsOwed)
        ExtendExtents(cluster, angle);
    return true;
}

void WGlyphRun::FinishExtents()
{
    if (!std::exchange(m_extentsOwed, false) || SumExtents())
        return;
    for (const std::shared_ptr<WGlyphCluster>& cluster : Clusters())
        ExtendExtents(*cluster, 0);
}

void WGlyphRun::Take(const std::shared_ptr<const ClusterEntries>& entries, size_t index)
{
    if (!m_own && m_count == 0) {
        m_entries = entries;
        m_first = index;
        m_count = 1;
        return;
    }
    if (!m_own && entries == m_entries && index == m_first + m_count) {
        ++m_count;
        return;
    }
    // An entry that does not follow the last one taken: the run keeps its clusters itself from now on.
    if (!m_own) {
        const std::span<const std::shared_ptr<WGlyphCluster>> taken = Clusters();
        m_own = std::make_shared<ClusterEntries>(taken.begin(), taken.end());
        m_entries = m_own;
        m_first = 0;
    }
    m_own->push_back((*entries)[index]);
    m_count = m_own->size();
}

void WGlyphRun::TakeKindFrom(const CHARACTER& first)
{
    m_multiColorBullet =
        first.IsBullet() && m_paragraph->GetAttributes().GetBulletMultiColor(m_paragraph->GetLevelIndent());
    m_dropCap = first.IsDropCap();
    m_closed = m_multiColorBullet || m_dropCap;
}

bool WGlyphRun::IsContinuedBy(const std::optional<FONTSTYLE>& style, const WGlyphCluster& cluster,
                              TextEnds ends) const
{
    const CHARACTER* first = GetFirstCharacter();
    const CHARACTER* next = cluster.GetFirstCharacter();
    if (m_closed || !first || !next || cluster.GetDirection() != Clusters().front()->GetDirection())
        return false;

    const WGlyphCluster& last = *Clusters().back();
    const CHARACTER* previous = last.GetFirstCharacter();
    const bool onTakenEntry = previous && next->HasSameStyle(*previous);
    // A style gives all characters of its entry one angle, and the run took the last one unturned; only fitted text
    // turns characters one by one.
    const bool surelyUnturned = onTakenEntry && m_count > 1 && !next->GetContainer()->HasFittedKernInfo();
    if (!(cluster.IsRightToLeft() ? FollowsInText(ends, m_lastEnds) : FollowsInText(m_lastEnds, ends)) ||
        (!surelyUnturned && cluster.GetAngle() != 0))
        return false;
    // The last cluster's character passed the whole check against the first, unless it lies in the first one's
    // cluster. A character on its entry that holds alike of its own gets the same answer, which spares the check for
    // nearly every cluster of plain prose.
    const bool passedCheck = surelyUnturned && previous->GetGlyphCluster() != first->GetGlyphCluster();
    if (passedCheck && style && style->effect == EFFECT::None && HoldsAlikeOfItsOwn(*previous, *next))
        return true;
    // The last cluster's character already shares the run's features, and so does any character on its entry. Asking
    // again would compare the whole feature catalogue twice for every typed character that follows older text.
    const auto& formatter = m_paragraph->_GetText()._Formatter();
    return onTakenEntry ? formatter.SameRunAttributes(style, *first, *next)
                        : formatter.CanShareRunWithFeatures(style, *first, *next);
}

CHARACTER* WGlyphRun::GetFirstCharacter() const
{
    return m_count == 0 ? nullptr : Clusters().front()->GetFirstCharacter();
}

SimpleCharFloatRange WGlyphRun::GetCharFloatRange(RunPart part) const
{
    return RangeOf(*this, Excluded::Take, part);
}

SimpleCharRange WGlyphRun::GetCharRange(RunPart part) const
{
    return SimpleCharRange(RangeOf(*this, Excluded::Skip, part));
}

// ---- What it is

bool WGlyphRun::IsRightToLeft() const
{
    return m_count > 0 && Clusters().front()->IsRightToLeft();
}

bool WGlyphRun::IsEmbeddedGraphic() const
{
    return m_count == 1 && GetFirstCharacter() && GetFirstCharacter()->IsEmbeddedGraphic();
}

std::shared_ptr<IBvnGlyphRunAttributes> WGlyphRun::GetAttributes() const
{
    return MakeAttributes();
}

const std::shared_ptr<WBvnGlyphRunAttributes>& WGlyphRun::MakeAttributes() const
{
    if (const CHARACTER* first = GetFirstCharacter(); first && !m_attributes) {
        const WGlyphCluster& cluster = *Clusters().front();
        m_attributes = std::make_shared<WBvnGlyphRunAttributes>(*first, cluster.GetFontInfo(), cluster.GetAngle());
    }
    return m_attributes;
}

const std::vector<opentype_feature_record>& WGlyphRun::GetOpenTypeFeatureRecords() const
{
    if (const CHARACTER* first = GetFirstCharacter(); first && m_features.empty())
        m_features = first->GetOpenTypeFeatureRecords();
    return m_features;
}

const VariableAxisMap& WGlyphRun::GetVariableAxes() const
{
    static const VariableAxisMap none;
    return GetFirstCharacter() ? Clusters().front()->GetFontInfo()->GetVariableAxes() : none;
}

// ---- Other runs

bool WGlyphRun::CompareFirstCluster(const WGlyphRun& other) const
{
    const CHARACTER* own = GetFirstCharacter();
    const CHARACTER* others = other.GetFirstCharacter();
    return own && others && m_paragraph->_GetText()._Formatter().CanShareRunWithFeatures({}, *own, *others);
}

bool WGlyphRun::IsSameStyle(const WGlyphRun& other) const
{
    const CHARACTER* own = GetFirstCharacter();
    const CHARACTER* others = other.GetFirstCharacter();
    if (!own || !others)
        return false;
    const WFillHandle* a = own->GetHighlightFill();
    const WFillHandle* b = others->GetHighlightFill();
    return (a && b ? a->SameContentsAs(*b) : a == b) && own->HasSameFillAndOutline(*others);
}

bool WGlyphRun::HasSameCharacterStyle(const WGlyphRun* other) const
{
    return other && IsShownInText(GetFirstCharacter()) && IsShownInText(other->GetFirstCharacter()) &&
           m_paragraph->_GetText()._Formatter().SameFontForRun({}, *GetFirstCharacter(), *other->GetFirstCharacter());
}

std::shared_ptr<WGlyphRun> WGlyphRun::RunOfChar(int32_t index) const
{
    if (!m_line || m_line->IsEmptyParagraphLine() || !m_line->GetCharRange().InRange(index) ||
        !m_paragraph->HasCharacter(index))
        return nullptr;
    const std::shared_ptr<WGlyphCluster>& cluster = m_paragraph->Characters().GetAt(index).GetGlyphCluster();
    return cluster ? cluster->GetRun() : nullptr;
}

std::shared_ptr<WGlyphRun> WGlyphRun::GetNeighbourAfter() const
{
    return RunOfChar(GetCharRange().last + 1);
}

std::shared_ptr<WGlyphRun> WGlyphRun::GetNeighbourBefore() const
{
    return RunOfChar(GetCharRange().first - 1);
}
