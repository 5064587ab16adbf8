// The X11 backend against a real X server, window manager and clients (see tests/e2e/XvfbSession.h).
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QSaveFile>
#include <QTemporaryDir>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <set>
#include <thread>

#include "platform/x11/X11Platform.h"
#include "tests/e2e/E2e.h"
#include "tests/e2e/XClient.h"
#include "tests/platform/ScopedEnvironment.h"
#include "tests/x11/X11Fixture.h"

namespace hv::x11 {
namespace {

using e2e::waitUntil;
using namespace std::chrono_literals;

class X11BackendTest : public X11PlatformTest {
 protected:
  // Records every change of the modifier monitor's global and local flags while the result lives.
  Cancellables recordModifierFlags(std::vector<ModifierFlags>& global, std::vector<ModifierFlags>& local) {
    Cancellables subscriptions;
    subscriptions.push_back(
        p().modifiers.globalFlagsChanged.connect([&global](ModifierFlags f) { global.push_back(f); }));
    subscriptions.push_back(
        p().modifiers.localFlagsChanged.connect([&local](ModifierFlags f) { local.push_back(f); }));
    return subscriptions;
  }

  std::optional<WindowInfo> listed(WindowNumber window) {
    for (const auto& info : p().windowServer.windowList(false).value_or(std::vector<WindowInfo>{})) {
      if (info.number == window) return info;
    }
    return std::nullopt;
  }
  std::optional<RunningApplicationInfo> applicationOf(WindowNumber window) {
    const auto info = listed(window);
    if (!info || !info->ownerPid) return std::nullopt;
    for (const auto& app : p().workspace.runningApplications()) {
      if (app.processIdentifier == *info->ownerPid) return app;
    }
    return std::nullopt;
  }
  pid_t processOf(WindowNumber window) {
    const std::string out = x->run({"xdotool", "getwindowpid", std::to_string(window)});
    return out.empty() ? -1 : pid_t(std::stol(out));
  }
  // Brings `fence` forward through the platform, on the connection that made the requests before it, and
  // waits until the window manager has done so: whatever those requests asked of it is done by then. The
  // watcher has taken in every focus change up to that moment.
  void afterFence(e2e::XClient& watcher, WindowNumber fence) {
    p().windowServer.setFrontProcessWithWindow(0, fence);
    ASSERT_TRUE(waitUntil([&] { return watcher.activeWindow() == fence; }));
    watcher.poll();
  }
  // An application and the desktop entry it runs.
  struct Switch {
    RunningApplicationInfo application;
    QUrl entry;
  };
  // After another program came forward (the fence), a switch to the application as the switcher makes it
  // (brings it forward, then opens its entry) brings `window` to the front and never gives `other` the
  // focus on the way.
  void switchBrings(e2e::XClient& watcher, const Switch& to, WindowNumber window, WindowNumber other,
                    WindowNumber fence) {
    afterFence(watcher, fence);
    watcher.clear();
    p().workspace.activate(to.application, true);
    p().workspace.openApplication(to.entry);
    const std::string title = p().windowServer.windowTitle(window).value_or("");
    EXPECT_TRUE(waitUntil([&] { return watcher.activeWindow() == window; })) << title;
    afterFence(watcher, fence);
    EXPECT_EQ(watcher.focusGains(other), 0) << title;
  }
  SpaceId currentSpace() { return p().windowServer.managedDisplaySpaces().at(0).currentSpace.value_or(0); }
  bool onSpace(SpaceId space, WindowNumber window) {
    const auto windows = p().windowServer.windowsOnSpace(space);
    return std::find(windows.begin(), windows.end(), window) != windows.end();
  }
};

// Two xterms are two processes of one program: one application with the windows of both.
TEST_F(X11BackendTest, ListsXtermsAsApplicationsWithTitledWindows) {
  const WindowNumber alpha = x->startXterm("alpha");
  const WindowNumber beta = x->startXterm("beta");
  ASSERT_TRUE(alpha && beta);

  const auto app = applicationOf(alpha);
  ASSERT_TRUE(app);
  EXPECT_NE(processOf(alpha), processOf(beta));
  EXPECT_EQ(applicationOf(beta), app);
  const auto running = p().workspace.runningApplications();
  EXPECT_EQ(std::count_if(running.begin(), running.end(),
                          [](const auto& a) { return a.bundleIdentifier == "debian-xterm"; }),
            1);
  EXPECT_EQ(app->bundleIdentifier, "debian-xterm");
  EXPECT_EQ(app->localizedName, "XTerm");
  EXPECT_TRUE(app->bundleURL && app->bundleURL->ends_with("/debian-xterm.desktop"));
  EXPECT_EQ(app->activationPolicy, ActivationPolicy::Regular);
  ASSERT_TRUE(app->launchDate);
  EXPECT_LT(std::chrono::system_clock::now() - *app->launchDate, std::chrono::minutes(1));

  const auto info = listed(alpha);
  EXPECT_EQ(info->name, "alpha");
  EXPECT_EQ(info->ownerName, "XTerm");
  EXPECT_EQ(info->layer, 0);
  ASSERT_TRUE(info->bounds);
  EXPECT_GT(info->bounds->width(), 100);
  EXPECT_EQ(p().windowServer.windowTitle(alpha), "alpha");
  EXPECT_EQ(p().windowServer.windowOwnerName(alpha), "XTerm");
  EXPECT_EQ(p().windowServer.windowLevel(alpha), p().windowServer.normalWindowLevel());

  // Four desktops of the window manager; both windows on the first, the newest in front.
  const auto spaces = p().windowServer.managedDisplaySpaces();
  ASSERT_EQ(spaces.size(), 1u);
  EXPECT_EQ(spaces[0].currentSpace, SpaceId{1});
  EXPECT_EQ(spaces[0].spaces, (std::vector<SpaceId>{1, 2, 3, 4}));
  const auto front = p().windowServer.windowsOnSpace(1);
  const auto at = [&](WindowNumber w) { return std::find(front.begin(), front.end(), w) - front.begin(); };
  EXPECT_LT(at(beta), at(alpha));
  EXPECT_LT(at(alpha), std::ssize(front));
  EXPECT_TRUE(p().windowServer.windowsOnSpace(2).empty());

  EXPECT_TRUE(p().accessibility.isProcessTrusted(false));
  EXPECT_TRUE(p().accessibility.screenCaptureAllowed());
  EXPECT_EQ(p().accessibility.windowsOfApplication(app->processIdentifier),
            (std::vector<AXElement>{alpha, beta}));
  EXPECT_EQ(p().accessibility.windowNumberOf(alpha), alpha);
  const auto dock = std::get<std::vector<DockItem>>(p().accessibility.dockItems());
  EXPECT_TRUE(std::any_of(dock.begin(), dock.end(), [&](const DockItem& item) {
    return item.url == p().workspace.urlForApplication("debian-xterm");
  }));
}

// Alpha is a program of its own (the xterms are one application).
TEST_F(X11BackendTest, ActivationFollowsTheWindowToItsDesktop) {
  x->spawn({"xlogo", "-geometry", "100x100+40+40"});
  ASSERT_TRUE(waitUntil([&] { return x->windowsNamed("xlogo").size() == 1; }));
  const WindowNumber alpha = x->windowsNamed("xlogo").front();
  const WindowNumber beta = x->startXterm("beta");
  ASSERT_TRUE(alpha && beta);
  p().windowServer.setFrontProcessWithWindow(0, alpha);
  EXPECT_TRUE(waitUntil([&] { return x->activeWindow() == alpha; }));

  x->run({"xdotool", "set_desktop_for_window", std::to_string(beta), "2"});
  ASSERT_TRUE(waitUntil([&] { return onSpace(3, beta); }));
  p().windowServer.setFrontProcessWithWindow(0, beta);
  EXPECT_TRUE(waitUntil([&] { return x->activeWindow() == beta && currentSpace() == 3; }));

  // Without "ignoring other applications" nothing happens while another program is active: alpha is
  // never given the focus, not even on the way to the window brought forward after the request.
  const WindowNumber gamma = x->startXterm("gamma");
  ASSERT_TRUE(gamma);
  const auto alphaApp = applicationOf(alpha);
  ASSERT_TRUE(alphaApp);
  e2e::XClient watcher;
  watcher.watchFocus(alpha);
  p().workspace.activate(*alphaApp, false);
  afterFence(watcher, beta);
  EXPECT_EQ(watcher.focusGains(alpha), 0);
  EXPECT_EQ(currentSpace(), 3u);
  p().workspace.activate(*alphaApp, true);
  EXPECT_TRUE(waitUntil([&] { return x->activeWindow() == alpha && currentSpace() == 1; }));
  // The window manager announces the desktop before the active window: the backend learns of them in turn.
  EXPECT_TRUE(waitUntil([&] { return p().workspace.menuBarOwningApplication() == alphaApp; }));
}

// Two terminals are one application. Bringing it forward and then opening its entry (as a switch to an
// application does) brings its most recent window and keeps it in front: never the other, and the window
// manager is asked once.
TEST_F(X11BackendTest, OpeningTheEntryOfTheTerminalJustActivatedKeepsIt) {
  const WindowNumber alpha = x->startXterm("alpha");
  const WindowNumber beta = x->startXterm("beta");
  x->spawn({"xlogo", "-geometry", "100x100+600+40"});
  const auto fences = [&] { return x->windowsNamed("xlogo"); };
  ASSERT_TRUE(alpha && beta && waitUntil([&] { return !fences().empty(); }));
  const WindowNumber fence = fences().front();
  const auto entry = p().workspace.urlForApplication("debian-xterm");
  ASSERT_TRUE(entry);
  const auto app = applicationOf(alpha);
  ASSERT_TRUE(app);
  e2e::XClient watcher;
  watcher.watch();
  for (const WindowNumber window : {alpha, beta}) watcher.watchFocus(window);
  for (const WindowNumber window : {alpha, beta, alpha}) {
    const WindowNumber other = window == alpha ? beta : alpha;
    // The window becomes the application's most recent one; then another program comes forward.
    p().windowServer.setFrontProcessWithWindow(0, window);
    ASSERT_TRUE(waitUntil([&] { return watcher.activeWindow() == window; }));
    switchBrings(watcher, {*app, *entry}, window, other, fence);
    EXPECT_GT(watcher.focusGains(window), 0) << "the watcher sees the focus move";
    EXPECT_EQ(watcher.activationRequests(), 2) << "the window manager is asked once, then for the fence";
  }
}

// Two clients that name another machine (as windows forwarded over a secure shell do, carried by a local
// process) are two applications, though both resolve to the terminal's entry: a switch to either (bring it
// forward, then open its entry) brings that one, never the other.
TEST_F(X11BackendTest, ClientsOfAnotherMachineThatShareAnEntryAreEachBroughtForward) {
  std::map<std::string, WindowNumber> windows;
  for (const std::string name : {"far", "away"})
    x->spawn({HV_TEST_WINDOWS, "1", name, "200x100", "class=XTerm", "machine=elsewhere"});
  x->spawn({"xlogo", "-geometry", "100x100+600+40"});
  ASSERT_TRUE(waitUntil([&] {
    for (const std::string name : {"far", "away", "xlogo"}) {
      const auto found = x->windowsNamed(name == "xlogo" ? name : name + " 0");
      windows[name] = found.empty() ? 0 : found.front();
    }
    return windows["far"] && windows["away"] && windows["xlogo"];
  }));
  const WindowNumber far = windows["far"], away = windows["away"], fence = windows["xlogo"];
  std::optional<RunningApplicationInfo> farApp, awayApp;
  ASSERT_TRUE(waitUntil([&] { return (farApp = applicationOf(far)) && (awayApp = applicationOf(away)); }));
  EXPECT_NE(farApp->processIdentifier, awayApp->processIdentifier);
  EXPECT_LT(farApp->processIdentifier, 0) << "no process of this machine";
  EXPECT_EQ(farApp->bundleIdentifier, "debian-xterm");
  EXPECT_EQ(awayApp->bundleIdentifier, "debian-xterm");
  const auto entry = p().workspace.urlForApplication("debian-xterm");
  ASSERT_TRUE(entry);

  e2e::XClient watcher;
  watcher.watch();
  for (const WindowNumber window : {far, away}) watcher.watchFocus(window);
  for (const WindowNumber window : {away, far, away}) {
    const WindowNumber other = window == far ? away : far;
    switchBrings(watcher, {*(window == far ? farApp : awayApp), *entry}, window, other, fence);
  }
}

// The user's folder of desktop entries, followed while the tests run; as on a fresh account, neither it
// nor its parent exists when the platform starts.
class UserEntriesTest : public X11BackendTest {
 protected:
  void SetUp() override {
    environment.set("XDG_DATA_HOME", data.filePath("share"));
    X11BackendTest::SetUp();
  }

