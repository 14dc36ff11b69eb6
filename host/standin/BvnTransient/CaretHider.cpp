/*
 * Counts live hiders atomically, so that overlapping ones count as one hiding and the caret stays
 * hidden until the last goes.
 */
#include <BvnTransient/CaretHider.h>

#include <atomic>

#include <control/Caret.h>

namespace {

std::atomic<int> g_hiders{0};
std::atomic<int> g_hidings{0};

} // namespace

WCaretHider::WCaretHider()
{
    if (g_hiders++ == 0)
        ++g_hidings;
}

WCaretHider::~WCaretHider()
{
    --g_hiders;
}

bool HostControl::IsCaretHidden()
{
    return g_hiders > 0;
}

int HostControl::CaretHidings()
{
    return g_hidings;
}
