/*
 * Answers the platform's accessibility questions on X11 from X11Desktop's window-manager state and
 * from WindowCapture. Trust means the window manager advertises the client list and the active
 * window, windows are listed oldest first, raising goes through the desktop, and observations wrap
 * a windowsChanged subscription. Without a desktop each call answers empty, false or null, and
 * under a Wayland session both trust and capture are refused.
 */
#include "platform/x11/X11Accessibility.h"

#include <QtGlobal>

#include <limits>

namespace hv::x11 {
namespace {

// Under Wayland an X connection sees only the X clients: neither listing nor capturing covers the desktop.
bool isWaylandSession() {
  // Either variable marks Wayland; the session type is compared without regard to case.
  return qEnvironmentVariableIsSet("WAYLAND_DISPLAY") ||
         qEnvironmentVariable("XDG_SESSION_TYPE").compare(QLatin1String("wayland"), Qt::CaseInsensitive) == 0;
}

// Holds the subscription for exactly as long as the observation handed out by observe lives.
class Observation : public AXObservation {
 public:
  explicit Observation(Subscription subscription) : subscription_(std::move(subscription)) {}

 private:
  Subscription subscription_;
};

}  // namespace

X11Accessibility::X11Accessibility(X11Desktop* desktop, WindowCapture* capture, LauncherBadges& badges)
    : desktop_(desktop), capture_(capture), badges_(badges) {
  if (desktop_) {
    // Trust depends on what the window manager supports, so a change of manager is reported as a
    // permission change.
    windowManagerChanged_ = desktop_->windowManagerChanged.connect([this] { permissionsChanged.send(); });
  }
}

// The argument is ignored.
bool X11Accessibility::isProcessTrusted(bool) {
  if (!desktop_ || isWaylandSession()) return false;
  const Atoms& a = desktop_->connection().atoms();
  const auto state = desktop_->anyThreadState();
  return state->supports(a.NET_CLIENT_LIST) && state->supports(a.NET_ACTIVE_WINDOW);
}

bool X11Accessibility::screenCaptureAllowed() const {
  return capture_ && !waylandSession() && capture_->works();
}

bool X11Accessibility::waylandSession() const {
  return isWaylandSession();
}

std::optional<std::vector<AXElement>> X11Accessibility::windowsOfApplication(Pid application) {
  if (!desktop_) return std::nullopt;
  std::vector<AXElement> elements;
  for (const auto& client : desktop_->windowsOf(application, DesktopState::Order::Oldest))
    elements.push_back(client.window);
  return elements;
}

WindowNumber X11Accessibility::windowNumberOf(AXElement element) {
  // Elements beyond WindowNumber's range map to 0, which raise treats as no window.
  return element <= std::numeric_limits<WindowNumber>::max() ? static_cast<WindowNumber>(element) : 0;
}

void X11Accessibility::raise(AXElement element) {
  const WindowNumber window = windowNumberOf(element);
  if (!desktop_ || window == 0) return;
  // Activation already brought the window forward; this only makes sure it is on top.
  desktop_->raiseWindow(window);
}

std::unique_ptr<AXObservation> X11Accessibility::observe(Pid application, std::function<void()> changed) {
  if (!desktop_) return nullptr;
  // Application and callback are captured by value; only changes of that one process call it.
  return std::make_unique<Observation>(desktop_->windowsChanged.connect([application, changed](Pid which) {
    if (which == application) changed();
  }));
}

std::variant<std::vector<DockItem>, AxError> X11Accessibility::dockItems() {
  std::vector<DockItem> items;
  if (!desktop_) return items;
  for (const auto& app : desktop_->applications()) {
    // Applications without an entry are left out of the dock.
    if (app.entry) items.push_back({app.entry->url(), badges_.badge(app.entry->id)});
  }
  return items;
}

}  // namespace hv::x11