  QTemporaryDir data;
  ScopedEnvironment environment;
};

// An entry saved for a running program with the folders that hold it, then written again in place (cut
// short, then whole) and saved again as editors save (cut short for a reading while it is written again,
// then whole), then deleted: what the program resolves to follows, but it stays one application all
// along, never reported as ended and launched again (which would move its card to the front).
TEST_F(UserEntriesTest, AProgramStaysOneApplicationWhileItsEntryIsSavedAndDeleted) {
  std::vector<Pid> launched, terminated, activated;
  Cancellables subscriptions;
  subscriptions.push_back(p().workspace.didLaunchApplication.connect(
      [&](const auto& app) { launched.push_back(app->processIdentifier); }));
  subscriptions.push_back(p().workspace.didTerminateApplication.connect(
      [&](const auto& app) { terminated.push_back(app->processIdentifier); }));
  subscriptions.push_back(p().workspace.didActivateApplication.connect(
      [&](const auto& app) { activated.push_back(app->processIdentifier); }));
  const WindowNumber fence = x->startXterm("fence");
  x->spawn({"xlogo", "-geometry", "100x100+600+40"});
  ASSERT_TRUE(fence && waitUntil([&] { return x->windowsNamed("xlogo").size() == 1; }));
  const WindowNumber logo = x->windowsNamed("xlogo").front();
  std::optional<RunningApplicationInfo> app;
  ASSERT_TRUE(waitUntil([&] { return (app = applicationOf(logo)).has_value(); }));
  const Pid identity = app->processIdentifier;
  ASSERT_TRUE(waitUntil([&] { return std::count(launched.begin(), launched.end(), identity) == 1; }));
  const auto fenceApp = applicationOf(fence);
  ASSERT_TRUE(fenceApp);
  const Pid fenceIdentity = fenceApp->processIdentifier;

  const QString path = data.filePath("share/applications/hv-logo.desktop");
  const QByteArray whole = "[Desktop Entry]\nType=Application\nName=Logo\nExec=xlogo\nStartupWMClass=XLogo\n";
  enum class Write { kSaved, kInPlace, kDeleted };
  struct Step {
    const char* what;
    Write how;
    QByteArray text;
    std::string resolvesTo;
  };
  const Step steps[] = {{"saved with its folders", Write::kSaved, whole, "hv-logo"},
                        {"cut short in place", Write::kInPlace, whole.left(24), "XLogo"},
                        {"written whole in place", Write::kInPlace, whole, "hv-logo"},
                        {"being written", Write::kSaved, whole.left(24), "XLogo"},
                        {"saved again", Write::kSaved, whole, "hv-logo"},
                        {"deleted", Write::kDeleted, {}, "XLogo"}};
  for (const Step& step : steps) {
    if (step.how == Write::kSaved) {
      // Saved as editors save: a new file put in the old one's place.
      ASSERT_TRUE(QDir().mkpath(QFileInfo(path).path()));
      QSaveFile file(path);
      ASSERT_TRUE(file.open(QIODevice::WriteOnly));
      file.write(step.text);
      ASSERT_TRUE(file.commit());
    } else if (step.how == Write::kInPlace) {
      QFile file(path);
      ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::ExistingOnly));
      file.write(step.text);
    } else {
      ASSERT_TRUE(QFile::remove(path));
    }
    EXPECT_TRUE(waitUntil(
        [&] {
          app = applicationOf(logo);
          return app && app->bundleIdentifier == step.resolvesTo;
        },
        10s))
        << step.what;
    EXPECT_EQ(app ? app->processIdentifier : 0, identity) << step.what;
    // Focus changes make the backend compare what runs with what ran; each is waited for until the
    // backend has seen it.
    for (const auto& [window, expected] : {std::pair(fence, fenceIdentity), std::pair(logo, identity)}) {
      activated.clear();
      p().windowServer.setFrontProcessWithWindow(0, window);
      EXPECT_TRUE(waitUntil([&] { return !activated.empty() && activated.back() == expected; }))
          << step.what << ": " << (activated.empty() ? 0 : activated.back()) << " activated";
    }
  }
  EXPECT_EQ(std::count(launched.begin(), launched.end(), identity), 1);
  EXPECT_EQ(terminated, std::vector<Pid>{});
}

