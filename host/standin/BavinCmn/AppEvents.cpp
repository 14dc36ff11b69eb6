/*
 * Queues application events and hands them to the listeners registered under the same name when
 * the idle step runs. Notifying and registering change only state guarded by one mutex; RunIdle
 * then takes the whole queue, calls the listeners on its own thread and returns the events it
 * delivered. A single function-local static broadcaster serves all callers.
 */
#include <BavinCmn/AppEvents.h>

#include <control/Idle.h>

#include <map>
#include <mutex>
#include <vector>

namespace {

/// Events wait under a lock until the application's thread is idle, so a worker may notify at any time.
class Broadcaster final : public IAppEventBroadcaster
{
public:
    void NotifyListenersOnIdle(std::u16string_view name, const AppEvent& event) override
    {
        const std::lock_guard lock(m_mutex);
        AppEvent& queued = m_pending.emplace_back(event);
        // The argument replaces the name the event came with, because delivery looks listeners up
        // by this field.
        queued.name = name;
    }

    int AddListener(std::u16string_view name, AppEventListener listener) override
    {
        const std::lock_guard lock(m_mutex);
        // Numbers grow from 1 and order the map, so listeners of one name are called in the order
        // they were added.
        m_listeners.emplace(++m_lastListener, Listener{BvnPlatform::BvnStringT(name), std::move(listener)});
        return m_lastListener;
    }

    void RemoveListener(int listener) override
    {
        const std::lock_guard lock(m_mutex);
        m_listeners.erase(listener);
    }

    std::vector<AppEvent> Deliver()
    {
        std::vector<AppEvent> events;
        {
            // The lock ends with the swap. A listener may therefore notify, add or remove without
            // blocking on this non-recursive mutex, and an event it queues waits for the next
            // call.
            const std::lock_guard lock(m_mutex);
            events.swap(m_pending);
        }
        for (const AppEvent& event : events)
            for (const AppEventListener& listener : ListenersOf(event.name))
                listener(event);
        return events;
    }

    size_t Pending()
    {
        const std::lock_guard lock(m_mutex);
        return m_pending.size();
    }

private:
    struct Listener
    {
        BvnPlatform::BvnStringT name;
        AppEventListener function;
    };

    // Returns copies, so that a listener that changes the map does not disturb the delivery loop.
    std::vector<AppEventListener> ListenersOf(const BvnPlatform::BvnStringT& name)
    {
        const std::lock_guard lock(m_mutex);
        std::vector<AppEventListener> found;
        for (const auto& [number, listener] : m_listeners)
            if (listener.name == name)
                found.push_back(listener.function);
        return found;
    }

    std::mutex m_mutex;
    std::vector<AppEvent> m_pending;
    std::map<int, Listener> m_listeners;
    int m_lastListener = 0;
};

Broadcaster& TheBroadcaster()
{
    static Broadcaster broadcaster;
    return broadcaster;
}

} // namespace

IAppEventBroadcaster::~IAppEventBroadcaster() = default;

IAppEventBroadcaster& IAppEventBroadcaster::GetInstance()
{
    return TheBroadcaster();
}

namespace HostControl {

std::vector<AppEvent> RunIdle()
{
    return TheBroadcaster().Deliver();
}

size_t PendingIdleEvents()
{
    return TheBroadcaster().Pending();
}

} // namespace HostControl
