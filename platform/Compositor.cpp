/*
 * Holds the installed compositor in an atomic pointer; current returns it, or a static fallback
 * reporting no compositor while none is installed.
 */
#include "platform/Compositor.h"

#include <atomic>

namespace hv {
namespace {

class NoCompositor : public Compositor {
 public:
  bool isRunning() const override { return false; }
};

NoCompositor none;
std::atomic<Compositor*> installed{nullptr};

}  // namespace

Compositor& Compositor::current() {
  Compositor* compositor = installed.load();
  return compositor ? *compositor : none;
}

void Compositor::install(Compositor* compositor) {
  installed.store(compositor);
}

}  // namespace hv
