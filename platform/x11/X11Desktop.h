#pragma once

#include <QTimer>

#include <optional>
#include <set>
#include <vector>

#include "platform/Signal.h"
#include "platform/x11/Applications.h"

namespace hv::x11 {

// The desktop as the window manager publishes it on the root window: client windows grouped into
// applications, the active window and the current desktop, with requests to activate, raise and close
// windows. Lives on the main thread. Changes of the root properties (and destroyed client windows) are
// batched for about 10 ms and then compared with the last state, which gives the launch, termination,
// activation and desktop signals.
class X11Desktop {
 public:
  X11Desktop(X11Connection& x, DesktopEntries& entries, Pid ownPid);

  // Read afresh from the server at every call.
  std::vector<Application> applications() const;
  std::optional<Application> application(Pid pid) const;
  std::optional<xcb_window_t> activeWindow() const;
  // The process of the active window (our own process for our windows); none without one.
  std::optional<Pid> activeOwner() const;
  // Client windows top to bottom, our panels left out.
  std::vector<ClientWindow> stackingFrontToBack(unsigned fields) const;
  std::uint32_t currentDesktop() const;
  std::uint32_t numberOfDesktops() const;
  const GroupingContext& context() const { return context_; }
  X11Connection& connection() const { return x_; }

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
  // The process whose set of windows changed (a window opened or closed).
  Signal<Pid> windowsChanged;

 private:
  void onEvent(const xcb_generic_event_t& event);
  void refresh();
  void watchWindows(const std::vector<Application>& applications);

  X11Connection& x_;
  GroupingContext context_;
  QTimer batch_;
  std::vector<Application> applications_;
  std::optional<Pid> activeOwner_;
  std::uint32_t desktop_ = 0;
  std::set<xcb_window_t> watched_;
};

}  // namespace hv::x11
