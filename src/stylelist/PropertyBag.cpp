/*
 * Shares equal properties by counting their uses, with one pool for each kind. Adopt ties a
 * property to an entry; List then gives the entry a rank and files it under its hash, where
 * FindOrInsert can find it again. During a load, AddLoaded and AddUse gather properties in
 * m_loaded, which keeps them alive without a use. The remap calls change those in place and refile
 * them, so they have to come before EndLoad, which empties m_loaded and deletes what is still
 * unused. The bag picks the pool by the property's kind and passes the call on.
 */
#include "stylelist/PropertyBag.h"

#include <algorithm>
#include <ranges>
#include <stdexcept>
#include <utility>
#include <vector>

namespace {

/// Keeps the entries that a pool deletes until it goes, in the order of their deletion.
class DeferredDeletions
{
public:
    using Entries = std::vector<std::unique_ptr<WPropertyPoolEntry>>;

    // The slot points at m_kept for as long as this object lives. The destructor clears it before
    // m_kept is destroyed, so nothing is added while the kept entries go.
    explicit DeferredDeletions(Entries*& slot) : m_slot(slot) { m_slot = &m_kept; }
    DeferredDeletions(const DeferredDeletions&) = delete;
    DeferredDeletions& operator=(const DeferredDeletions&) = delete;
    ~DeferredDeletions() { m_slot = nullptr; }

private:
    Entries*& m_slot;
    Entries m_kept;
};

} // namespace

WPROPERTY& WPropertyPool::Adopt(std::unique_ptr<WPROPERTY> property)
{
    WPROPERTY& adopted = *property;
    // Each entry has its own allocation, so its address outlasts growth of the vector and the
    // moves in Erase; m_poolEntry and m_listed rely on that.
    Entry& entry = *m_entries.emplace_back(std::make_unique<Entry>());
    entry.pool = this;
    entry.place = m_entries.size() - 1;
    entry.property = std::move(property);
    adopted.m_poolEntry = &entry;
    return adopted;
}

WPropertyPool::Entry& WPropertyPool::EntryOf(const WPROPERTY& property)
{
    Entry* entry = Find(&property);
    if (!entry)
        throw std::out_of_range("the property is not the pool's");
    return *entry;
}

void WPropertyPool::Erase(Entry& entry)
{
    // The last entry takes the place of the one that goes.
    const size_t place = entry.place;
    // Moved out first, so that the last entry can fill the gap: with four entries, erasing place 1
    // brings the one from place 3 there. If the last one goes itself, pop_back drops just its
    // emptied pointer.
    std::unique_ptr<Entry> erased = std::move(m_entries[place]);
    if (place + 1 != m_entries.size()) {
        m_entries[place] = std::move(m_entries.back());
        m_entries[place]->place = place;
    }
    m_entries.pop_back();
    // With these links cleared, Find answers null for a property that is kept aside, and a second
    // deletion of it does nothing.
    erased->property->m_poolEntry = nullptr;
    erased->pool = nullptr;
    if (m_deferred)
        m_deferred->push_back(std::move(erased));
}

void WPropertyPool::List(WPROPERTY& property)
{
    Entry& entry = EntryOf(property);
    if (entry.rank == 0) {
        // Ranks start at 1, as 0 means not listed. Reindex leaves the rank alone, so a changed
        // property holds its place in the order.
        entry.rank = ++m_lastRank;
        Index(entry);
    }
}

void WPropertyPool::Index(Entry& entry)
{
    // The hash is kept because Unindex must find the old bucket after the property has changed and
    // may hash differently.
    entry.hash = entry.property->Hash();
    m_listed.emplace(entry.hash, &entry);
}

void WPropertyPool::Unindex(const Entry& entry)
{
    // Entries with equal hashes share the range, so the right one is picked by address. It must be
    // listed, which the callers check by its rank.
    const auto [first, end] = m_listed.equal_range(entry.hash);
    m_listed.erase(std::find_if(first, end, [&](const auto& listed) { return listed.second == &entry; }));
}

void WPropertyPool::Reindex(const WPROPERTY& property)
{
    if (Entry& entry = EntryOf(property); entry.rank != 0) {
        Unindex(entry);
        Index(entry);
    }
}

