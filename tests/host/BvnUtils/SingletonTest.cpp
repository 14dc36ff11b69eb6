/*
 * Checks that threads racing for a singleton's first use share one construction, and that after a
 * release the next use builds a new object.
 */
#include <BvnUtils/Singleton.h>

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace {

struct Counted
{
    static inline std::atomic<int> made;

    // Keeps the construction unfinished while the other threads arrive.
    Counted() { std::this_thread::sleep_for(std::chrono::milliseconds(5)); }

    const int serial = ++made;
};

TEST(Singletons, AreMadeOnceUntilReleased)
{
    using Singleton = BvnUtils::Singleton<Counted>;
    const int before = Counted::made;
    {
        std::vector<std::jthread> threads;
        for (int i = 0; i < 4; ++i)
            threads.emplace_back([before] { EXPECT_EQ(Singleton::GetInstance().serial, before + 1); });
    }
    Singleton::ReleaseInstance();
    EXPECT_EQ(Singleton::GetInstance().serial, before + 2);
    Singleton::ReleaseInstance();
}

} // namespace