TEST_F(X11BackendTest, WorkspaceSignalsFollowLaunchesActivationsAndEndings) {
  std::vector<Pid> launched, terminated, activated;
  int spaceChanges = 0;
  Cancellables subscriptions;
  subscriptions.push_back(p().workspace.didLaunchApplication.connect(
      [&](const auto& app) { launched.push_back(app->processIdentifier); }));
  subscriptions.push_back(p().workspace.didTerminateApplication.connect(
      [&](const auto& app) { terminated.push_back(app->processIdentifier); }));
  subscriptions.push_back(p().workspace.didActivateApplication.connect(
      [&](const auto& app) { activated.push_back(app->processIdentifier); }));
  subscriptions.push_back(p().workspace.activeSpaceDidChange.connect([&] { ++spaceChanges; }));

  const WindowNumber gamma = x->startXterm("gamma");
  ASSERT_TRUE(gamma);
  const Pid pid = applicationOf(gamma)->processIdentifier;
  EXPECT_TRUE(waitUntil([&] { return launched == std::vector<Pid>{pid}; }));
  EXPECT_TRUE(
      waitUntil([&] { return !activated.empty() && activated.back() == pid; }));  // new windows get focus

  int windowChanges = 0;
  auto observation = p().accessibility.observe(pid, [&] { ++windowChanges; });
  ASSERT_TRUE(observation);

  x->run({"xdotool", "set_desktop", "1"});
  EXPECT_TRUE(waitUntil([&] { return spaceChanges == 1; }));

  x->stop(processOf(gamma));
  EXPECT_TRUE(waitUntil([&] { return terminated == std::vector<Pid>{pid}; }));
  EXPECT_GE(windowChanges, 1);
  EXPECT_FALSE(listed(gamma));
  EXPECT_EQ(p().windowServer.windowTitle(gamma), std::nullopt);
  EXPECT_EQ(p().accessibility.windowsOfApplication(pid), std::vector<AXElement>{});
}

