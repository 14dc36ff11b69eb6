#pragma once

#include <BvnPlatform/String.h>

#include <functional>
#include <vector>

namespace HostControl {

struct ProgramRun
{
    BvnPlatform::BvnStringT program;
    std::vector<BvnPlatform::BvnStringT> arguments;

    friend bool operator==(const ProgramRun&, const ProgramRun&) = default;
};

/// Keeps the programs that are asked to run while it lives, and runs none of them: each is passed to the effect
/// instead, which stands for what the program would have done, and the start succeeds unless `failStart` is set.
/// Without one, no program can be started.
class QMKHOST_API ProgramRecorder
{
public:
    explicit ProgramRecorder(std::function<void(const ProgramRun&)> effect = {});
    ProgramRecorder(const ProgramRecorder&) = delete;
    ProgramRecorder& operator=(const ProgramRecorder&) = delete;
    ~ProgramRecorder();

    std::vector<ProgramRun> Runs() const;
    bool failStart = false;

    /// Hands a run to the newest recorder; false when there is none or it fails the start.
    static bool Deliver(ProgramRun run);

private:
    std::function<void(const ProgramRun&)> m_effect;
    std::vector<ProgramRun> m_runs;
    ProgramRecorder* m_outer = nullptr;
};

} // namespace HostControl
