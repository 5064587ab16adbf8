#include "platform/x11/X11Desktop.h"

#include <algorithm>

#include "platform/x11/ProcStat.h"

namespace hv::x11 {
namespace {

constexpr auto kBatchInterval = std::chrono::milliseconds(10);
constexpr std::uint32_t kSourcePager = 2;

const Application* find(const std::vector<Application>& applications, Pid pid) {
  for (const auto& app : applications) {
    if (app.info.processIdentifier == pid) return &app;
  }
  return nullptr;
}

}  // namespace

X11Desktop::X11Desktop(X11Connection& x, DesktopEntries& entries, Pid ownPid)
    : x_(x), context_{x.atoms(), x.hostName(), ownPid, entries, &processLaunchDate} {
  batch_.setSingleShot(true);
  batch_.setInterval(kBatchInterval);
  QObject::connect(&batch_, &QTimer::timeout, [this] { refresh(); });
  const std::uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE;
  xcb_change_window_attributes(x_.get(), x_.root(), XCB_CW_EVENT_MASK, &mask);
  applications_ = applications();
  activeOwner_ = activeOwner();
  desktop_ = currentDesktop();
  watchWindows(applications_);
  x_.deliverEvents([this](const xcb_generic_event_t& event) { onEvent(event); });
}

std::vector<Application> X11Desktop::applications() const {
  return groupApplications(readClients(x_, rootWindowList(x_, x_.atoms().NET_CLIENT_LIST)), context_);
}

std::optional<Application> X11Desktop::application(Pid pid) const {
  const auto all = applications();
  if (const Application* app = find(all, pid)) return *app;
  return std::nullopt;
}

std::optional<xcb_window_t> X11Desktop::activeWindow() const {
  const auto window = rootCardinal(x_, x_.atoms().NET_ACTIVE_WINDOW, XCB_ATOM_WINDOW);
  if (!window || *window == XCB_NONE) return std::nullopt;
  return *window;
}

std::optional<Pid> X11Desktop::activeOwner() const {
  const auto window = activeWindow();
  if (!window) return std::nullopt;
  const auto clients = readClients(x_, {*window});
  if (clients.empty()) return std::nullopt;
  return isOwnWindow(clients.front(), context_.hostName, context_.ownPid)
             ? context_.ownPid
             : ownerOf(clients.front(), context_.hostName);
}

std::vector<ClientWindow> X11Desktop::stackingFrontToBack(unsigned fields) const {
  auto windows = rootWindowList(x_, x_.atoms().NET_CLIENT_LIST_STACKING);
  std::reverse(windows.begin(), windows.end());
  auto clients = readClients(x_, windows, fields);
  std::erase_if(clients, [](const ClientWindow& c) { return c.panel; });
  return clients;
}

std::uint32_t X11Desktop::currentDesktop() const {
  return rootCardinal(x_, x_.atoms().NET_CURRENT_DESKTOP).value_or(0);
}

std::uint32_t X11Desktop::numberOfDesktops() const {
  return std::max<std::uint32_t>(rootCardinal(x_, x_.atoms().NET_NUMBER_OF_DESKTOPS).value_or(1), 1);
}

void X11Desktop::activateWindow(xcb_window_t window) {
  const Atoms& a = x_.atoms();
  const auto clients = readClients(x_, {window});
  if (clients.empty()) return;
  const xcb_timestamp_t time = x_.serverTime();
  const auto desktop = clients.front().desktop;
  if (desktop && *desktop != kAllDesktops && *desktop != currentDesktop())
    x_.sendRootMessage(x_.root(), a.NET_CURRENT_DESKTOP, {*desktop, time});
  x_.sendRootMessage(window, a.NET_ACTIVE_WINDOW, {kSourcePager, time, activeWindow().value_or(XCB_NONE)});
  x_.flush();
}

void X11Desktop::raiseWindow(xcb_window_t window) {
  x_.sendRootMessage(window, x_.atoms().NET_RESTACK_WINDOW, {kSourcePager, XCB_NONE, XCB_STACK_MODE_ABOVE});
  x_.flush();
}

void X11Desktop::closeWindow(xcb_window_t window) {
  const Atoms& a = x_.atoms();
  const xcb_timestamp_t time = x_.serverTime();
  if (windowManagerSupports(x_, {a.NET_CLOSE_WINDOW})) {
    x_.sendRootMessage(window, a.NET_CLOSE_WINDOW, {time, kSourcePager});
  } else {
    const auto protocols = x_.property(window, a.WM_PROTOCOLS, 32).words(XCB_ATOM_ATOM);
    if (!protocols || std::find(protocols->begin(), protocols->end(), a.WM_DELETE_WINDOW) == protocols->end())
      return;  // no polite way to ask: the window stays
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = window;
    message.type = a.WM_PROTOCOLS;
    message.data.data32[0] = a.WM_DELETE_WINDOW;
    message.data.data32[1] = time;
    xcb_send_event(x_.get(), 0, window, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&message));
  }
  x_.flush();
}

void X11Desktop::onEvent(const xcb_generic_event_t& event) {
  const Atoms& a = x_.atoms();
  switch (event.response_type & 0x7F) {
    case XCB_PROPERTY_NOTIFY: {
      const auto& notify = reinterpret_cast<const xcb_property_notify_event_t&>(event);
      const xcb_atom_t watched[] = {a.NET_CLIENT_LIST, a.NET_ACTIVE_WINDOW, a.NET_CURRENT_DESKTOP,
                                    a.NET_NUMBER_OF_DESKTOPS};
      if (notify.window == x_.root() &&
          std::find(std::begin(watched), std::end(watched), notify.atom) != std::end(watched) &&
          !batch_.isActive())
        batch_.start();
      break;
    }
    case XCB_DESTROY_NOTIFY: {
      if (!batch_.isActive()) batch_.start();
      break;
    }
    default:
      break;
  }
}

void X11Desktop::refresh() {
  auto now = applications();
  const auto owner = activeOwner();
  const auto desktop = currentDesktop();

  std::vector<Pid> changed;
  for (const auto& old : applications_) {
    if (!find(now, old.info.processIdentifier)) {
      terminated.send(old.info);
      changed.push_back(old.info.processIdentifier);
    }
  }
  for (const auto& app : now) {
    const Application* old = find(applications_, app.info.processIdentifier);
    if (!old) launched.send(app.info);
    if (!old || old->windows != app.windows) changed.push_back(app.info.processIdentifier);
  }
  if (owner != activeOwner_ && owner) {
    if (const Application* app = find(now, *owner)) activated.send(app->info);
  }
  activeOwner_ = owner;
  if (desktop != desktop_) {
    desktop_ = desktop;
    desktopChanged.send();
  }
  watchWindows(now);
  applications_ = std::move(now);
  for (const Pid pid : changed) windowsChanged.send(pid);
}

void X11Desktop::watchWindows(const std::vector<Application>& applications) {
  const std::uint32_t mask = XCB_EVENT_MASK_STRUCTURE_NOTIFY;
  std::set<xcb_window_t> now;
  for (const auto& app : applications) {
    for (const xcb_window_t window : app.windows) {
      now.insert(window);
      if (!watched_.count(window)) xcb_change_window_attributes(x_.get(), window, XCB_CW_EVENT_MASK, &mask);
    }
  }
  watched_ = std::move(now);
  x_.flush();
}

}  // namespace hv::x11
