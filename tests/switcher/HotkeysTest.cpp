/*
 * Tests the switcher's hotkeys end to end on a fake desktop and a fake clock. Presses move the
 * selection at once, and the panels come on screen only on a show pass that follows the press.
 * Releasing the modifier ends the switch and sends the activation requests. The tests cover
 * held-key repeat, Option-Tab window cycling with its close tile, bookmark keys, the launcher's
 * overlay, space changes and Escape. They also cover the key-state poll that ends a switch when a
 * release event never arrives. Each test checks the model, the panels' logs, the raised windows
 * and the workspace requests taken from the fakes.
 */
#include <gmock/gmock.h>

#include "tests/switcher/SwitcherFixture.h"

namespace hv {
namespace {

using ::testing::ElementsAre;
using Request = fake::FakeWorkspace::Request;
using std::chrono::milliseconds;

// A, B and C running, A in front: the list reads A, C, B (the owner first, then by launch date).
class HotkeysTest : public SwitcherFixture {
 protected:
  // Ages 300, 200 and 100 put C as the newest launch and B as the oldest; A is made the menu-bar
  // owner before start().
  void threeApplications() {
    a = app("A", 300);
    b = app("B", 200);
    c = app("C", 100);
    fake.workspace.menuBarOwner = a;
    start();
  }
  // True if any panel the fake has created is on screen at that moment.
  bool anyPanelShown() {
    for (const auto& panel : fake.panels.created) {
      if (panel->onScreen()) return true;
    }
    return false;
  }
  // The selections made while the clock runs to `until`, sampled every millisecond.
  std::vector<std::pair<int, std::string>> movesUntil(int untilMs) {
    std::vector<std::pair<int, std::string>> moves;
    std::string last = selection();
    // A change is recorded with its millisecond, so a move first seen at t=330 means 330 ms after
    // the call began.
    for (int t = 1; t <= untilMs; ++t) {
      desktop.advance(milliseconds(1));
      if (selection() != last) moves.emplace_back(t, last = selection());
    }
    return moves;
  }

