#pragma once

#include <deque>
#include <mutex>
#include <vector>

#include "platform/MainQueue.h"

namespace hv::fake {

// A main queue on a manual clock. Nothing runs until the test advances the clock; due items then run
// in (time, submission) order, each seeing `now()` at its own due time.
class FakeMainQueue : public MainQueue {
 public:
  void async(std::function<void()> work) override;
  WorkItemPtr asyncAfter(Duration delay, std::function<void()> work) override;
  WorkItemPtr scheduleRepeating(Duration interval, std::function<void()> work) override;
  TimePoint now() const override { return now_; }
  // A fixed date at the start, moving with the manual clock.
  Date currentDate() const override {
    return kStartDate + std::chrono::duration_cast<Date::duration>(now_ - TimePoint{});
  }
  static constexpr Date kStartDate = Date{} + std::chrono::hours(24 * 365 * 56);

  // Runs everything due up to now + `by`, then sets the clock there.
  void advance(Duration by);
  // Runs what is due now (including work that it schedules for now).
  void runPending() { advance(Duration{0}); }
  // The main thread is busy for `by`: the clock moves on and nothing runs meanwhile.
  void spend(Duration by) { now_ += by; }
  std::size_t pendingCount() const;

 private:
  struct Entry {
    TimePoint due;
    std::uint64_t sequence;
    Duration repeat;  // zero: runs once
    WorkItemPtr item;
    std::function<void()> work;
  };
  void schedule(Duration delay, Duration repeat, WorkItemPtr item, std::function<void()> work);
  void takeForeignAsyncs();

  TimePoint now_{};
  std::uint64_t nextSequence_ = 0;
  std::vector<Entry> entries_;
  // `async` may be called from other threads; those calls wait here until the main thread runs.
  mutable std::mutex foreignMutex_;
  std::deque<std::function<void()>> foreign_;
};

// Background work that runs only when the test says so.
class FakeBackgroundQueue : public BackgroundQueue {
 public:
  void async(std::function<void()> work) override { pending_.push_back(std::move(work)); }
  // Runs queued work (and work it queues) on the calling thread.
  void runAll();
  std::size_t pendingCount() const { return pending_.size(); }

 private:
  std::deque<std::function<void()>> pending_;
};

}  // namespace hv::fake