TEST_F(X11BackendTest, CapturesCoveredWindowsButNotHiddenOrVanishedOnes) {
  const WindowNumber covered = x->startXterm("covered", "80x24+40+40");
  const WindowNumber cover = x->startXterm("cover", "80x24+40+40");
  ASSERT_TRUE(covered && cover);
  ASSERT_TRUE(waitUntil([&] { return x->activeWindow() == cover; }));

  // xterm draws black on white: a capture of the covered one that came back black would be mostly dark.
  std::optional<QImage> image;
  EXPECT_TRUE(waitUntil([&] {
    image = p().windowServer.captureWindow(covered);
    return image && litShare(*image) > 0.5;
  }));
  ASSERT_TRUE(image);
  EXPECT_EQ(QRectF(QPointF(), image->size()),
            QRectF(QPointF(), listed(covered)->bounds->size()) & QRectF(QPointF(), image->size()));

  // Previews are scaled by the server, to the height asked, the aspect kept.
  const auto previews = p().windowServer.captureWindows({covered, cover, 0x7FFFFFF0}, 100);
  ASSERT_EQ(previews.size(), 3u);
  ASSERT_TRUE(previews[0] && previews[1]);
  EXPECT_EQ(previews[0]->height(), 100);
  EXPECT_EQ(previews[0]->width(), int(100.0 / image->height() * image->width()));
  EXPECT_GT(litShare(*previews[0]), 0.5);
  EXPECT_FALSE(previews[2]);

  x->run({"xdotool", "windowminimize", std::to_string(covered)});
  EXPECT_TRUE(waitUntil([&] { return !p().windowServer.captureWindow(covered); }));
  EXPECT_EQ(p().windowServer.captureWindow(0x7FFFFFF0), std::nullopt);
}

