// The whole program, as a user runs it: the real halverdine binary on a private Xvfb with openbox and
// real X clients, driven by xdotool. Each test reads only what a user would see: which window is active,
// which panels are on screen, what the program says on standard error and what it leaves on disk.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "model/ApplicationStateModel.h"
#include "model/BookmarkCoding.h"
#include "model/SwitcherModel.h"
#include "platform/PlistUserDefaults.h"
#include "tests/e2e/E2e.h"
#include "tests/e2e/XClient.h"

namespace hv::e2e {
namespace {

using namespace std::chrono_literals;

constexpr const char* kPanelTitle = "Halverdine switcher";
constexpr std::uint32_t kTab = 0xff09;

std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

class ProgramTest : public XTest {
 protected:
  void SetUp() override {
    XTest::SetUp();
    if (HasFatalFailure()) return;
    // Settings of this test alone: tests run side by side, and one process may run several tests.
    const std::string home =
        x->folder() + "/" + ::testing::UnitTest::GetInstance()->current_test_info()->name();
    std::filesystem::create_directories(home);
    ::setenv("XDG_CONFIG_HOME", (home + "/config").c_str(), 1);
    ::setenv("XDG_CACHE_HOME", (home + "/cache").c_str(), 1);
    settingsFile = home + "/config/halverdine/halverdine.plist";
    // A user past the first start: the onboarding window would take the focus these tests watch.
    PlistUserDefaults(settingsFile).set(ApplicationStateModel::kIsFirstApplicationLaunchKey, false);
    client = std::make_unique<XClient>();
    ASSERT_TRUE(client->connected());
    client->watch();
  }
  void TearDown() override {
    client.reset();
    XTest::TearDown();
  }

  // Starts the program and waits until it has finished launching (its last step is to handle SIGTERM)
  // and holds its hotkeys: Alt+Tab, the last it takes, then reaches it instead of the focused window
  // (the keyboard goes to a grab). With the active application showing one window, Alt+Tab itself
  // changes nothing.
  pid_t start() {
    const pid_t pid = x->spawn({HV_PROGRAM});
    EXPECT_GT(pid, 0);
    const bool launched = waitUntil([&] { return !x->running(pid) || handlesSigterm(pid); }, 15s);
    const bool ready = launched && waitUntil([&] { return !x->running(pid) || takesAltTab(); }, 15s);
    EXPECT_TRUE(ready && x->running(pid)) << "halverdine did not start:\n" << errors(pid);
    client->clear();
    return pid;
  }

  bool takesAltTab() {
    client->clear();
    x->run({"xdotool", "key", "alt+Tab"});
    return waitUntil(
        [&] {
          client->poll();
          return client->keyboardGrabs() > 0;
        },
        200ms);
  }

  static bool handlesSigterm(pid_t pid) {
    std::istringstream status(readFile("/proc/" + std::to_string(pid) + "/status"));
    for (std::string line; std::getline(status, line);) {
      if (line.starts_with("SigCgt:")) return (std::stoull(line.substr(7), nullptr, 16) >> (SIGTERM - 1)) & 1;
    }
    return false;
  }

  std::string errors(pid_t pid) { return readFile(x->logOf(pid)); }

  // The settings of a user who went through the first start and turned window switching on (it is off
  // by default).
  void enableWindowSwitching() {
    PlistUserDefaults defaults(settingsFile);
    defaults.set(ApplicationStateModel::kIsFirstApplicationLaunchKey, false);
    defaults.set(ApplicationStateModel::kEnableWindowSwitchKey, true);
  }

  std::vector<xcb_window_t> panels() { return client->topLevelsNamed(kPanelTitle); }
  std::vector<xcb_window_t> shownPanels() {
    auto all = panels();
    std::erase_if(all, [&](xcb_window_t w) { return !client->viewable(w); });
    return all;
  }
  bool anyPanelMapped() {
    client->poll();
    const auto all = panels();
    return std::any_of(all.begin(), all.end(), [&](xcb_window_t w) { return client->wasMapped(w); });
  }

  bool becomesActive(unsigned long window, std::chrono::milliseconds timeout = 5000ms) {
    return waitUntil([&] { return client->activeWindow() == window; }, timeout);
  }
  // The user brings a window to the front (through the window manager, as a click would). New windows
  // usually get the focus by themselves, but the window manager may decide otherwise.
  bool activate(unsigned long window) {
    x->run({"xdotool", "windowactivate", std::to_string(window)});
    return becomesActive(window);
  }
  // Active now, and still after the time a late activation would take.
  bool staysActive(unsigned long window) {
    return becomesActive(window) && !waitUntil([&] { return client->activeWindow() != window; }, 400ms);
  }

