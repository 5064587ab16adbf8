#pragma once

#include "platform/Compositor.h"

namespace hv::x11 {

// A compositing manager owns the selection _NET_WM_CM_S<screen> while it runs. Asked on the connection
// Qt's xcb platform opened; false on every other Qt platform (offscreen included).
class X11Compositor : public Compositor {
 public:
  bool isRunning() const override;
};

}  // namespace hv::x11
