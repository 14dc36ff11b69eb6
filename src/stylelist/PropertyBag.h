#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <unordered_map>
#include <vector>

#include "stylelist/Property.h"

class StyleStreamReader;
class StyleStreamWriter;

/// What a pool knows of one of the properties that it owns.
struct WPropertyPoolEntry
{
    const WPropertyPool* pool = nullptr;
    std::unique_ptr<WPROPERTY> property;
    /// Its place in the pool's list of entries.
    size_t place = 0;
    /// Its place in the order of listing; 0 while it is not listed.
    uint64_t rank = 0;
    /// What it is listed under.
    size_t hash = 0;
    bool loaded = false;
    bool awaitsPaintRemap = false;
};

/// Owns the properties of one kind. Those that are listed are there to be shared; during a load, others wait under
/// their ids until the loaded styles have taken them.
class WPropertyPool
{
public:
    WPropertyPool() = default;
    /// Its entries know the pool by its address.
    WPropertyPool(const WPropertyPool&) = delete;
    WPropertyPool& operator=(const WPropertyPool&) = delete;

    WPROPERTY& Adopt(std::unique_ptr<WPROPERTY> property);
    /// Lists one of the pool's properties, unless it is listed.
    void List(WPROPERTY& property);
    size_t CountListed() const { return m_listed.size(); }

    /// The first listed property that is this one or equals it, with one more use; else this one, now listed. One that
    /// has a parent only matches those with the same parent. The argument is deleted when nothing uses it.
    WPROPERTY& FindOrInsert(WPROPERTY& property);
    /// Takes a use without looking for an equal. A property that had none joins the running load.
    void AddUse(WPROPERTY& property);
    /// Gives a use up. The last one deletes the property, unless it belongs to the running load.
    void Release(WPROPERTY& property);

    /// False, with the property left out of the load, when the id is taken.
    bool AddLoaded(int64_t id, WPROPERTY& property);
    WPROPERTY* FindLoaded(int64_t id) const;
    /// Adopts a property that a reader brought, under its stored id. An earlier one under the id leaves the load.
    WPROPERTY& AdoptLoaded(int64_t id, std::unique_ptr<WPROPERTY> property);
    /// In the order of their listing.
    std::vector<WPROPERTY*> ListedInOrder() const;
    bool RemapFillsAndOutlines(void* context, HandleRemapCallback remapFill, HandleRemapCallback remapOutline);
    void RemapFonts(void* context, FontRemapCallback remap);
    void EnumerateLoadedFonts(void* context, StyleFontCallback report) const;
    /// Deletes what the load brought and nothing uses.
    void EndLoad();

private:
    using Entry = WPropertyPoolEntry;

    /// The property's entry in this pool; null for one that the pool does not own.
    Entry* Find(const WPROPERTY* property) const
    {
        Entry* entry = property ? property->m_poolEntry : nullptr;
        return entry && entry->pool == this ? entry : nullptr;
    }
    Entry& EntryOf(const WPROPERTY& property);
    /// Deletes the entry and its property, or while deletions are deferred keeps them aside until then.
    void Erase(Entry& entry);
    WPROPERTY* FindMatch(const WPROPERTY& property) const;
    void Index(Entry& entry);
    void Unindex(const Entry& entry);
    /// To be called after a property has changed in place.
    void Reindex(const WPROPERTY& property);
    void JoinLoad(WPROPERTY& property);
    void DeleteIfUnused(const WPROPERTY* property);

    // A load brings a property for each kind of each style that it reads, and looks each up several times before it
    // ends: the property knows its entry, which a search of all of them would find far more slowly.
    std::vector<std::unique_ptr<Entry>> m_entries;
    /// Where deleted entries wait while a deletion may be asked for a property that an earlier one deleted.
    std::vector<std::unique_ptr<Entry>>* m_deferred = nullptr;
    std::unordered_multimap<size_t, const Entry*> m_listed;
    uint64_t m_lastRank = 0;
    std::map<int64_t, WPROPERTY*> m_loaded;
};

/// The properties of a style list, in a pool for each kind. A property passed by pointer may be null, and is the bag's.
class WPropertyBag
{
public:
    WPropertyPool& PoolOf(PropertyKind kind);

    /// See WPropertyPool::FindOrInsert. The caller holds one use of the result, and forgets what it passed.
    WPROPERTY* Add(std::unique_ptr<WPROPERTY> property) { return AddWithParent(std::move(property), nullptr); }
    WPROPERTY* AddWithParent(std::unique_ptr<WPROPERTY> property, WPROPERTY* parent);
    WPROPERTY* Add(WPROPERTY* property);
    /// Lists a new property without looking for an equal, and without a use.
    WPROPERTY* Append(std::unique_ptr<WPROPERTY> property);
    /// See WPropertyPool::AddUse. Both answer the property.
    WPROPERTY* AddUse(WPROPERTY* property);
    WPROPERTY* AddUse(std::unique_ptr<WPROPERTY> property);
    void Release(WPROPERTY* property);

    /// Has the host map what the running load has brought. Callbacks may be null. Stops at the first refusal.
    bool RemapStyleInfo(void* context, FontRemapCallback remapFont, HandleRemapCallback remapFill,
                        HandleRemapCallback remapOutline);
    /// Reports the fonts, then the bullet fonts, of the running load that are in use.
    void EnumerateFonts(void* context, StyleFontCallback report);
    void EndLoad();

    /// The pool section of the style list's binary form at the format level. Reading stops with 0 at the first
    /// failure; the code page reaches only the font records.
    int Write32(void* context, STYLEIO_Writer writer, int* total, int level);
    int Read32(void* context, STYLEIO_Reader reader, int* total, int level, unsigned codePage);
    int ReadFillPool(void* context, STYLEIO_Reader reader, int* total, int level, unsigned codePage);
    int ReadOutlinePool(void* context, STYLEIO_Reader reader, int* total, int level, unsigned codePage);
    int ReadFontPool(void* context, STYLEIO_Reader reader, int* total, int level, unsigned codePage);
    int ReadJustifyPool(void* context, STYLEIO_Reader reader, int* total, int level, unsigned codePage);
    int ReadSpacingPool(void* context, STYLEIO_Reader reader, int* total, int level, unsigned codePage);
    int ReadUnderlinesPool(void* context, STYLEIO_Reader reader, int* total, int level, unsigned codePage);
    int ReadDirectionPool(void* context, STYLEIO_Reader reader, int* total, int level, unsigned codePage);
    int ReadTabsPool(void* context, STYLEIO_Reader reader, int* total, int level, unsigned codePage);
    int ReadBulletPool(void* context, STYLEIO_Reader reader, int* total, int level, unsigned codePage);
    int ReadIndentsPool(void* context, STYLEIO_Reader reader, int* total, int level, unsigned codePage);
    int ReadHyphenatePool(void* context, STYLEIO_Reader reader, int* total, int level, unsigned codePage);
    int ReadDropCapPool(void* context, STYLEIO_Reader reader, int* total, int level, unsigned codePage);
    bool WriteSection(StyleStreamWriter& out, int level);
    bool ReadSection(StyleStreamReader& in, int level, uint32_t codePage);

private:
    bool WritePool(StyleStreamWriter& out, PropertyKind kind, int level);
    /// The properties of a pool go to its loaded ones, each under its id and below its parent there.
    bool ReadPool(StyleStreamReader& in, PropertyKind kind, int level, uint32_t codePage);
    int ReadPool(void* context, STYLEIO_Reader reader, int* total, PropertyKind kind, int level, unsigned codePage);

    std::array<WPropertyPool, kPropertyKindCount> m_pools;
};
