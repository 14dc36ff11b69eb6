#pragma once

#include <BvnPlatform/String.h>

#include <optional>

/// The system's folder of programs.
inline constexpr int CSIDL_SYSTEM = 0x25;

/// A folder of the system, without a separator at its end; none when the system has no such folder.
QMKHOST_API std::optional<BvnPlatform::BvnStringT> SHGetFolderPathW(int folder);
