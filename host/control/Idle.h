#pragma once

#include <BavinCmn/AppEvents.h>
#include <BvnPlatform/Export.h>

#include <cstdint>
#include <vector>

namespace HostControl {

/// Hands the events notified on idle to their listeners, on the calling thread, and returns them in the order they
/// came. They are delivered once.
QMKHOST_API std::vector<AppEvent> RunIdle();
/// Events waiting for the next idle.
QMKHOST_API size_t PendingIdleEvents();

/// How many progress tasks were started and ended, and whether the tasks that follow report a cancel.
struct ProgressActivity
{
    int started = 0;
    int ended = 0;
};
QMKHOST_API ProgressActivity GetProgressActivity();
QMKHOST_API void SetProgressCancelled(bool cancelled);

/// How many "on" calls of the wait cursor are not yet matched by an "off".
QMKHOST_API int WaitCursorDepth();

} // namespace HostControl
