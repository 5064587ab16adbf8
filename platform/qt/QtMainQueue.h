#pragma once

#include <QObject>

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

// Background work on Qt's global thread pool.
class QtBackgroundQueue : public BackgroundQueue {
 public:
  void async(std::function<void()> work) override;
};

}  // namespace hv
