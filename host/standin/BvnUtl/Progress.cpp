#include <BvnUtl/Progress.h>

#include <control/Idle.h>

#include <atomic>

namespace {

std::atomic<int> g_started = 0;
std::atomic<int> g_ended = 0;
std::atomic<bool> g_cancelled = false;

class Task final : public BvnUtl::ITaskProgress
{
public:
    ~Task() override { End(); }

    void SetProgress(uint64_t, uint64_t) override {}
    bool IsCancelled() const override { return g_cancelled; }
    void End() override
    {
        if (!m_ended.exchange(true))
            ++g_ended;
    }

private:
    std::atomic<bool> m_ended = false;
};

class Manager final : public BvnUtl::ITaskProgressMgr
{
public:
    std::shared_ptr<BvnUtl::ITaskProgress> Start(const IBavinCmn_Doc*, int32_t, int32_t) override
    {
        ++g_started;
        return std::make_shared<Task>();
    }
};

} // namespace

namespace BvnUtl {

ITaskProgress::~ITaskProgress() = default;
ITaskProgressMgr::~ITaskProgressMgr() = default;

ITaskProgressMgr& ITaskProgressMgr::GetInst()
{
    static Manager manager;
    return manager;
}

} // namespace BvnUtl

namespace HostControl {

ProgressActivity GetProgressActivity()
{
    return {g_started, g_ended};
}

void SetProgressCancelled(bool cancelled)
{
    g_cancelled = cancelled;
}

} // namespace HostControl
