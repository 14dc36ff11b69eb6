#pragma once

#include <BvnPlatform/Export.h>

#include <cstdint>

namespace Framework::UI {

/// Which keys of the keyboard are down now.
class QMKHOST_API IKeyContext
{
public:
    /// The bit of a key state that is set while the key is down.
    static constexpr uint16_t kDown = 0x8000;

    /// Of a virtual key.
    virtual uint16_t GetKeyState(uint32_t virtualKey) const = 0;
    bool IsKeyDown(uint32_t virtualKey) const { return (GetKeyState(virtualKey) & kDown) != 0; }

protected:
    ~IKeyContext() = default;
};

} // namespace Framework::UI

/// The user's keyboard, shared by all threads.
QMKHOST_API const Framework::UI::IKeyContext& GetKeyContext();