  Pid a = 0, b = 0, c = 0;
};

TEST_F(HotkeysTest, RestingStateAfterStart) {
  threeApplications();
  EXPECT_EQ(applicationNames(), (std::vector<std::string>{"A", "C", "B"}));
  EXPECT_EQ(selection(), "app:A");
  // Six grabbed hotkeys at rest, with the next-bookmark key among the ones left ungrabbed.
  EXPECT_EQ(fake.keys.grabbed.size(), 6u) << "six hotkeys live";
  EXPECT_FALSE(SwitcherCore::hotkeys().isEnabled(SwitcherCore::kNextBookmark));
  EXPECT_FALSE(anyPanelShown());
}

TEST_F(HotkeysTest, CommandTabSelectsTheSecondApplicationAndReleaseActivatesIt) {
  threeApplications();
  desktop.holdModifiers(modifier::Command);
  desktop.tap(kCommandTab);
  EXPECT_EQ(selection(), "app:C") << "the move runs at once, before any panel is on screen";
  EXPECT_TRUE(model().visible());
  EXPECT_FALSE(anyPanelShown());
  // At 40 ms the first show pass puts the panel on screen.
  desktop.advance(milliseconds(40));
  EXPECT_TRUE(anyPanelShown());

  takeRequests();
  desktop.holdModifiers(0);
  EXPECT_FALSE(model().visible());
  // The release activates C ignoring other applications, unhides it, then activates it again, in
  // that order.
  EXPECT_THAT(takeRequests(), ElementsAre(Request{"activate ignoring", "C"}, Request{"unhide", "C"},
                                          Request{"activate", "C"}));
  // After 200 ms the panel has faded, and C now leads the list.
  desktop.advance(milliseconds(200));
  EXPECT_FALSE(anyPanelShown());
  EXPECT_EQ(applicationNames(), (std::vector<std::string>{"C", "A", "B"})) << "the activation is recorded";
}

TEST_F(HotkeysTest, TheFirstPassComesFortyMillisecondsAfterThePressHoweverLongItsHandlingTook) {
  threeApplications();
  const TimePoint pressed = fake.mainQueue.now();
  // Each read of the window list keeps the main thread busy for 5 ms.
  fake.windowServer.listing = [&] { fake.mainQueue.spend(milliseconds(5)); };
  desktop.holdModifiers(modifier::Command);
  desktop.tap(kCommandTab);
  fake.windowServer.listing = nullptr;
  const Duration handling = std::chrono::duration_cast<Duration>(fake.mainQueue.now() - pressed);
  ASSERT_GE(handling, milliseconds(5));

  // For example, with a 40 ms pass and 5 ms of handling, the clock moves 34 ms (no panel) and then
  // 1 ms more (panel on screen), 40 ms after the press.
  desktop.advance(SwitcherCore::kFirstShowPass - handling - milliseconds(1));
  EXPECT_FALSE(anyPanelShown());
  desktop.advance(milliseconds(1));
  EXPECT_TRUE(anyPanelShown()) << "40 ms after the press, not after its handling";
}

// On a busy machine a quick switch's press may be handled after its release, with the release still
// unread: past the first pass's time, the pass finds the modifier up and ends the switch unseen.
TEST_F(HotkeysTest, APressHandledAfterItsReleaseEndsTheSwitchWithoutAPanel) {
  threeApplications();
  fake.windowServer.listing = [&] {
    fake.mainQueue.spend(SwitcherCore::kFirstShowPass);
    fake.modifiers.flags = 0;  // let go meanwhile; no event has told of it yet
  };
  desktop.holdModifiers(modifier::Command);
  desktop.press(kCommandTab);
  fake.windowServer.listing = nullptr;
  desktop.advance(milliseconds(1000));
  // Each panel is brought to front only once, while it is built; no show pass fronts it
  // afterwards.
  for (const auto& panel : fake.panels.created) {
    EXPECT_EQ(std::count(panel->log().begin(), panel->log().end(), "front"), 1) << "only while it was built";
  }
  EXPECT_FALSE(model().visible());
  // Ending the switch still activates the selection, C.
  EXPECT_EQ(fake.workspace.menuBarOwner, c);
}

TEST_F(HotkeysTest, AQuickSwitchNeverShowsAPanel) {
  threeApplications();
  switchWith(modifier::Command, kCommandTab);
  desktop.advance(milliseconds(1000));
  for (const auto& panel : fake.panels.created) {
    EXPECT_EQ(std::count(panel->log().begin(), panel->log().end(), "front"), 1) << "only while it was built";
  }
  EXPECT_EQ(fake.workspace.menuBarOwner, c);
}

TEST_F(HotkeysTest, CommandTabFollowsTheMostRecentlyUsedOrder) {
  threeApplications();
  const auto commandTab = [this](int taps) {
    desktop.holdModifiers(modifier::Command);
    for (int i = 0; i < taps; ++i) desktop.tap(kCommandTab);
    desktop.advance(milliseconds(300));
    desktop.holdModifiers(0);
    desktop.advance(std::chrono::seconds(5));
  };
  commandTab(1);  // to C
  // The second Command-Tab returns to A because C now leads the list, with A next.
  commandTab(1);  // back to A
  EXPECT_EQ(fake.workspace.menuBarOwner, a);
  // The list now reads A, C, B, so two taps reach B, and B's activation puts it first.
  commandTab(2);  // A, C, B: two steps reach B
  EXPECT_EQ(fake.workspace.menuBarOwner, b);
  EXPECT_EQ(applicationNames(), (std::vector<std::string>{"B", "A", "C"}));
}

TEST_F(HotkeysTest, CommandShiftTabSelectsTheLastApplication) {
  threeApplications();
  desktop.holdModifiers(modifier::Command | modifier::Shift);
  // Backwards from A the selection wraps to the last application, B, and then steps to C.
  desktop.tap(kCommandShiftTab);
  EXPECT_EQ(selection(), "app:B");
  desktop.tap(kCommandShiftTab);
  EXPECT_EQ(selection(), "app:C");
}

TEST_F(HotkeysTest, HeldTabRepeatsAfterAQuarterSecondWithTheLiveShiftKey) {
  threeApplications();
  desktop.holdModifiers(modifier::Command);
  desktop.press(kCommandTab);
  EXPECT_EQ(selection(), "app:C");
  // Held Tab repeats 80 ms apart, at 330, 410 and 490 ms after the press: C, B, A, C, then
  // wrapping to B.
  EXPECT_THAT(movesUntil(490),
              ElementsAre(std::pair{330, "app:B"}, std::pair{410, "app:A"}, std::pair{490, "app:C"}));
  fake.modifiers.flags = modifier::Command | modifier::Shift;  // Shift goes down while Tab is held
  // The repeat reads Shift from the live flags, so the next two steps go backwards: C to A to B.
  EXPECT_THAT(movesUntil(160), ElementsAre(std::pair{80, "app:A"}, std::pair{160, "app:B"}));
  desktop.release(kCommandTab);
  // Releasing Tab stops the repeat at once.
  EXPECT_TRUE(movesUntil(500).empty()) << "releasing Tab stops the repeat at once";
}

TEST_F(HotkeysTest, ATapShorterThanTheRepeatDelayMovesOnce) {
  threeApplications();
  desktop.holdModifiers(modifier::Command);
  desktop.press(kCommandTab);
  // A release at 249 ms comes before any repeat, so only the press's own move happens.
  desktop.advance(milliseconds(249));
  desktop.release(kCommandTab);
  EXPECT_TRUE(movesUntil(1000).empty());
  EXPECT_EQ(selection(), "app:C");
}

TEST_F(HotkeysTest, OptionTabWithFewerThanTwoWindowsNeverShowsThePanels) {
  allowWindowSwitching();
  const Pid none = app("None");
  const Pid one = app("One");
  desktop.openWindow(one, "W");
  // The loop runs once with an owner that has no window and once with an owner that has one;
  // dropEngine() resets between the passes.
  for (Pid front : {none, one}) {
    fake.workspace.menuBarOwner = front;
    start();
    takeRequests();
    switchWith(modifier::Option, kOptionTab);
    EXPECT_FALSE(model().visible());
    desktop.advance(milliseconds(500));
    EXPECT_FALSE(anyPanelShown()) << desktop.application(front).localizedName;
    // The only request is activating the owner; no panel appears for fewer than two windows.
    EXPECT_THAT(takeRequests(), ElementsAre(Request{"activate", desktop.application(front).localizedName}))
        << "nothing but the menu-bar owner";
    dropEngine();
  }
}

TEST_F(HotkeysTest, OptionTabCyclesTheWindowsAndTheCloseTile) {
  allowWindowSwitching();
  const Pid front = app("A");
  // Windows open A2, A1, A0, so A0 is front-most and the first tap moves to A1.
  for (const char* title : {"A2", "A1", "A0"}) desktop.openWindow(front, title);  // front-most last: A0
  fake.workspace.menuBarOwner = front;
  start();
  desktop.holdModifiers(modifier::Option);
  std::vector<std::string> seen;
  for (int i = 0; i < 5; ++i) {
    desktop.tap(kOptionTab);
    seen.push_back(selection());
  }
  // After the last window comes the close tile, and then the cycle wraps to A0.
  EXPECT_THAT(seen, ElementsAre("window:A1", "window:A2", "close:A", "window:A0", "window:A1"));
  EXPECT_TRUE(model().switchOnlyWindows());

  desktop.holdModifiers(0);
  EXPECT_FALSE(model().switchOnlyWindows());
  // Releasing Option raises the selected window, A1, and leaves window-only mode.
  EXPECT_EQ(fake.accessibility.raised, std::vector<AXElement>{window("A1").windowNumber});
}

TEST_F(HotkeysTest, ReleasingOptionOnTheCloseTileActivatesNothing) {
  allowWindowSwitching();
  const Pid front = app("A");
  desktop.openWindow(front, "A1");
  desktop.openWindow(front, "A0");
  fake.workspace.menuBarOwner = front;
  start();
  // Two taps reach the close tile (A1, then close:A); releasing there raises no window and makes
  // no window-server call.
  switchWith(modifier::Option, kOptionTab, 2);
  EXPECT_TRUE(fake.accessibility.raised.empty());
  EXPECT_TRUE(fake.windowServer.calls.empty());
}

TEST_F(HotkeysTest, ShiftDuringOptionTabEndsTheSwitchWithActivation) {
  allowWindowSwitching();
  const Pid front = app("A");
  desktop.openWindow(front, "A1");
  desktop.openWindow(front, "A0");
  fake.workspace.menuBarOwner = front;
  start();
  desktop.holdModifiers(modifier::Option);
  desktop.tap(kOptionTab);
  // Pressing Shift during Option-Tab ends the switch as a release does, raising A1.
  desktop.holdModifiers(modifier::Option | modifier::Shift);
  EXPECT_FALSE(model().visible());
  EXPECT_EQ(fake.accessibility.raised, std::vector<AXElement>{window("A1").windowNumber});
}

TEST_F(HotkeysTest, CommandTabStepsThroughTheWindowsOfASelectedWindowsApplication) {
  allowWindowSwitching();
  const Pid front = app("A", 300);
  const Pid other = app("B", 200);
  desktop.openWindow(other, "B0");
  desktop.openWindow(front, "A1");
  desktop.openWindow(front, "A0");
  fake.workspace.menuBarOwner = front;
  start();
  desktop.holdModifiers(modifier::Command);
  desktop.tap(kCommandTab);
  // The first tap selects B; moving up enters B's windows and selects B0.
  SwitcherCore::moveUp(fake.screens.list.front());
  EXPECT_EQ(selection(), "window:B0");
  desktop.tap(kCommandTab);
  EXPECT_EQ(selection(), "app:A") << "past the last window: the next application, without its windows";
}

TEST_F(HotkeysTest, BookmarkHotkeys) {
  struct Case {
    Shortcut key;
    int bookmarks;
    std::string selected;
  };
  // With three bookmarks, Command-section selects the first (P), and either shifted key selects
  // the last (R). Command-grave is not taken while hidden, so nothing is selected. With no
  // bookmarks the section keys open the switcher on A.
  const Case cases[] = {
      {kCommandSection, 3, "bookmark:P"},    {kCommandShiftSection, 3, "bookmark:R"},
      {kCommandShiftGrave, 3, "bookmark:R"}, {kCommandGrave, 3, ""},
      {kCommandSection, 0, "app:A"},         {kCommandShiftSection, 0, "app:A"},
  };
  threeApplications();
  for (const Case& c : cases) {
    // Each case starts with an empty bookmark list before adding its own.
    model().bookmarks = {};
    for (int i = 0; i < c.bookmarks; ++i) {
      model().bookmarks.modify([&](auto& list) {
        list.push_back(Bookmark::make(BookmarkType::LinkType, std::string(1, "PQR"[i]), "example.org"));
      });
    }
    desktop.holdModifiers(modifier::Command);
    const bool delivered = desktop.press(c.key);
    EXPECT_EQ(selection(), c.selected) << c.key.carbonKeyCode << "/" << c.key.carbonModifiers;
    // The switcher is visible exactly when the grab took the key.
    EXPECT_EQ(model().visible(), delivered) << "Command with the grave key does nothing while hidden";
    desktop.release(c.key);
    desktop.holdModifiers(0);
  }
}

TEST_F(HotkeysTest, CommandGraveStepsBookmarksOnceTheSwitcherShows) {
  threeApplications();
  model().bookmarks = {Bookmark::make(BookmarkType::LinkType, "P", "pa.org"),
                       Bookmark::make(BookmarkType::LinkType, "Q", "qb.org")};
  desktop.holdModifiers(modifier::Command);
  desktop.tap(kCommandTab);
  // Once the switcher shows, Command-grave steps the bookmarks from the first.
  desktop.tap(kCommandGrave);
  EXPECT_EQ(selection(), "bookmark:P");
  desktop.tap(kCommandGrave);
  EXPECT_EQ(selection(), "bookmark:Q");
  takeRequests();
  desktop.holdModifiers(0);
  desktop.settle();
  // Ending on a bookmark activates the owner A and then opens the bookmark's URL.
  EXPECT_THAT(takeRequests(), ElementsAre(Request{"activate", "A"}, Request{"open url", "http://qb.org"}));
  EXPECT_FALSE(desktop.press(kCommandGrave)) << "off again once hidden";
}

TEST_F(HotkeysTest, ReleasingCommandWhileEditingColumnsKeepsThePanelsButStopsTheRepeat) {
  threeApplications();
  desktop.holdModifiers(modifier::Command);
  desktop.press(kCommandTab);
  model().mode = SwitcherMode::EditHorizontalQuantity;
  model().switchOnlyWindows = true;
  // In the column editor, releasing Command keeps the panels up but leaves window-only mode and
  // stops the held-Tab repeat.
  desktop.holdModifiers(0);
  EXPECT_TRUE(model().visible());
  EXPECT_FALSE(model().switchOnlyWindows());
  EXPECT_TRUE(movesUntil(1000).empty());
}

TEST_F(HotkeysTest, ModifierChangesAndKeyUpsWhileHiddenDoNothing) {
  threeApplications();
  takeRequests();
  desktop.holdModifiers(modifier::Option);
  desktop.holdModifiers(0);
  // Command-Tab stays grabbed while hidden, so its key-up is taken but changes nothing.
  EXPECT_TRUE(fake.keys.release(kCommandTab));
  EXPECT_TRUE(takeRequests().empty());
  EXPECT_EQ(selection(), "app:A");
}

TEST_F(HotkeysTest, TheLaunchersOverlaySuppressesTheSwitcher) {
  struct Case {
    int dockWindows;
    double top;
    bool shows;
  };
  threeApplications();
  // Two launcher windows, or one whose top is at -2, suppress the switcher; one at -1 or 0 does
  // not. A suppressed tap leaves the selection where it was.
  for (const Case& c : {Case{2, 0, false}, Case{1, -2, false}, Case{1, -1, true}, Case{1, 0, true}}) {
    desktop.showDockWindows(c.dockWindows, c.top);
    const std::string before = selection();
    desktop.holdModifiers(modifier::Command);
    desktop.tap(kCommandTab);
    EXPECT_EQ(model().visible(), c.shows) << c.dockWindows << " at " << c.top;
    EXPECT_EQ(selection(), c.shows ? "app:C" : before);
    // Each case hides and clears the launcher windows so the next case starts at rest.
    SwitcherCore::hidePanels(false);
    desktop.holdModifiers(0);
    desktop.showDockWindows(0);
  }
}

TEST_F(HotkeysTest, AnUnreadableWindowListNeitherBlocksNorBreaksTheSwitcher) {
  allowWindowSwitching();
  threeApplications();
  desktop.openWindow(a, "A0");
  fake.windowServer.windowListFails = true;
  desktop.holdModifiers(modifier::Command);
  desktop.tap(kCommandTab);
  EXPECT_TRUE(model().visible());
  EXPECT_EQ(selection(), "app:C");
  // With the window list unreadable the switch still opens and moves, and it lists no windows.
  EXPECT_TRUE(model().windows().empty()) << "no window has a readable record";
}

TEST_F(HotkeysTest, TheLaunchersOverlayWhileShownHidesCleanly) {
  threeApplications();
  desktop.holdModifiers(modifier::Command);
  desktop.press(kCommandTab);
  desktop.advance(milliseconds(20));
  desktop.showDockWindows(2);
  // A press while the launcher's windows are up hides the open switch. It also turns the bookmark
  // key off and leaves no repeat or show pass pending.
  desktop.press(kCommandTab);
  EXPECT_FALSE(model().visible());
  EXPECT_FALSE(SwitcherCore::hotkeys().isEnabled(SwitcherCore::kNextBookmark));
  EXPECT_TRUE(movesUntil(1000).empty()) << "no repeat left running";
  EXPECT_FALSE(anyPanelShown()) << "no show pass left to run";
}

TEST_F(HotkeysTest, ASpaceChangeHidesWithoutActivating) {
  threeApplications();
  desktop.holdModifiers(modifier::Command);
  desktop.tap(kCommandTab);
  takeRequests();
  desktop.addSpace(2);
  desktop.switchToSpace(2);
  EXPECT_FALSE(model().visible());
  // Changing space hides the switcher; the only request is activating the owner A, not the
  // selected C.
  EXPECT_THAT(takeRequests(), ElementsAre(Request{"activate", "A"}));
  desktop.holdModifiers(0);
  // The later release finds the switch already over and requests nothing.
  EXPECT_TRUE(takeRequests().empty());
}

TEST_F(HotkeysTest, CommandEscapeClosesWithoutActivatingAndTheNextShowingStartsFresh) {
  threeApplications();
  desktop.holdModifiers(modifier::Command);
  desktop.tap(kCommandTab);
  desktop.tap(kCommandTab);
  takeRequests();
  SwitcherCore::hidePanels(false);  // the panel's Command-Escape and Option-Escape
  desktop.holdModifiers(0);
  // Closing by hidePanels(false) activates only A, the owner, and not the selected B.
  EXPECT_THAT(takeRequests(), ElementsAre(Request{"activate", "A"}));
  switchWith(modifier::Command, kCommandTab);
  // The next switch starts from A's list again, so one tap reaches C.
  EXPECT_EQ(fake.workspace.menuBarOwner, c);
}

// The release of the modifier goes missing (swallowed by another grab, no XInput 2, a layout whose key
// no event names): the key state read while the switch is open ends it all the same, by the same road.
TEST_F(HotkeysTest, AMissedReleaseStillEndsTheSwitchByTheKeyState) {
  struct Case {
    const char* what;
    Shortcut hotkey;
    ModifierFlags stillHeld;  // the key state after the silent release
    int waitMs;               // before looking
    bool ends;
  };
  // Command held keeps a Command-Tab switch open. For an Option-Tab switch, Command still held
  // keeps it open too, even with Option up. Shift held alone ends the switch, as does a release of
  // the switch's own modifier.
  const Case cases[] = {
      {"released before the keyboard was ours", kCommandTab, 0, 0, true},
      {"released while shown", kCommandTab, 0, 100, true},
      {"Shift still held", kCommandShiftTab, modifier::Shift, 100, true},
      {"Command still held", kCommandTab, modifier::Command, 1000, false},
      {"Option up, Command down: Command ends it", kOptionTab, modifier::Command, 1000, false},
      {"Option released", kOptionTab, 0, 100, true},
  };
  const Pid a = app("A", 300);
  app("B", 200);
  desktop.openWindow(a, "A1");
  desktop.openWindow(a, "A0");
  for (const Case& c : cases) {
    allowWindowSwitching();
    fake.workspace.menuBarOwner = a;
    start();
    desktop.press(c.hotkey);
    ASSERT_TRUE(model().visible()) << c.what;
    const std::string chosen = selection();
    desktop.release(c.hotkey);
    // Cases that wait first let the 40 ms show pass run, so the silent release happens while the
    // panels are shown.
    if (c.waitMs > 0) desktop.advance(milliseconds(40));
    fake.modifiers.flags = c.stillHeld;  // no event tells of it
    desktop.settle();
    desktop.advance(milliseconds(c.waitMs));
    EXPECT_EQ(model().visible(), !c.ends) << c.what;
    // An ended switch raises a window exactly when a window was chosen, and activates another
    // application exactly when an application was chosen.
    if (c.ends) {
      const bool windowRaised = !fake.accessibility.raised.empty();
      EXPECT_EQ(windowRaised, chosen.starts_with("window:")) << c.what << ": activated " << chosen;
      const bool appActivated = fake.workspace.menuBarOwner != a;
      EXPECT_EQ(appActivated, chosen.starts_with("app:")) << c.what << ": activated " << chosen;
    }
    // Each case rebuilds the engine and clears the flags and raised windows so that cases do not
    // leak into each other.
    dropEngine();
    fake.modifiers.flags = 0;
    fake.accessibility.raised.clear();
  }
}

TEST_F(HotkeysTest, TheColumnEditorKeepsThePanelsOnAReleaseAndEscapeLeavesIt) {
  threeApplications();
  desktop.press(kCommandTab);
  desktop.advance(milliseconds(40));
  model().mode = SwitcherMode::EditHorizontalQuantity;
  fake.modifiers.flags = 0;
  // The key-state poll sees no modifiers for a second, yet the editing panel stays.
  desktop.advance(milliseconds(1000));
  EXPECT_TRUE(model().visible()) << "the key-state poll keeps an editing panel too";

  model().mode = SwitcherMode::Default;  // the editor's Cancel
  EXPECT_TRUE(model().visible()) << "leaving the editor by its buttons keeps the switch";
  model().mode = SwitcherMode::EditHorizontalQuantity;
  takeRequests();
  // LeftArrow alone does not end the edit; Escape leaves both the editor and the switch.
  for (int code : {keycode::LeftArrow, keycode::Escape}) fake.panels.created.front()->pressKey(code);
  EXPECT_FALSE(model().visible()) << "Escape leaves the editor and the switch";
  // Only the owner A is activated, not the selection.
  EXPECT_THAT(takeRequests(), ElementsAre(Request{"activate", "A"})) << "nothing chosen is activated";
}

// At rest, pressed (the switch is open, its panels not yet on screen), shown.
TEST_F(HotkeysTest, TheSwitchMovesThroughItsStages) {
  threeApplications();
  std::vector<std::string> states;
  const auto note = [&] {
    states.push_back(!model().visible() ? "idle" : anyPanelShown() ? "shown" : "pressed");
  };
  note();
  desktop.press(kCommandTab);
  note();
  desktop.advance(milliseconds(40));
  note();
  desktop.release(kCommandTab);
  desktop.holdModifiers(0);
  note();
  switchWith(modifier::Command, kCommandTab);
  note();
  // The 200 ms wait lets the faded panel go off screen, so the next press reads as pressed.
  desktop.advance(milliseconds(200));  // the last showing has faded out
  desktop.press(kCommandTab);
  // Escape in the panel ends the switch, while Command-Escape below finds it already idle.
  fake.panels.created.front()->pressKey(keycode::Escape);
  note();
  SwitcherCore::hidePanels(false);  // Command-Escape
  note();
  EXPECT_THAT(states, ElementsAre("idle", "pressed", "shown", "idle", "idle", "pressed", "idle"));
}

}  // namespace
}  // namespace hv
