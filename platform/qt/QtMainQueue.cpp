/*
 * Runs main-queue work on the Qt event loop and background work on a small thread pool, each
 * keeping its work in a deque guarded by a mutex. Each async adds one item and one wakeup, an
 * event or a pool job; each wakeup takes the oldest item, so items start in submission order.
 * Timers have a context object as parent, and they check their work item's cancellation before
 * running.
 */
#include "platform/qt/QtMainQueue.h"

#include <QCoreApplication>
#include <QEvent>
#include <QTimer>

namespace hv {

QtMainQueue::QtMainQueue() = default;

namespace {

const QEvent::Type kRunNext = static_cast<QEvent::Type>(QEvent::registerEventType());

// Takes the oldest item of a list guarded by `mutex`; empty when there is none.
std::function<void()> takeFirst(std::mutex& mutex, std::deque<std::function<void()>>& work) {
  std::lock_guard lock(mutex);
  if (work.empty()) return {};
  std::function<void()> first = std::move(work.front());
  work.pop_front();
  return first;
}

}  // namespace

void QtMainQueue::Inbox::add(std::function<void()> work) {
  {
    std::lock_guard lock(mutex_);
    work_.push_back(std::move(work));
  }
  QCoreApplication::postEvent(this, new QEvent(kRunNext));
}

bool QtMainQueue::Inbox::event(QEvent* event) {
  if (event->type() != kRunNext) return QObject::event(event);
  if (auto work = takeFirst(mutex_, work_)) work();
  return true;
}

void QtMainQueue::async(std::function<void()> work) {
  inbox_.add(std::move(work));
}

WorkItemPtr QtMainQueue::asyncAfter(Duration delay, std::function<void()> work) {
  auto item = std::make_shared<WorkItem>();
  QTimer::singleShot(std::chrono::milliseconds(delay), Qt::PreciseTimer, &context_,
                     [item, work = std::move(work)] {
                       // Cancellation only skips the work; the timer still fires once.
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
    // A cancelled repeating timer is stopped and freed at its next tick, not at the moment it is
    // cancelled.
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
  // An idle thread ends after ten seconds.
  pool_.setExpiryTimeout(10000);
}

QtBackgroundQueue::~QtBackgroundQueue() {
  finish();
}

void QtBackgroundQueue::async(std::function<void()> work) {
  {
    std::lock_guard lock(mutex_);
    work_.push_back(std::move(work));
  }
  pool_.start([this] { runNext(); });
}

void QtBackgroundQueue::runNext() {
  // After finish cleared the list, a job finds nothing to run and simply ends.
  if (auto work = takeFirst(mutex_, work_)) work();
  // The job's end is seen by whoever waits for the pool (finish() takes the lock after the wait).
  std::lock_guard lock(mutex_);
}

void QtBackgroundQueue::finish() {
  {
    std::lock_guard lock(mutex_);
    work_.clear();
  }
  // The deque was cleared first, so a pool job that starts before this clear finds nothing to run.
  pool_.clear();
  pool_.waitForDone();
  std::lock_guard lock(mutex_);
}

}  // namespace hv
