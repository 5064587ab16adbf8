#pragma once

#include <QTimer>

#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <thread>
#include <utility>
#include <vector>

#include "platform/Signal.h"
#include "platform/x11/Applications.h"
#include "platform/x11/X11WindowCache.h"

namespace hv::x11 {

// The desktop as the window manager publishes it on the root window: client windows grouped into
// applications, the active window and the current desktop, with requests to activate, raise and close
// windows. Lives on the main thread. Everything is read from the window cache, which the server's events
// keep current: nothing is read from the server at construction, so that the hotkeys can be grabbed
// first. Changes of the root properties (and destroyed client windows) are batched for about 10 ms and
// then compared with the last state, which gives the launch, termination, activation and desktop signals.
class X11Desktop {
 public:
  X11Desktop(X11Connection& x, DesktopEntries& entries, Pid ownPid);

  // The desktop now (main thread; the held one while a hold lives), and as last read (any thread).
  std::shared_ptr<const DesktopState> state() const { return held_ ? held_ : cache_.current(); }
  std::shared_ptr<const DesktopState> publishedState() const { return cache_.published(); }
  // The first on the main thread, the second elsewhere.
  std::shared_ptr<const DesktopState> anyThreadState() const;
  // While the result lives, `state` on the main thread answers from the moment of the first hold: a
  // listing made of several reads sees no change between them. Holds may nest.
  std::shared_ptr<const void> hold() const;

  std::vector<Application> applications() const;
  // The application that a process belongs to.
  std::optional<Application> application(Pid process) const;
  // The client windows of the application of that identity, our panels left out (any thread: from the
  // state that `anyThreadState` gives); empty when it is not listed.
  std::vector<ClientWindow> windowsOf(Pid application, DesktopState::Order order) const;
  // The application of that identity as `anyThreadState` lists it (any thread); none when not listed.
  std::optional<Application> listedApplication(Pid application) const;
  // The process of the active window (our own process for our windows); none without one.
  std::optional<Pid> activeOwner() const;
  // Client windows top to bottom, our panels left out.
  std::vector<ClientWindow> stackingFrontToBack() const;
  const GroupingContext& context() const { return context_; }
  X11Connection& connection() const { return x_; }

  // The time of the user's last input, which requests on their behalf carry; none gives "now".
  void setUserTime(std::function<xcb_timestamp_t()> userTime) { userTime_ = std::move(userTime); }

  // Makes the window active, switching to its desktop first (the window manager would only mark a
  // window on another desktop as wanting attention).
  void activateWindow(xcb_window_t window);
  void raiseWindow(xcb_window_t window);
  // A polite close: the window manager's close request, else the window's own delete protocol.
  void closeWindow(xcb_window_t window);

  Signal<RunningApplicationInfo> launched;
  Signal<RunningApplicationInfo> terminated;
  Signal<RunningApplicationInfo> activated;
  Signal<> desktopChanged;
  // The application (its identity) whose set of windows changed (a window opened or closed).
  Signal<Pid> windowsChanged;
  // A window manager arrived, left or changed what it says it supports.
  Signal<> windowManagerChanged;

 private:
  // What /proc tells of a running process. It never changes while the process runs: read once.
  struct Process {
    std::optional<Date> launchDate;
    std::optional<std::string> executable;
    std::vector<std::string> commandLine;
    std::optional<std::string> script;
  };
  void refresh();
  void traceActiveWindow();
  // The identity of each process's application, for the next grouping (GroupingContext).
  void rememberIdentities(const std::vector<Application>& applications);
  std::optional<Application> listedIn(const DesktopState& state, Pid application) const;
  // Any thread (window names are listed from any thread).
  Process process(Pid pid) const;
  xcb_timestamp_t userTime() const { return userTime_ ? userTime_() : XCB_CURRENT_TIME; }

  X11Connection& x_;
  mutable X11WindowCache cache_;
  mutable std::shared_ptr<const DesktopState> held_;
  mutable int holds_ = 0;
  const std::thread::id mainThread_ = std::this_thread::get_id();
  GroupingContext context_;
  QTimer batch_;
  // The last state compared; none before the first comparison, which takes the client windows listed
  // when this was built as the earlier state.
  std::optional<std::vector<Application>> applications_;
  std::set<xcb_window_t> windowsAtStart_;
  xcb_window_t activeAtStart_ = XCB_NONE;
  std::optional<Pid> activeApplication_;  // its identity
  std::uint32_t desktop_ = 0;
  // The window manager as last compared: whether one runs, and what it supports.
  std::pair<bool, std::vector<xcb_atom_t>> windowManager_;
  mutable std::mutex processesMutex_;
  mutable std::map<Pid, Process> processes_;  // of the running applications
  mutable std::mutex identitiesMutex_;
  std::shared_ptr<const std::map<Pid, Pid>> identities_;
  std::function<xcb_timestamp_t()> userTime_;
  // The window this turn of the main loop asked the window manager to activate.
  xcb_window_t requestedThisTurn_ = XCB_NONE;
  xcb_window_t tracedActiveWindow_ = XCB_NONE;
};

}  // namespace hv::x11
