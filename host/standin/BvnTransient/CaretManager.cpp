#include <BvnTransient/CaretManager.h>

#include <mutex>

#include <control/Caret.h>

namespace {

struct CaretState
{
    HostControl::CaretShape shape;
    bool shown = false;
    int showings = 0;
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
    LockedCaret().state.shown = false;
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
    locked.state = {};
}
