#pragma once

#include <BvnPlatform/Export.h>

#include <cstddef>

// Blocks of host memory. A block is reached through its handle; its bytes have an address only while it is locked,
// and a locked block keeps its size. Locks nest.

struct HostMemoryBlock;
using HMEM = HostMemoryBlock*;

/// A block of that many zero bytes, unlocked; null when the memory cannot be had.
QMKHOST_API HMEM MEMMANAlloc(size_t size);
/// The same, locked once: the result is the bytes' address, and the handle goes to `handle` (null on failure).
QMKHOST_API void* MEMMANAllocLock(size_t size, HMEM* handle);

/// The bytes' address, valid until the last unlock. Null for a null handle, and for a block of size 0.
QMKHOST_API void* MEMMANLock(HMEM block);
/// False for a block that is not locked.
QMKHOST_API bool MEMMANUnlock(HMEM block);

/// Bytes added at the end are zero. False, with the block unchanged, when it is locked or the memory cannot be had.
QMKHOST_API bool MEMMANReAlloc(HMEM block, size_t size);
QMKHOST_API size_t MEMMANGetSize(HMEM block);

/// Frees the block, locked or not. A null handle is allowed.
QMKHOST_API void MEMMANFree(HMEM block);
