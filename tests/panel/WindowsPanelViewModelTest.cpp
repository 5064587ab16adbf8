/*
 * Tests the window strip's view model: after an application becomes active it waits, preselects
 * one of that application's windows and fades the strip in. The fixture builds the model, and the
 * strip is created lazily on the fake main queue with fake modifier keys, so a test can reset the
 * model first and then step the clock. Table-driven tests check the pure helpers for placement,
 * keeping the strip on screen, scroll position and the bubble's tail shape. A second fixture runs
 * the strip beside the real switcher engine, driven by hotkeys and arrows.
 */
#include <gmock/gmock.h>

#include "panel/AppWindowsBackground.h"
#include "panel/PanelNotifications.h"
#include "panel/StripTrack.h"
#include "panel/WindowsPanelViewModel.h"
#include "tests/panel/AppsFixture.h"

#include <functional>

namespace hv {
namespace {

using ::testing::ElementsAre;
using Tile = WindowsPanelViewModel::Tile;

class WindowsPanelViewModelTest : public AppsFixture {
 protected:
  // Every test starts visible with applications a and b; the expectations below show that windows
  // 10, 11 and 12 belong to a and window 20 to b.
  WindowsPanelViewModelTest() {
    model().visible = true;
    model().applications = {a, b};
    model().windows = {windowOf(1, 10), windowOf(1, 11), windowOf(1, 12), windowOf(2, 20)};
  }
  // Lazy, so a test can reset strip_ and the model first and get a fresh strip that is built on
  // the state it set up.
  WindowsPanelViewModel& strip() {
    if (!strip_) strip_ = std::make_unique<WindowsPanelViewModel>(model(), fake.mainQueue, fake.modifiers);
    return *strip_;
  }
  // The selected window's number, 0 for none.
  WindowNumber selectedWindow() { return model().activeWindow() ? model().activeWindow()->windowNumber : 0; }
  // Builds the strip before the change, so the strip is there when the active application changes.
  void select(const RunningApplicationPtr& app) {
    strip();
    model().setActiveApplication(app);
  }

