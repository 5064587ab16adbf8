/*
 * Jobs wait in State's deque. runNext takes them on the main queue, skipping cancelled items and
 * begins that return no work, and hands one work step at a time to the background queue. Its
 * result posts back to the main queue, which clears busy, runs finish and then continues with the
 * next job.
 */
#include "switcher/SerialWorker.h"

#include <deque>
#include <utility>

namespace hv {

struct SerialWorker::State : std::enable_shared_from_this<State> {
  State(MainQueue& m, BackgroundQueue& b) : main(m), background(b) {}

  void runNext() {
    while (!busy && !queue.empty()) {
      auto [item, begin] = std::move(queue.front());
      queue.pop_front();
      if (item->isCancelled()) continue;
      Work work = begin();
      if (!work) continue;
      busy = true;
      // Only a weak pointer travels with the work, so if the worker is destroyed while a job runs,
      // its finish step is dropped.
      background.async([weak = weak_from_this(), &mainQueue = main, work = std::move(work)] {
        Finish finish = work();
        mainQueue.async([weak, finish = std::move(finish)] {
          auto self = weak.lock();
          if (!self) return;  // the worker is gone, and with it whoever wanted the result
          self->busy = false;
          if (finish) finish();
          self->runNext();
        });
      });
    }
  }

  MainQueue& main;
  BackgroundQueue& background;
  std::deque<std::pair<WorkItemPtr, Begin>> queue;
  bool busy = false;
};

SerialWorker::SerialWorker(MainQueue& main, BackgroundQueue& background)
    : state_(std::make_shared<State>(main, background)) {}

WorkItemPtr SerialWorker::submit(Begin begin) {
  auto item = std::make_shared<WorkItem>();
  state_->queue.emplace_back(item, std::move(begin));
  state_->runNext();
  return item;
}

}  // namespace hv
