/*
 * Keeps the program's view of the X desktop and reports its changes. Events on the main connection
 * feed a window cache. A relevant event starts a single-shot 10 ms timer, and its refresh()
 * regroups the client windows into applications and compares the result with the previous
 * grouping, sending launched, terminated, activated, desktopChanged, windowsChanged and
 * windowManagerChanged. The grouping context reads per-process details through a cache filled
 * lazily under a mutex, and reads a process-to-application map that refresh() replaces whole. The
 * first refresh compares against the client list and active window read at construction. Requests
 * to the window manager go out as EWMH client messages through the connection.
 */
#include "platform/x11/X11Desktop.h"

#include <QLoggingCategory>

#include <algorithm>

#include "platform/x11/ProcStat.h"

namespace hv::x11 {
namespace {

// Off unless asked for (QT_LOGGING_RULES="halverdine.desktop.debug=true"): a trace of what the comparisons
// saw, for whoever needs to know that a change of the desktop has reached the program.
Q_LOGGING_CATEGORY(lcDesktop, "halverdine.desktop", QtWarningMsg)

constexpr auto kBatchInterval = std::chrono::milliseconds(10);
// The EWMH source indication sent with the activation, restack and close requests below.
constexpr std::uint32_t kSourcePager = 2;

}  // namespace

// The context's callbacks capture this, so process details are looked up only when grouping asks
// for them and are then cached by process().
X11Desktop::X11Desktop(X11Connection& x, DesktopEntries& entries, Pid ownPid)
    : x_(x),
      cache_(x),
      context_{x.atoms(),
               x.hostName(),
               ownPid,
               entries,
               [this](Pid pid) { return process(pid).launchDate; },
               [this](Pid pid) { return process(pid).executable; },
               [this](Pid pid) { return process(pid).commandLine; },
               [this](Pid pid) { return process(pid).script; },
               [this] {
                 // The map's shared pointer is copied under the lock. A reader on another thread
                 // keeps a consistent map even if rememberIdentities swaps in a new one.
                 std::lock_guard lock(identitiesMutex_);
                 return identities_;
               }} {
  batch_.setSingleShot(true);
  batch_.setInterval(kBatchInterval);
  QObject::connect(&batch_, &QTimer::timeout, [this] { refresh(); });
  x_.deliverEvents([this](const xcb_generic_event_t& event) {
    // The timer restarts only when it is idle, so a burst of events collapses into one refresh.
    // For example, thirty relevant events within 5 ms give a single refresh 10 ms after the first.
    if (cache_.onEvent(event) && !batch_.isActive()) batch_.start();
  });
  // Only the client list is read now (one small reply, whatever the number of windows): applications
  // that appear before the first comparison are still reported as launched.
  auto list = x_.property(x_.root(), x_.atoms().NET_CLIENT_LIST, 1 << 16);
  auto active = x_.property(x_.root(), x_.atoms().NET_ACTIVE_WINDOW);
  if (const auto windows = list.words(XCB_ATOM_WINDOW))
    windowsAtStart_.insert(windows->begin(), windows->end());
  // The active window is taken only when the property holds exactly one window.
  if (const auto window = active.words(XCB_ATOM_WINDOW); window && window->size() == 1)
    activeAtStart_ = window->front();
  // The first refresh is scheduled even if no event ever arrives.
  batch_.start();
}

// The main thread reads the cache's state directly; other threads get the published snapshot.
std::shared_ptr<const DesktopState> X11Desktop::anyThreadState() const {
  return std::this_thread::get_id() == mainThread_ ? state() : publishedState();
}

std::shared_ptr<const void> X11Desktop::hold() const {
  // The first holder takes a snapshot of the cache and later holders share it. The deleter frees
  // nothing and only counts releases, and the last release drops the snapshot.
  if (holds_++ == 0) held_ = cache_.current();
  return std::shared_ptr<const void>(held_.get(), [this](const void*) {
    if (--holds_ == 0) held_.reset();
  });
}

X11Desktop::Process X11Desktop::process(Pid pid) const {
  std::lock_guard lock(processesMutex_);
  // Details for a pid are computed once, under the lock, and kept until refresh() finds the pid in
  // no application.
  auto [it, isNew] = processes_.try_emplace(pid);
  if (isNew) {
    auto commandLine = processCommandLine(pid);
    auto script = processScript(pid, commandLine);
    it->second = {processLaunchDate(pid), processExecutable(pid), std::move(commandLine), std::move(script)};
  }
  return it->second;
}

void X11Desktop::rememberIdentities(const std::vector<Application>& applications) {
  auto identities = std::make_shared<std::map<Pid, Pid>>();
  for (const Application& app : applications) {
    // Maps every process of an application to the pid that identifies that application. With
    // emplace, a process listed twice keeps its first mapping.
    for (const Pid process : app.processes) identities->emplace(process, app.info.processIdentifier);
  }
  std::lock_guard lock(identitiesMutex_);
  identities_ = std::move(identities);
}

std::vector<Application> X11Desktop::applications() const {
  const auto now = state();
  return groupApplications(now->inOrder(now->clientList), context_);
}

std::optional<Application> X11Desktop::application(Pid process) const {
  const auto all = applications();
  if (const Application* app = applicationOfProcess(all, process)) return *app;
  return std::nullopt;
}

std::optional<Application> X11Desktop::listedIn(const DesktopState& state, Pid application) const {
  const auto all = groupApplications(state.inOrder(state.clientList), context_);
  if (const Application* app = findApplication(all, application)) return *app;
  return std::nullopt;
}

std::optional<Application> X11Desktop::listedApplication(Pid application) const {
  return listedIn(*anyThreadState(), application);
}

std::vector<ClientWindow> X11Desktop::windowsOf(Pid application, DesktopState::Order order) const {
  const auto now = anyThreadState();
  const auto app = listedIn(*now, application);
  if (!app) return {};
  return now->windowsOf(app->processes, context_.hostName, order);
}

std::optional<Pid> X11Desktop::activeOwner() const {
  const auto now = state();
  const ClientWindow* active = now->activeWindow ? now->client(*now->activeWindow) : nullptr;
  if (!active) return std::nullopt;
  // Windows of this program are credited to ownPid rather than to whatever owner the window
  // properties would give.
  return isOwnWindow(*active, context_.hostName, context_.ownPid) ? context_.ownPid
                                                                  : ownerOf(*active, context_.hostName);
}

std::vector<ClientWindow> X11Desktop::stackingFrontToBack() const {
  return state()->frontToBack();
}

void X11Desktop::activateWindow(xcb_window_t window) {
  const Atoms& a = x_.atoms();
  const auto now = state();
  const ClientWindow* client = now->client(window);
  if (!client) return;
  // One turn of the main loop asks once per window: opening the application just brought forward (a
  // switch to an application does both) would only have the window manager focus it again.
  if (window == requestedThisTurn_) return;
  if (requestedThisTurn_ == XCB_NONE)
    QTimer::singleShot(0, &batch_, [this] { requestedThisTurn_ = XCB_NONE; });
  requestedThisTurn_ = window;
  const xcb_timestamp_t time = userTime();
  const auto desktop = client->desktop;
  // A window on another desktop, and not on all desktops, has that desktop switched to first, with
  // the same timestamp.
  if (desktop && *desktop != kAllDesktops && *desktop != now->currentDesktop)
    x_.sendRootMessage(x_.root(), a.NET_CURRENT_DESKTOP, {*desktop, time});
  // The activation names the window that is active now, or none.
  x_.sendRootMessage(window, a.NET_ACTIVE_WINDOW, {kSourcePager, time, now->activeWindow.value_or(XCB_NONE)});
  x_.flush();
}

void X11Desktop::raiseWindow(xcb_window_t window) {
  // Moves the window above its siblings (sibling none), with the pager as the source.
  x_.sendRootMessage(window, x_.atoms().NET_RESTACK_WINDOW, {kSourcePager, XCB_NONE, XCB_STACK_MODE_ABOVE});
  x_.flush();
}

void X11Desktop::closeWindow(xcb_window_t window) {
  const Atoms& a = x_.atoms();
  const xcb_timestamp_t time = userTime();
  // The window manager's close is preferred when it is advertised. Otherwise a WM_DELETE_WINDOW
  // message goes out only if the window lists that protocol.
  if (state()->supports(a.NET_CLOSE_WINDOW)) {
    x_.sendRootMessage(window, a.NET_CLOSE_WINDOW, {time, kSourcePager});
  } else {
    // This reads at most 32 atoms and blocks for one round trip.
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
    // With an empty event mask, the server delivers the message to the client that created the
    // window.
    xcb_send_event(x_.get(), 0, window, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&message));
  }
  x_.flush();
}

