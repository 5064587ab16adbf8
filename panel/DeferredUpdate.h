#pragma once

#include <QObject>

#include <functional>

namespace hv {

// Runs an update on the next turn of the event loop, once for any number of requests before it runs.
// Views ask for it from model notifications, which arrive before the model holds the new value.
class DeferredUpdate {
 public:
  DeferredUpdate(QObject& context, std::function<void()> update)
      : context_(context), update_(std::move(update)) {}

  void request() {
    if (pending_) return;
    pending_ = true;
    QMetaObject::invokeMethod(
        &context_,
        [this] {
          pending_ = false;
          update_();
        },
        Qt::QueuedConnection);
  }

 private:
  QObject& context_;
  std::function<void()> update_;
  bool pending_ = false;
};

}  // namespace hv
