// The whole program, as a user runs it: the real halverdine binary on a private Xvfb with openbox and
// real X clients, driven by xdotool. Each test reads only what a user would see: which window is active,
// which panels are on screen, what the program says on standard error and what it leaves on disk.
#include "model/BookmarkCoding.h"
#include "model/SwitcherModel.h"
#include "tests/e2e/ProgramFixture.h"
#include "tests/platform/ScopedEnvironment.h"

namespace hv::e2e {
namespace {

TEST_F(TerminalsTest, AQuickTapSwitchesToThePreviousApplicationWithoutShowingAPanel) {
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
  EXPECT_FALSE(waitUntil([&] { return anyPanelShown(); }, 300ms));
}

TEST_F(TerminalsTest, HoldingSuperShowsAPanelOnEachScreenAndTheReleaseSwitches) {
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
  // Each covers what it draws of its own monitor.
  ASSERT_EQ(frames.size(), 2u);
  for (int i = 0; i < 2; ++i) {
    const XClient::Rect& f = frames[std::size_t(i)];
    EXPECT_TRUE(f.x >= 800 * i && f.x + f.width <= 800 * (i + 1) && f.y >= 0 && f.y + f.height <= 1000)
        << f.x << "," << f.y << " " << f.width << "x" << f.height;
  }
  // The panels take neither the focus nor the choice away from the user while Super is held.
  EXPECT_TRUE(staysActive(beta));

  keys({"keyup", "super"});
  EXPECT_TRUE(staysActive(alpha));
  EXPECT_TRUE(waitUntil([&] { return shownPanels().empty(); }));
  x->run({"xrandr", "--delmonitor", "LEFT"});
  x->run({"xrandr", "--delmonitor", "RIGHT"});
}

// Super+Tab pressed while the program is still starting, Super held: the press that its grab takes
// waits until the start is over, and the switch it begins lasts until Super is let go, though Super went
// down before anything of the program watched the modifiers.
TEST_F(TerminalsTest, ASuperTabPressedAsTheProgramStartsLastsUntilSuperIsLetGo) {
  const auto alpha = x->startXterm("alpha");
  const auto beta = x->startXterm("beta", "80x24+500+300");
  ASSERT_TRUE(alpha && beta);
  ASSERT_TRUE(activate(beta));
  client->clear();
  const pid_t pid = x->spawn({HV_PROGRAM});
  ASSERT_TRUE(client->fakeKey(kSuper, true));
  // Tab after Tab, each a round trip apart, until a grab takes one (until then they go to beta).
  ASSERT_TRUE(waitUntil(
      [&] {
        client->fakeKey(kTab, true);
        client->fakeKey(kTab, false);
        client->activeWindow();
        client->poll();
        return client->keyboardGrabs() > 0;
      },
      15s))
      << errors(pid);
  ASSERT_TRUE(waitUntil([&] { return !shownPanels().empty(); })) << errors(pid);
  // The switch waits for the release, as with a press long after the start.
  EXPECT_TRUE(staysActive(beta));
  EXPECT_FALSE(shownPanels().empty());
  client->fakeKey(kSuper, false);
  EXPECT_TRUE(becomesActive(alpha));
  EXPECT_TRUE(waitUntil([&] { return shownPanels().empty(); }));
}

// Three windows of one process; then three of one X client that says nothing of its process and gives
// each window a class of its own (as Tk does): one application too, by the server's word.
TEST_F(ProgramTest, AltTabCyclesTheWindowsOfTheActiveApplicationOnly) {
  enableWindowSwitching();
  ASSERT_TRUE(x->startXterm("other"));
  const pid_t pid = start();
  for (const std::string kind : {"", "anonymous"}) {
    const std::string prefix = kind.empty() ? "w" : "t";
    x->spawn({HV_TEST_WINDOWS, "3", prefix, "320x200", kind});
    unsigned long w[3] = {};
    ASSERT_TRUE(waitUntil([&] {
      for (int i = 0; i < 3; ++i) {
        const auto found = x->windowsNamed(prefix + " " + std::to_string(i));
        w[i] = found.empty() ? 0 : found.front();
      }
      return w[0] && w[1] && w[2];
    }));
    for (const auto window : w) ASSERT_TRUE(activateSeen(pid, window));  // 2 in front, then 1, then 0

    tap("alt", "Tab");
    EXPECT_TRUE(staysActive(w[1])) << prefix;
    tap("alt", "Tab");
    EXPECT_TRUE(staysActive(w[2])) << prefix;
    // Two steps back through the stack, never out to another application.
    keys({"keydown", "alt", "key", "Tab", "key", "Tab", "keyup", "alt"});
    EXPECT_TRUE(staysActive(w[0])) << prefix;
  }
}

// Bringing an application forward brings its most recent window that is not minimised, and leaves the
// minimised one where the user put it.
TEST_F(ProgramTest, SwitchingToAnApplicationLeavesItsMinimisedWindowsAlone) {
  const auto other = x->startXterm("other");
  ASSERT_TRUE(other);
  const auto m = startTestWindows(2, "m");
  ASSERT_EQ(m.size(), 2u);
  ASSERT_TRUE(activate(m[0]));
  ASSERT_TRUE(activate(m[1]));
  x->run({"xdotool", "windowminimize", std::to_string(m[1])});
  ASSERT_TRUE(activate(other));
  start();

  tap("super", "Tab");
  EXPECT_TRUE(staysActive(m[0]));
  EXPECT_FALSE(client->viewable(m[1])) << "still minimised";
}

TEST_F(TerminalsTest, SuperEscapeClosesThePanelWithoutSwitching) {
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

TEST_F(TerminalsTest, TheNextShowingKnowsOfClientsStartedAndEndedMeanwhile) {
  const auto alpha = x->startXterm("alpha");
  const auto beta = x->startXterm("beta", "80x24+500+300");
  ASSERT_TRUE(alpha && beta);
  const pid_t pid = start();

  // Started after the program: the newest application, one tap away from the one before it.
  const auto gamma = x->startXterm("gamma", "80x24+300+500");
  ASSERT_TRUE(gamma);
  ASSERT_TRUE(activateSeen(pid, gamma));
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

TEST_F(TerminalsTest, ASwitchWhoseKeyboardAnotherProgramHoldsEndsAtOnceAndSaysSo) {
  enableWindowSwitching();
  const auto alpha = x->startXterm("alpha");
  const auto beta = x->startXterm("beta", "80x24+500+300");
  ASSERT_TRUE(alpha && beta);
  ASSERT_TRUE(activate(beta));
  const pid_t pid = start();
  // Super+Tab reaches the program, and before it can take the whole keyboard another program has (as a
  // menu opened that instant would). With the server held, the program's own requests wait meanwhile.
  xcb_connection_t* c = client->connection();
  xcb_grab_server(c);
  ASSERT_TRUE(client->fakeKey(kSuper, true) && client->fakeKey(kTab, true) && client->fakeKey(kTab, false));
  ASSERT_TRUE(client->grabKeyboard()) << "the hotkey's own grab ends with the release of Tab";
  xcb_ungrab_server(c);
  xcb_flush(c);
  const std::string said = "another program holds the keyboard";
  EXPECT_TRUE(waitUntil([&] { return errors(pid).find(said) != std::string::npos; })) << errors(pid);

  client->fakeKey(kSuper, false);
  client->ungrabKeyboard();
  EXPECT_TRUE(staysActive(beta)) << "no switch was made";
  // The next showing shows each panel once: the refused one showed none.
  keys({"keydown", "super", "key", "Tab"});
  EXPECT_TRUE(waitUntil([&] { return shownPanels().size() == panels().size(); }));
  client->poll();
  for (const xcb_window_t panel : panels()) {
    EXPECT_EQ(std::count_if(client->shows().begin(), client->shows().end(),
                            [&](const XClient::ShowEvent& e) { return e.window == panel && e.shown; }),
              1);
  }
  keys({"keyup", "super"});
  EXPECT_TRUE(becomesActive(alpha));
  const std::string log = errors(pid);
  EXPECT_EQ(log.find(said), log.rfind(said)) << "said once:\n" << log;
}

TEST_F(ProgramTest, StoredBookmarksAreLoadedAndTheSettingsFileIsNotRewritten) {
  // The file a user has after the first start, with a bookmark list stored since.
  ASSERT_TRUE(x->startXterm("alpha"));
  x->stop(start());
  ASSERT_TRUE(std::filesystem::exists(settingsFile));
  const std::string entry = x->folder() + "/bookmarked.desktop";
  std::ofstream(entry) << "[Desktop Entry]\nType=Application\nName=Bookmarked\nExec=" << HV_TEST_WINDOWS
                       << " 1 bookmarked\n";
  // Outside the application folders a launcher runs only once its owner has made it executable.
  std::filesystem::permissions(entry, std::filesystem::perms::owner_exec, std::filesystem::perm_options::add);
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
  // Launched by the program, not by this test: it would outlive the test, beside the next ones.
  for (const unsigned long window : x->windowsNamed("bookmarked 0"))
    x->run({"xdotool", "windowkill", std::to_string(window)});
  const int status = x->stop(pid);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << errors(pid);
  EXPECT_EQ(readFile(settingsFile), before);
}

// A second start finds the running copy: it says so and ends with status 0, leaving the first as it was.
// The claim goes with the process that held it.
TEST_F(TerminalsTest, ASecondCopySaysSoAndEndsWhileTheFirstRunsOn) {
  const auto alpha = x->startXterm("alpha");
  const auto beta = x->startXterm("beta", "80x24+500+300");
  ASSERT_TRUE(alpha && beta);
  ASSERT_TRUE(activate(beta));
  const pid_t first = start();
  const std::string firstSaid = errors(first);

  const pid_t second = x->spawn({HV_PROGRAM});
  ASSERT_TRUE(waitUntil([&] { return !x->running(second); }, 15s));
  const int status = x->stop(second);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "wait status " << status;
  EXPECT_EQ(errors(second), "halverdine: Halverdine is already running on this display; this copy ends.\n");

  EXPECT_TRUE(x->running(first));
  tap("super", "Tab");
  EXPECT_TRUE(staysActive(alpha)) << "the first copy keeps its hotkeys";
  EXPECT_EQ(errors(first), firstSaid);

  x->stop(first);
  const pid_t third = start();
  EXPECT_TRUE(x->running(third)) << "a copy that ended holds nothing back";
}

// The settings file may hold records the editor would refuse. Opening one runs nothing, hands nothing to
// the desktop's handler and says why in one line; a trusted launcher stored beside them still runs.
TEST_F(ProgramTest, StoredRecordsTheEditorWouldRefuseAreNeitherRunNorOpened) {
  ASSERT_TRUE(x->startXterm("alpha"));
  const std::string dir = x->folder() + "/records";
  std::filesystem::create_directories(dir + "/bin");
  // The desktop's handler of links and files: writes down what it was given.
  std::ofstream(dir + "/bin/xdg-open") << "#!/bin/sh\nprintf '%s\\n' \"$@\" >> '" << dir << "/opened'\n";
  const auto executable = [](const std::string& path) {
    std::filesystem::permissions(path, std::filesystem::perms::owner_exec,
                                 std::filesystem::perm_options::add);
  };
  executable(dir + "/bin/xdg-open");
  ScopedEnvironment environment;
  environment.set("PATH", QString::fromStdString(dir + "/bin:" + std::getenv("PATH")));
  const auto launcher = [&](const std::string& name) {
    const std::string path = dir + "/" + name + ".desktop";
    std::ofstream(path) << "[Desktop Entry]\nType=Application\nName=" << name << "\nExec=touch " << dir
                        << "/ran-" << name << "\n";
    return QUrl::fromLocalFile(QString::fromStdString(path));
  };
  const QUrl downloaded = launcher("downloaded");
  const QUrl trusted = launcher("trusted");
  executable(trusted.toLocalFile().toStdString());
  std::ofstream(dir + "/script.sh") << "#!/bin/sh\ntouch " << dir << "/ran-script\n";
  executable(dir + "/script.sh");
  const std::vector<BookmarkPtr> records = {
      Bookmark::make(BookmarkType::ApplicaionType, "Downloaded", downloaded),
      Bookmark::make(BookmarkType::ApplicaionType, "Script",
                     QUrl::fromLocalFile(QString::fromStdString(dir + "/script.sh"))),
      Bookmark::make(BookmarkType::LinkType, "Script link", "javascript://%0aalert(1)"),
      Bookmark::make(BookmarkType::LinkType, "File link", "file:///etc/passwd"),
      Bookmark::make(BookmarkType::ApplicaionType, "Trusted", trusted),
  };
  const Bytes stored = bookmark_coding::encodeList(records);
  PlistUserDefaults(settingsFile).set(SwitcherModel::kBookmarksKey, stored);

  const pid_t pid = start();
  // Super+Tab shows the switcher, grave steps to the bookmark, the release opens it.
  const auto open = [&](std::size_t index) {
    keys({"keydown", "super", "key", "Tab"});
    ASSERT_TRUE(waitUntil([&] { return !shownPanels().empty(); }));
    for (std::size_t i = 0; i <= index; ++i) keys({"key", "grave"});
    keys({"keyup", "super"});
    ASSERT_TRUE(waitUntil([&] { return shownPanels().empty(); }));
  };
  const auto refusals = [&] {
    const std::string said = errors(pid);
    std::size_t count = 0;
    for (std::size_t at = said.find("is not opened"); at != std::string::npos;
         at = said.find("is not opened", at + 1))
      ++count;
    return count;
  };
  for (std::size_t i = 0; i + 1 < records.size(); ++i) {
    open(i);
    EXPECT_TRUE(waitUntil([&] { return refusals() == i + 1; })) << records[i]->displayName << "\n"
                                                                << errors(pid);
  }
  open(records.size() - 1);
  EXPECT_TRUE(waitUntil([&] { return std::filesystem::exists(dir + "/ran-trusted"); })) << errors(pid);
  EXPECT_FALSE(std::filesystem::exists(dir + "/ran-downloaded"));
  EXPECT_FALSE(std::filesystem::exists(dir + "/ran-script"));
  EXPECT_FALSE(std::filesystem::exists(dir + "/opened")) << readFile(dir + "/opened");
  EXPECT_EQ(refusals(), records.size() - 1);
  x->stop(pid);
  EXPECT_EQ(PlistUserDefaults(settingsFile).dataValue(SwitcherModel::kBookmarksKey), stored)
      << "nothing stored is changed or lost";
}

}  // namespace
}  // namespace hv::e2e
