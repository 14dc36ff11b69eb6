#include "MemoryBlock.h"

#include <control/Memory.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <memory>
#include <new>

namespace {

constexpr int64_t kNoRefusal = -1;

constinit std::atomic<int64_t> g_blocksHeld = 0;
constinit std::atomic<int64_t> g_locksHeld = 0;
/// How many more allocations may succeed; kNoRefusal for any number.
constinit std::atomic<int64_t> g_allocationsAllowed = kNoRefusal;

bool MayAllocate()
{
    int64_t allowed = g_allocationsAllowed.load();
    while (allowed != kNoRefusal) {
        if (allowed == 0)
            return false;
        if (g_allocationsAllowed.compare_exchange_weak(allowed, allowed - 1))
            return true;
    }
    return true;
}

/// Zero bytes, or null when they cannot be had.
std::unique_ptr<uint8_t[]> ZeroBytes(size_t size)
{
    if (!MayAllocate())
        return nullptr;
    return std::unique_ptr<uint8_t[]>(new (std::nothrow) uint8_t[size == 0 ? 1 : size]());
}

} // namespace

HMEM MEMMANAlloc(size_t size)
{
    std::unique_ptr<uint8_t[]> bytes = ZeroBytes(size);
    if (!bytes)
        return nullptr;
    auto* block = new (std::nothrow) HostMemoryBlock{std::move(bytes), size};
    if (block)
        ++g_blocksHeld;
    return block;
}

void* MEMMANAllocLock(size_t size, HMEM* handle)
{
    const HMEM block = MEMMANAlloc(size);
    if (handle)
        *handle = block;
    if (!block)
        return nullptr;
    if (!handle) {
        // Nobody could ever free it.
        MEMMANFree(block);
        return nullptr;
    }
    ++block->locks;
    ++g_locksHeld;
    return block->bytes.get();
}

void* MEMMANLock(HMEM block)
{
    if (!block)
        return nullptr;
    ++block->locks;
    ++block->changes;
    ++g_locksHeld;
    return block->size == 0 ? nullptr : block->bytes.get();
}

bool MEMMANUnlock(HMEM block)
{
    if (!block || block->locks == 0)
        return false;
    --block->locks;
    --g_locksHeld;
    return true;
}

bool MEMMANReAlloc(HMEM block, size_t size)
{
    if (!block || block->locks > 0)
        return false;
    std::unique_ptr<uint8_t[]> bytes = ZeroBytes(size);
    if (!bytes)
        return false;
    std::memcpy(bytes.get(), block->bytes.get(), std::min(size, block->size));
    block->bytes = std::move(bytes);
    block->size = size;
    ++block->changes;
    return true;
}

size_t MEMMANGetSize(HMEM block)
{
    return block ? block->size : 0;
}

void MEMMANFree(HMEM block)
{
    if (!block)
        return;
    g_locksHeld -= block->locks;
    --g_blocksHeld;
    delete block;
}

namespace HostControl {

MemoryActivity GetMemoryActivity()
{
    return {.blocksHeld = g_blocksHeld, .locksHeld = g_locksHeld};
}

ScopedMemoryRefusal::ScopedMemoryRefusal(int64_t allowed) : m_saved(g_allocationsAllowed.exchange(allowed)) {}

ScopedMemoryRefusal::~ScopedMemoryRefusal()
{
    g_allocationsAllowed = m_saved;
}

} // namespace HostControl
