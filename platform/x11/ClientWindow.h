#pragma once

#include <xcb/xcb.h>

#include <QRectF>

#include <optional>
#include <string>
#include <vector>

#include "platform/Types.h"
#include "platform/x11/X11Connection.h"

namespace hv::x11 {

// What another client's top-level window says about itself, and what the server says of its owner. The
// self-reported process id is trusted only for reading /proc, and only when the window's machine is this
// one; the server's (X Resource extension) holds for every local client, whatever its windows say, but
// not for a client that names another machine (its connection is forwarded by a local process).
struct ClientWindow {
  xcb_window_t window = XCB_NONE;
  std::optional<Pid> serverPid;
  // The resource id base of the X client that made the window: one per connection.
  xcb_window_t clientBase = XCB_NONE;
  std::optional<Pid> reportedPid;
  std::string machine;
  std::string instance;
  std::string windowClass;
  xcb_window_t leader = XCB_NONE;
  std::string gtkApplicationId;
  std::vector<xcb_atom_t> types;
  std::vector<xcb_atom_t> states;
  std::optional<std::uint32_t> desktop;
  bool viewable = false;
  // One of our own panels (they carry a marker property).
  bool panel = false;
  std::optional<std::string> title;
  std::optional<QRectF> frame;
};

// Optional parts of a read, each costing more requests.
enum ClientFields : unsigned { kIdentity = 0, kTitle = 1, kFrame = 2 };

// Reads the windows with all requests sent before the first reply is awaited (one round trip however
// many windows). Windows that no longer exist are left out; the order is kept.
std::vector<ClientWindow> readClients(const X11Connection& x, const std::vector<xcb_window_t>& windows,
                                      unsigned fields = kIdentity);

// A root-window list property (_NET_CLIENT_LIST, _NET_CLIENT_LIST_STACKING); empty when missing.
std::vector<xcb_window_t> rootWindowList(const X11Connection& x, xcb_atom_t property);

// Whether the client's machine name is this host (the short names are compared when one is qualified).
bool isLocalMachine(const std::string& clientMachine, const std::string& hostName);

// The process a window is grouped under: the one the server knows for its client unless the window
// names another machine, else the one it reports when it names this machine, else a stable negative
// number made from the X client that owns it, so that the windows of one connection group without
// claiming a real process (as window managers group them).
Pid ownerOf(const ClientWindow& client, const std::string& hostName);

// Whether the window belongs to this program itself (a panel, or any window of our process).
bool isOwnWindow(const ClientWindow& client, const std::string& hostName, Pid ownPid);

// The window's level: 0 for normal windows (type NORMAL or DIALOG, or no type), another value else.
int windowLevelOf(const ClientWindow& client, const Atoms& atoms);

// The sticky desktop value of _NET_WM_DESKTOP: the window is on every desktop.
inline constexpr std::uint32_t kAllDesktops = 0xFFFFFFFF;

}  // namespace hv::x11
