// The editing window: its keyboard focus and the message queue of each thread, which the host fills and the engine
// only looks at.

#include <Windows/InputMethod.h>
#include <Windows/Messages.h>

#include <BvnUtils/System.h>
#include <control/Window.h>

#include <algorithm>
#include <atomic>
#include <deque>

/// The stand-in has one window of its own.
struct WindowObject
{
};

namespace {

constinit WindowObject g_editingWindow;
// The focus is shared by all threads, unlike the message queues, and starts on the editing window.
constinit std::atomic<HWND> g_focus{&g_editingWindow};

std::deque<MSG>& Queue()
{
    // A message posted on one thread can be seen and taken only on that thread.
    thread_local std::deque<MSG> queue;
    return queue;
}

bool Matches(const MSG& message, HWND window, UINT first, UINT last)
{
    // As on Windows, two zero bounds mean any message number. A null window accepts every message,
    // while a given one accepts only messages that carry exactly that window.
    const bool anyNumber = first == 0 && last == 0;
    return (!window || message.hwnd == window) && (anyNumber || (message.message >= first && message.message <= last));
}

} // namespace

HWND GetFocus()
{
    return g_focus;
}

HWND HostControl::EditingWindow()
{
    return &g_editingWindow;
}

void HostControl::SetFocusWindow(HWND window)
{
    g_focus = window;
}

bool PeekMessageW(MSG* message, HWND window, UINT first, UINT last, UINT remove)
{
    std::deque<MSG>& queue = Queue();
    // The search starts at the front, so the oldest match wins even when messages that do not
    // match stand before it.
    const auto found = std::ranges::find_if(queue, [&](const MSG& queued) { return Matches(queued, window, first, last); });
    if (found == queue.end())
        return false;
    // The copy has to come before the erase, which ends the element. A null target only asks
    // whether there is a match.
    if (message)
        *message = *found;
    if (remove & PM_REMOVE)
        queue.erase(found);
    return true;
}

void HostControl::PostMessage(const MSG& message)
{
    MSG queued = message;
    // A time of zero counts as not set and is filled in from the clock, cut to 32 bits; a time
    // given by the caller is kept.
    if (queued.time == 0)
        queued.time = static_cast<DWORD>(BvnUtils::System::GetCurrentTicks() / kTicksPerMillisecond);
    Queue().push_back(queued);
}

void HostControl::PostKeyDown(uint32_t virtualKey)
{
    PostMessage({.message = WM_KEYDOWN, .wParam = virtualKey});
}

void HostControl::PostChar(char16_t unit)
{
    PostMessage({.message = WM_CHAR, .wParam = unit});
}

std::optional<MSG> HostControl::TakeMessage()
{
    MSG message;
    // No filter is set, so this takes the oldest message of the calling thread.
    if (!PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE))
        return std::nullopt;
    return message;
}

std::vector<MSG> HostControl::QueuedMessages()
{
    // The caller gets a copy, and the messages stay queued.
    return {Queue().begin(), Queue().end()};
}

void HostControl::ClearMessages()
{
    Queue().clear();
}
