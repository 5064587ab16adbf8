#pragma once

#include <QRect>

#include <cstdint>
#include <functional>
#include <vector>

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
  // Whether the compositor blurs what lies behind a window where the window asks for it. Cheap, as above.
  virtual bool offersBlurBehind() const { return false; }
  // Asks for blur behind these rectangles of a top-level window (its native id; window coordinates in
  // device pixels); no rectangles: no blur. Nothing happens where no compositor offers it.
  virtual void setBlurBehind(std::uint32_t /*window*/, const std::vector<QRect>& /*region*/) {}
  // Keeps what a top-level window (its native id) shows at its place on the screen when the window moves
  // or changes size, until the window draws again, rather than moved with the window's corner: a
  // compositor may show the screen between the two.
  virtual void keepContentsInPlace(std::uint32_t /*window*/) {}
  // Sent on the main thread with whether a compositor runs, when one starts or stops and when the
  // blur it offers comes or goes.
  Signal<bool> changed;

  static Compositor& current();
  static void install(Compositor* compositor);
};

}  // namespace hv
