#pragma once

#include <QObject>
#include <QThreadPool>

#include <deque>
#include <mutex>

#include "platform/MainQueue.h"

namespace hv {

// Both queues keep their work in a list of their own, under a lock of the standard library, and hand Qt
// only the signal to take the next item. Qt's own queues are guarded by locks that ThreadSanitizer cannot
// see (Qt is not built with it); these it can, so what a job was given is seen to be written before the
// job reads it on another thread.

// The main queue on Qt's event loop of the thread that creates it. Any thread may add to it.
class QtMainQueue : public MainQueue {
 public:
  QtMainQueue();
  void async(std::function<void()> work) override;
  WorkItemPtr asyncAfter(Duration delay, std::function<void()> work) override;
  WorkItemPtr scheduleRepeating(Duration interval, std::function<void()> work) override;
  TimePoint now() const override;
  Date currentDate() const override { return std::chrono::system_clock::now(); }

 private:
  // Receives one event per item added and runs the oldest item for each, in the order they came.
  class Inbox : public QObject {
   public:
    void add(std::function<void()> work);

   protected:
    bool event(QEvent* event) override;

   private:
    std::mutex mutex_;
    std::deque<std::function<void()>> work_;
  };

  QObject context_;
  Inbox inbox_;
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
  void runNext();

  std::mutex mutex_;
  std::deque<std::function<void()>> work_;
  QThreadPool pool_;
};

}  // namespace hv
