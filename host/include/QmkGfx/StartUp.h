#pragma once

#include <BvnPlatform/Export.h>

/// Starts the drawing ports. Starts nest, and each one that succeeds is paired with UDIShutdown.
QMKHOST_API bool UDIInitialize();
QMKHOST_API void UDIShutdown();
