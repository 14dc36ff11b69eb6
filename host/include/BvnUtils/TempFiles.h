#pragma once

#include <BvnPlatform/Export.h>
#include <BvnUtils/Stream.h>

#include <cstdint>
#include <span>

// Temporary files of the process, known by number; 0 is no file. The files are real files, removed when deleted and
// at the latest when the process ends. Any thread may use them.

/// A new, empty file; 0 when it cannot be made.
QMKHOST_API uint32_t TMPCreateFile();
/// A new file holding the bytes; 0 when it cannot be made or written whole.
QMKHOST_API uint32_t TMPCreateFileFromMem(std::span<const uint8_t> bytes);
/// A new file with the same bytes; 0 when there is no such file or the copy fails.
QMKHOST_API uint32_t TMPDuplicateTmpFile(uint32_t number);
/// False when there is no such file.
QMKHOST_API bool TMPDeleteFile(uint32_t number);
QMKHOST_API bool TMPFileExists(uint32_t number);
/// 0 when there is no such file.
QMKHOST_API uint64_t TMPGetFileSize(uint32_t number);
/// Reads and writes the file from its start; null when there is no such file. The stream may outlive the number.
QMKHOST_API BvnUtils::Stream TMPOpenFile(uint32_t number);
