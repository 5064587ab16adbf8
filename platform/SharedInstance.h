#pragma once

#include <memory>
#include <mutex>

#include "platform/Platform.h"

namespace hv {

// The one instance of a program-wide object, created on first use from the installed platform (once,
// also when first used from two threads). Tests drop it so that the next use starts afresh.
template <class T>
class SharedInstance {
 public:
  T& get() {
    std::lock_guard lock(mutex_);
    if (!instance_) instance_ = std::make_unique<T>(Platform::current());
    return *instance_;
  }
  // The instance is destroyed outside the lock: its destructor may still reach other shared objects.
  void reset() {
    std::unique_ptr<T> dropped;
    std::lock_guard lock(mutex_);
    dropped = std::move(instance_);
  }

 private:
  std::mutex mutex_;
  std::unique_ptr<T> instance_;
};

}  // namespace hv