  const RunningApplicationPtr a = entry(1), b = entry(2);
  // Resetting this drops the strip, which is how the tests check that a pending preselection dies
  // with it.
  std::unique_ptr<WindowsPanelViewModel> strip_;
};

TEST_F(WindowsPanelViewModelTest, PreselectsAWindowAfterTheDelayAndThenFadesIn) {
  struct Case {
    const char* name;
    bool longer;
    bool shiftAtFire;
    bool hoveredMeanwhile;
    // 0 means no preselection is expected; the case still advances by the default 300.
    int delay;
    // 0 means no window is expected to be selected.
    WindowNumber selected;
  };
  for (const Case& c : std::vector<Case>{
           {"the first after 0.3 s", false, false, false, 300, 10},
           {"Shift held when it fires: the last", false, true, false, 300, 12},
           {"after the down arrow: 1.0 s", true, false, false, 1000, 10},
           {"a hover in the delay cancels it", false, false, true, 0, 0},
       }) {
    // Each case starts from a fresh strip and model and no modifiers, so no pending work or Shift
    // carries over from the case before.
    strip_.reset();
    model().reset();
    model().visible = true;
    fake.modifiers.flags = 0;
    select(a);
    model().needAdditionalTimeForWindows = c.longer;
    // Ten milliseconds in, the strip waits and is transparent, both before any window is chosen.
    advance(10);
    EXPECT_TRUE(strip().isWaiting()) << c.name;
    EXPECT_EQ(strip().windowsOpacity(), 0) << c.name;
    if (c.hoveredMeanwhile) mouseHoveredNotification().send();
    // Stops 1 ms short of the due time: for the 300 ms case, 10 + 289 = 299; for the 1000 ms case,
    // 10 + 989 = 999.
    advance((c.delay ? c.delay : 300) - 11);
    EXPECT_EQ(selectedWindow(), 0u) << c.name << ": not before its time";
    // Shift is read when the preselection fires, not when it is scheduled, so setting it now picks
    // the last window, 12, instead of the first.
    fake.modifiers.flags = c.shiftAtFire ? modifier::Shift : 0;
    advance(1);
    EXPECT_EQ(selectedWindow(), c.selected) << c.name;
    EXPECT_FALSE(strip().isWaiting()) << c.name;
    // After two more seconds the fade has finished: opacity is 1 only when a window was chosen.
    advance(2000);
    EXPECT_EQ(strip().windowsOpacity(), c.selected ? 1 : 0) << c.name;
  }
}

// a is selected at 0 and b at 100; nothing is chosen at 350, and b's first window is chosen by
// 450, so a's pending choice was dropped.
TEST_F(WindowsPanelViewModelTest, OnlyTheLatestApplicationChangeIsPreselectedAndOneWindowIsNever) {
  model().windows = {windowOf(1, 10), windowOf(1, 11), windowOf(2, 20), windowOf(2, 21)};
  select(a);
  advance(100);
  model().setActiveApplication(b);
  advance(250);
  EXPECT_EQ(selectedWindow(), 0u) << "the first change's item was dropped";
  advance(100);
  EXPECT_EQ(selectedWindow(), 20u);

  // With a left with a single window, the strip hides at the change and starts no wait.
  model().windows = {windowOf(1, 10), windowOf(2, 20)};
  model().setActiveApplication(a);
  advance(10);
  EXPECT_EQ(strip().windowsOpacity(), 0) << "hidden at the change";
  EXPECT_FALSE(strip().isWaiting()) << "one window: nothing to choose";
}

// A pending choice never lands after the switcher closed, after another application was selected
// (before the strip hears of it), or after its strip is gone.
TEST_F(WindowsPanelViewModelTest, APreselectionDiesWithItsStripAndOutsideItsShowing) {
  select(a);
  advance(10);
  // Hiding the switcher while the choice is pending keeps it from landing 300 ms later.
  model().visible = false;
  advance(300);
  EXPECT_EQ(selectedWindow(), 0u) << "hidden";

  model().visible = true;
  // The model is reset before each scenario so the previous one's selection and pending state are
  // gone.
  model().reset();
  select(a);
  advance(295);
  model().setActiveApplication(b);  // the throttle delivers this only after the item is due
  advance(20);
  EXPECT_EQ(selectedWindow(), 0u) << "another application";

  model().reset();
  select(a);
  advance(10);
  // The strip is destroyed 10 ms in; one second later still nothing is selected.
  strip_.reset();
  advance(1000);
  EXPECT_EQ(selectedWindow(), 0u) << "strip gone";
}

TEST_F(WindowsPanelViewModelTest, TheActiveWindowShowsOrHidesTheStrip) {
  select(a);
  advance(400);
  ASSERT_EQ(strip().windowsOpacity(), 1);

  // Gone, while the Close tile is selected: the strip stays.
  model().closeWindowsActive = true;
  model().activeWindow = std::nullopt;
  advance(10);
  EXPECT_EQ(strip().windowsOpacity(), 1);
  EXPECT_FALSE(strip().isWaiting());

  // Gone otherwise: hidden, waiting again for the same application.
  model().closeWindowsActive = false;
  // Selects window 11 and then clears it: the strip hides at once and waits again, and 300 ms
  // later the first window, 10, is preselected anew.
  model().setActiveWindow(windowOf(1, 11));
  advance(10);
  model().activeWindow = std::nullopt;
  EXPECT_EQ(strip().windowsOpacity(), 0);
  EXPECT_TRUE(strip().isWaiting());
  advance(300);
  EXPECT_EQ(selectedWindow(), 10u);

  // A fade-in not yet begun is dropped when the strip hides first.
  model().setActiveWindow(windowOf(1, 12));
  model().activeWindow = std::nullopt;
  advance(1);
  EXPECT_EQ(strip().windowsOpacity(), 0);
}

// A hover selects an application and its first window in one step; the window reaches the strip before
// the application does. The strip then shows that window rather than hiding and waiting.
TEST_F(WindowsPanelViewModelTest, AnApplicationAndItsWindowChosenTogetherShowTheStrip) {
  // Starts on b so that the change to a is a real change of application.
  select(b);
  advance(10);
  model().windows = {windowOf(1, 10), windowOf(1, 11), windowOf(2, 20)};
  model().setActiveApplication(a);
  model().setActiveWindow(windowOf(1, 10));
  advance(10);
  EXPECT_EQ(strip().windowsOpacity(), 1);
  EXPECT_FALSE(strip().isWaiting());
  advance(1000);
  EXPECT_EQ(strip().windowsOpacity(), 1);
  EXPECT_EQ(selectedWindow(), 10u);
}

TEST_F(WindowsPanelViewModelTest, TilesAtTheEndsFollowTheDirectionAndTheWindowsOnlyMode) {
  struct Case {
    HorizontalAlignment direction;
    bool onlyWindows;
    const RunningApplicationPtr* app;
    Tile leading, trailing;
  };
  using enum HorizontalAlignment;
  // a has three windows and b one. Without windows-only mode, the ToApplications tile sits on the
  // side the direction names, and not at all for b. In windows-only mode the Close tile is always
  // trailing, whatever the direction.
  for (const Case& c : std::vector<Case>{{trailing, false, &a, Tile::None, Tile::ToApplications},
                                         {leading, false, &a, Tile::ToApplications, Tile::None},
                                         {trailing, true, &a, Tile::None, Tile::Close},
                                         {leading, true, &a, Tile::None, Tile::Close},
                                         {trailing, false, &b, Tile::None, Tile::None},
                                         {leading, true, &b, Tile::None, Tile::Close}}) {
    select(*c.app);
    model().switchWindowDirection = c.direction;
    model().switchOnlyWindows = c.onlyWindows;
    advance(10);
    EXPECT_EQ(strip().leadingTile(), c.leading) << int(c.direction) << c.onlyWindows;
    EXPECT_EQ(strip().trailingTile(), c.trailing) << int(c.direction) << c.onlyWindows;
  }
  // The last case leaves b selected, whose only window is 20.
  EXPECT_EQ(strip().activeAppWindows().size(), 1u);
}

TEST_F(WindowsPanelViewModelTest, CardsSelectTheirWindowOnHoverAndActivateItOnClick) {
  // Only window 10 gets an accessibility element, so 11's card is flagged in its second field.
  model().windowsAXUI = {{10, WindowAXUI{.windowId = 10, .bundleIdentifier = "a", .owner = 1}}};
  select(a);
  advance(10);
  EXPECT_EQ(strip().card(windowOf(1, 10)), (WindowsPanelViewModel::Card{false, false}));
  EXPECT_EQ(strip().card(windowOf(1, 11)), (WindowsPanelViewModel::Card{false, true})) << "no element";

  // Selecting goes through the model's active window, so the card then reports itself active.
  strip().selectWindow(windowOf(1, 11));
  EXPECT_EQ(selectedWindow(), 11u) << "a disabled card is selected like any other";
  EXPECT_TRUE(strip().card(windowOf(1, 11)).active);
  strip().selectWindow(windowOf(2, 20));
  EXPECT_EQ(selectedWindow(), 11u) << "a window of another application selects nothing";

  // Opening a window hides the switcher, and the hide clears the selection.
  strip().openWindow(windowOf(1, 12));
  EXPECT_EQ(selectedWindow(), 0u) << "the hide resets the selection";
  EXPECT_FALSE(model().visible());
}

TEST_F(WindowsPanelViewModelTest, ThePlacementKeepsTheStripOverTheRowAndTheTailAtTheActiveCard) {
  struct Case {
    std::optional<double> squareX;
    double width;
    apps::StripPlacement expected;
  };
  using enum BubbleAlignment;
  // Judging by the numbers, the strip is centred on the square's x within the 1000 passed to
  // placement, and the apex lies that far into it. At 500 with width 400, the offset is 500 − 200
  // = 300 and the apex 200. At 850 the offset stops at 1000 − 400 = 600, the alignment is trailing
  // and the apex 250. At 150 it stops at 0, leading. A strip wider than 1000 is pinned at 0 or at
  // −200, with the alignment on the pinned side.
  for (const Case& c : std::vector<Case>{{std::nullopt, 400, {0, center, std::nullopt}},
                                         {150, 400, {0, leading, 150}},
                                         {500, 400, {300, center, 200}},
                                         {850, 400, {600, trailing, 250}},
                                         {300, 1200, {0, leading, 300}},
                                         {700, 1200, {-200, trailing, 900}}}) {
    select(a);
    advance(10);
    std::map<QUuid, QRectF> squares;
    if (c.squareX) squares[a->id] = QRectF(*c.squareX, 0, 26, 26);
    strip().windowsWidth = c.width;
    EXPECT_EQ(strip().placement(squares, 1000), c.expected) << c.squareX.value_or(-1) << " " << c.width;
  }
}

TEST(StripOnScreenTest, AStripWiderThanItsRowStaysOnTheScreenWithItsTailAtTheSameCard) {
  struct Case {
    double rowLeft, width;
    apps::StripPlacement placed, expected;
  };
  using enum BubbleAlignment;
  // A screen 800 wide.
  for (const Case& c :
       std::vector<Case>{{200, 400, {0, leading, 50}, {0, leading, 50}},
                         {243, 713, {0, leading, 100}, {-156, leading, 256}},
                         {100, 300, {-150, trailing, 250}, {-100, trailing, 200}},
                         {100, 900, {-50, center, 400}, {-100, center, 450}},
                         {100, 900, {0, center, std::nullopt}, {-100, center, std::nullopt}}}) {
    EXPECT_EQ(apps::keepOnScreen(c.placed, c.rowLeft, c.width, 800), c.expected)
        << c.rowLeft << " " << c.width;
  }
}

// A row of cards wider than its view scrolls as little as the selection needs, never past its ends.
TEST(StripScrollTest, TheSelectedCardAndTheTileBesideItStayInView) {
  using Items = std::vector<strip::TrackItem>;
  // Cards are 200 wide and the tile 124; the second field marks the tile.
  const strip::TrackItem card{200, false}, tile{124, true}, wide{600, false};
  auto row = [&](int cards, std::optional<strip::TrackItem> leading,
                 std::optional<strip::TrackItem> trailing) {
    Items items;
    if (leading) items.push_back(*leading);
    items.insert(items.end(), std::size_t(cards), card);
    if (trailing) items.push_back(*trailing);
    return items;
  };
  const Items fits = row(2, {}, tile);     // 524
  const Items twelve = row(12, {}, tile);  // 2524, the tile at 2400
  const Items led = row(12, tile, {});     // the tile first
  struct Case {
    const char* what;
    Items items;
    std::optional<std::size_t> selected;
    double scroll, view, expected;
  };
  // Traces: card 6 spans 1200–1400, so a 500 view scrolls to 1400 − 500 = 900. Card 3 at 600 is
  // left of a scroll of 900, so the view moves back to 600. The last card ends at 2400 and its
  // tile at 2524, giving 2024. A 300 view cannot hold both, so only the card is shown, at 2400 −
  // 300 = 2100. A scroll of 5000 past the row is pulled back to 2024.
  for (const Case& c : std::vector<Case>{
           {"fits", fits, 1, 0, 600, 0},
           {"fits exactly", fits, 1, 0, 524, 0},
           {"just too wide, first card", fits, 0, 0, 523, 0},
           {"just too wide, last card and its tile", fits, 1, 0, 523, 1},
           {"start", twelve, 0, 0, 500, 0},
           {"middle, from the start", twelve, 6, 0, 500, 900},
           {"middle, already in view", twelve, 5, 900, 500, 900},
           {"middle, back past the left edge", twelve, 3, 900, 500, 600},
           {"end: the last card with the tile", twelve, 11, 0, 500, 2024},
           {"the tile itself", twelve, 12, 0, 500, 2024},
           {"the first card with the tile before it", led, 1, 1000, 500, 0},
           {"nothing selected", twelve, std::nullopt, 900, 500, 0},
           {"a view too narrow for card and tile: the card", twelve, 11, 0, 300, 2100},
           {"a card wider than the view: its beginning", Items{card, wide, card}, 1, 0, 500, 200},
           {"a scroll beyond a row that got shorter", twelve, 11, 5000, 500, 2024},
       }) {
    EXPECT_EQ(strip::scrollToShow(c.items, c.selected, c.scroll, c.view), c.expected) << c.what;
  }
}

TEST_F(WindowsPanelViewModelTest, TheBubbleScaleAndIndexComeFromTheSwitchersList) {
  const Screen screen{1, 1, QRectF(0, 0, 1000, 800), {}};
  std::vector<RunningApplicationPtr> list;
  for (int i = 0; i < 10; ++i) list.push_back(entry(10 + i));
  model().applications = list;
  // Ten applications on a 1000-wide screen shrink the bubble to 822/1320; with five it is
  // unscaled.
  EXPECT_NEAR(strip().bubbleScale(screen), 822.0 / 1320, 1e-9);
  model().applications = {list.begin(), list.begin() + 5};
  EXPECT_EQ(strip().bubbleScale(screen), 1);

  EXPECT_EQ(strip().activeAppIndex(), std::nullopt);
  select(list[3]);
  advance(10);
  EXPECT_EQ(strip().activeAppIndex(), 3);
  // The active application, list[3], is no longer in the list, so there is no index.
  model().applications = {list[0]};
  EXPECT_EQ(strip().activeAppIndex(), std::nullopt) << "not in the list";
}

// The tail's three points, left to right as built.
// The strip of one panel beside the real engine, driven by the hotkeys and the arrows: A in front with
// one window, B behind it with two.
class StripOverTheEngineTest : public SwitcherFixture {
 protected:
  // Window switching is allowed, then the windows are opened in order, so B0 is B's newest and A0
  // is in front, with A owning the menu bar. The engine starts before the strip is built over its
  // model.
  StripOverTheEngineTest() {
    allowWindowSwitching();
    a = app("A", 300);
    b = app("B", 200);
    desktop.openWindow(b, "B1");
    desktop.openWindow(b, "B0");
    desktop.openWindow(a, "A0");
    fake.workspace.menuBarOwner = a;
    start();
    strip = std::make_unique<WindowsPanelViewModel>(model(), fake.mainQueue, fake.modifiers);
  }
  // Milliseconds until the selection changes, up to `limit` (then `limit` + 1).
  int msUntilTheSelectionChanges(int limit) {
    const std::string before = selection();
    for (int t = 1; t <= limit; ++t) {
      desktop.advance(std::chrono::milliseconds(1));
      if (selection() != before) return t;
    }
    return limit + 1;
  }
  // The strip's arrows move on the first screen in the fake screen list.
  const Screen& screen() { return fake.screens.list.front(); }

