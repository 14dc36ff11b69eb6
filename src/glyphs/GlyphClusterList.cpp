/*
 * Keeps the clusters of a line in display order, in a vector that runs may share. Changes to the
 * entries go through Own, which copies a shared vector first; Clear instead drops a shared one.
 * Clusters are detached before their entries go, since DetachFrom reads them from the vector. The
 * logical ends are searched on demand and remembered as weak pointers.
 */
#include "glyphs/GlyphClusterList.h"

#include <algorithm>
#include <ranges>

#include "core/TextImp.h"
#include "format/Line.h"
#include "glyphs/GlyphCluster.h"

namespace {

std::shared_ptr<WGlyphCluster> FirstOf(const WGlyphClusterList& list, auto&& entries, Excluded excluded)
{
    // The caller may pass a reversed view, in which case the first match is the last cluster
    // shown.
    for (const std::shared_ptr<WGlyphCluster>& cluster : entries) {
        if (excluded == Excluded::Take || !list.IsExcluded(cluster.get()))
            return cluster;
    }
    return nullptr;
}

const WGlyphClusterList::Entries& NoEntries()
{
    // A static lets callers choose between this and the real entries by reference, without copying
    // a vector.
    static const WGlyphClusterList::Entries none;
    return none;
}

} // namespace

WGlyphClusterList::~WGlyphClusterList()
{
    DetachFrom(0);
}

void WGlyphClusterList::DetachFrom(size_t first)
{
    for (size_t i = first; i < static_cast<size_t>(GetCount()); ++i) {
        // A cluster that has moved on to another line is that line's business.
        if (const std::shared_ptr<WGlyphCluster>& cluster = (*m_entries)[i]; cluster && cluster->ListedIn() == this)
            cluster->SetList(nullptr);
    }
}

// Call this before every change and write through the result. If a run shares the vector, the use
// count is 2 or more: the list moves to a copy, and the run keeps the old entries.
WGlyphClusterList::Entries& WGlyphClusterList::Own()
{
    // Lists and runs belong to one text, which one thread at a time works on, so the count is exact here.
    if (!m_entries)
        m_entries = std::make_shared<Entries>();
    else if (m_entries.use_count() > 1)
        m_entries = std::make_shared<Entries>(*m_entries);
    return *m_entries;
}

std::shared_ptr<BvnUtl::IDuplicatable> WGlyphClusterList::DuplicatePtr(BvnUtl::IDuplicationContext* context) const
{
    return MapAndCopyTo(std::make_shared<WGlyphClusterList>(), context);
}

void WGlyphClusterList::CopyTo(IDuplicatable& target, BvnUtl::IDuplicationContext* context) const
{
    auto& copy = dynamic_cast<WGlyphClusterList&>(target);
    // IsExcluded compares pointers, so a cluster in both lists must become the same duplicate in
    // both; that is why both loops ask the same context.
    for (const std::shared_ptr<WGlyphCluster>& cluster : m_excluded)
        copy.AddExcluded(context->FindOrDuplicateMappedPtrInstance(cluster));
    for (const std::shared_ptr<WGlyphCluster>& cluster : m_entries ? *m_entries : NoEntries())
        copy.Append(context->FindOrDuplicateMappedPtrInstance(cluster));
}

std::shared_ptr<WGlyphCluster> WGlyphClusterList::GetFirstCluster(Excluded excluded) const
{
    return FirstOf(*this, m_entries ? *m_entries : NoEntries(), excluded);
}

std::shared_ptr<WGlyphCluster> WGlyphClusterList::GetLastCluster(Excluded excluded) const
{
    return FirstOf(*this, (m_entries ? *m_entries : NoEntries()) | std::views::reverse, excluded);
}

int32_t WGlyphClusterList::IndexOf(const WGlyphCluster* cluster) const
{
    if (GetCount() == 0)
        return 0;
    const Entries& entries = *m_entries;
    // Most questions are about the ends of a line.
    if (entries.size() > 1 && entries.back().get() == cluster)
        return GetCount() - 1;
    // A result of 0 means either the first entry or no match: in A, B, C, both A and an unlisted D
    // give 0.
    const auto found = std::ranges::find(entries, cluster, &std::shared_ptr<WGlyphCluster>::get);
    return found == entries.end() ? 0 : static_cast<int32_t>(found - entries.begin());
}

void WGlyphClusterList::InsertAt(const std::shared_ptr<WGlyphCluster>& cluster, int32_t index)
{
    // The index must lie between 0 and the count; the count itself appends.
    Entries& entries = Own();
    entries.insert(entries.begin() + index, cluster);
}

bool WGlyphClusterList::IsExcluded(const WGlyphCluster* cluster) const
{
    return std::ranges::any_of(m_excluded, [=](const auto& excluded) { return excluded.get() == cluster; });
}

void WGlyphClusterList::Clear(bool rebreak)
{
    // A list may name a line as owner without being the one the line holds; such a list must not
    // cause a new break.
    if (rebreak && m_owner && m_owner->GetGlyphClusterList().get() == this && m_owner->HasText()) {
        if (const int32_t line = m_owner->GetIndex(); line >= 0)
            m_owner->GetOwnerText().SetRebreak(line, REBREAKTYPE::Rebreak);
    }
    DetachFrom(0);
    m_first.reset();
    m_last.reset();
    // A sole owner empties the vector and keeps its capacity for refilling. A shared one is only
    // let go, so the runs still see their entries.
    if (m_entries.use_count() == 1)
        m_entries->clear();
    else
        m_entries.reset();
    m_excluded.clear();
}

void WGlyphClusterList::Truncate(int32_t count)
{
    if (count >= 0 && count < GetCount()) {
        DetachFrom(static_cast<size_t>(count));
        Own().resize(static_cast<size_t>(count));
    }
    // Clusters cut off may live on through their characters, so the weak pointers would not expire
    // by themselves and could name an end that has left.
    m_first.reset();
    m_last.reset();
}

void WGlyphClusterList::FindEnds() const
{
    if (!m_first.expired() && !m_last.expired())
        return;

    std::optional<uint32_t> lowest;
    std::optional<uint32_t> highest;
    // Display order need not follow character order, so all entries are searched. If the clusters
    // shown cover characters 4-5, 2-3 and 0-1, the third becomes m_first and the first becomes
    // m_last.
    for (const std::shared_ptr<WGlyphCluster>& cluster : m_entries ? *m_entries : NoEntries()) {
        if (!cluster || IsExcluded(cluster.get()))
            continue;
        if (const uint32_t first = cluster->GetFirstCharIndex(); !lowest || first < *lowest) {
            lowest = first;
            m_first = cluster;
        }
        if (const uint32_t last = cluster->GetLastCharIndex(); !highest || last > *highest) {
            highest = last;
            m_last = cluster;
        }
    }
}

int32_t WGlyphClusterList::GetFirstCharIndex() const
{
    FindEnds();
    // The cluster is remembered rather than its number, so the index is read afresh at each call.
    const std::shared_ptr<WGlyphCluster> first = m_first.lock();
    return first ? first->GetFirstCharIndex() : 0;
}

int32_t WGlyphClusterList::GetLastCharIndex() const
{
    FindEnds();
    const std::shared_ptr<WGlyphCluster> last = m_last.lock();
    return last ? last->GetLastCharIndex() : 0;
}
