#include "platform/x11/FrameRedirection.h"

#include <poll.h>
#include <xcb/composite.h>

#include <algorithm>

#include "platform/x11/X11Connection.h"

namespace hv::x11 {
namespace {

// How long the watched frames stay untouched before their clients count as done: a client draws what an
// exposure asks for in one go, within a millisecond or so of being told.
constexpr auto kRepaintQuiet = std::chrono::milliseconds(2);

}  // namespace

FrameRedirection::FrameRedirection(xcb_connection_t* c, std::uint8_t damageNotify,
                                   const std::vector<Frame>& frames)
    : c_(c), damageNotify_(damageNotify), redirected_(Clock::now()) {
  const bool watching = std::any_of(frames.begin(), frames.end(), [](const Frame& f) { return f.hidden; });
  // Nothing another client draws may fall between a frame's redirection and the start of its watch: it
  // would be missed, and its frame waited for until the ceiling.
  if (watching) xcb_grab_server(c);
  for (const Frame& frame : frames) {
    frames_.push_back(frame.window);
    // Automatic redirection: the server keeps drawing the screen, and takes it back itself should this
    // connection end mid-capture.
    discardErrors(c,
                  xcb_composite_redirect_window_checked(c, frame.window, XCB_COMPOSITE_REDIRECT_AUTOMATIC));
    if (!frame.hidden) continue;
    const xcb_damage_damage_t damage = xcb_generate_id(c);
    const xcb_void_cookie_t created =
        xcb_damage_create_checked(c, damage, frame.window, XCB_DAMAGE_REPORT_LEVEL_NON_EMPTY);
    // A new watch reports the whole window at once; from here on, only what is drawn in it.
    discardErrors(c, xcb_damage_subtract_checked(c, damage, XCB_NONE, XCB_NONE));
    watches_.push_back({damage, created, frame.drawsAgain});
  }
  if (watching) {
    xcb_ungrab_server(c);
    // Answered once the server has redirected every frame: what the clients draw comes after.
    reply(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
    // A frame that vanished meanwhile has no watch, and nothing comes from it.
    for (Watch& watch : watches_) {
      if (!requestFailed(c, watch.created)) continue;
      watch.damage = XCB_NONE;
      watch.awaited = false;
    }
  }
  lastRepaint_ = Clock::now();
  xcb_flush(c);
}

FrameRedirection::~FrameRedirection() {
  // The watches first: giving a frame back draws it on the screen, which no one needs to hear about.
  for (const Watch& watch : watches_) {
    if (watch.damage != XCB_NONE) discardErrors(c_, xcb_damage_destroy_checked(c_, watch.damage));
  }
  for (const xcb_window_t frame : frames_)
    discardErrors(c_, xcb_composite_unredirect_window_checked(c_, frame, XCB_COMPOSITE_REDIRECT_AUTOMATIC));
  xcb_flush(c_);
  // The reports received meanwhile are of watches that are gone.
  while (reply(xcb_poll_for_queued_event(c_))) {
  }
}

void FrameRedirection::awaitRepaints() {
  if (watches_.empty()) return;
  const Clock::time_point ceiling = redirected_ + kRepaintCeiling;
  for (;;) {
    if (takeRepaints()) lastRepaint_ = Clock::now();
    const bool drew = everyClientDrew();
    const Clock::time_point settled = drew ? std::min(ceiling, lastRepaint_ + kRepaintQuiet) : ceiling;
    if (Clock::now() >= settled || xcb_connection_has_error(c_)) return;
    waitForEvents(settled);
  }
}

bool FrameRedirection::everyClientDrew() const {
  return std::all_of(watches_.begin(), watches_.end(), [](const Watch& w) { return !w.awaited || w.drawn; });
}

bool FrameRedirection::takeRepaints() {
  bool repainted = false;
  while (auto event = reply(xcb_poll_for_event(c_))) {
    if ((event->response_type & 0x7F) != damageNotify_ + XCB_DAMAGE_NOTIFY) continue;
    const auto& notify = *reinterpret_cast<const xcb_damage_notify_event_t*>(event.get());
    const auto watch = std::find_if(watches_.begin(), watches_.end(),
                                    [&](const Watch& w) { return w.damage == notify.damage; });
    // Reports of an earlier batch's watches, and each watch's report of its own start, are no drawing.
    if (watch == watches_.end() || notify.sequence == std::uint16_t(watch->created.sequence)) continue;
    watch->drawn = true;
    repainted = true;
    // So that the next drawing reports again.
    discardErrors(c_, xcb_damage_subtract_checked(c_, notify.damage, XCB_NONE, XCB_NONE));
  }
  if (repainted) xcb_flush(c_);
  return repainted;
}

void FrameRedirection::waitForEvents(Clock::time_point until) const {
  const auto left = std::chrono::duration_cast<std::chrono::nanoseconds>(until - Clock::now());
  if (left.count() <= 0) return;
  const timespec timeout{static_cast<time_t>(left.count() / 1000000000),
                         static_cast<long>(left.count() % 1000000000)};
  pollfd socket{xcb_get_file_descriptor(c_), POLLIN, 0};
  ::ppoll(&socket, 1, &timeout, nullptr);
}

}  // namespace hv::x11
