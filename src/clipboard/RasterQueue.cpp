#include <BavinCmn/AppEvents.h>
#include <BvnUtils/TempFiles.h>
#include <BvnUtl/Progress.h>

#include "clipboard/RasterQueue.h"

#include <algorithm>
#include <condition_variable>
#include <list>
#include <mutex>
#include <thread>

namespace {

using Job = std::unique_ptr<EG_Data_Base::EG_ThreadInfo>;

/// What the worker and the threads that queue and cancel share. Everything but the cancel flag is read and written
/// under the lock; the running task reads the flag without it.
struct RasterWorkerState
{
    RasterWorkerState()
    {
        // The host services that tasks use must outlive this state, so they are made before it.
        IAppEventBroadcaster::GetInstance();
        BvnUtl::ITaskProgressMgr::GetInst();
        TMPFileExists(0);
    }

    ~RasterWorkerState() { Stop(); }

    void Stop()
    {
        std::unique_lock guard(lock);
        if (!thread.joinable())
            return;
        stop = true;
        cancel = true;
        wake.notify_all();
        guard.unlock();
        thread.join();
        guard.lock();
        thread = std::thread();
        stop = false;
    }

    std::mutex lock;
    std::condition_variable wake;
    std::condition_variable done;
    std::thread thread;
    bool stop = false;
    std::atomic<bool> cancel{false};
    EG_Data_Base::EG_ThreadInfo* current = nullptr;
    /// In running order.
    std::list<Job> jobs;
};

RasterWorkerState& State()
{
    static RasterWorkerState state;
    return state;
}

void RasterWorker(RasterWorkerState& state)
{
    std::unique_lock guard(state.lock);
    while (!state.stop) {
        if (state.jobs.empty()) {
            state.wake.wait(guard, [&] { return state.stop || !state.jobs.empty(); });
            continue;
        }
        Job job = std::move(state.jobs.front());
        state.jobs.pop_front();
        state.current = job.get();
        state.cancel = false;
        guard.unlock();
        job->GetTask()(*job, &state.cancel);
        // Those who cancel read the current job under the lock, so it is freed only there, as it stops being current.
        guard.lock();
        state.current = nullptr;
        job.reset();
        state.done.notify_all();
    }
}

/// The job goes before the first one whose priority is not higher, so that the newest of equals runs first.
void InsertByPriority(std::list<Job>& jobs, Job job)
{
    const int32_t priority = job->GetPriority();
    const auto place = std::find_if(jobs.begin(), jobs.end(),
                                    [priority](const Job& queued) { return queued->GetPriority() <= priority; });
    jobs.insert(place, std::move(job));
}

} // namespace

void QueueRasterJob(std::unique_ptr<EG_Data_Base::EG_ThreadInfo> job)
{
    if (!job || !job->GetOwner())
        return;
    RasterWorkerState& state = State();
    const std::lock_guard guard(state.lock);

    const auto absorbing = std::find_if(state.jobs.begin(), state.jobs.end(), [&](const Job& queued) {
        return queued->GetOwner() == job->GetOwner() && queued->CanMerge(*job);
    });
    if (absorbing != state.jobs.end()) {
        (*absorbing)->Merge(*job);
        job = std::move(*absorbing);
        state.jobs.erase(absorbing);
    }
    InsertByPriority(state.jobs, std::move(job));

    if (!state.thread.joinable()) {
        try {
            state.thread = std::thread(RasterWorker, std::ref(state));
        } catch (const std::system_error&) {
            throw std::runtime_error("the rasteriser thread cannot be started");
        }
    }
    state.wake.notify_one();
}

void CancelRasterJobs(const EG_Data_Base& owner)
{
    RasterWorkerState& state = State();
    std::unique_lock guard(state.lock);
    state.jobs.remove_if([&](const Job& queued) { return queued->GetOwner() == &owner; });
    // A task never destroys a graphic, but should one do so on the worker, waiting for itself would never end.
    if (state.thread.get_id() == std::this_thread::get_id())
        return;
    while (state.current && state.current->GetOwner() == &owner) {
        state.cancel = true;
        state.done.wait(guard);
    }
}

void StopRasterWorker()
{
    State().Stop();
}
