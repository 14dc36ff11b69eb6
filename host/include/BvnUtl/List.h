#pragma once

#include <BvnPlatform/Export.h>
#include <BvnUtl/Memory.h>

#include <cstdint>
#include <span>
#include <string_view>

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

/// Puts a copy of the record before the one at that place, or at the end for the count. False, with the list
/// unchanged, for a place out of range, a locked list or an image that is not a list.
QMKHOST_API bool LIST_Insert(HMEM list, int32_t index, const void* record, uint32_t size);
QMKHOST_API bool LIST_InsertTop(HMEM list, const void* record, uint32_t size);
/// Takes the first record off into `record`. False, with the list unchanged, when the list is empty or locked, or
/// when the first record does not have exactly that size.
QMKHOST_API bool LIST_PopOldest(HMEM list, void* record, uint32_t size);

/// A list file: a 32-bit type tag, the list's format number, the image's byte count, all little-endian, and the image.
/// Null when the file is missing, shorter or longer than it says, or holds no list; the format number is then untouched.
QMKHOST_API HMEM LIOReadListFromFile(std::u16string_view folder, std::u16string_view name, uint32_t flags,
                                     int32_t* format);
/// Replaces the file in one step. False when the list is null or not a list, or the file cannot be written.
QMKHOST_API bool LIOSaveListToFile(std::u16string_view folder, std::u16string_view name, uint32_t flags,
                                   uint32_t typeTag, int32_t format, HMEM list);
