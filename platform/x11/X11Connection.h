#pragma once

#include <xcb/xcb.h>

#include <QString>

#include <cstdint>
#include <cstdlib>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/Signal.h"

class QSocketNotifier;

namespace hv::x11 {

// The atoms this backend reads and writes, interned once per connection.
struct Atoms {
  xcb_atom_t NET_SUPPORTED, NET_SUPPORTING_WM_CHECK, NET_CLIENT_LIST, NET_CLIENT_LIST_STACKING,
      NET_ACTIVE_WINDOW, NET_CURRENT_DESKTOP, NET_NUMBER_OF_DESKTOPS, NET_CLOSE_WINDOW, NET_RESTACK_WINDOW,
      NET_WM_DESKTOP, NET_WM_PID, NET_WM_NAME, NET_WM_ICON, NET_FRAME_EXTENTS, NET_WM_WINDOW_TYPE,
      NET_WM_WINDOW_TYPE_NORMAL, NET_WM_WINDOW_TYPE_DIALOG, NET_WM_WINDOW_TYPE_DESKTOP,
      NET_WM_WINDOW_TYPE_DOCK, NET_WM_STATE, NET_WM_STATE_HIDDEN, NET_WM_STATE_SKIP_TASKBAR, UTF8_STRING,
      COMPOUND_TEXT, WM_CLIENT_LEADER, WM_PROTOCOLS, WM_DELETE_WINDOW, GTK_APPLICATION_ID, HALVERDINE_PANEL;
};

// The toolkit's own connection: null unless a QGuiApplication runs on the xcb platform.
xcb_connection_t* qtConnection();

// The screen that $DISPLAY names ("host:display.screen"); 0 when it names none.
int displayScreenNumber();
// That screen on a connection made to $DISPLAY (ours or the toolkit's); null when the server lacks it.
const xcb_screen_t* displayScreen(xcb_connection_t* connection);

// A reply owned by a unique pointer (xcb replies are malloc'ed).
template <class T>
using Reply = std::unique_ptr<T, decltype(&std::free)>;
template <class T>
Reply<T> reply(T* raw) {
  return Reply<T>(raw, &std::free);
}

// A request whose only answer would be an error (a window that vanished meanwhile): checked, and the error
// dropped, so that nothing piles up in the queue of a connection that reads no events.
inline void discardErrors(xcb_connection_t* c, xcb_void_cookie_t cookie) {
  xcb_discard_reply(c, cookie.sequence);
}

// Whether a checked request failed. Asked once a later request has been answered, it costs no round trip.
inline bool requestFailed(xcb_connection_t* c, xcb_void_cookie_t cookie) {
  return reply(xcb_request_check(c, cookie)) != nullptr;
}

// One window property, requested at once and read later, so that many reads share one round trip.
// Nothing is read from the reply before its type, format and length are checked; a window that vanished
// meanwhile gives none.
class PropertyRequest {
 public:
  PropertyRequest(xcb_connection_t* connection, xcb_window_t window, xcb_atom_t property,
                  std::uint32_t maxWords);
  PropertyRequest(PropertyRequest&& other) noexcept;
  PropertyRequest& operator=(PropertyRequest&&) = delete;
  ~PropertyRequest();

  // A format-32 property of `type` (CARDINAL, WINDOW, ATOM...).
  std::optional<std::vector<std::uint32_t>> words(xcb_atom_t type);
  // A format-8 property of one of `types`; `typeFound` tells which.
  std::optional<std::string> bytes(std::initializer_list<xcb_atom_t> types, xcb_atom_t* typeFound = nullptr);

 private:
  Reply<xcb_get_property_reply_t> take(std::uint8_t format);

  xcb_connection_t* connection_;
  xcb_get_property_cookie_t cookie_;
  bool pending_ = true;
};

// One connection to the X server with the atoms of this backend. The connection used on the main thread
// also delivers events there (`deliverEvents`); a second one serves the calls that any thread may make,
// and selects no events. Errors of requests on windows that vanished (BadWindow, BadMatch) are expected
// and dropped. When the server goes away, `lost` is sent once.
class X11Connection {
 public:
  // Null when no X server can be reached (no DISPLAY, or it refuses).
  static std::unique_ptr<X11Connection> open();
  ~X11Connection();
  X11Connection(const X11Connection&) = delete;
  X11Connection& operator=(const X11Connection&) = delete;

  xcb_connection_t* get() const { return connection_; }
  xcb_window_t root() const { return screen_->root; }
  const xcb_screen_t& screen() const { return *screen_; }
  const Atoms& atoms() const { return atoms_; }
  // The name of this machine, to tell local clients (WM_CLIENT_MACHINE) from remote ones.
  const std::string& hostName() const { return hostName_; }
  bool broken() const { return xcb_connection_has_error(connection_) != 0; }

  PropertyRequest property(xcb_window_t window, xcb_atom_t property, std::uint32_t maxWords = 1) const {
    return PropertyRequest(connection_, window, property, maxWords);
  }
  // The text of a property (UTF8_STRING, STRING or COMPOUND_TEXT), capped and made valid UTF-8.
  static std::optional<std::string> text(PropertyRequest& request, const Atoms& atoms);

  // Calls `handler` on the main thread for each event of this connection.
  void deliverEvents(std::function<void(const xcb_generic_event_t&)> handler);
  // Hands the events received so far to the handler now; with `readSocket` also those waiting on the
  // socket (one read, never a wait).
  void processEvents(bool readSocket);
  // Sends a client message to the root window, as EWMH wants requests to the window manager sent.
  void sendRootMessage(xcb_window_t window, xcb_atom_t type, std::initializer_list<std::uint32_t> data);
  void flush() const { xcb_flush(connection_); }

  Signal<> lost;

 private:
  X11Connection(xcb_connection_t* connection, const xcb_screen_t* screen);
  void drain();
  void dispatch(const xcb_generic_event_t& event);

  xcb_connection_t* connection_;
  const xcb_screen_t* screen_;
  Atoms atoms_{};
  std::string hostName_;
  std::function<void(const xcb_generic_event_t&)> handler_;
  std::unique_ptr<QSocketNotifier> notifier_;
  bool lostSent_ = false;
};

}  // namespace hv::x11