WPROPERTY* WPropertyPool::FindMatch(const WPROPERTY& property) const
{
    const auto matches = [&](const WPROPERTY& listed) {
        const bool fitsParent = !property.GetParent() || listed.GetParent() == property.GetParent();
        return &listed == &property || (fitsParent && listed.SameContentsAs(property));
    };
    const Entry* earliest = nullptr;
    for (auto [it, end] = m_listed.equal_range(property.Hash()); it != end; ++it) {
        const Entry& entry = *it->second;
        // The order within a hash range says nothing about the order of listing, so the lowest
        // rank wins: of two matches ranked 7 and 3, the second is taken.
        if ((!earliest || entry.rank < earliest->rank) && matches(*entry.property))
            earliest = &entry;
    }
    return earliest ? earliest->property.get() : nullptr;
}

WPROPERTY& WPropertyPool::FindOrInsert(WPROPERTY& property)
{
    if (property.GetParent())
        List(*property.GetParent());
    WPROPERTY* match = FindMatch(property);
    WPROPERTY& kept = match ? *match : property;
    List(kept);
    // Counted before the deletion check, which could otherwise delete the argument when it is
    // itself the one kept.
    kept.IncrementUseCount();
    DeleteIfUnused(&property);
    return kept;
}

void WPropertyPool::AddUse(WPROPERTY& property)
{
    if (property.GetUseCount() == 0) {
        // Joining the load keeps the property and its parent until EndLoad, even if the use is
        // given up before then.
        JoinLoad(property);
        if (property.GetParent())
            JoinLoad(*property.GetParent());
    }
    property.IncrementUseCount();
}

void WPropertyPool::Release(WPROPERTY& property)
{
    property.DecrementUseCount();
    DeleteIfUnused(&property);
}

void WPropertyPool::DeleteIfUnused(const WPROPERTY* property)
{
    Entry* found = Find(property);
    if (!found || property->GetUseCount() > 0 || found->loaded)
        return;
    // A child that stayed listed could be handed out again, without the values that it takes from this one.
    for (const WPROPERTY* child : std::vector(property->GetChildren().begin(), property->GetChildren().end()))
        DeleteIfUnused(child);
    // m_listed holds a plain pointer to the entry, which has to leave the index before Erase frees
    // it.
    if (found->rank != 0)
        Unindex(*found);
    Erase(*found);
}

bool WPropertyPool::AddLoaded(int64_t id, WPROPERTY& property)
{
    Entry& entry = EntryOf(property);
    // The flag is tested first, so that a property already in the load is not entered under a
    // second id.
    if (entry.loaded || !m_loaded.emplace(id, &property).second)
        return false;
    entry.loaded = entry.awaitsPaintRemap = true;
    return true;
}

void WPropertyPool::JoinLoad(WPROPERTY& property)
{
    // Stored ids have 32 bits, so these follow them in the order of joining.
    constexpr int64_t kFirstOwnId = int64_t{1} << 32;
    // With three properties in the load, the next id is 4294967299. One that is already in keeps
    // its id, since AddLoaded refuses it.
    AddLoaded(kFirstOwnId + std::ssize(m_loaded), property);
}

WPROPERTY* WPropertyPool::FindLoaded(int64_t id) const
{
    const auto found = m_loaded.find(id);
    return found == m_loaded.end() ? nullptr : found->second;
}

bool WPropertyPool::RemapFillsAndOutlines(void* context, HandleRemapCallback remapFill,
                                          HandleRemapCallback remapOutline)
{
    for (WPROPERTY* property : m_loaded | std::views::values) {
        Entry& entry = EntryOf(*property);
        if (!entry.awaitsPaintRemap)
            continue;
        if (!property->RemapFillAndOutline(context, remapFill, remapOutline))
            return false;
        // Cleared after success alone, so a later call in the same load goes on with the refused
        // property and does not map the finished ones twice.
        entry.awaitsPaintRemap = false;
        Reindex(*property);
    }
    return true;
}

