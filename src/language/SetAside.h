#pragma once

#include <string_view>

#include <BvnPlatform/String.h>

/// Moves a settings file that cannot be read out of the way, beside itself, under "`stem`.unreadable.xml" or, when
/// that is taken, the same with a number. False when the file stays where it is.
bool SetAsideUnreadableFile(const BvnPlatform::BvnStringT& path, std::u16string_view stem);
