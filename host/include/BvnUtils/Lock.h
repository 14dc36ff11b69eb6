#pragma once

#include <mutex>
#include <shared_mutex>

/// A lock for many readers or one writer. It is not recursive.
using Lockable = std::shared_mutex;
using ReadLock = std::shared_lock<Lockable>;
using WriteLock = std::unique_lock<Lockable>;
