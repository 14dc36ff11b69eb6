#pragma once

#include <BvnPlatform/Export.h>

#include <cstdint>
#include <memory>

class IBavinCmn_Doc;

namespace BvnUtl {

/// A long task that the host shows to the user, who may cancel it.
class QMKHOST_API ITaskProgress
{
public:
    virtual ~ITaskProgress();

    /// How far the task has come, in units of its own.
    virtual void SetProgress(uint64_t done, uint64_t total) = 0;
    virtual bool IsCancelled() const = 0;
    /// The task is over; further calls change nothing.
    virtual void End() = 0;
};

/// Where tasks are started. Any thread may start one.
class QMKHOST_API ITaskProgressMgr
{
public:
    static ITaskProgressMgr& GetInst();

    virtual ~ITaskProgressMgr();
    /// A task for the document (which may be null); the two values are the host's own and 0 as a rule. Null when no
    /// task can be shown.
    virtual std::shared_ptr<ITaskProgress> Start(const IBavinCmn_Doc* document, int32_t kind, int32_t options) = 0;
};

} // namespace BvnUtl
