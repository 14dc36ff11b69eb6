#pragma once

#include <BvnPlatform/Export.h>
#include <Windows/Types.h>

#include <string_view>

/// A pop-up menu that the host owns and shows; the engine only adds items to one that it is given.
struct HostMenu;
using HMENU = HostMenu*;

/// The position given to InsertMenuW counts items from the top; without it, it names the item to insert before.
inline constexpr UINT MF_BYPOSITION = 0x400;
/// The item is shown but cannot be chosen.
inline constexpr UINT MF_GRAYED = 0x1;

/// Puts a text item with the command identifier before the item at `position`; a position past the last item
/// appends. False for a null menu, and for a command identifier that no item has.
QMKHOST_API bool InsertMenuW(HMENU menu, UINT position, UINT flags, UINT id, std::u16string_view text);
