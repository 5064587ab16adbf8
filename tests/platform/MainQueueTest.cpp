/*
 * Tests the fake main queue's virtual clock: work runs only when advance or runPending reaches it,
 * and items due together run in submission order. The tests also cover cancelling work through the
 * returned item, a repeating timer, work scheduled from within work, and async from another
 * thread.
 */
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "platform/fake/FakeMainQueue.h"

namespace hv::fake {
namespace {

using std::chrono::milliseconds;

TEST(FakeMainQueue, RunsDueWorkInTimeThenSubmissionOrderAtItsOwnTime) {
  FakeMainQueue queue;
  const TimePoint start = queue.now();
  std::vector<std::string> log;
  auto at = [&](const char* name) {
    return [&log, &queue, start, name] {
      log.push_back(std::string(name) + "@" +
                    std::to_string(std::chrono::duration_cast<milliseconds>(queue.now() - start).count()));
    };
  };
  queue.asyncAfter(milliseconds(200), at("second pass"));
  queue.asyncAfter(milliseconds(40), at("first pass"));
  queue.asyncAfter(milliseconds(40), at("same time, later"));
  queue.async(at("next turn"));
  queue.advance(milliseconds(100));
  // The async item runs at 0, and both 40 ms items run in the order they were queued; the 200 ms
  // item waits for the second advance.
  EXPECT_EQ(log, (std::vector<std::string>{"next turn@0", "first pass@40", "same time, later@40"}));
  queue.advance(milliseconds(100));
  EXPECT_EQ(log.back(), "second pass@200");
}

TEST(FakeMainQueue, CancelledWorkNeverRuns) {
  FakeMainQueue queue;
  bool ran = false;
  auto item = queue.asyncAfter(milliseconds(10), [&] { ran = true; });
  item->cancel();
  queue.advance(milliseconds(20));
  EXPECT_FALSE(ran);
  EXPECT_EQ(queue.pendingCount(), 0u);
}

TEST(FakeMainQueue, RepeatingTimerFiresEveryIntervalUntilCancelled) {
  FakeMainQueue queue;
  int ticks = 0;
  auto timer = queue.scheduleRepeating(milliseconds(80), [&] { ++ticks; });
  queue.advance(milliseconds(250));
  // With an 80 ms interval it ticks at 80, 160 and 240 within 250 ms.
  EXPECT_EQ(ticks, 3);
  timer->cancel();
  queue.advance(milliseconds(1000));
  EXPECT_EQ(ticks, 3);
}

TEST(FakeMainQueue, WorkScheduledByWorkRunsWhenDue) {
  FakeMainQueue queue;
  std::vector<int> log;
  queue.asyncAfter(milliseconds(10), [&] {
    log.push_back(1);
    queue.asyncAfter(milliseconds(5), [&] { log.push_back(2); });
  });
  // The nested item is due at 10 + 5 = 15, so 14 ms leaves it pending.
  queue.advance(milliseconds(14));
  EXPECT_EQ(log, (std::vector<int>{1}));
  queue.advance(milliseconds(1));
  EXPECT_EQ(log, (std::vector<int>{1, 2}));
}

TEST(FakeMainQueue, AsyncFromAnotherThreadRunsOnTheNextTurn) {
  FakeMainQueue queue;
  bool ran = false;
  std::thread([&] { queue.async([&] { ran = true; }); }).join();
  // The item queued from the other thread does not run until runPending is called.
  EXPECT_FALSE(ran);
  queue.runPending();
  EXPECT_TRUE(ran);
}

}  // namespace
}  // namespace hv::fake
