#pragma once

#include <BvnPlatform/String.h>

#include <optional>

/// Paths, files and folders. A backslash and a slash both separate the parts of a path.
namespace SystemIO {

namespace Path {

/// The two with one separator between them; the one alone when the other is empty.
QMKHOST_API BvnPlatform::BvnStringT Combine(std::u16string_view folder, std::u16string_view name);
QMKHOST_API void Append(BvnPlatform::BvnStringT& path, std::u16string_view name);
/// Ends a path that is not empty with a separator.
QMKHOST_API void AddBackslash(BvnPlatform::BvnStringT& path);
/// What stands before the last separator (the root keeps it), and what stands after.
QMKHOST_API BvnPlatform::BvnStringT GetFolderName(std::u16string_view path);
QMKHOST_API BvnPlatform::BvnStringT GetFileName(std::u16string_view path);
/// The path as the operating system's calls take it.
QMKHOST_API std::string ToNative(std::u16string_view path);

} // namespace Path

namespace File {

QMKHOST_API bool Exists(std::u16string_view path);
QMKHOST_API bool Copy(std::u16string_view source, std::u16string_view target, bool overwrite);
QMKHOST_API bool Delete(std::u16string_view path);
/// Renames or moves a file; false when the target exists or the move fails.
QMKHOST_API bool Move(std::u16string_view source, std::u16string_view target);
QMKHOST_API std::optional<std::string> ReadAllBytes(std::u16string_view path);
/// Replaces the file in one step, so a failure leaves the old contents.
QMKHOST_API bool WriteAllBytes(std::u16string_view path, std::string_view bytes);

} // namespace File

namespace Folder {

QMKHOST_API bool Exists(std::u16string_view path);
/// Makes the folder and those above it. True when it is there afterwards.
QMKHOST_API bool Create(std::u16string_view path);

} // namespace Folder

} // namespace SystemIO
