#pragma once

namespace hv {

// Whether a compositing manager runs, so that translucent windows show what is behind them. The kit asks
// it before it makes a window translucent; without an installed check no compositor runs.
class Compositor {
 public:
  virtual ~Compositor() = default;
  virtual bool isRunning() const = 0;

  static const Compositor& current();
  static void install(const Compositor* compositor);
};

}  // namespace hv