void X11Desktop::refresh() {
  traceActiveWindow();
  // The window manager and its supported list are compared as a pair, so a change in either one
  // sends windowManagerChanged.
  if (auto manager = std::pair(state()->windowManager, state()->supported); manager != windowManager_) {
    windowManager_ = std::move(manager);
    windowManagerChanged.send();
  }
  auto now = applications();
  rememberIdentities(now);
  const auto owner = activeOwner();
  const Application* active = owner ? applicationOfProcess(now, *owner) : nullptr;
  const auto activeIdentity = active ? std::optional(active->info.processIdentifier) : std::nullopt;
  const auto desktop = state()->currentDesktop;
  {
    std::lock_guard lock(processesMutex_);
    // Cached details of pids that belong to no application are dropped, so a reused pid gets fresh
    // details.
    std::erase_if(processes_, [&](const auto& entry) { return !applicationOfProcess(now, entry.first); });
  }
  // First refresh: an application none of whose windows existed at construction counts as
  // launched. Activation is reported only if the active window is no longer the one seen at start.
  if (!applications_) {
    for (const auto& app : now) {
      const auto known = [&](xcb_window_t w) { return windowsAtStart_.count(w) > 0; };
      if (std::none_of(app.windows.begin(), app.windows.end(), known)) launched.send(app.info);
    }
    windowsAtStart_.clear();
    const auto activeWindow = state()->activeWindow;
    if (active && activeWindow && *activeWindow != activeAtStart_) activated.send(active->info);
    applications_ = std::move(now);
    activeApplication_ = activeIdentity;
    desktop_ = desktop;
    return;
  }

  // On later refreshes, terminated is sent before launched. Each pid that vanished, appeared or
  // whose window list differs is collected once and gets windowsChanged at the end, after
  // applications_ has been replaced.
  std::vector<Pid> changed;
  for (const auto& old : *applications_) {
    if (!findApplication(now, old.info.processIdentifier)) {
      terminated.send(old.info);
      changed.push_back(old.info.processIdentifier);
    }
  }
  for (const auto& app : now) {
    const Application* old = findApplication(*applications_, app.info.processIdentifier);
    if (!old) launched.send(app.info);
    if (!old || old->windows != app.windows) changed.push_back(app.info.processIdentifier);
  }
  // Another window of the same application coming forward activates no application.
  if (active && activeIdentity != activeApplication_) activated.send(active->info);
  activeApplication_ = activeIdentity;
  // desktopChanged is sent only when the current desktop differs from the previous refresh, and
  // before any windowsChanged.
  if (desktop != desktop_) {
    desktop_ = desktop;
    desktopChanged.send();
  }
  applications_ = std::move(now);
  for (const Pid application : changed) windowsChanged.send(application);
}

void X11Desktop::traceActiveWindow() {
  const xcb_window_t active = state()->activeWindow.value_or(XCB_NONE);
  // Only changes of the active window are logged, not every refresh.
  if (active == tracedActiveWindow_) return;
  tracedActiveWindow_ = active;
  qCDebug(lcDesktop, "active window 0x%x", active);
}

}  // namespace hv::x11
