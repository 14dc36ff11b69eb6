#pragma once

#include <BvnPlatform/Export.h>

#include <cstdint>

namespace HostControl {

/// Host memory blocks (and host lists, which are blocks) that are still there, and locks not given back.
struct MemoryActivity
{
    int64_t blocksHeld = 0;
    int64_t locksHeld = 0;
};

QMKHOST_API MemoryActivity GetMemoryActivity();

/// While this lives, host memory refuses to allocate or grow once it has done so `allowed` more times.
class QMKHOST_API ScopedMemoryRefusal
{
public:
    explicit ScopedMemoryRefusal(int64_t allowed = 0);
    ScopedMemoryRefusal(const ScopedMemoryRefusal&) = delete;
    ScopedMemoryRefusal& operator=(const ScopedMemoryRefusal&) = delete;
    ~ScopedMemoryRefusal();

private:
    int64_t m_saved;
};

} // namespace HostControl
