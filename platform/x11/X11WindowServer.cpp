/*
 * Answers the platform's window and space queries from the X11 desktop's cached state, so none of
 * them asks the server directly; only the captures go through the capture object. Each EWMH
 * desktop index becomes a space by adding one, so space 0 stays free to mean no space. The window
 * list follows the cached stacking front to back and names each owner by its matching desktop
 * entry. Hot-key wishes live only in a map here, and a process is brought forward by activating
 * one of its windows.
 */
#include "platform/x11/X11WindowServer.h"

namespace hv::x11 {
namespace {

SpaceId spaceOf(std::uint32_t desktop) {
  // Desktop 0 gives space 1, desktop 3 gives space 4.
  return SpaceId{desktop} + 1;
}

}  // namespace

X11WindowServer::X11WindowServer(X11Desktop* desktop, WindowCapture* capture, DesktopEntries& entries)
    : desktop_(desktop), capture_(capture), entries_(entries) {}

std::optional<std::vector<WindowInfo>> X11WindowServer::windowList(bool onScreenOnly) const {
  if (!desktop_) return std::nullopt;
  const auto& context = desktop_->context();
  const std::vector<Application> applications = desktop_->applications();
  std::vector<WindowInfo> list;
  for (const ClientWindow& client : desktop_->stackingFrontToBack()) {
    // Skips clients whose cached state is not viewable.
    if (onScreenOnly && !client.viewable) continue;
    WindowInfo info;
    info.number = client.window;
    const Pid owner = ownerOf(client, context.hostName);
    const Application* application = applicationOfProcess(applications, owner);
    // Reports the known application's process identifier when the owner belongs to one, else the
    // owner process as found.
    info.ownerPid = application ? application->info.processIdentifier : owner;
    info.ownerName = applicationName(client, entries_.match(identityOf(client, context)));
    info.name = client.title;
    info.bounds = client.frame;
    info.layer = windowLevelOf(client, context.atoms);
    list.push_back(std::move(info));
  }
  return list;
}

std::vector<DisplaySpaces> X11WindowServer::managedDisplaySpaces() const {
  if (!desktop_) return {};
  const auto state = desktop_->state();
  DisplaySpaces display;
  display.currentSpace = spaceOf(state->currentDesktop);
  // One space per desktop in order: with three desktops the spaces are 1, 2 and 3.
  for (std::uint32_t d = 0; d < state->numberOfDesktops; ++d) display.spaces.push_back(spaceOf(d));
  return {display};
}

std::vector<WindowNumber> X11WindowServer::windowsOnSpace(SpaceId space) const {
  std::vector<WindowNumber> windows;
  // Space 0 is no space, so nothing is on it.
  if (!desktop_ || space == 0) return windows;
  const auto state = desktop_->state();
  for (const ClientWindow& client : state->frontToBack()) {
    // A window without a desktop is taken to be on the one shown; a sticky one is on all of them.
    const std::uint32_t desktop = client.desktop.value_or(state->currentDesktop);
    // A sticky window is listed for every space asked about.
    if (desktop == kAllDesktops || spaceOf(desktop) == space) windows.push_back(client.window);
  }
  return windows;
}

std::shared_ptr<const void> X11WindowServer::holdState() const {
  return desktop_ ? desktop_->hold() : nullptr;
}

std::optional<int> X11WindowServer::windowLevel(WindowNumber window) const {
  if (!desktop_) return std::nullopt;
  const auto state = desktop_->state();
  const ClientWindow* client = state->client(window);
  if (!client) return std::nullopt;
  return windowLevelOf(*client, desktop_->connection().atoms());
}

std::optional<std::string> X11WindowServer::windowTitle(WindowNumber window) const {
  if (!desktop_) return std::nullopt;
  const auto state = desktop_->anyThreadState();
  const ClientWindow* client = state->client(window);
  return client ? client->title : std::nullopt;
}

std::optional<std::string> X11WindowServer::windowOwnerName(WindowNumber window) const {
  if (!desktop_) return std::nullopt;
  const auto state = desktop_->anyThreadState();
  const ClientWindow* client = state->client(window);
  if (!client) return std::nullopt;
  const std::string name = applicationName(*client, entries_.match(identityOf(*client, desktop_->context())));
  // An empty name counts as no name, so callers never get an empty string.
  if (name.empty()) return std::nullopt;
  return name;
}

std::optional<QImage> X11WindowServer::captureWindow(WindowNumber window) const {
  if (!capture_) return std::nullopt;
  return capture_->capture(window);
}

std::vector<std::optional<QImage>> X11WindowServer::captureWindows(const std::vector<WindowNumber>& windows,
                                                                   int maxHeight) const {
  // Keeps one empty result per requested window, so results still line up with the input by index.
  if (!capture_) return std::vector<std::optional<QImage>>(windows.size());
  return capture_->capture(windows, maxHeight);
}

void X11WindowServer::setSymbolicHotKeyEnabled(int hotKey, bool enabled) {
  symbolicHotKeys_[hotKey] = enabled;
}

std::optional<bool> X11WindowServer::symbolicHotKeyEnabled(int hotKey) const {
  const auto it = symbolicHotKeys_.find(hotKey);
  if (it == symbolicHotKeys_.end()) return std::nullopt;
  return it->second;
}

// The process is not used: activating the window is what brings its owner forward.
void X11WindowServer::setFrontProcessWithWindow(Pid, WindowNumber window) {
  if (desktop_) desktop_->activateWindow(window);
}

}  // namespace hv::x11
