#pragma once

#include <xcb/xcb.h>

#include <chrono>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace hv::e2e {

// A plain X connection of the test process, beside whatever it tests: it holds keys as another program
// would, finds top-level windows, and records what the server reports on the root window (windows
// mapped and unmapped, the active window changing, the keyboard taken by a grab).
class XClient {
 public:
  struct Rect {
    int x = 0, y = 0, width = 0, height = 0;
    friend bool operator==(const Rect&, const Rect&) = default;
  };
  // A window of the root coming onto the screen (mapped where the screen shows it, or moved there while
  // mapped) or leaving it (unmapped, or moved off it).
  struct ShowEvent {
    xcb_window_t window = XCB_NONE;
    bool shown = false;  // false: left the screen
    std::chrono::steady_clock::time_point at;
  };

  // Connects to $DISPLAY; connected() tells whether that worked.
  XClient();
  ~XClient();
  XClient(const XClient&) = delete;
  XClient& operator=(const XClient&) = delete;

  bool connected() const;
  xcb_connection_t* connection() const { return c_; }
  xcb_window_t root() const { return root_; }

  // Takes a key on the root window with every CapsLock/NumLock combination, as a program that binds a
  // shortcut does; false when another client holds it already. Held until this connection closes.
  bool grabKey(std::uint32_t keysym, std::uint16_t modifiers);
  // Whether another client holds the key with exactly these modifiers (found by trying to take it; taken,
  // it is given back at once).
  bool keyTaken(std::uint32_t keysym, std::uint16_t modifiers);
  // Takes the whole keyboard, as a menu or a screen locker does; false when another client holds it.
  bool grabKeyboard();
  void ungrabKeyboard();
  // The key of `keysym` goes down or up as if typed (XTEST); false when the server has no XTEST or the
  // keyboard map no such key.
  bool fakeKey(std::uint32_t keysym, bool press);

  // Direct children of the root with exactly this WM_NAME, oldest first (override-redirect windows are
  // among them; a window manager's frame is not, its client is one level down).
  std::vector<xcb_window_t> topLevelsNamed(const std::string& name) const;
  bool viewable(xcb_window_t window) const;
  // Viewable where the screen shows it.
  bool shown(xcb_window_t window) const;
  std::optional<Rect> geometry(xcb_window_t window) const;
  // What the screen shows in `area` (root coordinates), as 0xRRGGBB per pixel, row by row; empty when the
  // area is off the screen. Without a compositor this is what a person sees.
  std::vector<std::uint32_t> screenPixels(const Rect& area) const;
  // How many pixels of `area` show exactly `rgb`.
  int pixelsOfColor(const Rect& area, std::uint32_t rgb) const;
  // The window manager's active window (0 for none).
  xcb_window_t activeWindow() const;

  // From now on records the root's children coming onto and leaving the screen, changes of
  // _NET_ACTIVE_WINDOW, requests to the window manager to activate a window, and the keyboard being taken by
  // a grab (a grabbed key pressed, or the whole keyboard taken). poll() takes in what has arrived; the
  // records keep growing until clear().
  void watch();
  // Returns how many events it took in.
  int poll();
  // Sleeps until something arrives (or `timeout` passes), then takes it in: the records then carry the
  // time each event was read, to well under a millisecond.
  void waitForEvents(std::chrono::milliseconds timeout);
  void clear();
  const std::vector<ShowEvent>& shows() const { return shows_; }
  // Whether `window` came onto the screen at any time since the records were cleared.
  bool wasShown(xcb_window_t window) const;
  const std::vector<std::chrono::steady_clock::time_point>& activeChanges() const { return activeChanges_; }
  int keyboardGrabs() const { return keyboardGrabs_; }
  int activationRequests() const { return activationRequests_; }
  // From now on also records each time `window` is given the input focus (a window manager activating
  // it), from the server's own events: none is lost, and they come in the order the focus moved.
  void watchFocus(xcb_window_t window);
  int focusGains(xcb_window_t window) const;
  // From now on also records the areas of `window` that the server asks to have drawn again (Expose).
  void watchExposures(xcb_window_t window);
  // Whether an area asked for since the watch began lies off the screen where the window is now. No
  // window manager's move or restacking shows such a part; a redirection into an offscreen pixmap (a
  // capture without a compositor) has it painted and drawn.
  bool exposedOffScreen(xcb_window_t window) const;

 private:
  xcb_atom_t atom(const char* name) const;
  // Adds `mask` to the events this connection selects on `window`.
  void selectEvents(xcb_window_t window, std::uint32_t mask);
  // The first key of `keysym` in the keyboard map; 0 for none.
  xcb_keycode_t keycodeOf(std::uint32_t keysym);
  // Where a child of the root is and whether it is mapped: what tells whether the screen shows it.
  struct Placement {
    bool mapped = false;
    std::optional<Rect> frame;
    bool shown = false;
  };
  bool onScreen(const Rect& frame) const;
  // Records `window` coming onto or leaving the screen, if its placement did that.
  void noteShown(xcb_window_t window, Placement& placement, std::chrono::steady_clock::time_point at);

  xcb_connection_t* c_ = nullptr;
  xcb_window_t root_ = XCB_NONE;
  xcb_atom_t activeAtom_ = XCB_NONE;
  std::map<std::uint32_t, xcb_keycode_t> keycodes_;
  std::map<xcb_window_t, Placement> placements_;
  std::vector<ShowEvent> shows_;
  std::vector<std::chrono::steady_clock::time_point> activeChanges_;
  int keyboardGrabs_ = 0;
  int activationRequests_ = 0;
  std::map<xcb_window_t, int> focusGains_;
  // In the window's own coordinates.
  std::map<xcb_window_t, std::vector<Rect>> exposures_;
};

}  // namespace hv::e2e
