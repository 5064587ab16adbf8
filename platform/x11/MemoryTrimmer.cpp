#include "platform/x11/MemoryTrimmer.h"

#include <malloc.h>

namespace hv::x11 {

MemoryTrimmer::MemoryTrimmer() : thread_([this] { run(); }) {}

MemoryTrimmer::~MemoryTrimmer() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_one();
  thread_.join();
}

void MemoryTrimmer::request() {
  {
    std::lock_guard lock(mutex_);
    wanted_ = true;
  }
  wake_.notify_one();
}

void MemoryTrimmer::run() {
  std::unique_lock lock(mutex_);
  while (true) {
    wake_.wait(lock, [this] { return wanted_ || stopping_; });
    // A request made before the end is still carried out: what it freed is given back.
    if (!wanted_) return;
    wanted_ = false;
    lock.unlock();
    ::malloc_trim(0);
    lock.lock();
  }
}

}  // namespace hv::x11