// The backend answers from a cache that the server's events keep current. After a run of changes it
// must say what a backend built afresh (which reads everything) says.
TEST_F(X11BackendTest, TheWindowCacheAgreesWithAFreshReadAfterWindowEvents) {
  const WindowNumber alpha = x->startXterm("alpha");
  const WindowNumber beta = x->startXterm("beta");
  const WindowNumber gamma = x->startXterm("gamma");
  ASSERT_TRUE(alpha && beta && gamma);
  ASSERT_TRUE(listed(gamma));  // known to the cache before the changes
  x->run({"xdotool", "set_window", "--name", "alpha renamed", std::to_string(alpha)});
  x->run({"xdotool", "set_desktop_for_window", std::to_string(beta), "2"});
  x->run({"xdotool", "windowminimize", std::to_string(gamma)});
  x->run({"xdotool", "windowactivate", std::to_string(alpha)});
  // A client may write any number of desktops; the listing stays bounded.
  x->run({"xprop", "-root", "-f", "_NET_NUMBER_OF_DESKTOPS", "32c", "-set", "_NET_NUMBER_OF_DESKTOPS",
          "4000000000"});
  const WindowNumber delta = x->startXterm("delta");
  ASSERT_TRUE(delta);
  x->stop(processOf(delta));
  ASSERT_TRUE(waitUntil([&] { return x->windowsNamed("delta").empty(); }));

  struct Seen {
    std::vector<WindowInfo> windows;
    std::vector<DisplaySpaces> spaces;
    std::vector<std::vector<WindowNumber>> onSpaces;
    std::vector<RunningApplicationInfo> applications;
    std::optional<RunningApplicationInfo> active;
    bool operator==(const Seen&) const = default;
  };
  const auto seen = [](Platform& q) {
    Seen s{q.windowServer.windowList(false).value_or(std::vector<WindowInfo>{}),
           q.windowServer.managedDisplaySpaces(),
           {},
           q.workspace.runningApplications(),
           q.workspace.menuBarOwningApplication()};
    for (SpaceId space = 1; space <= 4; ++space) s.onSpaces.push_back(q.windowServer.windowsOnSpace(space));
    return s;
  };
  Seen cached;
  const bool agreed = waitUntil([&] {
    X11Platform fresh(panels);
    cached = seen(p());
    return cached == seen(fresh.platform()) && listed(alpha) && listed(alpha)->name == "alpha renamed";
  });
  EXPECT_TRUE(agreed);
  if (!agreed) {
    X11Platform fresh(panels);
    const Seen read = seen(fresh.platform());
    EXPECT_EQ(cached.windows.size(), read.windows.size());
    for (std::size_t i = 0; i < std::min(cached.windows.size(), read.windows.size()); ++i) {
      const auto& a = cached.windows[i];
      const auto& b = read.windows[i];
      if (a == b) continue;
      ADD_FAILURE() << a.number << " " << b.number << " " << a.name.value_or("-") << "|"
                    << b.name.value_or("-") << " " << a.ownerName.value_or("-") << "|"
                    << b.ownerName.value_or("-") << " " << (a.bounds ? a.bounds->x() : -1) << ","
                    << (a.bounds ? a.bounds->y() : -1) << " " << (b.bounds ? b.bounds->x() : -1) << ","
                    << (b.bounds ? b.bounds->y() : -1) << " " << (a.bounds ? a.bounds->width() : -1) << "x"
                    << (b.bounds ? b.bounds->width() : -1) << " " << a.layer.value_or(-9)
                    << b.layer.value_or(-9) << " " << a.ownerPid.value_or(0) << "|" << b.ownerPid.value_or(0);
    }
    EXPECT_EQ(cached.spaces, read.spaces);
    EXPECT_EQ(cached.onSpaces, read.onSpaces);
    EXPECT_EQ(cached.applications, read.applications);
    EXPECT_EQ(cached.active, read.active);
  }
  EXPECT_TRUE(onSpace(3, beta));
  EXPECT_FALSE(listed(delta));
  EXPECT_EQ(p().windowServer.windowTitle(alpha), "alpha renamed");
  ASSERT_EQ(cached.spaces.size(), 1u);
  EXPECT_EQ(cached.spaces[0].spaces.size(), 64u);
}

