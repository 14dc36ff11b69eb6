#pragma once

#include <BvnPlatform/Export.h>
#include <Windows/Types.h>

/// The colours of the theme that the application's windows are drawn in.
namespace Vistrel::Schemes {

/// What an empty window shows behind its content.
QMKHOST_API COLORREF GetWindowBackgroundColor();

} // namespace Vistrel::Schemes
