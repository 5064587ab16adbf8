#pragma once

// The fixture of the tests of the whole program: the real halverdine binary (HV_PROGRAM) on the private
// Xvfb with openbox, settings of each test's own, and a plain X client that watches the server.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string_view>

#include "model/ApplicationStateModel.h"
#include "platform/PlistUserDefaults.h"
#include "tests/e2e/E2e.h"
#include "tests/e2e/XClient.h"
#include "tests/platform/ScopedEnvironment.h"

namespace hv::e2e {

using namespace std::chrono_literals;

inline constexpr const char* kPanelTitle = "Halverdine switcher";
inline constexpr std::uint32_t kTab = 0xff09;
inline constexpr std::uint32_t kSuper = 0xffeb;  // Super_L
// How each line of the program's trace of the desktop begins (the program writes it when asked to, as
// these tests do); it names the active window each time the program sees it change.
inline constexpr std::string_view kDesktopTrace = "halverdine.desktop: ";

inline std::string readFile(const std::string& path) {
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
    // The program traces the active window it sees, for `activateSeen`; `errors` leaves the trace out.
    ::setenv("QT_LOGGING_RULES", "halverdine.desktop.debug=true", 1);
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

  // Starts the program and waits until it has finished launching (its last step is to handle SIGTERM,
  // after its hotkeys are grabbed) and holds Alt+Tab, the last hotkey it takes. The server is asked
  // whether the key is held; no key is pressed: a press would wait in the queue of a program still busy
  // launching, and its showing would come later, in the middle of the test. `command` may also be one
  // that becomes the program (exec) once it has done what it does first.
  pid_t start(const std::vector<std::string>& command = {HV_PROGRAM}) {
    const pid_t pid = x->spawn(command);
    EXPECT_GT(pid, 0);
    const bool launched = waitUntil([&] { return !x->running(pid) || handlesSignal(pid, SIGTERM); }, 15s);
    const bool ready =
        launched &&
        waitUntil([&] { return !x->running(pid) || client->keyTaken(kTab, XCB_MOD_MASK_1); }, 15s);
    EXPECT_TRUE(ready && x->running(pid)) << "halverdine did not start:\n" << errors(pid);
    client->clear();
    return pid;
  }

  // What the program said on standard error, without its trace of the desktop.
  std::string errors(pid_t pid) {
    std::istringstream log(readFile(x->logOf(pid)));
    std::string said;
    for (std::string line; std::getline(log, line);) {
      if (!line.starts_with(kDesktopTrace)) said += line + "\n";
    }
    return said;
  }
  // The active window the running program saw last; 0 before it saw one.
  unsigned long activeWindowSeen(pid_t program) {
    const std::string log = readFile(x->logOf(program));
    const std::string active = std::string(kDesktopTrace) + "active window 0x";
    const auto at = log.rfind(active);
    return at == std::string::npos ? 0 : std::strtoul(log.c_str() + at + active.size(), nullptr, 16);
  }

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
    std::erase_if(all, [&](xcb_window_t w) { return !client->shown(w); });
    return all;
  }
  bool anyPanelShown() {
    client->poll();
    const auto all = panels();
    return std::any_of(all.begin(), all.end(), [&](xcb_window_t w) { return client->wasShown(w); });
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
  // Brings a window to the front and waits until the running program has seen it there. The program
  // takes the desktop's changes in short batches, so of two activations in quick succession it sees only
  // the last (a person never keeps a window in front for so short a time); a test that means both to
  // count waits for each.
  bool activateSeen(pid_t program, unsigned long window) {
    return activate(window) && waitUntil([&] { return activeWindowSeen(program) == window; });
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

  // The windows "<prefix> 0", "<prefix> 1"... of one test-windows process (of `size`, "WIDTHxHEIGHT",
  // when given), once all are known; none when they do not all appear in time.
  std::vector<unsigned long> startTestWindows(int count, const std::string& prefix,
                                              const std::string& size = {}) {
    std::vector<std::string> argv{HV_TEST_WINDOWS, std::to_string(count), prefix};
    if (!size.empty()) argv.push_back(size);
    x->spawn(argv);
    std::vector<unsigned long> windows(static_cast<std::size_t>(count));
    const bool all = waitUntil([&] {
      for (int i = 0; i < count; ++i) {
        const auto found = x->windowsNamed(prefix + " " + std::to_string(i));
        windows[static_cast<std::size_t>(i)] = found.empty() ? 0 : found.front();
      }
      return std::find(windows.begin(), windows.end(), 0ul) == windows.end();
    });
    return all ? windows : std::vector<unsigned long>{};
  }

  pid_t pidOf(unsigned long window) {
    const std::string out = x->run({"xdotool", "getwindowpid", std::to_string(window)});
    return out.empty() ? -1 : pid_t(std::stol(out));
  }

  std::string settingsFile;
  std::unique_ptr<XClient> client;
};

// Xterms without the desktop's entries: each is then an application of its own (the entry of their
// program would make them one; without it, each title is an instance name of its own), and these tests
// switch between two or three of them.
class TerminalsTest : public ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    if (HasFatalFailure()) return;
    const std::string noEntries = x->folder() + "/no-entries";
    std::filesystem::create_directories(noEntries);
    environment.set("XDG_DATA_DIRS", QString::fromStdString(noEntries));
  }

  ScopedEnvironment environment;
};

}  // namespace hv::e2e