TEST_F(X11BackendTest, AHotkeyGivesOneDownAndOneUpDespiteAutoRepeat) {
  ASSERT_TRUE(x->startXterm("typing"));
  std::vector<std::pair<int, bool>> events;
  auto subscription = p().keys.keyEvent.connect([&](int id, bool down) { events.emplace_back(id, down); });
  ASSERT_TRUE(p().keys.grab(1, {keycode::Tab, carbon::Command}));
  ASSERT_TRUE(p().keys.grab(2, {keycode::Tab, carbon::Command | carbon::Shift}));
  const std::vector<std::pair<int, bool>> once = {{1, true}, {1, false}};

  x->run({"xdotool", "keydown", "super", "key", "Tab", "keyup", "super"});
  EXPECT_TRUE(waitUntil([&] { return events == once; }));
  // Held past the server's repeat delay: X sends many releases and presses, we report one stroke. Keys
  // come in order, so once the stroke of another hotkey typed after it has come, so has all of it.
  const std::vector<std::pair<int, bool>> other = {{2, true}, {2, false}};
  const auto then = [](std::vector<std::pair<int, bool>> first,
                       const std::vector<std::pair<int, bool>>& next) {
    first.insert(first.end(), next.begin(), next.end());
    return first;
  };
  events.clear();
  x->run({"xdotool", "keydown", "super", "keydown", "Tab", "sleep", "1.2", "keyup", "Tab", "keyup", "super"});
  x->run({"xdotool", "key", "super+shift+Tab"});
  EXPECT_TRUE(waitUntil([&] { return events.size() >= 4; }));
  EXPECT_EQ(events, then(once, other));

  p().keys.ungrab(2);
  events.clear();
  x->run({"xdotool", "key", "super+shift+Tab"});
  x->run({"xdotool", "key", "super+Tab"});
  EXPECT_TRUE(waitUntil([&] { return events.size() >= 2; }));
  EXPECT_EQ(events, once) << "the hotkey let go is no longer reported";
}

// Keys held from the grabber's construction (the program's start) wait for their registration: one that
// grab() takes over stays held when the rest are let go. A key another program holds is told once, by
// grab(), never by the early hold.
TEST_F(X11BackendTest, KeysHeldAtOnceStayHeldOnlyWhenRegistered) {
  constexpr std::uint32_t kTabKey = 0xff09, kGraveKey = 0x60;
  e2e::XClient holder, other;
  ASSERT_TRUE(holder.connected() && other.connected());
  ASSERT_TRUE(holder.grabKey(kTabKey, XCB_MOD_MASK_4 | XCB_MOD_MASK_SHIFT));
  ::testing::internal::CaptureStderr();
  X11KeyGrabber keys({{keycode::Tab, carbon::Command},
                      {keycode::Tab, carbon::Command | carbon::Shift},
                      {keycode::Grave, carbon::Command}});
  // Grabs and ungrabs are sent, not waited for: a round trip on the same connection makes sure the
  // server has them before another client looks.
  const auto sync = [qt = qtConnection()] {
    std::free(xcb_get_input_focus_reply(qt, xcb_get_input_focus(qt), nullptr));
  };
  sync();
  EXPECT_TRUE(other.keyTaken(kTabKey, XCB_MOD_MASK_4));
  EXPECT_TRUE(other.keyTaken(kGraveKey, XCB_MOD_MASK_4));
  EXPECT_TRUE(keys.grab(1, {keycode::Tab, carbon::Command}));
  EXPECT_FALSE(keys.grab(2, {keycode::Tab, carbon::Command | carbon::Shift}));
  keys.releaseUnclaimed();
  sync();
  EXPECT_TRUE(other.keyTaken(kTabKey, XCB_MOD_MASK_4));
  EXPECT_FALSE(other.keyTaken(kGraveKey, XCB_MOD_MASK_4));
  EXPECT_EQ(::testing::internal::GetCapturedStderr(),
            "halverdine: Super+Shift+Tab is taken by another program (often the window manager's own "
            "switcher); free it there to use it here\n");
}

// A showing that ends while its hotkey is still down (Alt+Tab with one window to switch to) gives the
// keyboard back before the key goes up: that release goes to the focused window, never to us. The next
// stroke of the key must still count, not pass for the repeat of a key we think is down.
TEST_F(X11BackendTest, AHotkeyStillDownWhenTheKeyboardIsGivenBackCountsAsReleased) {
  ASSERT_TRUE(x->startXterm("typing"));
  std::vector<std::pair<int, bool>> events;
  auto subscription = p().keys.keyEvent.connect([&](int id, bool down) {
    events.emplace_back(id, down);
    if (!down) return;
    platform->keyGrabber().grabKeyboard();
    platform->keyGrabber().ungrabKeyboard();
  });
  ASSERT_TRUE(p().keys.grab(1, {keycode::Tab, carbon::Option}));
  const std::vector<std::pair<int, bool>> twice = {{1, true}, {1, false}, {1, true}, {1, false}};

  x->run({"xdotool", "keydown", "alt", "keydown", "Tab"});
  ASSERT_TRUE(waitUntil([&] { return !events.empty(); }));
  x->run({"xdotool", "keyup", "Tab", "keyup", "alt", "key", "alt+Tab"});
  EXPECT_TRUE(waitUntil([&] { return events == twice; })) << events.size();
}

