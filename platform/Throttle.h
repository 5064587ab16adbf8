#pragma once

#include <functional>
#include <optional>
#include <utility>

#include "platform/MainQueue.h"

namespace hv {

// Passes values on through the main queue at most once per interval; of the values that arrive within
// one interval only the latest is passed on. The first value goes out on the next turn of the queue.
template <class T>
class Throttle {
 public:
  Throttle(MainQueue& queue, Duration interval, std::function<void(const T&)> output)
      : queue_(queue), interval_(interval), output_(std::move(output)) {}
  Throttle(const Throttle&) = delete;
  Throttle& operator=(const Throttle&) = delete;
  ~Throttle() {
    if (pending_) pending_->cancel();
  }

  void input(T value) {
    latest_ = std::move(value);
    if (pending_ && !pending_->isCancelled()) return;
    Duration delay{0};
    if (lastEmission_) {
      const auto sinceLast = std::chrono::duration_cast<Duration>(queue_.now() - *lastEmission_);
      if (sinceLast < interval_) delay = interval_ - sinceLast;
    }
    pending_ = queue_.asyncAfter(delay, [this] { sendLatest(); });
  }

 private:
  void sendLatest() {
    pending_.reset();
    lastEmission_ = queue_.now();
    if (latest_) {
      T value = std::move(*latest_);
      latest_.reset();
      output_(value);
    }
  }

  MainQueue& queue_;
  Duration interval_;
  std::function<void(const T&)> output_;
  std::optional<T> latest_;
  std::optional<TimePoint> lastEmission_;
  WorkItemPtr pending_;
};

}  // namespace hv
