#include <Framework/KeyContext.h>

#include <control/Window.h>

#include <array>
#include <atomic>

namespace {

constexpr size_t kVirtualKeys = 256;

/// Any thread may ask, as the user may press a key at any time.
constinit std::array<std::atomic<bool>, kVirtualKeys> g_down{};

class KeyContext final : public Framework::UI::IKeyContext
{
public:
    uint16_t GetKeyState(uint32_t virtualKey) const override
    {
        return virtualKey < kVirtualKeys && g_down[virtualKey] ? kDown : 0;
    }
};

} // namespace

const Framework::UI::IKeyContext& GetKeyContext()
{
    static const KeyContext context;
    return context;
}

void HostControl::SetKeyDown(uint32_t virtualKey, bool down)
{
    if (virtualKey < kVirtualKeys)
        g_down[virtualKey] = down;
}

void HostControl::ReleaseAllKeys()
{
    for (std::atomic<bool>& down : g_down)
        down = false;
}
