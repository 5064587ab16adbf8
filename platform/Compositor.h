#pragma once

#include <functional>

#include "platform/Signal.h"

namespace hv {

// Whether a compositing manager runs, so that translucent windows show what is behind them. The kit asks
// it before it makes a window translucent and when an effect background comes on screen, and follows
// `changed` while one shows; without an installed check no compositor runs.
class Compositor {
 public:
  virtual ~Compositor() = default;
  // Cheap: an implementation keeps the answer and follows the desktop, so asking costs no round trip.
  virtual bool isRunning() const = 0;
  // Sent on the main thread with the new answer when a compositor starts or stops.
  Signal<bool> changed;

  static Compositor& current();
  static void install(Compositor* compositor);
};

}  // namespace hv