void WPropertyPool::RemapFonts(void* context, FontRemapCallback remap)
{
    // Children go first: they complete themselves from their parents, whose numbers must still be the stored ones.
    for (const bool children : {true, false}) {
        for (WPROPERTY* property : m_loaded | std::views::values) {
            if (property->GetUseCount() > 0 && (property->GetParent() != nullptr) == children) {
                property->RemapFonts(context, remap);
                Reindex(*property);
            }
        }
    }
}

void WPropertyPool::EnumerateLoadedFonts(void* context, StyleFontCallback report) const
{
    for (WPROPERTY* property : m_loaded | std::views::values) {
        if (property->GetUseCount() > 0)
            property->EnumerateFonts(context, report);
    }
}

void WPropertyPool::EndLoad()
{
    // All flags are cleared before the first deletion, because DeleteIfUnused spares loaded
    // properties and would pass over a child whose flag still stood.
    const std::map<int64_t, WPROPERTY*> loaded = std::exchange(m_loaded, {});
    for (const WPROPERTY* property : loaded | std::views::values)
        EntryOf(*property).loaded = false;
    // Deleting a property deletes its unused children, which may come later among the loaded ones: what goes stays
    // until all of them have been seen.
    const DeferredDeletions deferred(m_deferred);
    for (const WPROPERTY* property : loaded | std::views::values)
        DeleteIfUnused(property);
}

WPropertyPool& WPropertyBag::PoolOf(PropertyKind kind)
{
    return m_pools[IndexOf(kind)];
}

WPROPERTY* WPropertyBag::AddWithParent(std::unique_ptr<WPROPERTY> property, WPROPERTY* parent)
{
    property->SetParent(parent);
    WPropertyPool& pool = PoolOf(property->GetKind());
    return &pool.FindOrInsert(pool.Adopt(std::move(property)));
}

WPROPERTY* WPropertyBag::Add(WPROPERTY* property)
{
    return property ? &PoolOf(property->GetKind()).FindOrInsert(*property) : nullptr;
}

WPROPERTY* WPropertyBag::Append(std::unique_ptr<WPROPERTY> property)
{
    WPropertyPool& pool = PoolOf(property->GetKind());
    WPROPERTY& adopted = pool.Adopt(std::move(property));
    pool.List(adopted);
    return &adopted;
}

WPROPERTY* WPropertyBag::AddUse(WPROPERTY* property)
{
    if (property)
        PoolOf(property->GetKind()).AddUse(*property);
    return property;
}

WPROPERTY* WPropertyBag::AddUse(std::unique_ptr<WPROPERTY> property)
{
    WPropertyPool& pool = PoolOf(property->GetKind());
    // Adopted without being listed, so a search does not find it; having no use yet, it joins the
    // load.
    return AddUse(&pool.Adopt(std::move(property)));
}

void WPropertyBag::Release(WPROPERTY* property)
{
    if (property)
        PoolOf(property->GetKind()).Release(*property);
}

bool WPropertyBag::RemapStyleInfo(void* context, FontRemapCallback remapFont, HandleRemapCallback remapFill,
                                  HandleRemapCallback remapOutline)
{
    const auto remapPaint = [&](PropertyKind kind, bool wanted) {
        return !wanted || PoolOf(kind).RemapFillsAndOutlines(context, remapFill, remapOutline);
    };
    if (!remapPaint(PropertyKind::Fill, remapFill) || !remapPaint(PropertyKind::Outline, remapOutline))
        return false;
    PoolOf(PropertyKind::Font).RemapFonts(context, remapFont);
    // A bullet's paint is both fill and outline, so it is mapped only when both callbacks are
    // given.
    if (!remapPaint(PropertyKind::Bullet, remapFill && remapOutline))
        return false;
    PoolOf(PropertyKind::Bullet).RemapFonts(context, remapFont);
    return true;
}

void WPropertyBag::EnumerateFonts(void* context, StyleFontCallback report)
{
    for (PropertyKind kind : {PropertyKind::Font, PropertyKind::Bullet})
        PoolOf(kind).EnumerateLoadedFonts(context, report);
}

void WPropertyBag::EndLoad()
{
    std::ranges::for_each(m_pools, &WPropertyPool::EndLoad);
}

