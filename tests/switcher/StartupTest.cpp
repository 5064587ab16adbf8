/*
 * Runs the whole program on the fake platform and checks what a launch leaves behind. That covers
 * analytics, loaded stored state, the desktop's switcher keys turned off, hotkeys grabbed before
 * the panels and tray are built, menus trimmed a turn later, the first-launch onboarding, and how
 * failing permission checks are reported and recovered from. launch() builds the program and calls
 * didFinishLaunching. relaunch() drops the program and then the engine, so each loop case starts a
 * fresh run on the same fake defaults. Quitting and the termination signal are checked for giving
 * the keys back.
 */
#include <gmock/gmock.h>

#include <algorithm>

#include "app/ApplicationDelegate.h"
#include "app/HalverdineApp.h"
#include "tests/switcher/SwitcherFixture.h"

namespace hv {
namespace {

using ::testing::ElementsAre;
using Event = LocalAnalytics::Event;

class StartupTest : public SwitcherFixture {
 protected:
  // One run of the program up to its resting state.
  void launch() {
    // The program is built on fake.platform(), so every run shares the same fake defaults; that is
    // how stored choices carry across relaunch().
    program = std::make_unique<HalverdineApp>(fake.platform());
    program->didFinishLaunching();
  }
  // The program ends without a stopping road and starts again.
  void relaunch() {
    // No termination call is made; the program and then the fixture's engine are simply dropped,
    // so launch() builds both anew.
    program.reset();
    dropEngine();
    launch();
  }
  // A key that was never written reads as false.
  bool stored(const char* key) { return fake.defaults.boolValue(key).value_or(false); }