TEST_F(X11BackendTest, AKeyHeldByAnotherProgramIsRefusedAndNamed) {
  // Another program holds Super+Tab before we ask for it.
  e2e::XClient other;
  ASSERT_TRUE(other.grabKey(0xff09 /* Tab */, XCB_MOD_MASK_4));
  ::testing::internal::CaptureStderr();
  const bool grabbed = p().keys.grab(1, {keycode::Tab, carbon::Command});
  const std::string message = ::testing::internal::GetCapturedStderr();
  EXPECT_FALSE(grabbed);
  EXPECT_NE(message.find("Super+Tab is taken by another program"), std::string::npos) << message;
  EXPECT_TRUE(p().keys.grab(2, {keycode::Tab, carbon::Option}));  // Alt+Tab is free in this configuration
}

// The modifiers come on a connection of their own, the hotkeys on Qt's. When both wait to be read (the
// program was busy), a quick Super+Tab must still arrive as press, then release of Super: the other
// way round the switcher would open after the release that should have closed it, and stay.
TEST_F(X11BackendTest, AModifierReleaseNeverOvertakesTheHotkeyPressedBeforeIt) {
  ASSERT_TRUE(x->startXterm("typing"));
  std::vector<std::string> events;
  Cancellables subscriptions;
  subscriptions.push_back(
      p().keys.keyEvent.connect([&](int, bool down) { events.push_back(down ? "down" : "up"); }));
  subscriptions.push_back(p().modifiers.globalFlagsChanged.connect(
      [&](ModifierFlags f) { events.push_back(f & modifier::Command ? "super" : "none"); }));
  ASSERT_TRUE(p().keys.grab(1, {keycode::Tab, carbon::Command}));

  x->run({"xdotool", "keydown", "--delay", "0", "super", "key", "--delay", "0", "Tab", "keyup", "--delay",
          "0", "super"});
  std::this_thread::sleep_for(std::chrono::milliseconds(100));  // busy: every event is waiting now
  EXPECT_TRUE(waitUntil([&] { return events.size() == 4; }));
  const auto at = [&](const char* e) { return std::find(events.begin(), events.end(), e) - events.begin(); };
  EXPECT_LT(at("down"), at("none")) << ::testing::PrintToString(events);
}

TEST_F(X11BackendTest, ModifierReleasesAreSeenWhateverHasTheKeyboard) {
  ASSERT_TRUE(x->startXterm("focused"));
  std::vector<ModifierFlags> global, local;
  Cancellables subscriptions = recordModifierFlags(global, local);

  x->run({"xdotool", "keydown", "super"});
  EXPECT_TRUE(waitUntil([&] { return global == std::vector<ModifierFlags>{modifier::Command}; }));
  EXPECT_EQ(p().modifiers.currentFlags(), modifier::Command);
  x->run({"xdotool", "keydown", "shift", "keyup", "super"});
  EXPECT_TRUE(waitUntil([&] { return global.size() == 3 && global.back() == modifier::Shift; }));
  x->run({"xdotool", "keyup", "shift", "keyup", "shift"});  // a second release changes nothing
  EXPECT_TRUE(waitUntil([&] { return global.size() == 4 && global.back() == 0; }));
  EXPECT_EQ(p().modifiers.currentFlags(), 0u);

  // While the panel has the keyboard, its keys and modifiers are its own.
  std::vector<std::pair<int, ModifierFlags>> keys;
  auto keySubscription = platform->keyGrabber().keyboardKeyDown.connect(
      [&](int key, ModifierFlags flags) { keys.emplace_back(key, flags); });
  ASSERT_TRUE(platform->keyGrabber().grabKeyboard());
  x->run({"xdotool", "keydown", "super", "key", "Left", "key", "Escape", "key", "q", "keyup", "super"});
  EXPECT_TRUE(waitUntil([&] { return keys.size() == 3 && local.size() == 2; }));
  EXPECT_EQ(keys, (std::vector<std::pair<int, ModifierFlags>>{{keycode::LeftArrow, modifier::Command},
                                                              {keycode::Escape, modifier::Command},
                                                              {12, modifier::Command}}));
  EXPECT_EQ(local, (std::vector<ModifierFlags>{modifier::Command, 0}));
  EXPECT_EQ(global.size(), 4u);
  platform->keyGrabber().ungrabKeyboard();
  EXPECT_FALSE(platform->keyGrabber().keyboardGrabbed());
}

