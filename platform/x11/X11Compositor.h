#pragma once

#include <QAbstractNativeEventFilter>

#include <xcb/xcb.h>

#include "platform/Compositor.h"

namespace hv::x11 {

// A compositing manager owns the selection _NET_WM_CM_S<screen> while it runs. The owner is read once, on
// the connection Qt's xcb platform opened, and then followed through the XFixes selection events, so
// asking costs nothing. No compositor on every other Qt platform (offscreen included).
//
// Blur behind a window is offered where the desktop lists _KDE_NET_WM_BLUR_BEHIND_REGION in the root's
// _NET_SUPPORTED (read with the owner and followed through the root's property changes); a window asks
// for it with that property on itself, the rectangles to blur.
class X11Compositor : public Compositor, private QAbstractNativeEventFilter {
 public:
  X11Compositor();
  ~X11Compositor() override;
  X11Compositor(const X11Compositor&) = delete;
  X11Compositor& operator=(const X11Compositor&) = delete;

  bool isRunning() const override { return running_; }
  bool offersBlurBehind() const override { return running_ && blurOffered_; }
  void setBlurBehind(std::uint32_t window, const std::vector<QRect>& region) override;
  // The window's bit gravity: static.
  void keepContentsInPlace(std::uint32_t window) override;

 private:
  bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;
  bool readBlurOffered() const;
  // Tells the followers when what they see (running, blur offered) changed.
  void update(bool running, bool blurOffered);

  xcb_connection_t* connection_ = nullptr;
  xcb_window_t root_ = XCB_WINDOW_NONE;
  xcb_atom_t selection_ = XCB_ATOM_NONE;
  xcb_atom_t supported_ = XCB_ATOM_NONE;
  xcb_atom_t blurRegion_ = XCB_ATOM_NONE;
  uint8_t selectionNotify_ = 0;  // the XFixes selection-notify event code, 0 without XFixes
  bool running_ = false;
  bool blurOffered_ = false;
};

}  // namespace hv::x11
