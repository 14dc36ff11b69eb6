#pragma once

#include <BvnUtl/Progress.h>
#include <Windows/GlobalMemory.h>

#include <cstdint>
#include <memory>
#include <span>
#include <utility>
#include <vector>

/// The bytes of a global block while this lives; empty for a handle that is not a live block.
class LockedBlock
{
public:
    explicit LockedBlock(HGLOBAL block);
    LockedBlock(const LockedBlock&) = delete;
    LockedBlock& operator=(const LockedBlock&) = delete;
    ~LockedBlock();

    std::span<const uint8_t> Bytes() const { return m_bytes; }
    bool IsLocked() const { return m_bytes.data() != nullptr; }

private:
    HGLOBAL m_block;
    std::span<const uint8_t> m_bytes;
};

/// A new block holding the bytes; null when they are empty or the memory cannot be had.
HGLOBAL CopyToGlobalBlock(std::span<const uint8_t> bytes, UINT flags = GMEM_MOVEABLE);

/// Shows the wait cursor while it lives.
class WaitCursor
{
public:
    WaitCursor();
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
    ~WaitCursor();
};

/// A task of the progress manager, ended when this goes.
class ProgressTask
{
public:
    explicit ProgressTask(std::shared_ptr<BvnUtl::ITaskProgress> task) : m_task(std::move(task)) {}
    ProgressTask(const ProgressTask&) = delete;
    ProgressTask& operator=(const ProgressTask&) = delete;
    ~ProgressTask()
    {
        if (m_task)
            m_task->End();
    }
    BvnUtl::ITaskProgress* get() const { return m_task.get(); }

private:
    std::shared_ptr<BvnUtl::ITaskProgress> m_task;
};
