#pragma once

#include <BvnPlatform/Export.h>
#include <Windows/Messages.h>

#include <cstdint>
#include <optional>
#include <vector>

namespace HostControl {

// The window that editing runs in, without a screen: its message queue, the keyboard's key state and the clock.

/// The editing window, which has the keyboard focus until it is given to another.
QMKHOST_API HWND EditingWindow();
/// Null takes the focus from every window.
QMKHOST_API void SetFocusWindow(HWND window);

// The message queue of the calling thread, which the engine only looks at.

/// Queues a message at the end, as the window would receive it.
QMKHOST_API void PostMessage(const MSG& message);
QMKHOST_API void PostKeyDown(uint32_t virtualKey);
QMKHOST_API void PostChar(char16_t unit);
/// The oldest message, taken out of the queue, as the host would take it to hand on.
QMKHOST_API std::optional<MSG> TakeMessage();
QMKHOST_API std::vector<MSG> QueuedMessages();
QMKHOST_API void ClearMessages();

// The key state. Every key starts up.

QMKHOST_API void SetKeyDown(uint32_t virtualKey, bool down);
QMKHOST_API void ReleaseAllKeys();

/// Holds keys down until the scope is left: `ScopedKeys shift({VK_SHIFT});`
class [[nodiscard]] ScopedKeys
{
public:
    explicit ScopedKeys(std::initializer_list<uint32_t> keys) : m_keys(keys)
    {
        for (const uint32_t key : m_keys)
            SetKeyDown(key, true);
    }
    ScopedKeys(const ScopedKeys&) = delete;
    ScopedKeys& operator=(const ScopedKeys&) = delete;
    ~ScopedKeys()
    {
        for (const uint32_t key : m_keys)
            SetKeyDown(key, false);
    }

private:
    std::vector<uint32_t> m_keys;
};

// The clock. It runs with real time until it is set; a set clock stands still but for AdvanceClock.

QMKHOST_API void SetClock(int64_t ticks);
QMKHOST_API void AdvanceClock(int64_t ticks);
/// Runs with real time again, from where it stood.
QMKHOST_API void RunClock();
inline constexpr int64_t kTicksPerMillisecond = 10000;

/// 500 milliseconds until set.
QMKHOST_API void SetDoubleClickTime(uint32_t milliseconds);

/// Back to how a window starts: with the focus, an empty queue, no key down, a running clock and the usual
/// double-click time.
QMKHOST_API void ResetWindow();

} // namespace HostControl
