#include <BvnTransient/CaretManager.h>

#include <mutex>

#include <control/Caret.h>

namespace {

struct CaretState
{
    HostControl::CaretShape shape;
    bool shown = false;
    int showings = 0;
    int removals = 0;
};

// The engine shows the caret on the user-interface thread, but a text may be let go of on another.
std::mutex g_mutex;
CaretState g_caret;

} // namespace

WCaretManager& WCaretManager::Instance()
{
    static WCaretManager instance;
    return instance;
}

void WCaretManager::ShowCaret(std::span<const POINT> points, std::span<const QmkCrv::NodeType> types, POINT hotSpot,
                              POINT position, __DVXDC* dc)
{
    const std::lock_guard lock(g_mutex);
    g_caret.shape = {{points.begin(), points.end()}, {types.begin(), types.end()}, hotSpot, position, dc};
    g_caret.shown = true;
    ++g_caret.showings;
}

void WCaretManager::HideCaret()
{
    const std::lock_guard lock(g_mutex);
    if (g_caret.shown)
        ++g_caret.removals;
    g_caret.shown = false;
}

bool HostControl::IsCaretShown()
{
    const std::lock_guard lock(g_mutex);
    return g_caret.shown;
}

bool HostControl::IsCaretOnScreen()
{
    return IsCaretShown() && !IsCaretHidden();
}

HostControl::CaretShape HostControl::GetCaretShape()
{
    const std::lock_guard lock(g_mutex);
    return g_caret.shape;
}

int HostControl::CaretShowings()
{
    const std::lock_guard lock(g_mutex);
    return g_caret.showings;
}

int HostControl::CaretRemovals()
{
    const std::lock_guard lock(g_mutex);
    return g_caret.removals;
}

void HostControl::ResetCaretManager()
{
    const std::lock_guard lock(g_mutex);
    g_caret = {};
}
