#pragma once

#include <functional>
#include <memory>

#include "platform/MainQueue.h"

namespace hv {

// Runs jobs one at a time on the background queue, in the order they were submitted, so that a later
// job's result always reaches the main queue after an earlier one's. A job has three steps:
//   begin  on the main queue when its turn comes: reads what it needs (models, settings) and returns the
//          work to do off the main thread, or nothing to end the job there;
//   work   on the background queue: returns the finishing step (or nothing);
//   finish on the main queue: stores the result.
// A job cancelled before its turn never begins; a job that has begun runs to its end. The main thread
// never waits for a job.
class SerialWorker {
 public:
  using Finish = std::function<void()>;
  using Work = std::function<Finish()>;
  using Begin = std::function<Work()>;

  SerialWorker(MainQueue& main, BackgroundQueue& background);
  SerialWorker(const SerialWorker&) = delete;
  SerialWorker& operator=(const SerialWorker&) = delete;

  // Call on the main thread. When the worker is idle the job begins before this returns.
  WorkItemPtr submit(Begin begin);

 private:
  struct State;
  std::shared_ptr<State> state_;
};

}  // namespace hv
