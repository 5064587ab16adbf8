#pragma once

#include <xcb/xcb.h>

#include <QImage>

#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include "platform/x11/MemoryTrimmer.h"
#include "platform/x11/X11Connection.h"

namespace hv::x11 {

struct PreviewBatch;

// Snapshots of windows, taken on a connection of their own so that any thread may ask and no read of the
// main thread waits behind an image.
//
// With the Composite extension a snapshot is read from the offscreen pixmap of the window manager's
// frame, which keeps the content of covered windows. Under a compositing manager (it owns the selection
// _NET_WM_CM_S<screen>) every frame has such a pixmap already and is only named; a frame it has not
// redirected (it takes the selection first) is read as without one. Without a compositor, a frame that
// nothing hides is read as the screen shows it; each capture redirects the others, a batch at a time, for
// just as long as their clients take to draw what was hidden and their copies take (FrameRedirection),
// and gives them back at once: a redirected window costs the X server a pixmap of its size, so none
// stays redirected between captures.
// Without Composite the window is read directly (covered parts come back black). With the Render extension
// each snapshot is scaled on the server before it is sent, and the requests of every window are in flight
// together. Unmapped windows cannot be read; a window that vanishes meanwhile, or whose copy fails on the
// server, gives none.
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

 private:
  struct Target;
  using Batch = std::vector<Target*>;
  xcb_atom_t internCompositorSelection() const;
  bool compositorRunning() const;
  void locateFrames(std::vector<Target>& targets) const;
  static Batch everyTarget(std::vector<Target>& targets);
  // The frames of the windows in groups whose redirected pixmaps stay within a budget.
  static std::vector<Batch> redirectionBatches(const Batch& targets);
  void findHidden(const Batch& targets) const;
  void read(const Batch& batch) const;
  void renderScaled(const Batch& batch) const;
  void readDirect(const Batch& batch) const;
  std::optional<QImage> toImage(Reply<xcb_get_image_reply_t> image, int width, int height) const;
  bool isPlainTrueColor(xcb_visualid_t visual, std::uint8_t depth) const;
  std::uint32_t pictFormat(xcb_visualid_t visual) const;

  X11Connection& x_;
  bool composite_ = false;
  bool render_ = false;
  std::uint8_t damageNotify_ = 0;
  // Render's picture formats: of each visual, and the plain 24-bit one of the scaled copies.
  std::vector<std::pair<xcb_visualid_t, std::uint32_t>> visualFormats_;
  std::uint32_t rgb24_ = 0;
  // The selection a compositing manager of this screen owns.
  xcb_atom_t compositorSelection_ = XCB_ATOM_NONE;
  mutable std::mutex mutex_;
  // Shared with the previews, which may outlive the capture.
  std::shared_ptr<MemoryTrimmer> trimmer_ = std::make_shared<MemoryTrimmer>();
  // What the previews of the capture under way share (none between captures).
  mutable std::shared_ptr<PreviewBatch> batch_;
  bool works_ = false;
};

}  // namespace hv::x11
