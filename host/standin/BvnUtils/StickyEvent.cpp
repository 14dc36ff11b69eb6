#include <BvnUtils/StickyEvent.h>

namespace BvnUtils {

void StickyEvent::Set()
{
    {
        const std::lock_guard lock(m_mutex);
        m_set = true;
    }
    m_changed.notify_all();
}

void StickyEvent::Reset()
{
    const std::lock_guard lock(m_mutex);
    m_set = false;
}

void StickyEvent::Wait()
{
    std::unique_lock lock(m_mutex);
    m_changed.wait(lock, [this] { return m_set; });
}

bool StickyEvent::WaitFor(std::chrono::milliseconds timeout)
{
    std::unique_lock lock(m_mutex);
    return m_changed.wait_for(lock, timeout, [this] { return m_set; });
}

} // namespace BvnUtils