  std::unique_ptr<HalverdineApp> program;
};

// Constructing the program, without didFinishLaunching, configures analytics with collection on
// and records exactly one launch event.
TEST_F(StartupTest, CreatingTheDelegateLogsTheLaunch) {
  program = std::make_unique<HalverdineApp>(fake.platform());
  EXPECT_TRUE(fake.analytics.configured());
  EXPECT_TRUE(fake.analytics.collectionEnabled());
  EXPECT_THAT(fake.analytics.events(), ElementsAre(Event{"single_app_launch", {{"value", "true"}}}));
}

// A stored binary plist maps display "1" to 7 columns, and the model must load it as 7 under key
// 1. After launch, symbolic hot keys 1 and 2 are off, one hidden panel exists, six keys are
// grabbed, the next-bookmark hotkey is disabled, and A, the menu bar owner, is selected.
TEST_F(StartupTest, LaunchingReachesTheRestingState) {
  fake.defaults.set(SwitcherModel::kHorizontalQuantityKey,
                    plist::toBinary(plist::Value(plist::Dictionary{{"1", std::int64_t{7}}})));
  fake.workspace.menuBarOwner = app("A", 300);
  app("B", 200);
  launch();
  EXPECT_EQ(fake.launchAtLogin.migrations, 1);
  EXPECT_EQ(model().horizontalQuantity().at(1), 7) << "the stored state is loaded";
  EXPECT_EQ(fake.windowServer.symbolicHotKeys, (std::map<int, bool>{{1, false}, {2, false}}));
  ASSERT_EQ(fake.panels.created.size(), 1u);
  EXPECT_FALSE(fake.panels.created[0]->onScreen());
  EXPECT_EQ(fake.keys.grabbed.size(), 6u);
  EXPECT_FALSE(SwitcherCore::hotkeys().isEnabled(SwitcherCore::kNextBookmark));
  EXPECT_EQ(applicationNames(), (std::vector<std::string>{"A", "B"}));
  EXPECT_EQ(selection(), "app:A");
  EXPECT_TRUE(fake.application.signalHandler);
  EXPECT_TRUE(desktop.press(kCommandTab)) << "the hotkeys are live";
}

// The hotkeys are held before anything slow is built: the panels and the tray come after them.
TEST_F(StartupTest, TheHotkeysAreHeldBeforeThePanelsAndTheTrayAreBuilt) {
  std::vector<std::size_t> grabsAtPanels, grabsAtTray;
  // Each hook records how many keys are grabbed at the moment the panels or the tray are built;
  // both must already see six.
  fake.panels.creating = [&] { grabsAtPanels.push_back(fake.keys.grabbed.size()); };
  program = std::make_unique<HalverdineApp>(
      fake.platform(),
      ApplicationDelegate::Hooks{[&] { grabsAtTray.push_back(fake.keys.grabbed.size()); }, {}});
  program->didFinishLaunching();
  fake.panels.creating = nullptr;
  EXPECT_EQ(grabsAtPanels, std::vector<std::size_t>{6});
  EXPECT_EQ(grabsAtTray, std::vector<std::size_t>{6});
}

// What a program holds before its engine exists is what the engine then takes: each stored shortcut,
// else its default, read without a store (the first store would write the file before anything is held).
TEST_F(StartupTest, TheHotkeysHeldAtOnceAreTheOnesTheEngineTakes) {
  // Only the next-window shortcut is stored, under the hotkey key prefix; the others must come
  // from their defaults.
  fake.defaults.set(std::string(HotkeyCenter::kKeyPrefix) + SwitcherCore::kNextWindow,
                    std::string(R"({"carbonKeyCode":48,"carbonModifiers":4096})"));
  // Comparing the write count before and after hotkeyShortcuts shows that reading writes nothing.
  const int writes = fake.defaults.totalWrites();
  const std::vector<Shortcut> held = SwitcherCore::hotkeyShortcuts(fake.defaults);
  EXPECT_EQ(fake.defaults.totalWrites(), writes);
  launch();
  std::vector<Shortcut> taken;
  // Listed in the order hotkeyShortcuts returns them, so held and taken compare entry by entry;
  // the last entry is the stored next-window shortcut.
  for (const char* name :
       {SwitcherCore::kShowNextApplication, SwitcherCore::kShowPreviousApplication,
        SwitcherCore::kNextBookmark, SwitcherCore::kNextBookmarkSectionSign, SwitcherCore::kPreviousBookmark,
        SwitcherCore::kPreviousBookmarkSectionSign, SwitcherCore::kNextWindow})
    taken.push_back(SwitcherCore::hotkeys().shortcut(name).value_or(Shortcut{}));
  EXPECT_EQ(held, taken);
  EXPECT_EQ(held.back(), (Shortcut{48, 4096}));
}

// Trimming shows only after desktop.settle(). The first case loses its first title, Window and the
// duplicates, coming out as File, Edit, View, Help. The three titles of the second case all
// vanish, and a lone File stays.
TEST_F(StartupTest, TheStandardMenuItemsGoOnTheNextTurn) {
  struct Case {
    std::vector<std::string> before;
    std::vector<std::string> after;
  };
  const Case cases[] = {
      {{"Halverdine", "File", "View", "Edit", "View", "Window", "Help", "Help"},
       {"File", "Edit", "View", "Help"}},
      {{"Halverdine", "View", "Window"}, {}},
      {{"File"}, {"File"}},
  };
  fake.application.hasMainMenu = true;
  for (const Case& c : cases) {
    fake.application.menu.titles = c.before;
    relaunch();
    EXPECT_EQ(fake.application.menu.titles, c.before) << "still there while launching";
    desktop.settle();
    EXPECT_EQ(fake.application.menu.titles, c.after);
  }
}

// The first launch opens the onboarding, seen as a Regular activation policy, turns launch at
// login on and stores false as the first-launch flag. A relaunch after the policy was set to
// Accessory and launch at login was disabled changes neither and makes no new launch-at-login set.
TEST_F(StartupTest, OnlyTheFirstLaunchOpensTheOnboardingAndTurnsOnLaunchAtLogin) {
  launch();
  EXPECT_EQ(fake.application.activationPolicy(), ActivationPolicy::Regular) << "the onboarding window opened";
  EXPECT_TRUE(fake.launchAtLogin.enabled);
  EXPECT_EQ(fake.defaults.boolValue(ApplicationStateModel::kIsFirstApplicationLaunchKey), false);

  fake.application.setActivationPolicy(ActivationPolicy::Accessory);
  fake.launchAtLogin.enabled = false;
  const int sets = fake.launchAtLogin.sets;
  relaunch();
  EXPECT_EQ(fake.application.activationPolicy(), ActivationPolicy::Accessory);
  EXPECT_EQ(fake.launchAtLogin.sets, sets);
  EXPECT_FALSE(fake.launchAtLogin.enabled) << "a user's later choice is left alone";
}

// At login the program may start before the window manager: checks that fail at launch keep the stored
// choices, say what waits for what, and the features start once the desktop reports that they pass.
TEST_F(StartupTest, ChecksThatFailAtLaunchKeepTheSettingsAndTheirFeaturesStartOnceTheyPass) {
  struct Case {
    bool storedOn;
    bool trusted;
    bool capture;
    std::vector<std::string> said;
  };
  // Both features name this check, so the expected messages are built from one string.
  const std::string manager = "a window manager that lists its windows (EWMH)";
  // storedOn sets both stored choices, and trusted and capture set the two checks. said lists
  // every line expected on stderr: notifications wait only on the manager, while window switching
  // names each failing check, joined by "and".
  const Case cases[] = {
      {true,
       false,
       true,
       {"\"Show notifications\" waits for " + manager, "\"Switching app windows\" waits for " + manager}},
      {true, true, false, {"\"Switching app windows\" waits for window capture (Composite)"}},
      {true,
       false,
       false,
       {"\"Show notifications\" waits for " + manager,
        "\"Switching app windows\" waits for " + manager + " and window capture (Composite)"}},
      {true, true, true, {}},
      {false, false, false, {}},
  };
  const QUrl mail = QUrl::fromLocalFile("/usr/share/applications/mail.desktop");
  const Pid a = desktop.addApplication({.name = "Mail", .url = mail});
  desktop.openWindow(a, "Inbox");
  fake.workspace.menuBarOwner = a;
  // The dock gives Mail's desktop file the badge "3", which the application must carry only when
  // badges are on.
  fake.accessibility.dock = std::vector<DockItem>{{mail, "3"}};
  for (const Case& c : cases) {
    fake.defaults.set(ApplicationStateModel::kShowApplicationBagesKey, c.storedOn);
    fake.defaults.set(ApplicationStateModel::kEnableWindowSwitchKey, c.storedOn);
    fake.accessibility.trusted = c.trusted;
    fake.accessibility.captureAllowed = c.capture;
    ::testing::internal::CaptureStderr();
    relaunch();
    desktop.settle();
    const std::string said = ::testing::internal::GetCapturedStderr();
    std::size_t lines = 0;
    for (const std::string& line : c.said) {
      // Each message needs the prefix and the fixed ending, and the newline count below shows that
      // nothing else was printed.
      EXPECT_NE(said.find("halverdine: " + line + "; the setting stays on\n"), std::string::npos) << said;
      ++lines;
    }
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), static_cast<long>(lines)) << said;
    const bool waits = !c.said.empty();
    if (waits) {
      EXPECT_TRUE(model().windows().empty()) << "nothing runs while its check fails";
    }

