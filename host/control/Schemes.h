#pragma once

#include <BvnPlatform/Export.h>
#include <Windows/Types.h>

namespace HostControl {

/// The colour that the window theme gives empty windows, until it is set again.
QMKHOST_API void SetWindowBackgroundColor(COLORREF color);

} // namespace HostControl
