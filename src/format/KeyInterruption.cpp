// Lazy formatting and interruptible drawing give way to a key that the user has pressed meanwhile: they look at the
// message queue without taking anything from it, so that the editor handles the key next.

#include <Windows/Messages.h>
#include <Windows/VirtualKeys.h>

#include "core/TextImp.h"

namespace {

/// A key that only changes what the next key means does not stop the work.
bool IsModifierKey(WPARAM key)
{
    switch (key) {
    case VK_SHIFT:
    case VK_CONTROL:
    case VK_LCONTROL:
    case VK_RCONTROL:
    case VK_LMENU:
    case VK_RMENU: return true;
    default: return false;
    }
}

} // namespace

bool TextImp::InterruptConditionsMet() const
{
    MSG message{};
    if (!PeekMessageW(&message, nullptr, WM_KEYDOWN, WM_KEYDOWN, PM_NOREMOVE | PM_NOYIELD))
        return false;
    return !IsModifierKey(message.wParam);
}
