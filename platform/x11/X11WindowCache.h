#pragma once

#include <chrono>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <unordered_map>
#include <vector>

#include "platform/x11/ClientWindow.h"

namespace hv::x11 {

// What the window manager publishes on the root window and what each client window says about itself, at
// one moment. Immutable once made, so any thread may hold one.
struct DesktopState {
  // _NET_CLIENT_LIST (oldest first) and _NET_CLIENT_LIST_STACKING (bottom to top).
  std::vector<xcb_window_t> clientList;
  std::vector<xcb_window_t> stacking;
  // Every window of either list that still exists, with its title and frame.
  std::unordered_map<xcb_window_t, ClientWindow> clients;
  std::optional<xcb_window_t> activeWindow;
  std::uint32_t currentDesktop = 0;
  // At least 1 and at most kMaxDesktops, whatever a client wrote.
  std::uint32_t numberOfDesktops = 1;
  // An EWMH window manager runs (its check window points to itself); what it says it supports.
  bool windowManager = false;
  xcb_window_t checkWindow = XCB_NONE;
  std::vector<xcb_atom_t> supported;

  static constexpr std::uint32_t kMaxDesktops = 64;

  // The clients of a list in its order, those that vanished left out.
  std::vector<ClientWindow> inOrder(const std::vector<xcb_window_t>& windows) const;
  // The client windows top to bottom, our panels left out.
  std::vector<ClientWindow> frontToBack() const;
  // The client windows of some processes (as `ownerOf` tells it), our panels left out: oldest first, or
  // top to bottom.
  enum class Order { Oldest, FrontToBack };
  std::vector<ClientWindow> windowsOf(const std::vector<Pid>& processes, const std::string& hostName,
                                      Order order) const;
  const ClientWindow* client(xcb_window_t window) const;
  bool supports(xcb_atom_t atom) const;
};

// The desktop kept in memory and fed by the server's events, so that listing windows and applications
// asks the server nothing. Root properties and every watched client's properties, map state and geometry
// are followed (PropertyNotify, Map/Unmap/Configure/Reparent/DestroyNotify of the client and of its frame);
// a change only marks what it touches,
// and the marked parts are read again, all at once, when the state is next asked for: one round trip,
// two when new windows appeared, none when nothing changed. Lives on the main thread, where the events
// are delivered; `published` may be called from any thread.
class X11WindowCache {
 public:
  explicit X11WindowCache(X11Connection& x);

  // The state with every change the server has sent so far. Main thread.
  std::shared_ptr<const DesktopState> current();
  // The state as the main thread last read it. Any thread.
  std::shared_ptr<const DesktopState> published() const;
  // Notes what an event of the connection changed; true when the root's lists or the active window or
  // desktop may have changed.
  bool onEvent(const xcb_generic_event_t& event);

 private:
  void update();
  void readClients(DesktopState& state, const std::vector<xcb_window_t>& windows);
  bool watchesProperty(xcb_atom_t atom) const;

  X11Connection& x_;
  std::shared_ptr<const DesktopState> state_;
  bool rootChanged_ = true;
  bool checkPending_ = false;
  std::set<xcb_window_t> changed_;
  // The window manager's frame around each client: its moves change where the client is.
  std::unordered_map<xcb_window_t, xcb_window_t> clientOfFrame_;
  std::chrono::steady_clock::time_point lastRead_{};
  mutable std::mutex publishMutex_;
  std::shared_ptr<const DesktopState> published_;
};

}  // namespace hv::x11
