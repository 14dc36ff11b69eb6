#include <BvnUtils/Process.h>

#include <control/Programs.h>

#include <mutex>
#include <utility>

using HostControl::ProgramRecorder;
using HostControl::ProgramRun;

namespace {

std::mutex g_mutex;
ProgramRecorder* g_recorder = nullptr;

} // namespace

namespace BvnUtils {

bool RunProgramAndWait(std::u16string_view program, std::span<const BvnPlatform::BvnStringT> arguments)
{
    return ProgramRecorder::Deliver({BvnPlatform::BvnStringT(program), {arguments.begin(), arguments.end()}});
}

} // namespace BvnUtils

namespace HostControl {

ProgramRecorder::ProgramRecorder(std::function<void(const ProgramRun&)> effect) : m_effect(std::move(effect))
{
    const std::lock_guard lock(g_mutex);
    m_outer = std::exchange(g_recorder, this);
}

ProgramRecorder::~ProgramRecorder()
{
    const std::lock_guard lock(g_mutex);
    g_recorder = m_outer;
}

std::vector<ProgramRun> ProgramRecorder::Runs() const
{
    const std::lock_guard lock(g_mutex);
    return m_runs;
}

bool ProgramRecorder::Deliver(ProgramRun run)
{
    std::function<void(const ProgramRun&)> effect;
    {
        const std::lock_guard lock(g_mutex);
        if (!g_recorder || g_recorder->failStart)
            return false;
        g_recorder->m_runs.push_back(run);
        effect = g_recorder->m_effect;
    }
    // The effect may change the stand-in's state, which takes locks of its own.
    if (effect)
        effect(run);
    return true;
}

} // namespace HostControl
