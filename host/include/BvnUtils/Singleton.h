#pragma once

#include <BvnUtils/Lock.h>

#include <atomic>
#include <memory>

namespace BvnUtils {

/// The one instance of T in a library, made on first use.
template <typename T>
class Singleton
{
public:
    /// The reference is good until ReleaseInstance. T's constructor and destructor must not come back here.
    static T& GetInstance()
    {
        Holder& holder = GetHolder();
        // Some instances are asked for at every typed or imported character, and once made one stays until it is
        // released: so a load finds it, and the lock is taken only to make it.
        if (T* made = holder.published.load(std::memory_order_acquire))
            return *made;
        const WriteLock lock(holder.lock);
        if (!holder.instance) {
            holder.instance.reset(new T);
            holder.published.store(holder.instance.get(), std::memory_order_release);
        }
        return *holder.instance;
    }

    /// Deletes the instance, if there is one. The next use makes a fresh one.
    static void ReleaseInstance()
    {
        Holder& holder = GetHolder();
        const WriteLock lock(holder.lock);
        holder.published.store(nullptr, std::memory_order_release);
        holder.instance.reset();
    }

private:
    struct Holder
    {
        Lockable lock;
        std::unique_ptr<T> instance;
        /// The instance, once it is made and until it is released; set and cleared under the lock.
        std::atomic<T*> published = nullptr;
    };

    static Holder& GetHolder()
    {
        static Holder holder;
        return holder;
    }
};

} // namespace BvnUtils
