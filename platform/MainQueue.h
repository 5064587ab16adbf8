#pragma once

#include <atomic>
#include <functional>
#include <memory>

#include "platform/Types.h"

namespace hv {

// A scheduled step that can be cancelled before it runs. Cancelling is safe from any thread.
class WorkItem {
 public:
  void cancel() { cancelled_.store(true); }
  bool isCancelled() const { return cancelled_.load(); }

 private:
  std::atomic<bool> cancelled_{false};
};
using WorkItemPtr = std::shared_ptr<WorkItem>;

// The main thread's run loop. `async` may be called from any thread; the other operations from the
// main thread only.
class MainQueue {
 public:
  virtual ~MainQueue() = default;
  virtual void async(std::function<void()> work) = 0;
  virtual WorkItemPtr asyncAfter(Duration delay, std::function<void()> work) = 0;
  // A repeating timer: runs `work` every `interval` until the returned item is cancelled.
  virtual WorkItemPtr scheduleRepeating(Duration interval, std::function<void()> work) = 0;
  virtual TimePoint now() const = 0;
  // The wall-clock date now (launch and activation times); the fake derives it from its manual clock.
  virtual Date currentDate() const = 0;
};

// Work off the main thread; results come back through MainQueue::async.
class BackgroundQueue {
 public:
  virtual ~BackgroundQueue() = default;
  virtual void async(std::function<void()> work) = 0;
};

}  // namespace hv
