#pragma once

#include <BvnPlatform/String.h>

// INI files. Every call opens the file anew. Names match in any case, and a write leaves all other lines as they are.

/// The number at the start of the value (0 when there is none); the default when the value is missing or empty.
QMKHOST_API int32_t GetPrivateProfileIntW(std::u16string_view section, std::u16string_view key, int32_t defaultValue,
                                          std::u16string_view path);

/// Makes the file, the section and the key as needed.
QMKHOST_API bool WritePrivateProfileStringW(std::u16string_view section, std::u16string_view key,
                                            std::u16string_view value, std::u16string_view path);

/// Makes an empty UTF-16 file unless there is a file already. True when there is one afterwards.
QMKHOST_API bool UTLCreateUnicodeIniFile(std::u16string_view path);
