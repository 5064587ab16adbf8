#pragma once

#include <QObject>
#include <QThreadPool>

#include "platform/MainQueue.h"

namespace hv {

// The main queue on Qt's event loop of the thread that creates it.
class QtMainQueue : public MainQueue {
 public:
  QtMainQueue();
  void async(std::function<void()> work) override;
  WorkItemPtr asyncAfter(Duration delay, std::function<void()> work) override;
  WorkItemPtr scheduleRepeating(Duration interval, std::function<void()> work) override;
  TimePoint now() const override;
  Date currentDate() const override { return std::chrono::system_clock::now(); }

 private:
  QObject context_;
};

// Background work on a pool of its own, so that its owner can wait for every job before it frees what the
// jobs use. A few threads at most; an idle thread ends after a while and its memory goes back.
class QtBackgroundQueue : public BackgroundQueue {
 public:
  static constexpr int kMaxThreads = 2;

  QtBackgroundQueue();
  // Waits for the jobs that run and drops those not yet begun.
  ~QtBackgroundQueue() override;
  void async(std::function<void()> work) override;
  // Drops the jobs not yet begun and waits for the running ones.
  void finish();

 private:
  QThreadPool pool_;
};

}  // namespace hv
