#pragma once

#include <atomic>

namespace hv {

// A process-wide service that the composition root installs (and tests replace): readers get the
// installed one, else the fallback given. Installing and reading are safe from any thread.
template <class T>
class Installed {
 public:
  explicit Installed(T& fallback) : fallback_(fallback) {}
  T& get() const {
    T* service = installed_.load();
    return service ? *service : fallback_;
  }
  bool isInstalled() const { return installed_.load() != nullptr; }
  void install(T* service) { installed_.store(service); }

 private:
  T& fallback_;
  std::atomic<T*> installed_{nullptr};
};

}  // namespace hv
