#pragma once

#include <QObject>

#include <functional>

namespace hv {

// Runs its work once on the next turn of the event loop, however often it is asked before then: a view
// redraws once per burst of model changes, after the changes have been stored. Nothing runs once the
// context object is gone.
class DeferredCall {
 public:
  DeferredCall(QObject& context, std::function<void()> work) : context_(context), work_(std::move(work)) {}

  void request() {
    if (pending_) return;
    pending_ = true;
    QMetaObject::invokeMethod(
        &context_,
        [this] {
          pending_ = false;
          work_();
        },
        Qt::QueuedConnection);
  }

 private:
  QObject& context_;
  std::function<void()> work_;
  bool pending_ = false;
};

}  // namespace hv
