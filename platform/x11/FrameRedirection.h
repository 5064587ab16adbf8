#pragma once

#include <xcb/damage.h>
#include <xcb/xcb.h>

#include <chrono>
#include <cstdint>
#include <vector>

namespace hv::x11 {

// Frames redirected into offscreen pixmaps of their own for as long as this lives, so that a capture can
// read what other windows cover; given back when it ends, on every path, with every server resource
// taken for them.
//
// A redirected frame's pixmap starts as a copy of the screen where the frame lies. What was visible is
// right at once; what another window covered, or what lay off the screen, the server paints with the
// windows' backgrounds and tells the clients to draw again (Expose). Damage reports on those frames say
// when the clients have drawn: the frames are ready once every client that listens for that has drawn
// and no frame has been drawn on for a moment, or at the latest kRepaintCeiling after the redirection (a
// client that never answers). Frames that nothing covers are ready at once and never watched.
class FrameRedirection {
 public:
  struct Frame {
    xcb_window_t window = XCB_NONE;
    // Part of the frame lies under another window or off the screen.
    bool hidden = false;
    // A part of the client window itself was hidden, and the client listens for exposures: it will draw.
    bool drawsAgain = false;
  };

  static constexpr auto kRepaintCeiling = std::chrono::milliseconds(20);

  // `damageNotify`: the first event number of the Damage extension on this connection.
  FrameRedirection(xcb_connection_t* c, std::uint8_t damageNotify, const std::vector<Frame>& frames);
  ~FrameRedirection();
  FrameRedirection(const FrameRedirection&) = delete;
  FrameRedirection& operator=(const FrameRedirection&) = delete;

  // Returns once the hidden frames' pixmaps hold what their clients draw again (see above).
  void awaitRepaints();

 private:
  using Clock = std::chrono::steady_clock;
  struct Watch {
    xcb_damage_damage_t damage;
    xcb_void_cookie_t created;
    bool awaited;
    bool drawn = false;
  };
  bool everyClientDrew() const;
  // Takes the events received so far; whether any of them was a repaint of a watched frame.
  bool takeRepaints();
  void waitForEvents(Clock::time_point until) const;

  xcb_connection_t* c_;
  std::uint8_t damageNotify_;
  std::vector<xcb_window_t> frames_;
  std::vector<Watch> watches_;
  Clock::time_point redirected_;
  Clock::time_point lastRepaint_;
};

}  // namespace hv::x11
