#pragma once

#include <BvnPlatform/Export.h>

#include <cstdint>

namespace HostControl {

/// Temporary files that are still there.
QMKHOST_API int64_t TemporaryFilesHeld();

/// While this lives, temporary files cannot be made or written.
class QMKHOST_API ScopedTemporaryFileRefusal
{
public:
    ScopedTemporaryFileRefusal();
    ScopedTemporaryFileRefusal(const ScopedTemporaryFileRefusal&) = delete;
    ScopedTemporaryFileRefusal& operator=(const ScopedTemporaryFileRefusal&) = delete;
    ~ScopedTemporaryFileRefusal();
};

} // namespace HostControl
