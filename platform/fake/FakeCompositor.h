#pragma once

#include "platform/Compositor.h"

namespace hv::fake {

class FakeCompositor : public Compositor {
 public:
  bool isRunning() const override { return running; }
  bool running = false;
};

}  // namespace hv::fake
