#pragma once

#include "platform/Compositor.h"

namespace hv::fake {

class FakeCompositor : public Compositor {
 public:
  bool isRunning() const override { return running; }
  // A compositor starting or stopping on the scripted desktop.
  void setRunning(bool value) {
    running = value;
    changed.send(value);
  }
  bool running = false;
};

}  // namespace hv::fake
