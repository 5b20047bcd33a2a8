/*
 * Checks how callbacks cross from other threads to the one that delivers them, and how event
 * handlers come and go. Posting works from any of the threads here, but delivery is refused off
 * the owner thread, and one delivery takes only what was queued when it began. A subscription
 * controls how long its handler lives and stays usable after its event is gone.
 */
#include "platform/ads/main_thread_queue.h"

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <thread>
#include <vector>

#include "platform/ads/ad_event.h"

namespace {

using platform::MainThreadQueue;

TEST(MainThreadQueue, DeliversPostsFromOtherThreadsOnTheOwnerThreadInOrder) {
  MainThreadQueue queue;
  const auto main_id = std::this_thread::get_id();
  std::vector<int> seen;
  bool off_main = false;
  std::vector<std::thread> posters;
  for (int t = 0; t < 4; ++t)
    posters.emplace_back([&, t] {
      for (int i = 0; i < 250; ++i)
        queue.Post([&, t, i] {
          off_main = off_main || std::this_thread::get_id() != main_id;
          // Packs poster and position into one number: poster 2's event 17 becomes 2017, which /
          // 1000 and % 1000 take apart again below. This holds while a poster sends fewer than
          // 1000 events.
          seen.push_back(t * 1000 + i);
        });
    });
  for (auto& p : posters) p.join();
  EXPECT_EQ(queue.Pending(), 1000u);
  EXPECT_EQ(queue.DeliverAll(), 1000u);
  EXPECT_FALSE(off_main);
  ASSERT_EQ(seen.size(), 1000u);
  // Each poster's events keep their order.
  std::vector<int> last(4, -1);
  for (int v : seen) {
    EXPECT_GT(v % 1000, last[static_cast<std::size_t>(v / 1000)]);
    last[static_cast<std::size_t>(v / 1000)] = v % 1000;
  }
}

TEST(MainThreadQueue, RefusesDeliveryOffTheOwnerThread) {
  MainThreadQueue queue;
  int ran = 0;
  queue.Post([&] { ++ran; });
  std::atomic<bool> threw = false;
  std::thread([&] {
    try {
      queue.DeliverAll();
    } catch (const std::logic_error&) {
      threw = true;
    }
  }).join();
  EXPECT_TRUE(threw);
  EXPECT_EQ(ran, 0);
  // The refused delivery must leave the callback queued, so the owner can still run it.
  EXPECT_EQ(queue.DeliverAll(), 1u);
}

TEST(MainThreadQueue, EventsPostedDuringDeliveryWaitForTheNext) {
  MainThreadQueue queue;
  int depth = 0;
  std::function<void()> again = [&] {
    ++depth;
    // Posts itself again on each run, so a delivery that drained the queue until empty would not
    // end.
    queue.Post(again);
  };
  queue.Post(again);
  EXPECT_EQ(queue.DeliverAll(), 1u);
  EXPECT_EQ(depth, 1);
  EXPECT_EQ(queue.Pending(), 1u);
}

TEST(AdEvent, HandlersLiveAsLongAsTheirSubscription) {
  platform::AdEvent<int> event;
  std::vector<int> calls;
  auto a = event.Subscribe([&](int v) { calls.push_back(v); });
  {
    auto b = event.Subscribe([&](int v) { calls.push_back(v * 10); });
    event.Raise(1);
  }
  event.Raise(2);
  a.Cancel();
  event.Raise(3);
  // 1 reaches both handlers, 2 only the one still subscribed, and 3 none.
  EXPECT_EQ(calls, (std::vector<int>{1, 10, 2}));
  EXPECT_EQ(event.HandlerCount(), 0u);
}

TEST(AdEvent, AHandlerMayCancelAnotherDuringRaise) {
  platform::AdEvent<> event;
  int second_calls = 0;
  platform::Subscription second;
  // Runs before the second handler because it subscribed first, so the cancel must take effect
  // within the same Raise.
  auto first = event.Subscribe([&] { second.Cancel(); });
  second = event.Subscribe([&] { ++second_calls; });
  event.Raise();
  EXPECT_EQ(second_calls, 0);
  EXPECT_FALSE(second.Attached());
  EXPECT_TRUE(first.Attached());
}

TEST(AdEvent, ASubscriptionMayOutliveItsEvent) {
  platform::Subscription sub;
  {
    platform::AdEvent<> event;
    sub = event.Subscribe([] {});
    EXPECT_TRUE(sub.Attached());
  }
  EXPECT_FALSE(sub.Attached());
  sub.Cancel();
}

}  // namespace
