#pragma once

#include <BvnPlatform/Export.h>

#include <chrono>
#include <condition_variable>
#include <mutex>

namespace BvnUtils {

/// An event that stays set until it is reset, so a waiter that comes late still sees it. Any thread may use it.
class QMKHOST_API StickyEvent
{
public:
    explicit StickyEvent(bool set = false) : m_set(set) {}
    StickyEvent(const StickyEvent&) = delete;
    StickyEvent& operator=(const StickyEvent&) = delete;

    /// Wakes every waiter.
    void Set();
    void Reset();
    /// Returns once the event is set.
    void Wait();
    /// False when the time ran out first.
    bool WaitFor(std::chrono::milliseconds timeout);

private:
    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_set;
};

} // namespace BvnUtils
