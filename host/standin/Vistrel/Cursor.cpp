/*
 * Counts nested requests for the wait cursor; a surplus switch-off leaves the depth at zero.
 */
#include <Vistrel/Cursor.h>

#include <control/Idle.h>

#include <atomic>

namespace {
std::atomic<int> g_waitDepth = 0;
}

void UICUR_SetWaitCursor(bool on)
{
    if (on)
        ++g_waitDepth;
    else if (g_waitDepth > 0)
        --g_waitDepth;
}

int HostControl::WaitCursorDepth()
{
    return g_waitDepth;
}
