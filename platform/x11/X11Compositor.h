#pragma once

#include <QAbstractNativeEventFilter>

#include <xcb/xcb.h>

#include "platform/Compositor.h"

namespace hv::x11 {

// A compositing manager owns the selection _NET_WM_CM_S<screen> while it runs. The owner is read once, on
// the connection Qt's xcb platform opened, and then followed through the XFixes selection events, so
// asking costs nothing. No compositor on every other Qt platform (offscreen included).
class X11Compositor : public Compositor, private QAbstractNativeEventFilter {
 public:
  X11Compositor();
  ~X11Compositor() override;
  X11Compositor(const X11Compositor&) = delete;
  X11Compositor& operator=(const X11Compositor&) = delete;

  bool isRunning() const override { return running_; }

 private:
  bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

  xcb_atom_t selection_ = XCB_ATOM_NONE;
  uint8_t selectionNotify_ = 0;  // the XFixes selection-notify event code, 0 without XFixes
  bool running_ = false;
};

}  // namespace hv::x11
