/*
 * Records what callers ask of the caret in one process-wide state, which the HostControl functions
 * read back. Showing stores a shape and raises a flag and a counter, while showers only count how
 * many of them are alive. Every access goes through a lock on the same mutex.
 */
#include <BvnTransient/CaretManager.h>

#include <mutex>

#include <control/Caret.h>

namespace {

struct CaretState
{
    HostControl::CaretShape shape;
    bool shown = false;
    int showings = 0;
    HWND window = nullptr;
    const IBavinCmn_View* view = nullptr;
    __DVXDC* dc = nullptr;
    int showers = 0;
};

struct GuardedCaret
{
    // The engine shows the caret on the user-interface thread, but a text may be let go of on another.
    std::mutex mutex;
    CaretState caret;
};

// Never destroyed, so that a text that goes at exit may still hide its caret.
GuardedCaret& Guarded()
{
    static GuardedCaret* guarded = new GuardedCaret;
    return *guarded;
}

// Access to the state for as long as this lives. As a temporary it lasts to the end of the full
// expression, so a returned value is copied before the mutex is released. The mutex is not
// recursive: a thread that holds one of these must not call another function here that locks.
struct LockedCaret
{
    std::lock_guard<std::mutex> lock{Guarded().mutex};
    CaretState& state = Guarded().caret;
};

} // namespace

WCaretManager& WCaretManager::Instance()
{
    static WCaretManager instance;
    return instance;
}

void WCaretManager::ShowCaret(std::span<const POINT> points, std::span<const QmkCrv::NodeType> types, POINT hotSpot,
                              POINT position, __DVXDC* dc)
{
    LockedCaret locked;
    locked.state.shape = {{points.begin(), points.end()}, {types.begin(), types.end()}, hotSpot, position, dc};
    locked.state.shown = true;
    ++locked.state.showings;
}

void WCaretManager::HideCaret()
{
    // Only the flag falls; the last shape and the number of showings can still be read.
    LockedCaret().state.shown = false;
}

void WCaretManager::SetHwnd(HWND window, const IBavinCmn_View* view)
{
    LockedCaret locked;
    locked.state.window = window;
    locked.state.view = view;
}

void WCaretManager::SetDVXDC(__DVXDC* dc)
{
    LockedCaret().state.dc = dc;
}

void WCaretManager::ClearDVXDC()
{
    LockedCaret().state.dc = nullptr;
}

WCaretShower::WCaretShower()
{
    ++LockedCaret().state.showers;
}

WCaretShower::~WCaretShower()
{
    --LockedCaret().state.showers;
}

HWND HostControl::GetCaretWindow()
{
    return LockedCaret().state.window;
}

const IBavinCmn_View* HostControl::GetCaretView()
{
    return LockedCaret().state.view;
}

__DVXDC* HostControl::GetCaretDVXDC()
{
    return LockedCaret().state.dc;
}

int HostControl::CaretShowerDepth()
{
    return LockedCaret().state.showers;
}

bool HostControl::IsCaretShown()
{
    return LockedCaret().state.shown;
}

HostControl::CaretShape HostControl::GetCaretShape()
{
    return LockedCaret().state.shape;
}

int HostControl::CaretShowings()
{
    return LockedCaret().state.showings;
}

void HostControl::ResetCaretManager()
{
    LockedCaret locked;
    // A shower that lives on still ends.
    const int showers = locked.state.showers;
    // Clearing the depth too would let a living shower's destructor take it from 0 to -1.
    locked.state = {};
    locked.state.showers = showers;
}
