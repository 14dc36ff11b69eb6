#pragma once

#include <BvnPlatform/Export.h>
#include <BvnUtl/Memory.h>

#include <cstdint>
#include <span>

// A host list is a block of host memory whose bytes are the list itself, with no pointers in it: the records one after
// the other, each a u32 byte count, little-endian, and then that many bytes. An empty list is an empty block. The
// image can therefore be written out as it is, and read back into a block of its own.

/// An empty list; null when the memory cannot be had.
QMKHOST_API HMEM LIST_Ctor();
QMKHOST_API void LIST_Dtor(HMEM list);

/// Appends a copy of the record. False, with the list unchanged, when the list is locked or the memory cannot be had.
QMKHOST_API bool LIST_Push(HMEM list, const void* record, uint32_t size);

/// The size of the image in bytes.
QMKHOST_API uint32_t LIST_LLength(HMEM list);
/// The number of records; -1 when the image is not a list, as bytes from elsewhere may not be.
QMKHOST_API int32_t LIST_LSize(HMEM list);
/// The bytes of the record at that place, from 0. Empty for a place out of range and for an image that is not a list.
/// They stay valid while the list is locked, or until it next changes.
QMKHOST_API std::span<const uint8_t> LIST_LGetIth(HMEM list, int32_t index);
