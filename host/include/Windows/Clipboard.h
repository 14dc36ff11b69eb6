#pragma once

#include <BvnPlatform/Export.h>
#include <Windows/Types.h>

#include <string_view>

/// Ends the calling program's access to the clipboard. The stand-in's clipboard needs no opening, so it is always true.
QMKHOST_API bool CloseClipboard();

/// The number of a named clipboard format, the same for the same name (without regard to case); 0 for an empty name.
QMKHOST_API UINT RegisterClipboardFormatW(std::u16string_view name);
