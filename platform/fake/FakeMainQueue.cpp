/*
 * A main queue driven by hand: work posted from any thread waits in a locked list and joins the
 * timed entries each time advance looks for the next item, which runs in order of due time and
 * then of posting. Time moves only inside advance, to each entry's due time and finally to the
 * target. Cancelled items are dropped when reached, and repeating ones are put back before they
 * run.
 */
#include "platform/fake/FakeMainQueue.h"

#include <algorithm>

namespace hv::fake {

void FakeMainQueue::async(std::function<void()> work) {
  std::lock_guard lock(foreignMutex_);
  foreign_.push_back(std::move(work));
}

WorkItemPtr FakeMainQueue::asyncAfter(Duration delay, std::function<void()> work) {
  auto item = std::make_shared<WorkItem>();
  schedule(delay, Duration{0}, item, std::move(work));
  return item;
}

WorkItemPtr FakeMainQueue::scheduleRepeating(Duration interval, std::function<void()> work) {
  auto item = std::make_shared<WorkItem>();
  // A zero interval repeats every millisecond, so each rescheduled entry falls due later and
  // advance moves on toward its target.
  schedule(interval, std::max(interval, Duration{1}), item, std::move(work));
  return item;
}

void FakeMainQueue::schedule(Duration delay, Duration repeat, WorkItemPtr item, std::function<void()> work) {
  entries_.push_back(
      {now_ + std::max(delay, Duration{0}), nextSequence_++, repeat, std::move(item), std::move(work)});
}

void FakeMainQueue::takeForeignAsyncs() {
  std::deque<std::function<void()>> taken;
  {
    std::lock_guard lock(foreignMutex_);
    taken.swap(foreign_);
  }
  for (auto& work : taken) schedule(Duration{0}, Duration{0}, std::make_shared<WorkItem>(), std::move(work));
}

void FakeMainQueue::advance(Duration by) {
  const TimePoint target = now_ + by;
  for (;;) {
    takeForeignAsyncs();
    auto next = std::min_element(entries_.begin(), entries_.end(), [](const Entry& a, const Entry& b) {
      return a.due != b.due ? a.due < b.due : a.sequence < b.sequence;
    });
    if (next == entries_.end() || next->due > target) break;
    Entry entry = std::move(*next);
    entries_.erase(next);
    if (entry.item->isCancelled()) continue;
    now_ = std::max(now_, entry.due);
    if (entry.repeat > Duration{0}) {
      entries_.push_back({entry.due + entry.repeat, nextSequence_++, entry.repeat, entry.item, entry.work});
    }
    entry.work();
  }
  now_ = target;
}

std::size_t FakeMainQueue::pendingCount() const {
  std::lock_guard lock(foreignMutex_);
  return foreign_.size() +
         static_cast<std::size_t>(std::count_if(entries_.begin(), entries_.end(),
                                                [](const Entry& e) { return !e.item->isCancelled(); }));
}

void FakeBackgroundQueue::runAll() {
  while (!pending_.empty()) {
    auto work = std::move(pending_.front());
    // Taken off before it runs, so work that posts more background work has it run in this same
    // call.
    pending_.pop_front();
    work();
  }
}

}  // namespace hv::fake
