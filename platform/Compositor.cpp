#include "platform/Compositor.h"

#include <atomic>

namespace hv {
namespace {

class NoCompositor : public Compositor {
 public:
  bool isRunning() const override { return false; }
};

const NoCompositor none;
std::atomic<const Compositor*> installed{nullptr};

}  // namespace

const Compositor& Compositor::current() {
  const Compositor* compositor = installed.load();
  return compositor ? *compositor : none;
}

void Compositor::install(const Compositor* compositor) {
  installed.store(compositor);
}

}  // namespace hv
