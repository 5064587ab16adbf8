/*
 * Tests observable fields and the throttle. Each store to a Published field first tells the
 * owner's objectWillChange, then calls its onStore subscribers while the old value still holds,
 * and then stores the value and runs its hook. sink adds a first call with the current value, and
 * modify counts as one store. Throttle delivers only through the main queue, sending at most the
 * latest value per interval.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Published.h"
#include "platform/Throttle.h"
#include "platform/fake/FakeMainQueue.h"

namespace hv {
namespace {

struct Model : ObservableObject {
  std::vector<std::string> log;
  // The hook runs only after the value is stored, so its log line comes after the announcements
  // that still see the old value.
  Published<int> count{*this, 0, [this](const int& v) { log.push_back("stored " + std::to_string(v)); }};
  Published<std::vector<int>> list{
      *this, {}, [this](const auto& v) { log.push_back("list " + std::to_string(v.size())); }};
};

TEST(Published, EveryStoreAnnouncesThenSendsThenHoldsThenRunsTheHook) {
  Model m;
  auto willChange =
      m.objectWillChange.connect([&] { m.log.push_back("will change, holds " + std::to_string(m.count())); });
  auto sub = m.count.onStore([&](const int& v) {
    m.log.push_back("value " + std::to_string(v) + ", holds " + std::to_string(m.count()));
  });
  m.count = 1;
  m.count = 1;  // equal values notify too
  EXPECT_EQ(m.log, (std::vector<std::string>{"will change, holds 0", "value 1, holds 0", "stored 1",
                                             "will change, holds 1", "value 1, holds 1", "stored 1"}));
}

TEST(Published, SinkReceivesTheCurrentValueFirstAndStopsWhenCancelled) {
  Model m;
  m.count = 7;
  std::vector<int> seen;
  auto sub = m.count.sink([&](const int& v) { seen.push_back(v); });
  m.count = 8;
  sub.cancel();
  m.count = 9;
  EXPECT_EQ(seen, (std::vector<int>{7, 8}));
}

TEST(Published, InPlaceChangeIsOneStore) {
  Model m;
  int announcements = 0;
  auto sub = m.objectWillChange.connect([&] { ++announcements; });
  m.list.modify([](auto& v) {
    v.push_back(1);
    v.push_back(2);
    v.push_back(3);
  });
  EXPECT_EQ(announcements, 1);
  EXPECT_EQ(m.log, (std::vector<std::string>{"list 3"}));
  EXPECT_EQ(m.list().size(), 3u);
}

TEST(Published, SubscriberCancelledDuringEmissionIsNotCalledAgain) {
  Model m;
  Subscription second;
  int secondCalls = 0;
  // The first subscriber cancels the second during the emission of the first store, so the second
  // must be skipped for that store and for every later one.
  auto first = m.count.onStore([&](const int&) { second.cancel(); });
  second = m.count.onStore([&](const int&) { ++secondCalls; });
  m.count = 1;
  m.count = 2;
  EXPECT_EQ(secondCalls, 0);
}

TEST(Published, SubscriptionOutlivingItsFieldIsHarmless) {
  Subscription sub;
  {
    Model m;
    // The Model is destroyed at the block's end while sub still holds this subscription, so
    // cancelling afterwards must not touch the field that is gone.
    sub = m.count.onStore([](const int&) {});
  }
  sub.cancel();
  SUCCEED();
}

TEST(Throttle, PassesTheLatestValueAtMostOncePerInterval) {
  fake::FakeMainQueue queue;
  std::vector<int> out;
  Throttle<int> throttle(queue, Duration{10}, [&](const int& v) { out.push_back(v); });

  throttle.input(1);
  EXPECT_TRUE(out.empty()) << "values go out through the queue, never synchronously";
  queue.runPending();
  EXPECT_EQ(out, (std::vector<int>{1}));

  // Trace: 1 went out at time 0, so 2 and 3 wait; once the 10-unit interval has passed (9 + 1),
  // only the latest value, 3, is sent.
  throttle.input(2);
  throttle.input(3);
  queue.advance(Duration{9});
  EXPECT_EQ(out, (std::vector<int>{1}));
  queue.advance(Duration{1});
  EXPECT_EQ(out, (std::vector<int>{1, 3}));

  // After 50 units of quiet, the next input goes out on the next queue run and does not wait for
  // an interval.
  queue.advance(Duration{50});
  throttle.input(4);
  queue.runPending();
  EXPECT_EQ(out, (std::vector<int>{1, 3, 4})) << "after a quiet interval a value goes out at once";
}

TEST(Throttle, DestroyedThrottleEmitsNothing) {
  fake::FakeMainQueue queue;
  int calls = 0;
  {
    Throttle<int> throttle(queue, Duration{10}, [&](const int&) { ++calls; });
    throttle.input(1);
  }
  // The throttle was destroyed with 1 still pending, so running the queue must deliver nothing.
  queue.advance(Duration{100});
  EXPECT_EQ(calls, 0);
}

}  // namespace
}  // namespace hv
