#pragma once

#include <BvnPlatform/Export.h>
#include <Windows/Types.h>

#include <cstddef>

// Global memory blocks, as the clipboard and drag and drop pass them between programs. A block knows its size; its
// bytes have an address only while it is locked, and locks nest. A handle that is not a live block is refused by
// every call, so a block freed twice does no harm.

using HGLOBAL = struct GlobalMemoryBlock*;

/// The block may move when it grows; every block of this stand-in may.
inline constexpr UINT GMEM_MOVEABLE = 0x0002;
/// New bytes are zero.
inline constexpr UINT GMEM_ZEROINIT = 0x0040;
inline constexpr UINT GHND = GMEM_MOVEABLE | GMEM_ZEROINIT;

/// Null when the memory cannot be had. A size of 0 gives a block without bytes.
QMKHOST_API HGLOBAL GlobalAlloc(UINT flags, size_t bytes);
/// The same handle with the new size, bytes beyond the old size zero when asked; null, with the block unchanged, when
/// the memory cannot be had or the block is locked.
QMKHOST_API HGLOBAL GlobalReAlloc(HGLOBAL block, size_t bytes, UINT flags);
/// Null once the block is gone; the handle itself when it is not a live block.
QMKHOST_API HGLOBAL GlobalFree(HGLOBAL block);

/// The bytes' address until the last unlock; null for a handle that is not a live block.
QMKHOST_API void* GlobalLock(HGLOBAL block);
/// True while the block stays locked.
QMKHOST_API bool GlobalUnlock(HGLOBAL block);
/// 0 for a handle that is not a live block.
QMKHOST_API size_t GlobalSize(HGLOBAL block);
