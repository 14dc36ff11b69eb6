#include <BvnUtils/System.h>

#include <control/Window.h>

#include <chrono>
#include <mutex>

namespace {

/// From the start of 1601 to the start of 1970.
constexpr int64_t kTicksBeforeUnixEpoch = 116444736000000000;
constexpr uint32_t kUsualDoubleClickTime = 500;

int64_t RealTicks()
{
    const auto sinceEpoch = std::chrono::system_clock::now().time_since_epoch();
    using Ticks = std::chrono::duration<int64_t, std::ratio<1, 10000000>>;
    return kTicksBeforeUnixEpoch + std::chrono::duration_cast<Ticks>(sinceEpoch).count();
}

struct Clock
{
    bool standing = false;
    /// While it stands, the time; while it runs, what is added to real time.
    int64_t ticks = 0;
    uint32_t doubleClickTime = kUsualDoubleClickTime;

    int64_t Now() const { return standing ? ticks : RealTicks() + ticks; }
};

constinit std::mutex g_mutex;
constinit Clock g_clock;

} // namespace

int64_t BvnUtils::System::GetCurrentTicks()
{
    const std::lock_guard lock(g_mutex);
    return g_clock.Now();
}

uint32_t BvnUtils::System::GetDoubleClickTime()
{
    const std::lock_guard lock(g_mutex);
    return g_clock.doubleClickTime;
}

void HostControl::SetClock(int64_t ticks)
{
    const std::lock_guard lock(g_mutex);
    g_clock.standing = true;
    g_clock.ticks = ticks;
}

void HostControl::AdvanceClock(int64_t ticks)
{
    const std::lock_guard lock(g_mutex);
    g_clock.ticks += ticks;
}

void HostControl::RunClock()
{
    const std::lock_guard lock(g_mutex);
    if (g_clock.standing)
        g_clock = {.standing = false, .ticks = g_clock.ticks - RealTicks(), .doubleClickTime = g_clock.doubleClickTime};
}

void HostControl::SetDoubleClickTime(uint32_t milliseconds)
{
    const std::lock_guard lock(g_mutex);
    g_clock.doubleClickTime = milliseconds;
}

void HostControl::ResetWindow()
{
    SetFocusWindow(EditingWindow());
    ClearMessages();
    ReleaseAllKeys();
    const std::lock_guard lock(g_mutex);
    g_clock = {};
}
