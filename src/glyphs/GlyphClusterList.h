#pragma once

#include <BvnUtl/Duplication.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

class WGlyphCluster;
class WLine;

/// Whether clusters that stand for no character of the line count.
enum class Excluded
{
    Take,
    Skip,
};

/// The clusters of a line, in the order in which they are shown.
///
/// The list keeps its clusters alive, as their characters do. It lives through its line and the trials that fill it,
/// and when it goes, the clusters that name it are told. The runs of a line show stretches of its entries and share
/// them rather than holding copies: a change of the list while a run shares them leaves the run the entries it had.
class WGlyphClusterList final : public BvnUtl::Duplicatable, public std::enable_shared_from_this<WGlyphClusterList>
{
public:
    using Entries = std::vector<std::shared_ptr<WGlyphCluster>>;

    explicit WGlyphClusterList(WLine* owner = nullptr) : m_owner(owner) {}
    WGlyphClusterList(const WGlyphClusterList&) = delete;
    WGlyphClusterList& operator=(const WGlyphClusterList&) = delete;
    ~WGlyphClusterList() override;

    /// The copy has no owner until a copy of the line claims it.
    std::shared_ptr<IDuplicatable> DuplicatePtr(BvnUtl::IDuplicationContext* context) const override;
    void CopyTo(IDuplicatable& target, BvnUtl::IDuplicationContext* context) const override;

    WLine* GetOwner() const { return m_owner; }
    void SetOwner(WLine* owner) { m_owner = owner; }

    int32_t GetCount() const { return m_entries ? static_cast<int32_t>(m_entries->size()) : 0; }
    /// Null out of range.
    const std::shared_ptr<WGlyphCluster>& GetAt(int32_t index) const
    {
        static const std::shared_ptr<WGlyphCluster> none;
        return index >= 0 && index < GetCount() ? (*m_entries)[index] : none;
    }
    /// All entries, for a loop over the line that needs no index.
    std::span<const std::shared_ptr<WGlyphCluster>> All() const
    {
        return m_entries ? std::span<const std::shared_ptr<WGlyphCluster>>(*m_entries)
                         : std::span<const std::shared_ptr<WGlyphCluster>>();
    }
    /// For a run to share; null while the list is empty. The entries stay as they are for as long as they are shared.
    std::shared_ptr<const Entries> ShareEntries() const { return m_entries; }
    std::shared_ptr<WGlyphCluster> GetFirstCluster(Excluded excluded = Excluded::Take) const;
    std::shared_ptr<WGlyphCluster> GetLastCluster(Excluded excluded = Excluded::Take) const;
    /// 0 for a cluster that is not listed.
    int32_t IndexOf(const WGlyphCluster* cluster) const;

    // Neither tells the cluster of its list.
    void Append(const std::shared_ptr<WGlyphCluster>& cluster) { Own().push_back(cluster); }
    void InsertAt(const std::shared_ptr<WGlyphCluster>& cluster, int32_t index);
    void Reserve(int32_t count) { Own().reserve(static_cast<size_t>(std::max(count, 0))); }

    void AddExcluded(std::shared_ptr<WGlyphCluster> cluster) { m_excluded.push_back(std::move(cluster)); }
    bool IsExcluded(const WGlyphCluster* cluster) const;

    /// Detaches the clusters. With `rebreak`, a stored line that holds this list is marked for breaking again.
    void Clear(bool rebreak);
    /// Keeps the first `count` clusters, and leaves the ends to be settled anew. The others that name this list are
    /// detached, and their lines are not broken again.
    void Truncate(int32_t count);

    // The logical ends, 0 when every cluster is excluded. Which clusters have them is settled at the first request and
    // holds until Clear.

    int32_t GetFirstCharIndex() const;
    int32_t GetLastCharIndex() const;

private:
    void FindEnds() const;
    /// Those of the clusters from `first` on that name this list name none.
    void DetachFrom(size_t first);
    /// The entries to change: a copy of them while a run shares them.
    Entries& Own();

    WLine* m_owner;
    /// Null until the first entry.
    std::shared_ptr<Entries> m_entries;
    std::vector<std::shared_ptr<WGlyphCluster>> m_excluded;
    mutable std::weak_ptr<WGlyphCluster> m_first;
    mutable std::weak_ptr<WGlyphCluster> m_last;
};
