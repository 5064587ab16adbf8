#pragma once

#include <xcb/xcb.h>

#include <QImage>

#include <mutex>
#include <optional>

#include "platform/x11/X11Connection.h"

namespace hv::x11 {

// Snapshots of windows, taken on a connection of their own so that any thread may ask. With the
// Composite extension every top-level window is redirected to an offscreen pixmap, which keeps the
// content of covered windows; the snapshot is read from the window manager's frame pixmap. Without it,
// the window is read directly (covered parts then come back black). Unmapped windows cannot be read;
// a window that vanishes meanwhile gives none.
class WindowCapture {
 public:
  explicit WindowCapture(X11Connection& x);

  std::optional<QImage> capture(xcb_window_t window) const;
  // Whether window contents can be read at all on this server.
  bool works() const;

 private:
  xcb_window_t frameOf(xcb_window_t window) const;
  std::optional<QImage> readImage(xcb_drawable_t drawable, int x, int y, int width, int height,
                                  xcb_visualid_t visual) const;
  bool isPlainTrueColor(xcb_visualid_t visual, std::uint8_t depth) const;

  X11Connection& x_;
  bool composite_ = false;
  mutable std::mutex mutex_;
};

}  // namespace hv::x11
