/*
 * Imitates the Windows global-memory calls with blocks held in one registry behind a mutex. A
 * handle is its block's address, and it is looked up there before the block is touched. Locks are
 * counted per block and hold off resizing. Allocations and resizes first draw on a shared
 * allowance, which a scope object can limit so that requests fail on purpose.
 */
#include <Windows/GlobalMemory.h>

#include <control/Clipboard.h>

#include <atomic>
#include <memory>
#include <mutex>
#include <new>
#include <unordered_map>
#include <vector>

struct GlobalMemoryBlock
{
    std::vector<uint8_t> bytes;
    int locks = 0;
};

namespace {

constexpr int64_t kNoRefusal = -1;

/// Every live block, so that a stale or forged handle is refused rather than followed.
struct Registry
{
    std::mutex mutex;
    std::unordered_map<GlobalMemoryBlock*, std::unique_ptr<GlobalMemoryBlock>> blocks;
};

Registry& Blocks()
{
    static Registry registry;
    return registry;
}

constinit std::atomic<int64_t> g_allowed = kNoRefusal;

bool MayAllocate()
{
    // With an allowance of 2, two requests pass and the third is refused. The exchange fails if
    // another thread has changed the count and then reloads it, so two threads cannot spend the
    // same unit. Zero is never lowered, so the count cannot slip into the value that means no
    // limit.
    int64_t allowed = g_allowed.load();
    while (allowed != kNoRefusal) {
        if (allowed == 0)
            return false;
        if (g_allowed.compare_exchange_weak(allowed, allowed - 1))
            return true;
    }
    return true;
}

/// Resizes without throwing; false when the memory cannot be had.
bool Resize(std::vector<uint8_t>& bytes, size_t size)
{
    if (!MayAllocate())
        return false;
    try {
        bytes.resize(size);
    } catch (const std::bad_alloc&) {
        return false;
    } catch (const std::length_error&) {
        return false;
    }
    return true;
}

/// Null for a handle that is not a live block. The caller holds the registry's lock.
GlobalMemoryBlock* Find(Registry& registry, HGLOBAL handle)
{
    // The handle is only compared as a key and not dereferenced, so a stale one does no harm here.
    const auto found = registry.blocks.find(handle);
    return found == registry.blocks.end() ? nullptr : found->second.get();
}

} // namespace

HGLOBAL GlobalAlloc(UINT, size_t bytes)
{
    auto block = std::make_unique<GlobalMemoryBlock>();
    if (!Resize(block->bytes, bytes))
        return nullptr;
    Registry& registry = Blocks();
    const std::lock_guard lock(registry.mutex);
    // The address is taken first because the move empties the pointer and the handle is still to
    // be returned.
    GlobalMemoryBlock* handle = block.get();
    registry.blocks.emplace(handle, std::move(block));
    return handle;
}

HGLOBAL GlobalReAlloc(HGLOBAL handle, size_t bytes, UINT)
{
    Registry& registry = Blocks();
    const std::lock_guard lock(registry.mutex);
    GlobalMemoryBlock* block = Find(registry, handle);
    // The order matters: the allowance is spent only for a live, unlocked block. A failed resize
    // leaves the old bytes and the handle as they were.
    if (!block || block->locks > 0 || !Resize(block->bytes, bytes))
        return nullptr;
    return handle;
}

HGLOBAL GlobalFree(HGLOBAL handle)
{
    Registry& registry = Blocks();
    const std::lock_guard lock(registry.mutex);
    // As on Windows, null means success; an unknown handle comes back unchanged.
    return registry.blocks.erase(handle) == 1 ? nullptr : handle;
}

void* GlobalLock(HGLOBAL handle)
{
    Registry& registry = Blocks();
    const std::lock_guard lock(registry.mutex);
    GlobalMemoryBlock* block = Find(registry, handle);
    if (!block)
        return nullptr;
    ++block->locks;
    // A block without bytes still has an address while it is locked.
    static uint8_t nothing = 0;
    return block->bytes.empty() ? &nothing : block->bytes.data();
}

bool GlobalUnlock(HGLOBAL handle)
{
    Registry& registry = Blocks();
    const std::lock_guard lock(registry.mutex);
    GlobalMemoryBlock* block = Find(registry, handle);
    if (!block || block->locks == 0)
        return false;
    // True means that the block is still locked. After two locks, the first unlock gives true and
    // the second false, so false is not by itself a failure.
    return --block->locks > 0;
}

size_t GlobalSize(HGLOBAL handle)
{
    Registry& registry = Blocks();
    const std::lock_guard lock(registry.mutex);
    GlobalMemoryBlock* block = Find(registry, handle);
    return block ? block->bytes.size() : 0;
}

namespace HostControl {

int64_t GlobalBlocksHeld()
{
    Registry& registry = Blocks();
    const std::lock_guard lock(registry.mutex);
    return static_cast<int64_t>(registry.blocks.size());
}

// The limit holds for all threads. Keeping the previous one lets scopes nest, provided they end in
// reverse order; what an inner scope uses up is not charged to the outer.
ScopedGlobalMemoryRefusal::ScopedGlobalMemoryRefusal(int64_t allowed) : m_saved(g_allowed.exchange(allowed)) {}

ScopedGlobalMemoryRefusal::~ScopedGlobalMemoryRefusal()
{
    g_allowed = m_saved;
}

} // namespace HostControl
