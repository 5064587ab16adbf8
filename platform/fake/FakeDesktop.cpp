/*
 * Applies scripted desktop changes straight to the public state of the fakes, then sends the
 * signal the real desktop would, so listeners read the changed state. Process ids, window numbers
 * and screen ids come from counters, and a window number doubles as its accessibility element.
 * Windows stay front to back in the window list and in each space's list, and updateOnScreen
 * recomputes visibility after a window opens or the space changes.
 */
#include "platform/fake/FakeDesktop.h"

#include <algorithm>
#include <stdexcept>

namespace hv::fake {
namespace {

constexpr const char* kDockOwner = "Dock";
constexpr int kDockLevel = 20;

}  // namespace

Pid FakeDesktop::addApplication(const App& app) {
  RunningApplicationInfo info;
  info.processIdentifier = nextPid_++;
  // A given bundle id wins; otherwise the name "Editor" gives "org.example.Editor", and
  // withoutBundleId leaves it unset even when bundleId is given.
  if (!app.withoutBundleId) info.bundleIdentifier = app.bundleId.value_or("org.example." + app.name);
  info.localizedName = app.name;
  info.launchDate = app.launchDate;
  info.activationPolicy = app.policy;
  if (app.url) {
    info.bundleURL = app.url->toString().toStdString();
    // Only an application with both a URL and a bundle id can be resolved through the workspace's
    // URL map.
    if (info.bundleIdentifier) fake_.workspace.applicationUrls[*info.bundleIdentifier] = *app.url;
  }
  fake_.workspace.applications.push_back(info);
  // Creates an empty window list so that windowsOfApplication answers with an empty list instead
  // of none.
  fake_.accessibility.applicationWindows[info.processIdentifier];
  return info.processIdentifier;
}

Pid FakeDesktop::launch(const App& app) {
  const Pid process = addApplication(app);
  fake_.workspace.didLaunchApplication.send(application(process));
  return process;
}

void FakeDesktop::quit(Pid process) {
  // Copied before anything is erased, because the termination signal carries it and application()
  // would throw once it is gone.
  const RunningApplicationInfo info = application(process);
  // Each element is also a window number, so it removes that window from the window list and from
  // every space.
  for (AXElement element : fake_.accessibility.applicationWindows[process]) {
    std::erase_if(fake_.windowServer.windows, [&](const auto& w) { return w.info.number == element; });
    for (auto& [space, list] : fake_.windowServer.spaceWindows) std::erase(list, element);
  }
  fake_.accessibility.applicationWindows.erase(process);
  std::erase_if(fake_.workspace.applications, [&](const auto& a) { return a.processIdentifier == process; });
  if (fake_.workspace.menuBarOwner == process) fake_.workspace.menuBarOwner.reset();
  fake_.workspace.didTerminateApplication.send(info);
}

void FakeDesktop::activate(Pid process) {
  fake_.workspace.menuBarOwner = process;
  fake_.workspace.didActivateApplication.send(application(process));
}

WindowNumber FakeDesktop::openWindow(Pid owner, const std::string& title, const WindowOptions& options) {
  const WindowNumber number = nextWindow_++;
  FakeWindowServer::Window window;
  window.info.number = number;
  window.info.ownerPid = owner;
  window.info.ownerName = application(owner).localizedName;
  window.info.name = title;
  window.info.bounds = options.bounds;
  window.info.layer = options.level;
  window.title = title;
  window.level = options.level;
  fake_.windowServer.windows.insert(fake_.windowServer.windows.begin(), window);

  std::vector<SpaceId> spaces;
  if (options.onEverySpace) {
    for (const auto& display : fake_.windowServer.displays) {
      spaces.insert(spaces.end(), display.spaces.begin(), display.spaces.end());
    }
  } else {
    // With no current space on the first display this falls to space 0.
    spaces.push_back(options.space.value_or(currentSpace()));
  }
  for (SpaceId space : spaces) {
    auto& list = fake_.windowServer.spaceWindows[space];
    list.insert(list.begin(), number);
  }
  // Runs before observers are told, so a callback that lists windows already sees whether the new
  // one is on screen.
  updateOnScreen();

  fake_.accessibility.applicationWindows[owner].push_back(number);
  fake_.accessibility.elementWindowNumbers[number] = number;
  // The element mapping is in place before observers run, so they can resolve the new window's
  // number.
  fake_.accessibility.notifyWindowsChanged(owner);
  return number;
}

void FakeDesktop::closeWindow(WindowNumber number) {
  const FakeWindowServer::Window* window = findWindow(number);
  if (!window) return;
  // A window without an owner, such as a dock window, counts as process 0.
  const Pid owner = window->info.ownerPid.value_or(0);
  std::erase_if(fake_.windowServer.windows, [&](const auto& w) { return w.info.number == number; });
  for (auto& [space, list] : fake_.windowServer.spaceWindows) std::erase(list, number);
  std::erase(fake_.accessibility.applicationWindows[owner], number);
  fake_.accessibility.elementWindowNumbers.erase(number);
  fake_.accessibility.notifyWindowsChanged(owner);
}

void FakeDesktop::addSpace(SpaceId space) {
  fake_.windowServer.displays.front().spaces.push_back(space);
}

void FakeDesktop::switchToSpace(SpaceId space) {
  // Visibility is recomputed before the signal, so listeners see the new space's windows as shown.
  fake_.windowServer.displays.front().currentSpace = space;
  updateOnScreen();
  fake_.workspace.activeSpaceDidChange.send();
}

Screen FakeDesktop::addScreen(const QRectF& frame, std::optional<DisplayNumber> displayNumber) {
  Screen screen{nextScreen_++, displayNumber, frame, frame};
  fake_.screens.list.push_back(screen);
  fake_.screens.screenParametersDidChange.send();
  return screen;
}

void FakeDesktop::removeScreen(ScreenId id) {
  std::erase_if(fake_.screens.list, [id](const Screen& s) { return s.id == id; });
  fake_.screens.screenParametersDidChange.send();
}

void FakeDesktop::setScreenFrame(ScreenId id, const QRectF& frame) {
  for (Screen& screen : fake_.screens.list) {
    if (screen.id == id) screen.frame = screen.visibleFrame = frame;
  }
  fake_.screens.screenParametersDidChange.send();
}

void FakeDesktop::showDockWindows(int count, double minY) {
  // Earlier dock windows are removed first, so each call sets the count instead of adding to it.
  std::erase_if(fake_.windowServer.windows, [](const auto& w) { return w.info.ownerName == kDockOwner; });
  for (int i = 0; i < count; ++i) {
    FakeWindowServer::Window dock;
    dock.info.number = nextWindow_++;
    dock.info.ownerName = kDockOwner;
    dock.info.bounds = QRectF(0, minY, 1440, 80);
    dock.info.layer = kDockLevel;
    dock.level = kDockLevel;
    // Appended behind every other window; updateOnScreen skips dock windows and leaves their
    // onScreen flag untouched.
    fake_.windowServer.windows.push_back(dock);
  }
}

void FakeDesktop::finishBackgroundWork() {
  // Settling first lets main-queue work post its background jobs before the loop checks for them;
  // each round then settles what the jobs hand back, which may post more.
  settle();
  while (fake_.background.pendingCount() > 0) {
    fake_.background.runAll();
    settle();
  }
}

const RunningApplicationInfo& FakeDesktop::application(Pid process) const {
  for (const auto& a : fake_.workspace.applications) {
    if (a.processIdentifier == process) return a;
  }
  // launch, quit, activate and openWindow all reach this throw for a process that is not running.
  throw std::out_of_range("no application with process " + std::to_string(process));
}

FakeWindowServer::Window* FakeDesktop::findWindow(WindowNumber number) {
  for (auto& w : fake_.windowServer.windows) {
    if (w.info.number == number) return &w;
  }
  return nullptr;
}

SpaceId FakeDesktop::currentSpace() const {
  return fake_.windowServer.displays.front().currentSpace.value_or(0);
}

void FakeDesktop::updateOnScreen() {
  for (auto& window : fake_.windowServer.windows) {
    if (window.info.ownerName == kDockOwner) continue;
    window.onScreen = false;
    for (const auto& display : fake_.windowServer.displays) {
      if (!display.currentSpace) continue;
      // A window counts as on screen when the current space of any display lists it.
      const auto& shown = fake_.windowServer.spaceWindows[*display.currentSpace];
      if (std::find(shown.begin(), shown.end(), window.info.number) != shown.end()) window.onScreen = true;
    }
  }
}

ModifierFlags FakeDesktop::flagsOf(const Shortcut& shortcut) {
  const int m = shortcut.carbonModifiers;
  // Each Carbon bit maps to one flag: Command with Shift gives modifier::Command |
  // modifier::Shift, and unset bits give 0.
  return ((m & carbon::Command) ? modifier::Command : 0) | ((m & carbon::Option) ? modifier::Option : 0) |
         ((m & carbon::Control) ? modifier::Control : 0) | ((m & carbon::Shift) ? modifier::Shift : 0);
}

}  // namespace hv::fake