// A layout whose Win key sends Hyper on Mod4 (altwin:hyper_win): no keysym says Super, yet it is the
// key the hotkeys are grabbed with, so it is Command, for the monitor and under the panel's grab.
TEST_F(X11BackendTest, TheKeyOnTheCommandModifierIsCommandWhateverItsKeysym) {
  ASSERT_TRUE(x->startXterm("focused"));
  std::vector<ModifierFlags> global, local;
  Cancellables subscriptions = recordModifierFlags(global, local);
  // The server tells of the new mapping on each connection before the keys typed after it. The layout
  // is the server's: it is given back for the tests that share it.
  const std::shared_ptr<void> restore(nullptr, [&](void*) { x->run({"setxkbmap", "-option", ""}); });
  x->run({"setxkbmap", "-option", "altwin:hyper_win"});

  x->run({"xdotool", "keydown", "Hyper_L"});
  EXPECT_TRUE(waitUntil([&] { return global == std::vector<ModifierFlags>{modifier::Command}; }));
  EXPECT_EQ(p().modifiers.currentFlags(), modifier::Command);
  x->run({"xdotool", "keyup", "Hyper_L"});
  EXPECT_TRUE(waitUntil([&] { return global.size() == 2 && global.back() == 0; }));
  EXPECT_EQ(p().modifiers.currentFlags(), 0u);

  std::vector<std::pair<int, ModifierFlags>> keys;
  auto keySubscription = platform->keyGrabber().keyboardKeyDown.connect(
      [&](int key, ModifierFlags flags) { keys.emplace_back(key, flags); });
  ASSERT_TRUE(platform->keyGrabber().grabKeyboard());
  x->run({"xdotool", "keydown", "Hyper_L", "key", "Left", "keyup", "Hyper_L"});
  EXPECT_TRUE(waitUntil([&] { return keys.size() == 1 && local.size() == 2; })) << local.size();
  EXPECT_EQ(keys, (std::vector<std::pair<int, ModifierFlags>>{{keycode::LeftArrow, modifier::Command}}));
  EXPECT_EQ(local, (std::vector<ModifierFlags>{modifier::Command, 0}));
  platform->keyGrabber().ungrabKeyboard();
}

// Standard error goes to a file while this lives, so that a test can read what was said so far.
class StderrFile {
 public:
  StderrFile() {
    std::fflush(stderr);
    saved_ = ::dup(2);
    const int file = ::mkstemp(path_.data());
    ::dup2(file, 2);
    ::close(file);
  }
  ~StderrFile() {
    std::fflush(stderr);
    ::dup2(saved_, 2);
    ::close(saved_);
    ::unlink(path_.c_str());
  }
  std::string text() const {
    std::fflush(stderr);
    std::ifstream in(path_);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  std::size_t count(const std::string& line) const {
    const std::string all = text();
    std::size_t n = 0;
    for (auto at = all.find(line); at != std::string::npos; at = all.find(line, at + 1)) ++n;
    return n;
  }

 private:
  std::string path_ = "/tmp/hv-stderr-XXXXXX";
  int saved_ = -1;
};

// A window manager that binds the Super key alone holds the keyboard from the press of Super until its
// release: our grab of Super+Tab succeeds, yet the press never comes. That is said once, not never. The
// checks run in the order the keys were pressed, so once the last stroke's key is reported, every stroke
// before it has been looked at.
TEST_F(X11BackendTest, AHotkeyThatAnotherProgramTakesFirstIsReportedOnce) {
  ASSERT_TRUE(x->startXterm("focused"));
  std::vector<std::pair<int, bool>> events;
  auto subscription = p().keys.keyEvent.connect([&](int id, bool down) { events.emplace_back(id, down); });
  ASSERT_TRUE(p().keys.grab(1, {keycode::Tab, carbon::Command}));
  ASSERT_TRUE(p().keys.grab(2, {keycode::Grave, carbon::Command}));
  const std::string tab = "Super+Tab was pressed but never reached Halverdine";
  const std::string grave = "Super+` was pressed but never reached Halverdine";
  StderrFile said;

  x->run({"xdotool", "keydown", "super", "key", "Tab", "keyup", "super"});
  EXPECT_TRUE(waitUntil([&] { return events.size() == 2; }));

  e2e::XClient windowManager;
  ASSERT_TRUE(windowManager.grabKey(0xffeb /* Super_L */, 0));
  for (int i = 0; i < 2; ++i) x->run({"xdotool", "keydown", "super", "key", "Tab", "keyup", "super"});
  x->run({"xdotool", "keydown", "super", "key", "grave", "keyup", "super"});
  EXPECT_TRUE(waitUntil([&] { return said.count(grave) == 1; })) << said.text();
  EXPECT_EQ(events.size(), 2u) << "only the stroke before the window manager took Super";
  EXPECT_EQ(said.count(tab), 1u) << "once, and not for the stroke that arrived: " << said.text();
}

TEST_F(X11BackendTest, TerminateClosesTheWindowsPolitely) {
  const WindowNumber window = x->startXterm("closing");
  ASSERT_TRUE(window);
  const auto app = applicationOf(window);
  ASSERT_TRUE(app);
  p().workspace.terminate(*app);
  EXPECT_TRUE(waitUntil([&] { return x->windowsNamed("closing").empty(); }));
  EXPECT_TRUE(waitUntil([&] { return !listed(window); }));
}

}  // namespace
}  // namespace hv::x11
