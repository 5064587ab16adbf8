#include "platform/qt/QtMainQueue.h"

#include <QMetaObject>
#include <QTimer>

namespace hv {

QtMainQueue::QtMainQueue() = default;

void QtMainQueue::async(std::function<void()> work) {
  QMetaObject::invokeMethod(&context_, std::move(work), Qt::QueuedConnection);
}

WorkItemPtr QtMainQueue::asyncAfter(Duration delay, std::function<void()> work) {
  auto item = std::make_shared<WorkItem>();
  QTimer::singleShot(std::chrono::milliseconds(delay), Qt::PreciseTimer, &context_,
                     [item, work = std::move(work)] {
                       if (!item->isCancelled()) work();
                     });
  return item;
}

WorkItemPtr QtMainQueue::scheduleRepeating(Duration interval, std::function<void()> work) {
  auto item = std::make_shared<WorkItem>();
  auto* timer = new QTimer(&context_);
  timer->setTimerType(Qt::PreciseTimer);
  timer->setInterval(std::chrono::milliseconds(interval));
  QObject::connect(timer, &QTimer::timeout, timer, [timer, item, work = std::move(work)] {
    if (item->isCancelled()) {
      timer->stop();
      timer->deleteLater();
      return;
    }
    work();
  });
  timer->start();
  return item;
}

TimePoint QtMainQueue::now() const {
  return std::chrono::steady_clock::now();
}

QtBackgroundQueue::QtBackgroundQueue() {
  pool_.setMaxThreadCount(kMaxThreads);
  pool_.setExpiryTimeout(10000);
}

QtBackgroundQueue::~QtBackgroundQueue() {
  finish();
}

void QtBackgroundQueue::async(std::function<void()> work) {
  pool_.start(std::move(work));
}

void QtBackgroundQueue::finish() {
  pool_.clear();
  pool_.waitForDone();
}

}  // namespace hv
