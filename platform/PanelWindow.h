#pragma once

#include <QRectF>

#include <functional>
#include <memory>
#include <optional>

#include "platform/MainQueue.h"
#include "platform/Screens.h"

namespace hv {

// One screen's switcher panel: a top-level window that never takes focus from the user's application
// and never shows in a taskbar.
class PanelWindow {
 public:
  virtual ~PanelWindow() = default;
  virtual void setFrame(const QRectF& frame, bool display) = 0;
  virtual void orderFrontRegardless() = 0;
  virtual void makeKey() = 0;
  virtual void resignKey() = 0;
  virtual void orderOut() = 0;
  // A closed panel is never shown again.
  virtual void close() = 0;
  // Animates the opacity to `to`; `completion` (may be empty) runs on the main thread when it ends.
  virtual void animateAlpha(double to, Duration duration, std::function<void()> completion) = 0;
  virtual double alpha() const = 0;
  // The screen the panel is on now, if any.
  virtual std::optional<Screen> screen() const = 0;

  // Key-downs that reach the panel, as virtual key codes; set by the engine.
  std::function<void(int keyCode)> keyDown;
  // Runs on the main thread once the panel, ordered front, has a frame on screen: after its first frame when
  // it was hidden, else at once. Set by the engine.
  std::function<void()> frameShown;
};

class PanelFactory {
 public:
  virtual ~PanelFactory() = default;
  // A new panel for the screen, not shown and fully transparent.
  virtual std::unique_ptr<PanelWindow> createPanel(const Screen& screen) = 0;
};

}  // namespace hv