    // The window manager arrives, with capture.
    fake.accessibility.trusted = true;
    fake.accessibility.captureAllowed = true;
    const int captures = fake.windowServer.captureCount;
    ::testing::internal::CaptureStderr();
    // Sending permissionsChanged with both checks passing starts the waiting features; "works now"
    // must appear exactly when something had waited.
    fake.accessibility.permissionsChanged.send();
    desktop.finishBackgroundWork();
    const std::string later = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(fake.windowServer.captureCount, captures) << "nothing is captured while the switcher is hidden";
    EXPECT_EQ(later.find("works now") != std::string::npos, waits) << later;
    // Whatever the checks did, both the settings and the stored defaults keep the stored choice.
    EXPECT_EQ(settings().showApplicationBages(), c.storedOn);
    EXPECT_EQ(settings().enableWindowSwitch(), c.storedOn);
    EXPECT_EQ(stored(ApplicationStateModel::kShowApplicationBagesKey), c.storedOn)
        << "the choice stays stored";
    EXPECT_EQ(stored(ApplicationStateModel::kEnableWindowSwitchKey), c.storedOn);
    EXPECT_EQ(model().windows().size(), c.storedOn ? 1u : 0u) << "the windows are listed once switching runs";
    EXPECT_EQ(model().windowsAXUI().size(), c.storedOn ? 1u : 0u);
    ASSERT_EQ(model().applications().size(), 1u);
    EXPECT_EQ(model().applications().front()->badge,
              c.storedOn ? std::optional<std::string>("3") : std::nullopt);
    // Holding Command, tapping the switcher key and letting kFirstShowPass elapse must capture an
    // image of Inbox, unlike the permission change above.
    if (c.storedOn) {
      desktop.holdModifiers(modifier::Command);
      desktop.tap(kCommandTab);
      desktop.advance(SwitcherCore::kFirstShowPass);
      desktop.finishBackgroundWork();
      EXPECT_TRUE(window("Inbox").image) << "the showing captures";
      desktop.holdModifiers(0);
    }
  }
}

// A normal terminate turns symbolic hot keys 1 and 2 back on and sets no exit status.
TEST_F(StartupTest, QuittingGivesTheDesktopItsSwitcherKeysBack) {
  launch();
  fake.application.terminate();
  EXPECT_EQ(fake.windowServer.symbolicHotKeys, (std::map<int, bool>{{1, true}, {2, true}}));
  EXPECT_EQ(fake.application.exitStatus, std::nullopt);
}

// The signal path also gives the keys back, but it exits with status 0 and never emits
// willTerminate.
TEST_F(StartupTest, TheTerminationSignalGivesTheKeysBackAndExitsWithStatusZero) {
  launch();
  int willTerminate = 0;
  auto watch = fake.application.willTerminate.connect([&] { ++willTerminate; });
  fake.application.raiseTerminationSignal();
  EXPECT_EQ(fake.windowServer.symbolicHotKeys, (std::map<int, bool>{{1, true}, {2, true}}));
  EXPECT_EQ(fake.application.exitStatus, 0);
  EXPECT_EQ(willTerminate, 0) << "the quit road is not taken";
}

}  // namespace
}  // namespace hv
