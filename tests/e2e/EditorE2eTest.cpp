// The bookmark editor as a user meets it: opened from the switcher on a private Xvfb with openbox, a link
// typed and added, stored, and opened after a restart by the desktop's URL handler (a stub on PATH).
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <chrono>
#include <cstdio>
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

std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

class EditorTest : public XTest {
 protected:
  void SetUp() override {
    XTest::SetUp();
    if (HasFatalFailure()) return;
    home = x->folder() + "/" + ::testing::UnitTest::GetInstance()->current_test_info()->name();
    std::filesystem::create_directories(home + "/bin");
    ::setenv("XDG_CONFIG_HOME", (home + "/config").c_str(), 1);
    ::setenv("XDG_CACHE_HOME", (home + "/cache").c_str(), 1);
    // The desktop's URL handler: writes what it was given.
    opened = home + "/opened";
    const std::string stub = home + "/bin/xdg-open";
    std::ofstream(stub) << "#!/bin/sh\nprintf '%s\\n' \"$@\" >> '" << opened << "'\n";
    ::chmod(stub.c_str(), 0755);
    ::setenv("PATH", (home + "/bin:" + std::getenv("PATH")).c_str(), 1);
    settingsFile = home + "/config/halverdine/halverdine.plist";
    // A user past the first start: the onboarding window would take the focus these tests watch.
    PlistUserDefaults(settingsFile).set(ApplicationStateModel::kIsFirstApplicationLaunchKey, false);
    client = std::make_unique<XClient>();
    ASSERT_TRUE(client->connected());
  }
  void TearDown() override {
    client.reset();
    XTest::TearDown();
  }

  // The program, once it holds the switcher's hotkey (a Super+Tab then shows a panel).
  pid_t start() {
    const pid_t pid = x->spawn({HV_PROGRAM});
    const bool ready = waitUntil(
        [&] {
          keys({"keydown", "super", "key", "Tab"});
          const bool shown = waitUntil(
              [&] { return !x->windowsNamed("Halverdine switcher").empty() && panelShown(); }, 300ms);
          keys({"key", "Escape", "keyup", "super"});
          return shown || !x->running(pid);
        },
        15s);
    EXPECT_TRUE(ready && x->running(pid)) << readFile(x->logOf(pid));
    waitUntil([&] { return !panelShown(); }, 2s);
    return pid;
  }
  bool panelShown() {
    for (xcb_window_t w : client->topLevelsNamed("Halverdine switcher"))
      if (client->viewable(w)) return true;
    return false;
  }
  void keys(const std::vector<std::string>& arguments) {
    std::vector<std::string> argv{"xdotool"};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    x->run(argv);
  }
  // The links of the stored bookmark list, as the user typed them.
  std::vector<std::string> storedLinks() {
    std::vector<std::string> links;
    const auto data = PlistUserDefaults(settingsFile).dataValue(SwitcherModel::kBookmarksKey);
    if (!data) return links;
    for (const BookmarkPtr& b : bookmark_coding::decodeList(*data).value_or(std::vector<BookmarkPtr>{}))
      links.push_back(b->link.value_or(""));
    return links;
  }
  unsigned long editorWindow() {
    const auto found = x->windowsNamed("Bookmark editor");
    return found.empty() ? 0 : found.front();
  }

  std::string home, opened, settingsFile;
  std::unique_ptr<XClient> client;
};

TEST_F(EditorTest, AddALinkFromTheSwitcherThenOpenItAfterARestart) {
  ASSERT_TRUE(x->startXterm("alpha"));
  pid_t pid = start();

  // Super+Tab, then Super+Return: the switcher closes and the editor opens, active, and stays active
  // once Super is let go.
  keys({"keydown", "super", "key", "Tab"});
  ASSERT_TRUE(waitUntil([&] { return panelShown(); }));
  const auto asked = std::chrono::steady_clock::now();
  keys({"key", "Return"});
  ASSERT_TRUE(waitUntil([&] { return editorWindow() != 0; })) << readFile(x->logOf(pid));
  const unsigned long editor = editorWindow();
  EXPECT_TRUE(waitUntil([&] { return x->activeWindow() == editor; }));
  // Reported for the record (xdotool's own start-up included), never judged here.
  const auto took =
      std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - asked);
  RecordProperty("key_to_active_editor_ms", static_cast<int>(took.count()));
  std::printf("key to active editor: %lld ms\n", static_cast<long long>(took.count()));
  keys({"keyup", "super"});
  EXPECT_FALSE(waitUntil([&] { return x->activeWindow() != editor; }, 500ms)) << "stays active";

  // Type the link into the link field, then Add.
  keys({"mousemove", "--window", std::to_string(editor), "380", "62", "click", "1"});
  keys({"type", "--delay", "20", "example.com"});
  keys({"mousemove", "--window", std::to_string(editor), "267", "361", "click", "1"});
  EXPECT_TRUE(waitUntil([&] { return storedLinks() == std::vector<std::string>{"example.com"}; }))
      << readFile(x->logOf(pid));
  x->stop(pid);

  // After a restart the bookmark is there: Super+Tab, grave, release opens it as a web address.
  pid = start();
  keys({"keydown", "super", "key", "Tab"});
  ASSERT_TRUE(waitUntil([&] { return panelShown(); }));
  keys({"key", "grave", "keyup", "super"});
  EXPECT_TRUE(waitUntil([&] { return readFile(opened).find("http://example.com") != std::string::npos; }))
      << readFile(opened) << readFile(x->logOf(pid));
  x->stop(pid);
}

}  // namespace
}  // namespace hv::e2e
