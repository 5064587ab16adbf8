/*
 * Keeps a snapshot of the EWMH root properties and of the client windows they list, fed by events
 * on one connection. onEvent only marks work: rootChanged_ for watched root properties and
 * destroyed windows, changed_ for known clients or their frames. current() handles pending events
 * and calls update when work is marked. update copies the state, re-reads the marked clients and
 * the root in one batch of requests, drops windows that are no longer listed, subscribes to and
 * reads new ones, then swaps in the copy, so snapshots handed out earlier never change.
 * published() gives the latest snapshot under a mutex.
 */
#include "platform/x11/X11WindowCache.h"

#include <algorithm>

namespace hv::x11 {
namespace {

// Caps on the words read for the two window lists and the supported atoms.
constexpr std::uint32_t kMaxWindows = 1 << 16;
constexpr std::uint32_t kMaxSupported = 1024;
// Asking for the state twice within this time reads only the events already received; past it, the
// socket is read too, so that a window that opened just before a hotkey press is known to that press.
constexpr auto kSocketReadInterval = std::chrono::milliseconds(2);
// Clients and the check window get property and structure events; structure notify is what carries
// their map, configure, reparent and destroy events.
constexpr std::uint32_t kClientEvents = XCB_EVENT_MASK_PROPERTY_CHANGE | XCB_EVENT_MASK_STRUCTURE_NOTIFY;

// The root properties, requested together and read later.
struct RootRequests {
  PropertyRequest clientList, stacking, active, desktop, desktops, check, supported;
};

// All seven requests are sent before any reply is read.
RootRequests requestRoot(const X11Connection& x) {
  const Atoms& a = x.atoms();
  return {x.property(x.root(), a.NET_CLIENT_LIST, kMaxWindows),
          x.property(x.root(), a.NET_CLIENT_LIST_STACKING, kMaxWindows),
          x.property(x.root(), a.NET_ACTIVE_WINDOW),
          x.property(x.root(), a.NET_CURRENT_DESKTOP),
          x.property(x.root(), a.NET_NUMBER_OF_DESKTOPS),
          x.property(x.root(), a.NET_SUPPORTING_WM_CHECK),
          x.property(x.root(), a.NET_SUPPORTED, kMaxSupported)};
}

// A property counts only when it holds exactly one word; an absent, empty or longer list gives
// nullopt.
std::optional<std::uint32_t> single(const std::optional<std::vector<std::uint32_t>>& words) {
  if (!words || words->size() != 1) return std::nullopt;
  return words->front();
}

// Reads the replies of the root's properties into the state. A new check window must still be confirmed.
void takeRoot(RootRequests& root, DesktopState& state, bool& checkPending) {
  // A missing or mistyped list becomes empty rather than keeping its old contents.
  state.clientList = root.clientList.words(XCB_ATOM_WINDOW).value_or(std::vector<xcb_window_t>{});
  state.stacking = root.stacking.words(XCB_ATOM_WINDOW).value_or(std::vector<xcb_window_t>{});
  state.activeWindow = single(root.active.words(XCB_ATOM_WINDOW));
  // An active window of None means that no window is active.
  if (state.activeWindow == XCB_NONE) state.activeWindow.reset();
  state.currentDesktop = single(root.desktop.words(XCB_ATOM_CARDINAL)).value_or(0);
  // A missing or zero count becomes 1, and a count above kMaxDesktops is cut down to it.
  state.numberOfDesktops = std::clamp<std::uint32_t>(
      single(root.desktops.words(XCB_ATOM_CARDINAL)).value_or(1), 1, DesktopState::kMaxDesktops);
  state.supported = root.supported.words(XCB_ATOM_ATOM).value_or(std::vector<xcb_atom_t>{});
  const xcb_window_t check = single(root.check.words(XCB_ATOM_WINDOW)).value_or(XCB_NONE);
  // Only a different check window clears windowManager and asks for confirmation; the same id
  // keeps its confirmed state, and None needs no confirmation and leaves windowManager false.
  if (check != state.checkWindow) {
    state.checkWindow = check;
    state.windowManager = false;
    checkPending = check != XCB_NONE;
  }
}

}  // namespace

// Windows without a cached entry are skipped; the rest keep the order given.
std::vector<ClientWindow> DesktopState::inOrder(const std::vector<xcb_window_t>& windows) const {
  std::vector<ClientWindow> list;
  list.reserve(windows.size());
  for (const xcb_window_t window : windows) {
    if (const ClientWindow* c = client(window)) list.push_back(*c);
  }
  return list;
}

std::vector<ClientWindow> DesktopState::frontToBack() const {
  // The stacking list runs from bottom to top, so it is reversed; panels are then removed.
  auto clients = inOrder(std::vector<xcb_window_t>(stacking.rbegin(), stacking.rend()));
  std::erase_if(clients, [](const ClientWindow& c) { return c.panel; });
  return clients;
}

std::vector<ClientWindow> DesktopState::windowsOf(const std::vector<Pid>& processes,
                                                  const std::string& hostName, Order order) const {
  auto clients = order == Order::FrontToBack ? frontToBack() : inOrder(clientList);
  // A window is kept only if it is not a panel and ownerOf, given the host name, maps it to one of
  // the listed processes.
  std::erase_if(clients, [&](const ClientWindow& c) {
    return c.panel || std::find(processes.begin(), processes.end(), ownerOf(c, hostName)) == processes.end();
  });
  return clients;
}

const ClientWindow* DesktopState::client(xcb_window_t window) const {
  const auto it = clients.find(window);
  return it == clients.end() ? nullptr : &it->second;
}

bool DesktopState::supports(xcb_atom_t atom) const {
  // An atom counts as supported only once the window manager's check window has been confirmed.
  return windowManager && std::find(supported.begin(), supported.end(), atom) != supported.end();
}

X11WindowCache::X11WindowCache(X11Connection& x) : x_(x), state_(std::make_shared<DesktopState>()) {
  const std::uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE;
  // Root property changes are the only events requested on the root itself.
  xcb_change_window_attributes(x_.get(), x_.root(), XCB_CW_EVENT_MASK, &mask);
  x_.flush();
  // Until the first update, the current and published snapshots are the same empty state.
  published_ = state_;
}

std::shared_ptr<const DesktopState> X11WindowCache::current() {
  const auto now = std::chrono::steady_clock::now();
  // With calls at 0, 1 and 3 ms, the socket is read at 0 and 3 ms, while the call at 1 ms only
  // handles events already queued.
  const bool readSocket = now - lastRead_ >= kSocketReadInterval;
  if (readSocket) lastRead_ = now;
  x_.processEvents(readSocket);
  // Without marked work, the same snapshot is returned again.
  if (rootChanged_ || !changed_.empty()) update();
  return state_;
}

std::shared_ptr<const DesktopState> X11WindowCache::published() const {
  std::lock_guard lock(publishMutex_);
  return published_;
}

bool X11WindowCache::watchesProperty(xcb_atom_t atom) const {
  const Atoms& a = x_.atoms();
  for (const xcb_atom_t watched :
       {a.NET_WM_NAME, xcb_atom_t{XCB_ATOM_WM_NAME}, a.NET_WM_DESKTOP, a.NET_WM_STATE, a.NET_WM_WINDOW_TYPE,
        xcb_atom_t{XCB_ATOM_WM_CLASS}, a.NET_WM_PID, xcb_atom_t{XCB_ATOM_WM_CLIENT_MACHINE},
        a.WM_CLIENT_LEADER, a.GTK_APPLICATION_ID, a.NET_FRAME_EXTENTS, a.HALVERDINE_PANEL}) {
    if (atom == watched) return true;
  }
  return false;
}

bool X11WindowCache::onEvent(const xcb_generic_event_t& event) {
  const Atoms& a = x_.atoms();
  const auto known = [&](xcb_window_t window) { return state_->clients.count(window) > 0; };
  // The top bit of response_type marks an event sent by another client, so it is masked off.
  switch (event.response_type & 0x7F) {
    case XCB_PROPERTY_NOTIFY: {
      const auto& notify = reinterpret_cast<const xcb_property_notify_event_t&>(event);
      if (notify.window == x_.root()) {
        for (const xcb_atom_t atom :
             {a.NET_CLIENT_LIST, a.NET_CLIENT_LIST_STACKING, a.NET_ACTIVE_WINDOW, a.NET_CURRENT_DESKTOP,
              a.NET_NUMBER_OF_DESKTOPS, a.NET_SUPPORTING_WM_CHECK, a.NET_SUPPORTED}) {
          // The assignment yields true, so true is returned only when the root must be re-read.
          if (notify.atom == atom) return rootChanged_ = true;
        }
      } else if (known(notify.window) && watchesProperty(notify.atom)) {
        changed_.insert(notify.window);
      }
      return false;
    }
    case XCB_MAP_NOTIFY:
    case XCB_UNMAP_NOTIFY:
    case XCB_CONFIGURE_NOTIFY:
    case XCB_REPARENT_NOTIFY: {
      // The window is the second field of all four.
      const xcb_window_t window = reinterpret_cast<const xcb_map_notify_event_t&>(event).window;
      if (known(window)) changed_.insert(window);
      // A frame's events mark the client it holds, found through clientOfFrame_.
      if (const auto frame = clientOfFrame_.find(window); frame != clientOfFrame_.end())
        changed_.insert(frame->second);
      return false;
    }
    case XCB_DESTROY_NOTIFY: {
      const auto& notify = reinterpret_cast<const xcb_destroy_notify_event_t&>(event);
      // checkPending_ stays set even if the root goes on naming the same id, so that window is
      // watched and confirmed again.
      if (notify.window != XCB_NONE && notify.window == state_->checkWindow) {
        // The window manager ended; whoever comes next publishes a check window of its own.
        checkPending_ = true;
        return rootChanged_ = true;
      }
      if (!known(notify.window)) return false;
      // The window manager will drop it from its lists; until then it is simply gone.
      changed_.insert(notify.window);
      // The client's entry is erased in readClients and comes back only if it can still be read.
      return rootChanged_ = true;
    }
    default:
      return false;
  }
}

void X11WindowCache::readClients(DesktopState& state, const std::vector<xcb_window_t>& windows) {
  // Each old entry is erased before the read, so a window that yields no ClientWindow leaves no
  // stale entry. The tree queries are sent before the client reads, and their replies are taken
  // afterwards.
  if (windows.empty()) return;
  xcb_connection_t* c = x_.get();
  std::vector<xcb_query_tree_cookie_t> trees;
  trees.reserve(windows.size());
  for (const xcb_window_t window : windows) {
    state.clients.erase(window);
    trees.push_back(xcb_query_tree(c, window));
  }
  for (ClientWindow& client : x11::readClients(x_, windows, kTitle | kFrame)) {
    const xcb_window_t window = client.window;
    state.clients.insert_or_assign(window, std::move(client));
  }
  for (std::size_t i = 0; i < windows.size(); ++i) {
    auto tree = reply(xcb_query_tree_reply(c, trees[i], nullptr));
    // A window whose parent is the root or None has no frame to record.
    if (!tree || tree->parent == x_.root() || tree->parent == XCB_NONE) continue;
    // insert_or_assign returns true only for a frame not yet recorded, so each frame is subscribed
    // once; a known frame that now holds another client is reassigned without a new subscription.
    if (clientOfFrame_.insert_or_assign(tree->parent, windows[i]).second) {
      const std::uint32_t mask = XCB_EVENT_MASK_STRUCTURE_NOTIFY;
      xcb_change_window_attributes(c, tree->parent, XCB_CW_EVENT_MASK, &mask);
    }
  }
}

void X11WindowCache::update() {
  // The update works on a copy, so the snapshot returned earlier stays as it was.
  auto next = std::make_shared<DesktopState>(*state_);
  // The root and the windows already known are read together; the root may name new windows, which are
  // watched before they are read, so that no change between the two is lost.
  std::vector<xcb_window_t> stale(changed_.begin(), changed_.end());
  // Only windows still cached are re-read here; any others that are still listed are read below as
  // new ones.
  std::erase_if(stale, [&](xcb_window_t w) { return !next->clients.count(w); });
  changed_.clear();
  std::optional<RootRequests> root;
  // The root requests are sent before the stale clients are read, so both are outstanding at once.
  if (std::exchange(rootChanged_, false)) root.emplace(requestRoot(x_));
  readClients(*next, stale);
  if (root) takeRoot(*root, *next, checkPending_);

  // The window manager's check window points to itself while it lives; it is watched for its end.
  std::optional<PropertyRequest> self;
  // The check window is subscribed so that its destruction is seen, and its own check property is
  // requested for confirmation.
  if (std::exchange(checkPending_, false)) {
    xcb_change_window_attributes(x_.get(), next->checkWindow, XCB_CW_EVENT_MASK, &kClientEvents);
    self.emplace(x_.property(next->checkWindow, x_.atoms().NET_SUPPORTING_WM_CHECK));
  }
  // A window counts as listed when it appears in either the client list or the stacking list.
  std::set<xcb_window_t> listed(next->clientList.begin(), next->clientList.end());
  listed.insert(next->stacking.begin(), next->stacking.end());
  // Windows that neither list names are dropped, whatever their marks.
  std::erase_if(next->clients, [&](const auto& entry) { return !listed.count(entry.first); });
  std::vector<xcb_window_t> fresh;
  for (const xcb_window_t window : listed) {
    if (!next->clients.count(window)) fresh.push_back(window);
  }
  for (const xcb_window_t window : fresh)
    xcb_change_window_attributes(x_.get(), window, XCB_CW_EVENT_MASK, &kClientEvents);
  readClients(*next, fresh);
  // The window manager counts as present only when the check window's property names that window
  // itself; a missing reply gives false.
  if (self) next->windowManager = single(self->words(XCB_ATOM_WINDOW)) == next->checkWindow;

  // Frames whose client has been dropped are forgotten.
  std::erase_if(clientOfFrame_, [&](const auto& entry) { return !next->clients.count(entry.second); });
  x_.flush();
  state_ = std::move(next);
  std::lock_guard lock(publishMutex_);
  // Only publishing takes the lock; state_ itself is used without it.
  published_ = state_;
}

}  // namespace hv::x11
