/*
 * Tests how the switcher builds and keeps its application list on a fake desktop: which
 * applications are listed and in what order, how activations, launches and terminations change the
 * list, where badges come from, and when accessibility window entries are read or observed. Each
 * test adds applications and windows to the fake desktop, then calls start() or
 * loadApplications(). It then drives modifiers, taps, the clock and background work, and checks
 * the model. Accessibility rereads wait on the fake background queue until finishBackgroundWork(),
 * so a test can check the state on both sides of a reread.
 */
#include <gmock/gmock.h>

#include "tests/switcher/SwitcherFixture.h"

namespace hv {
namespace {

using std::chrono::milliseconds;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

class ApplicationsTest : public SwitcherFixture {
 protected:
  // Window numbers in the order the accessibility map yields them; the ElementsAre checks below
  // depend on that order.
  std::vector<WindowNumber> accessibleWindows() {
    std::vector<WindowNumber> numbers;
    for (const auto& [number, entry] : model().windowsAXUI()) numbers.push_back(number);
    return numbers;
  }
  std::vector<std::string> windowTitles() {
    std::vector<std::string> titles;
    for (const auto& w : model().windows()) titles.push_back(w.title);
    return titles;
  }
};

// Taking app's second argument as the age of the launch, the expected order is the owner first,
// then ages 10 (the undated default), 50, 300, 300 and 500. Helper, an accessory application, is
// left out, and Twin1 stays ahead of Twin2 because their times tie.
TEST_F(ApplicationsTest, TheMenuBarOwnerComesFirstThenTheMostRecentlyLaunched) {
  const Pid owner = app("Owner", 1000);
  app("Old", 500);
  app("Recent", 50);
  desktop.addApplication({.name = "Undated"});
  app("Twin1", 300);
  app("Twin2", 300);
  desktop.addApplication({.name = "Helper", .policy = ActivationPolicy::Accessory});
  fake.workspace.menuBarOwner = owner;
  start();
  EXPECT_THAT(applicationNames(), ElementsAre("Owner", "Undated", "Recent", "Twin1", "Twin2", "Old"))
      << "undated counts from ten seconds ago; equal times keep the workspace order";
  EXPECT_EQ(selection(), "app:Owner");
}

TEST_F(ApplicationsTest, AnActivationMovesOnlyThatApplicationToTheFront) {
  app("X", 300);
  const Pid y = app("Y", 300);
  app("Z", 100);
  start();
  // The clock moves on first so that Y's activation time is newer than every launch time.
  desktop.advance(milliseconds(1000));
  desktop.activate(y);
  desktop.settle();
  EXPECT_THAT(applicationNames(), ElementsAre("Y", "Z", "X")) << "X shared Y's old time and stays listed";

  // Activating an accessory application must leave the order as it was.
  const Pid outsider = desktop.addApplication({.name = "Outsider", .policy = ActivationPolicy::Accessory});
  desktop.activate(outsider);
  desktop.settle();
  EXPECT_THAT(applicationNames(), ElementsAre("Y", "Z", "X"));
}

TEST_F(ApplicationsTest, ApplicationsSharingAnIdentifierOrATimeAreStillSteppedThrough) {
  const Pid first = desktop.addApplication({.name = "Term1", .bundleId = "org.example.term"});
  desktop.addApplication({.name = "Term2", .bundleId = "org.example.term"});
  desktop.addApplication({.name = "Anon1", .withoutBundleId = true});
  desktop.addApplication({.name = "Anon2", .withoutBundleId = true});
  fake.workspace.menuBarOwner = first;
  start();
  desktop.holdModifiers(modifier::Command);
  std::vector<std::string> seen;
  // Four taps starting from Term1 visit the other three and wrap back to it, so sharing a bundle
  // identifier or having none does not merge entries.
  for (int i = 0; i < 4; ++i) {
    desktop.tap(kCommandTab);
    seen.push_back(selection());
  }
  EXPECT_THAT(seen, ElementsAre("app:Term2", "app:Anon1", "app:Anon2", "app:Term1"));
  desktop.holdModifiers(0);
  // The switch ends on Term1, which already owns the menu bar, so the owner is unchanged.
  EXPECT_EQ(fake.workspace.menuBarOwner, first);
}

TEST_F(ApplicationsTest, BadgesComeFromTheLauncherItemOfTheApplicationsOwnEntry) {
  const QUrl mail = QUrl::fromLocalFile("/usr/share/applications/mail.desktop");
  struct Case {
    bool badgesOn;
    bool trusted;
    std::variant<std::vector<DockItem>, AxError> dock;
    std::optional<std::string> badge;
  };
  // Only the first case yields a badge: badges on, the process trusted, and one launcher item
  // whose URL equals Mail's. A same-named file elsewhere, a second item for the same URL, an
  // accessibility error, badges off, or no trust each leave the badge empty.
  const Case cases[] = {
      {true, true, std::vector<DockItem>{{mail, "3"}}, "3"},
      {true, true, std::vector<DockItem>{{QUrl::fromLocalFile("/elsewhere/mail.desktop"), "3"}},
       std::nullopt},
      {true, true, std::vector<DockItem>{{mail, std::nullopt}, {mail, "9"}}, std::nullopt},
      {true, true, AxError::runtimeError, std::nullopt},
      {false, true, std::vector<DockItem>{{mail, "3"}}, std::nullopt},
      {true, false, std::vector<DockItem>{{mail, "3"}}, std::nullopt},
  };
  desktop.addApplication({.name = "Mail", .url = mail});
  for (const Case& c : cases) {
    settings().showApplicationBages = c.badgesOn;
    fake.accessibility.trusted = c.trusted;
    fake.accessibility.dock = c.dock;
    // Reloading picks up each case's settings and fake accessibility state; the list must still
    // hold just Mail.
    SwitcherCore::loadApplications();
    ASSERT_EQ(model().applications().size(), 1u);
    EXPECT_EQ(model().applications().front()->badge, c.badge);
  }
}

TEST_F(ApplicationsTest, WithNoApplicationNothingIsSelectedAndNothingBreaks) {
  start();
  EXPECT_TRUE(model().applications().empty());
  EXPECT_EQ(model().activeApp(), nullptr);
  desktop.holdModifiers(modifier::Command);
  desktop.tap(kCommandTab);
  desktop.tap(kCommandShiftTab);
  // Moving up with nothing listed must not fail; the switcher stays visible with an empty
  // selection.
  SwitcherCore::moveUp(fake.screens.list.front());
  EXPECT_TRUE(model().visible());
  EXPECT_EQ(selection(), "");
  desktop.holdModifiers(0);
  desktop.holdModifiers(modifier::Option);
  desktop.tap(kOptionTab);
  desktop.holdModifiers(0);
  EXPECT_FALSE(model().visible());
  // With nothing selected, hiding sends no activation or any other workspace request.
  EXPECT_TRUE(fake.workspace.requests.empty());
}

TEST_F(ApplicationsTest, ALaunchListsTheApplicationAndReadsOnlyItsWindows) {
  allowWindowSwitching();
  const Pid a = app("A", 300);
  desktop.openWindow(a, "A0");
  start();
  ASSERT_EQ(accessibleWindows().size(), 1u);
  // Window 77 is registered with the fake accessibility layer but not yet in the model's map.
  fake.accessibility.applicationWindows[a].push_back(77);  // a window A opened unnoticed
  fake.accessibility.elementWindowNumbers[77] = 77;

  const Pid b = desktop.launch({.name = "B"});
  const WindowNumber b0 = desktop.openWindow(b, "B0");
  desktop.settle();
  EXPECT_THAT(applicationNames(), ElementsAre("B", "A")) << "launched now";
  // B's windows are read on its launch, but A's are not reread, so window 77 never enters the map.
  desktop.finishBackgroundWork();
  EXPECT_THAT(accessibleWindows(), ::testing::Contains(b0));
  EXPECT_THAT(accessibleWindows(), ::testing::Not(::testing::Contains(77u)));
}

TEST_F(ApplicationsTest, ATerminationRemovesTheApplicationItsWindowsAndItsAccessibilityEntries) {
  allowWindowSwitching();
  const Pid a = app("A", 300);
  const Pid b = app("B", 200);
  desktop.openWindow(a, "A0");
  desktop.openWindow(b, "B0");
  fake.workspace.menuBarOwner = a;
  start();
  ASSERT_EQ(accessibleWindows().size(), 2u);

  desktop.quit(b);
  desktop.settle();
  EXPECT_THAT(applicationNames(), ElementsAre("A"));
  EXPECT_EQ(selection(), "app:A");
  EXPECT_THAT(windowTitles(), ElementsAre("A0"));
  // After B quits only one background job is queued, and finishing it leaves A0 as the only
  // accessibility entry.
  EXPECT_EQ(fake.background.pendingCount(), 1u) << "an accessibility read; nothing is captured while hidden";
  desktop.finishBackgroundWork();
  EXPECT_THAT(accessibleWindows(), ElementsAre(window("A0").windowNumber));
  EXPECT_THAT(windowTitles(), ElementsAre("A0"));

  const Pid c = desktop.launch({.name = "C"});
  desktop.settle();
  // Launch dates are kept per pid; quitting removes the entry, so a new process that reuses the
  // pid gets a fresh date.
  ASSERT_EQ(core().dates.count(c), 1u);
  desktop.quit(c);
  desktop.settle();
  EXPECT_EQ(core().dates.count(c), 0u) << "a later process under the same id starts afresh";
}

TEST_F(ApplicationsTest, OpeningOrClosingAWindowRereadsTheAccessibilityWindows) {
  allowWindowSwitching();
  const Pid a = app("A");
  const Pid b = app("B");
  const WindowNumber a0 = desktop.openWindow(a, "A0");
  start();
  const WindowNumber b0 = desktop.openWindow(b, "B0");
  EXPECT_EQ(accessibleWindows().size(), 1u) << "read off the main thread; nothing changed yet";
  desktop.finishBackgroundWork();
  EXPECT_THAT(accessibleWindows(), ElementsAre(a0, b0));

  desktop.closeWindow(a0);
  desktop.finishBackgroundWork();
  EXPECT_THAT(accessibleWindows(), ElementsAre(b0)) << "a closed window leaves the map";

  // Turning window switching off makes the next reread leave the map empty, even though A1 has
  // just opened.
  settings().enableWindowSwitch = false;
  desktop.openWindow(a, "A1");
  desktop.finishBackgroundWork();
  EXPECT_TRUE(accessibleWindows().empty()) << "window switching turned off since";
}

TEST_F(ApplicationsTest, AnApplicationWhoseWindowsCannotBeWatchedIsListedAllTheSame) {
  allowWindowSwitching();
  app("A");
  // Failing observations produce a stderr line naming the application, but the application is
  // still listed.
  fake.accessibility.observationsFail = true;
  ::testing::internal::CaptureStderr();
  start();
  EXPECT_THAT(::testing::internal::GetCapturedStderr(), HasSubstr("cannot watch the windows of A"));
  EXPECT_THAT(applicationNames(), ElementsAre("A"));
}

TEST_F(ApplicationsTest, EntriesObserveWindowsOnlyWhileWindowSwitchingIsPossible) {
  app("A");
  app("B");
  start();
  // No window observations exist until window switching is allowed; then each of the two entries
  // observes once.
  EXPECT_EQ(fake.accessibility.observationCount(), 0u);
  allowWindowSwitching();
  SwitcherCore::loadApplications();
  EXPECT_EQ(fake.accessibility.observationCount(), 2u);
  SwitcherCore::loadApplications();
  EXPECT_EQ(fake.accessibility.observationCount(), 2u) << "the replaced entries stopped observing";
}

}  // namespace
}  // namespace hv