  Pid a = 0, b = 0;
  std::unique_ptr<WindowsPanelViewModel> strip;
};

TEST_F(StripOverTheEngineTest, DownOutOfTheWindowsRowWaitsASecondBeforeTheNextPreselection) {
  desktop.holdModifiers(modifier::Command);
  desktop.tap(kCommandTab);
  ASSERT_EQ(selection(), "app:B");
  // Command-Tab selects B behind A, and B's window B0 follows after 300 ms.
  EXPECT_EQ(msUntilTheSelectionChanges(2000), 300) << "the usual delay";
  ASSERT_EQ(selection(), "window:B0");

  // Moving down returns to the application row, and the next preselection then takes 1000 ms
  // instead of 300.
  SwitcherCore::moveDown(screen());
  ASSERT_EQ(selection(), "app:B");
  EXPECT_EQ(msUntilTheSelectionChanges(2000), 1000);
  EXPECT_EQ(selection(), "window:B0");
}

// However an Option-Tab switch ends, the next Command-Tab steps applications: its strip offers the way
// back to the applications, not the Close tile of a window-only switch.
TEST_F(StripOverTheEngineTest, TheWindowOnlyModeEndsWithTheSwitchThatBeganIt) {
  struct Case {
    const char* name;
    std::function<void()> end;
  };
  for (const Case& c : std::vector<Case>{
           {"Option-Escape, then the release", [] { SwitcherCore::hidePanels(false); }},
           {"a click on a window", [] { SwitcherCore::hidePanels(true); }},
           {"the release", [] {}},
       }) {
    desktop.advance(std::chrono::seconds(1));  // activations told apart by their time
    desktop.activate(b);
    desktop.holdModifiers(modifier::Option);
    desktop.tap(kOptionTab);
    desktop.advance(std::chrono::milliseconds(50));
    ASSERT_TRUE(model().visible()) << c.name;
    // An Option-Tab switch shows the Close tile at the trailing end.
    ASSERT_EQ(strip->trailingTile(), Tile::Close) << c.name;
    c.end();
    desktop.holdModifiers(0);
    ASSERT_FALSE(model().visible()) << c.name;

    desktop.advance(std::chrono::seconds(1));
    desktop.activate(a);
    desktop.holdModifiers(modifier::Command);
    desktop.tap(kCommandTab);
    desktop.advance(std::chrono::milliseconds(400));
    // 400 ms after Command-Tab the usual preselection has chosen B0, and the strip offers
    // ToApplications, so the windows-only mode ended with the earlier switch.
    EXPECT_EQ(selection(), "window:B0") << c.name;
    EXPECT_EQ(strip->trailingTile(), Tile::ToApplications) << c.name;
    desktop.holdModifiers(0);
  }
}

// The first three path elements are the tail's points.
std::vector<QPointF> tailOf(const QPainterPath& path) {
  return {path.elementAt(0), path.elementAt(1), path.elementAt(2)};
}

TEST(AppWindowsBackgroundTest, TheTailHangsWhereTheAlignmentOrTheApexSays) {
  using enum BubbleAlignment;
  const QRectF r(0, 0, 500, 200);
  struct Case {
    AppWindowsBackground shape;
    std::vector<QPointF> tail;
  };
  // The rectangle is 500×200; the tail is 20 wide and reaches y 200 from the body's bottom at 190.
  // An apexX wins over the alignment but is kept 36 from either end: 5 becomes 36 and 495 becomes
  // 464. Trailing tails list their points right to left.
  for (const Case& c : std::vector<Case>{
           {{leading, 1, 2, {}}, {{296, 190}, {306, 200}, {316, 190}}},
           {{leading, 1, {}, {}}, {{32, 190}, {42, 200}, {52, 190}}},
           {{center, 0.5, 3, {}}, {{240, 190}, {250, 200}, {260, 190}}},
           {{trailing, 0.5, 2, {}}, {{434, 190}, {424, 200}, {414, 190}}},
           {{trailing, 1, {}, 120}, {{110, 190}, {120, 200}, {130, 190}}},
           {{leading, 1, {}, 5}, {{26, 190}, {36, 200}, {46, 190}}},
           {{trailing, 1, {}, 495}, {{454, 190}, {464, 200}, {474, 190}}},
       }) {
    const QPainterPath path = c.shape.path(r);
    EXPECT_EQ(tailOf(path), c.tail) << int(c.shape.alignment) << " " << c.shape.apexX.value_or(-1);
    EXPECT_TRUE(path.contains(QPointF(250, 100)));
    EXPECT_FALSE(path.contains(QPointF(5, 195))) << "the body ends 10 above the bottom";
    EXPECT_EQ(path.boundingRect().top(), 0);
  }
}

}  // namespace
}  // namespace hv
