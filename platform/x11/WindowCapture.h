#pragma once

#include <xcb/xcb.h>

#include <QImage>

#include <atomic>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include "platform/x11/X11Connection.h"

namespace hv::x11 {

struct PreviewBatch;

// Snapshots of windows, taken on a connection of their own so that any thread may ask and no read of the
// main thread waits behind an image.
//
// With the Composite extension the top-level windows are redirected to offscreen pixmaps, which keep the
// content of covered windows, and the snapshot is read from the window manager's frame pixmap. The
// redirection costs the X server a pixmap per window, so it starts with the first capture and ends with
// `release` (when the switcher hides). Without Composite the window is read directly (covered parts come
// back black). With the Render extension each snapshot is scaled on the server before it is sent, and
// the requests of every window are in flight together. Unmapped windows cannot be read; a window that
// vanishes meanwhile gives none.
class WindowCapture {
 public:
  explicit WindowCapture(X11Connection& x);
  ~WindowCapture();
  WindowCapture(const WindowCapture&) = delete;
  WindowCapture& operator=(const WindowCapture&) = delete;

  // The window at its own size.
  std::optional<QImage> capture(xcb_window_t window) const;
  // The windows, each at most `maxHeight` pixels high, in the order given.
  std::vector<std::optional<QImage>> capture(const std::vector<xcb_window_t>& windows, int maxHeight) const;
  // Whether window contents can be read at all on this server (asked once, when built).
  bool works() const { return works_; }
  // Ends the redirection (at once, or when the capture under way ends).
  void release();

 private:
  struct Target;
  bool redirect() const;
  void unredirect() const;
  void locateFrames(std::vector<Target>& targets) const;
  void renderScaled(std::vector<Target>& targets) const;
  void readDirect(std::vector<Target>& targets) const;
  std::optional<QImage> toImage(Reply<xcb_get_image_reply_t> image, int width, int height) const;
  bool isPlainTrueColor(xcb_visualid_t visual, std::uint8_t depth) const;
  std::uint32_t pictFormat(xcb_visualid_t visual) const;

  X11Connection& x_;
  bool composite_ = false;
  bool render_ = false;
  // Render's picture formats: of each visual, and the plain 24-bit one of the scaled copies.
  std::vector<std::pair<xcb_visualid_t, std::uint32_t>> visualFormats_;
  std::uint32_t rgb24_ = 0;
  mutable std::mutex mutex_;
  // What the previews of the capture under way share (none between captures).
  mutable std::shared_ptr<PreviewBatch> batch_;
  mutable bool redirected_ = false;
  bool works_ = false;
  mutable std::atomic<bool> releaseWanted_{false};
};

}  // namespace hv::x11
