#pragma once

#include <BvnPlatform/Export.h>

/// Starts the interprocess service. Starts nest, and each one that succeeds is paired with JPSShutdown.
QMKHOST_API bool JPSInitialize();
QMKHOST_API void JPSShutdown();
