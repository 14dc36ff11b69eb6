#pragma once

#include <BvnUtils/Lock.h>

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
        {
            const ReadLock lock(holder.lock);
            if (holder.instance)
                return *holder.instance;
        }
        const WriteLock lock(holder.lock);
        if (!holder.instance)
            holder.instance.reset(new T);
        return *holder.instance;
    }

    /// Deletes the instance, if there is one. The next use makes a fresh one.
    static void ReleaseInstance()
    {
        Holder& holder = GetHolder();
        const WriteLock lock(holder.lock);
        holder.instance.reset();
    }

private:
    struct Holder
    {
        Lockable lock;
        std::unique_ptr<T> instance;
    };

    static Holder& GetHolder()
    {
        static Holder holder;
        return holder;
    }
};

} // namespace BvnUtils
