/*
 * Reads other clients' top-level windows in batches: request sends every query for one window and
 * keeps the cookies in a Pending, and take turns those replies into a ClientWindow. readClients
 * sends the queries for all windows before it claims any reply. The remaining functions work on
 * what was read: ownerOf picks the process a window is grouped under (server pid, reported pid, or
 * a number derived from the X client), isOwnWindow builds on it, and windowLevelOf ranks a window
 * by its first EWMH type.
 */
#include "platform/x11/ClientWindow.h"

#include <xcb/res.h>

#include <algorithm>
#include <cctype>

#include "platform/x11/Fnv.h"
#include "platform/x11/X11Text.h"

namespace hv::x11 {
namespace {

// Upper bound on the atoms read from _NET_WM_WINDOW_TYPE and _NET_WM_STATE.
constexpr std::uint32_t kMaxAtoms = 64;
constexpr std::uint32_t kMaxTextWords = 1024;  // 4 KiB of text before it is capped anyway
constexpr std::size_t kMaxNameLength = 256;

// Levels relative to the 0 of normal windows: desktops sink far below, docks rise above, and any
// other type sits slightly above.
constexpr int kDesktopLevel = -1000;
constexpr int kDockLevel = 20;
constexpr int kOtherLevel = 3;

// The two NUL-separated strings of WM_CLASS.
void splitClass(const std::string& raw, ClientWindow& client) {
  // Without a NUL the whole string becomes the instance and windowClass stays empty; substr(0,
  // npos) takes everything.
  const auto nul = raw.find('\0');
  client.instance = sanitizedText(raw.substr(0, nul), true, kMaxNameLength);
  if (nul != std::string::npos) client.windowClass = sanitizedText(raw.substr(nul + 1), true, kMaxNameLength);
}

// The cookies of one window's queries. The optional ones are sent only when their field was asked
// for (or the Resource extension is present), and take claims exactly the replies that were sent.
struct Pending {
  xcb_get_window_attributes_cookie_t attributes;
  PropertyRequest pid, machine, wmClass, leader, gtkId, types, states, desktop, panel;
  std::optional<PropertyRequest> netName, wmName, extents;
  std::optional<xcb_get_geometry_cookie_t> geometry;
  std::optional<xcb_translate_coordinates_cookie_t> position;
  std::optional<xcb_res_query_client_ids_cookie_t> clientIds;
};

// The client-id query is sent only when this is true, so a server without the X Resource extension
// leaves serverPid empty.
bool hasResourceExtension(xcb_connection_t* c) {
  const auto* extension = xcb_get_extension_data(c, &xcb_res_id);
  return extension && extension->present;
}

// The process id the server recorded for the client that owns `window`; none for a remote client.
std::optional<Pid> serverPidOf(xcb_connection_t* c, xcb_res_query_client_ids_cookie_t cookie) {
  auto ids = reply(xcb_res_query_client_ids_reply(c, cookie, nullptr));
  if (!ids) return std::nullopt;
  for (auto it = xcb_res_query_client_ids_ids_iterator(ids.get()); it.rem > 0;
       xcb_res_client_id_value_next(&it)) {
    // Only ids that carry a local-client pid with exactly one value count; the range check keeps
    // the pid positive as a signed 32-bit Pid.
    if (!(it.data->spec.mask & XCB_RES_CLIENT_ID_MASK_LOCAL_CLIENT_PID)) continue;
    if (xcb_res_client_id_value_value_length(it.data) != 1) continue;
    const std::uint32_t pid = *xcb_res_client_id_value_value(it.data);
    if (pid > 0 && pid <= 0x7FFFFFFF) return static_cast<Pid>(pid);
  }
  return std::nullopt;
}

Pending request(const X11Connection& x, xcb_window_t w, unsigned fields) {
  const Atoms& a = x.atoms();
  xcb_connection_t* c = x.get();
  // Property lengths are in 32-bit words: kMaxNameLength / 4 = 64 words = 256 bytes for single
  // names, and / 2 = 128 words = 512 bytes for WM_CLASS, which holds two strings.
  Pending p{xcb_get_window_attributes(c, w),
            x.property(w, a.NET_WM_PID),
            x.property(w, XCB_ATOM_WM_CLIENT_MACHINE, kMaxNameLength / 4),
            x.property(w, XCB_ATOM_WM_CLASS, kMaxNameLength / 2),
            x.property(w, a.WM_CLIENT_LEADER),
            x.property(w, a.GTK_APPLICATION_ID, kMaxNameLength / 4),
            x.property(w, a.NET_WM_WINDOW_TYPE, kMaxAtoms),
            x.property(w, a.NET_WM_STATE, kMaxAtoms),
            x.property(w, a.NET_WM_DESKTOP),
            x.property(w, a.HALVERDINE_PANEL),
            {},
            {},
            {},
            {},
            {},
            {}};
  // Both names are requested together so that take can fall back to WM_NAME without another round
  // trip; wmName is therefore set whenever netName is.
  if (fields & kTitle) {
    p.netName.emplace(x.property(w, a.NET_WM_NAME, kMaxTextWords));
    p.wmName.emplace(x.property(w, XCB_ATOM_WM_NAME, kMaxTextWords));
  }
  if (hasResourceExtension(c)) {
    // Restricts the answer to the pid of the client that owns window w.
    const xcb_res_client_id_spec_t spec{w, XCB_RES_CLIENT_ID_MASK_LOCAL_CLIENT_PID};
    p.clientIds = xcb_res_query_client_ids(c, 1, &spec);
  }
  if (fields & kFrame) {
    p.extents.emplace(x.property(w, a.NET_FRAME_EXTENTS, 4));
    p.geometry = xcb_get_geometry(c, w);
    // The window's origin translated into root coordinates; geometry supplies only the size.
    p.position = xcb_translate_coordinates(c, w, x.root(), 0, 0);
  }
  return p;
}

std::optional<QRectF> frameOf(const X11Connection& x, Pending& p) {
  // Every reply is claimed before the failure check, so no cookie of this window is left waiting.
  auto geometry = reply(xcb_get_geometry_reply(x.get(), *p.geometry, nullptr));
  auto position = reply(xcb_translate_coordinates_reply(x.get(), *p.position, nullptr));
  const auto extents = p.extents->words(XCB_ATOM_CARDINAL);
  if (!geometry || !position) return std::nullopt;
  // For example, a window at (100, 50) of size 800x600 with extents 2, 2, 30, 2 becomes (98, 20)
  // of size 804x632.
  QRectF frame(position->dst_x, position->dst_y, geometry->width, geometry->height);
  if (extents && extents->size() == 4) {
    // left, right, top, bottom; a window manager's own numbers, so bounded.
    const auto e = [&](int i) { return double(std::min<std::uint32_t>((*extents)[i], 1024)); };
    frame.adjust(-e(0), -e(2), e(1), e(3));
  }
  return frame;
}

ClientWindow take(const X11Connection& x, xcb_window_t w, Pending& p, bool& exists) {
  const Atoms& a = x.atoms();
  ClientWindow client;
  client.window = w;
  auto attributes = reply(xcb_get_window_attributes_reply(x.get(), p.attributes, nullptr));
  // A failed attributes reply means the window is gone; readClients drops such windows.
  exists = attributes != nullptr;
  client.viewable = attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE;
  // Masking off the resource id mask leaves the base shared by every resource of one connection,
  // e.g. window 0x3A00007 with mask 0x1FFFFF gives 0x3A00000.
  client.clientBase = w & ~xcb_get_setup(x.get())->resource_id_mask;
  if (p.clientIds) client.serverPid = serverPidOf(x.get(), *p.clientIds);
  if (const auto pid = p.pid.words(XCB_ATOM_CARDINAL);
      pid && pid->size() == 1 && (*pid)[0] > 0 && (*pid)[0] <= 0x7FFFFFFF)
    client.reportedPid = static_cast<Pid>((*pid)[0]);
  if (const auto machine = p.machine.bytes({XCB_ATOM_STRING}))
    client.machine = sanitizedText(*machine, true, kMaxNameLength);
  if (const auto wmClass = p.wmClass.bytes({XCB_ATOM_STRING})) splitClass(*wmClass, client);
  if (const auto leader = p.leader.words(XCB_ATOM_WINDOW); leader && leader->size() == 1)
    client.leader = (*leader)[0];
  if (const auto gtkId = p.gtkId.bytes({a.UTF8_STRING}))
    client.gtkApplicationId = sanitizedText(*gtkId, false, kMaxNameLength);
  client.types = p.types.words(XCB_ATOM_ATOM).value_or(std::vector<std::uint32_t>{});
  client.states = p.states.words(XCB_ATOM_ATOM).value_or(std::vector<std::uint32_t>{});
  if (const auto desktop = p.desktop.words(XCB_ATOM_CARDINAL); desktop && desktop->size() == 1)
    client.desktop = (*desktop)[0];
  // Only the marker's presence counts; its value is ignored.
  client.panel = p.panel.words(XCB_ATOM_CARDINAL).has_value();
  // Prefers _NET_WM_NAME and falls back to WM_NAME only when the first yields no text.
  if (p.netName) {
    client.title = X11Connection::text(*p.netName, a);
    if (!client.title) client.title = X11Connection::text(*p.wmName, a);
  }
  if (p.geometry) client.frame = frameOf(x, p);
  return client;
}

}  // namespace

std::vector<ClientWindow> readClients(const X11Connection& x, const std::vector<xcb_window_t>& windows,
                                      unsigned fields) {
  std::vector<Pending> pending;
  pending.reserve(windows.size());
  // All queries go out before the first reply is awaited, which is what limits the read to one
  // round trip.
  for (const xcb_window_t w : windows) pending.push_back(request(x, w, fields));
  std::vector<ClientWindow> clients;
  clients.reserve(windows.size());
  for (std::size_t i = 0; i < windows.size(); ++i) {
    bool exists = false;
    ClientWindow client = take(x, windows[i], pending[i], exists);
    // Windows whose attributes query failed are left out; the rest keep the order of `windows`.
    if (exists) clients.push_back(std::move(client));
  }
  return clients;
}

std::vector<xcb_window_t> rootWindowList(const X11Connection& x, xcb_atom_t property) {
  // Reads up to 1 << 16 words, i.e. 65536 windows.
  return x.property(x.root(), property, 1 << 16).words(XCB_ATOM_WINDOW).value_or(std::vector<xcb_window_t>{});
}

bool isLocalMachine(const std::string& clientMachine, const std::string& hostName) {
  // An empty name on either side never counts as local.
  if (clientMachine.empty() || hostName.empty()) return false;
  // Host names are compared as the network compares them: without regard to case.
  const auto shortName = [](const std::string& name) {
    // The part before the first dot, lowercased: "Alpha.home" and "alpha" both become "alpha".
    std::string lower = name.substr(0, name.find('.'));
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    return lower;
  };
  return shortName(clientMachine) == shortName(hostName);
}

Pid ownerOf(const ClientWindow& client, const std::string& hostName) {
  // A client that names another machine is remote whatever the server says: a local process may carry
  // its connection (the secure shell that forwards it), and that process is not the program.
  const bool local = isLocalMachine(client.machine, hostName);
  // The server's pid is used when the window names this machine or names none at all.
  if (client.serverPid && (local || client.machine.empty())) return *client.serverPid;
  if (client.reportedPid && local) return *client.reportedPid;
  // The result runs from -1 down to -0x7FFFFFFE (the hash modulo 0x7FFFFFFE, negated, minus one),
  // so it is never zero or positive; every window of one connection shares the same base and
  // therefore the same number.
  const std::string key = "client:" + std::to_string(client.clientBase);
  return -static_cast<Pid>(fnv1a32(key) % 0x7FFFFFFEu) - 1;
}

bool isOwnWindow(const ClientWindow& client, const std::string& hostName, Pid ownPid) {
  // Panels always count as our own, whatever process ownerOf finds for them.
  return client.panel || ownerOf(client, hostName) == ownPid;
}

int windowLevelOf(const ClientWindow& client, const Atoms& atoms) {
  // A window that gives no type is treated as normal.
  if (client.types.empty()) return 0;
  // EWMH lists the types in order of preference; the first one decides.
  const xcb_atom_t type = client.types.front();
  if (type == atoms.NET_WM_WINDOW_TYPE_NORMAL || type == atoms.NET_WM_WINDOW_TYPE_DIALOG) return 0;
  if (type == atoms.NET_WM_WINDOW_TYPE_DESKTOP) return kDesktopLevel;
  if (type == atoms.NET_WM_WINDOW_TYPE_DOCK) return kDockLevel;
  return kOtherLevel;
}

}  // namespace hv::x11
