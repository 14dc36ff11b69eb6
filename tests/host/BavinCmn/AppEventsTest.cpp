/*
 * Checks that notifications posted from a worker thread are queued and reach listeners only when
 * the host runs its idle step. The worker posts two events and signals; the test thread then looks
 * at the queue, runs idle and compares what was heard.
 */
#include <BavinCmn/AppEvents.h>
#include <BvnUtils/StickyEvent.h>
#include <control/Idle.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <thread>

namespace {

constexpr std::u16string_view kRasterReady = u"raster ready";

TEST(AppEvents, AWorkerNotifiesAndListenersHearOnTheNextIdle)
{
    // Empties the queue of events left from before, since the count of pending events below must
    // be exact.
    HostControl::RunIdle();
    std::vector<const IBavinCmn_Doc*> heard;
    IAppEventBroadcaster& broadcaster = IAppEventBroadcaster::GetInstance();
    const int listener =
        broadcaster.AddListener(kRasterReady, [&](const AppEvent& event) { heard.push_back(event.document); });
    // Only the address matters: the pointer is compared and never dereferenced here.
    const auto* document = reinterpret_cast<const IBavinCmn_Doc*>(&heard);
    BvnUtils::StickyEvent done;
    std::thread worker([&] {
        broadcaster.NotifyListenersOnIdle(kRasterReady, {u"", nullptr, document});
        broadcaster.NotifyListenersOnIdle(u"other", {});
        done.Set();
    });
    done.Wait();
    EXPECT_TRUE(done.WaitFor(std::chrono::milliseconds(0))) << "it stays set";
    worker.join();
    EXPECT_TRUE(heard.empty()) << "nothing before the application is idle";
    // The event named "other" counts too, although this test adds no listener for it.
    EXPECT_EQ(HostControl::PendingIdleEvents(), 2u);

    const std::vector<AppEvent> delivered = HostControl::RunIdle();
    ASSERT_EQ(delivered.size(), 2u);
    EXPECT_EQ(delivered[0].name, kRasterReady);
    EXPECT_THAT(heard, testing::ElementsAre(document));
    EXPECT_TRUE(HostControl::RunIdle().empty()) << "each event is delivered once";
    // The callback refers to the local vector, so it must be gone from the shared broadcaster
    // before the vector is.
    broadcaster.RemoveListener(listener);
}

} // namespace