  void keys(const std::vector<std::string>& arguments) {
    std::vector<std::string> argv{"xdotool"};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    x->run(argv);
  }
  // A hotkey pressed and let go at once, faster than a person (xdotool's 12 ms between the events).
  void tap(const std::string& modifier, const std::string& key) {
    keys({"keydown", modifier, "key", key, "keyup", modifier});
  }

  pid_t pidOf(unsigned long window) {
    const std::string out = x->run({"xdotool", "getwindowpid", std::to_string(window)});
    return out.empty() ? -1 : pid_t(std::stol(out));
  }

  std::string settingsFile;
  std::unique_ptr<XClient> client;
};

TEST_F(ProgramTest, AQuickTapSwitchesToThePreviousApplicationWithoutShowingAPanel) {
  const auto alpha = x->startXterm("alpha");
  const auto beta = x->startXterm("beta", "80x24+500+300");
  ASSERT_TRUE(alpha && beta);
  ASSERT_TRUE(activate(beta));
  start();
  ASSERT_FALSE(panels().empty());

  tap("super", "Tab");
  EXPECT_TRUE(staysActive(alpha));
  tap("super", "Tab");
  EXPECT_TRUE(staysActive(beta));
  // Both passes of a showing (0.04 s and 0.2 s after the press) are long over.
  EXPECT_FALSE(waitUntil([&] { return anyPanelMapped(); }, 300ms));
}

TEST_F(ProgramTest, HoldingSuperShowsAPanelOnEachScreenAndTheReleaseSwitches) {
  // Two monitors side by side on the one X screen, set before the program starts.
  x->run({"xrandr", "--setmonitor", "LEFT", "800/211x1000/265+0+0", "screen"});
  x->run({"xrandr", "--setmonitor", "RIGHT", "800/211x1000/265+800+0", "none"});
  ASSERT_NE(x->run({"xrandr", "--listmonitors"}).find("RIGHT"), std::string::npos);
  const auto alpha = x->startXterm("alpha");
  const auto beta = x->startXterm("beta", "80x24+900+300");
  ASSERT_TRUE(alpha && beta);
  ASSERT_TRUE(activate(beta));
  start();

  keys({"keydown", "super", "key", "Tab"});
  std::vector<XClient::Rect> frames;
  EXPECT_TRUE(waitUntil([&] {
    frames.clear();
    for (xcb_window_t panel : shownPanels())
      frames.push_back(client->geometry(panel).value_or(XClient::Rect{}));
    return frames.size() == 2;
  }));
  std::sort(frames.begin(), frames.end(), [](const auto& a, const auto& b) { return a.x < b.x; });
  EXPECT_EQ(frames, (std::vector<XClient::Rect>{{0, 0, 800, 1000}, {800, 0, 800, 1000}}));
  // The panels take neither the focus nor the choice away from the user while Super is held.
  EXPECT_TRUE(staysActive(beta));

  keys({"keyup", "super"});
  EXPECT_TRUE(staysActive(alpha));
  EXPECT_TRUE(waitUntil([&] { return shownPanels().empty(); }));
  x->run({"xrandr", "--delmonitor", "LEFT"});
  x->run({"xrandr", "--delmonitor", "RIGHT"});
}

TEST_F(ProgramTest, AltTabCyclesTheWindowsOfTheActiveApplicationOnly) {
  enableWindowSwitching();
  ASSERT_TRUE(x->startXterm("other"));
  start();
  // Three windows of one process.
  x->spawn({HV_TEST_WINDOWS, "3", "w"});
  unsigned long w[3] = {};
  ASSERT_TRUE(waitUntil([&] {
    for (int i = 0; i < 3; ++i) {
      const auto found = x->windowsNamed("w " + std::to_string(i));
      w[i] = found.empty() ? 0 : found.front();
    }
    return w[0] && w[1] && w[2];
  }));
  for (const auto window : w) ASSERT_TRUE(activate(window));  // w 2 in front, then w 1, then w 0

  tap("alt", "Tab");
  EXPECT_TRUE(staysActive(w[1]));
  tap("alt", "Tab");
  EXPECT_TRUE(staysActive(w[2]));
  // Two steps back through the stack, never out to the other application.
  keys({"keydown", "alt", "key", "Tab", "key", "Tab", "keyup", "alt"});
  EXPECT_TRUE(staysActive(w[0]));
}

TEST_F(ProgramTest, SuperEscapeClosesThePanelWithoutSwitching) {
  const auto alpha = x->startXterm("alpha");
  const auto beta = x->startXterm("beta", "80x24+500+300");
  ASSERT_TRUE(alpha && beta);
  ASSERT_TRUE(activate(beta));
  start();

  keys({"keydown", "super", "key", "Tab"});
  ASSERT_TRUE(waitUntil([&] { return !shownPanels().empty(); }));
  keys({"key", "Escape"});
  EXPECT_TRUE(waitUntil([&] { return shownPanels().empty(); }));
  keys({"keyup", "super"});
  EXPECT_TRUE(staysActive(beta));
  // The next showing works as ever.
  tap("super", "Tab");
  EXPECT_TRUE(staysActive(alpha));
}

TEST_F(ProgramTest, TheNextShowingKnowsOfClientsStartedAndEndedMeanwhile) {
  const auto alpha = x->startXterm("alpha");
  const auto beta = x->startXterm("beta", "80x24+500+300");
  ASSERT_TRUE(alpha && beta);
  start();

  // Started after the program: the newest application, one tap away from the one before it.
  const auto gamma = x->startXterm("gamma", "80x24+300+500");
  ASSERT_TRUE(gamma);
  ASSERT_TRUE(activate(gamma));
  tap("super", "Tab");
  EXPECT_TRUE(staysActive(beta));
  tap("super", "Tab");
  EXPECT_TRUE(staysActive(gamma));

  // Ended: the tap that would have gone back to it goes to the one before.
  x->stop(pidOf(beta));
  ASSERT_TRUE(waitUntil([&] { return x->windowsNamed("beta").empty(); }));
  tap("super", "Tab");
  EXPECT_TRUE(staysActive(alpha));
}

TEST_F(ProgramTest, SigtermEndsTheProgramWithStatusZeroIdleOrShowing) {
  ASSERT_TRUE(x->startXterm("alpha"));
  ASSERT_TRUE(x->startXterm("beta", "80x24+500+300"));
  for (const bool showing : {false, true}) {
    SCOPED_TRACE(showing ? "while showing" : "idle");
    const pid_t pid = start();
    if (showing) {
      keys({"keydown", "super", "key", "Tab"});
      ASSERT_TRUE(waitUntil([&] { return !shownPanels().empty(); }));
    }
    const int status = x->stop(pid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "wait status " << status << "\n"
                                                               << errors(pid);
    if (showing) keys({"keyup", "super"});
    EXPECT_TRUE(panels().empty());
    EXPECT_EQ(errors(pid).find("X error"), std::string::npos) << errors(pid);
  }
}

TEST_F(ProgramTest, AHotkeyTakenByAnotherProgramIsNamedOnStandardError) {
  ASSERT_TRUE(x->startXterm("alpha"));
  ASSERT_TRUE(client->grabKey(kTab, XCB_MOD_MASK_4));  // Super+Tab, as another switcher would
  const pid_t pid = start();                           // still ready: Alt+Tab is its own
  const std::string message = errors(pid);
  EXPECT_NE(message.find("halverdine: Super+Tab is taken by another program"), std::string::npos) << message;
  EXPECT_EQ(message.find("Super+Shift+Tab is taken"), std::string::npos) << message;
  EXPECT_TRUE(x->running(pid));
}

TEST_F(ProgramTest, StoredBookmarksAreLoadedAndTheSettingsFileIsNotRewritten) {
  // The file a user has after the first start, with a bookmark list stored since.
  ASSERT_TRUE(x->startXterm("alpha"));
  x->stop(start());
  ASSERT_TRUE(std::filesystem::exists(settingsFile));
  const std::string entry = x->folder() + "/bookmarked.desktop";
  std::ofstream(entry) << "[Desktop Entry]\nType=Application\nName=Bookmarked\nExec=" << HV_TEST_WINDOWS
                       << " 1 bookmarked\n";
  {
    PlistUserDefaults defaults(settingsFile);
    defaults.set(
        SwitcherModel::kBookmarksKey,
        bookmark_coding::encodeList({Bookmark::make(BookmarkType::ApplicaionType, "Bookmarked",
                                                    QUrl::fromLocalFile(QString::fromStdString(entry)))}));
  }
  const std::string before = readFile(settingsFile);

  const pid_t pid = start();
  // Super+Tab shows the switcher; grave then selects the first bookmark, and the release opens it.
  keys({"keydown", "super", "key", "Tab"});
  ASSERT_TRUE(waitUntil([&] { return !shownPanels().empty(); }));
  keys({"key", "grave", "keyup", "super"});
  EXPECT_TRUE(waitUntil([&] { return !x->windowsNamed("bookmarked 0").empty(); }));
  const int status = x->stop(pid);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << errors(pid);
  EXPECT_EQ(readFile(settingsFile), before);
}

}  // namespace
}  // namespace hv::e2e
