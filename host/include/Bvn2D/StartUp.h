#pragma once

#include <BvnPlatform/Export.h>

/// Starts the device-context layer. Starts nest, and each one that succeeds is paired with DvxShutdown.
QMKHOST_API bool DvxInitialize();
QMKHOST_API void DvxShutdown();
