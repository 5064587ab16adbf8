#pragma once

#include <xcb/xcb.h>

namespace hv::x11 {

// One copy of the program per X display. The running copy owns an X selection, held by a window on the
// connection given (the toolkit's, so that no connection of its own is opened before the hotkeys are
// held); the server lets the selection go when that window or its connection goes, however the copy ends
// (quit, signal, crash), so a stale claim never blocks the next start. No session bus is needed.
class SingleInstance {
 public:
  enum class Claim { Ours, AlreadyRunning, NoDisplay };

  // Takes the selection unless another copy owns it. The look and the claim happen under a server grab,
  // so that of two copies started at the same moment exactly one wins. Null connection: NoDisplay.
  explicit SingleInstance(xcb_connection_t* connection, const char* selectionName = "_HALVERDINE_RUNNING");
  // Gives the claim up.
  ~SingleInstance();
  SingleInstance(const SingleInstance&) = delete;
  SingleInstance& operator=(const SingleInstance&) = delete;

  Claim claim() const { return claim_; }

 private:
  Claim tryClaim(const char* selectionName);

  xcb_connection_t* connection_ = nullptr;
  xcb_window_t window_ = XCB_NONE;
  Claim claim_ = Claim::NoDisplay;
};

}  // namespace hv::x11
