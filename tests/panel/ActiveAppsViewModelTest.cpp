/*
 * Tests the view model behind the applications row. It mirrors the switcher model's list and
 * selection only while the switcher is visible, and delivers selection changes throttled on the
 * fake main queue. It also turns hovers and clicks into selections, works out each card's state,
 * and lays out reference squares and widths at a scale that fits the screen. The row is made
 * lazily by `row()`, so a test can fill the model before the constructor copies it. `advance`
 * moves the fake main queue's clock, which releases throttled values.
 */
#include <gmock/gmock.h>

#include "panel/ActiveAppsViewModel.h"
#include "panel/PanelNotifications.h"
#include "tests/panel/AppsFixture.h"

namespace hv {
namespace {

using ::testing::ElementsAre;

class ActiveAppsViewModelTest : public AppsFixture {
 protected:
  // The first call builds the view model from the model as it stands at that moment, so when a
  // test first calls `row()` decides what is copied.
  ActiveAppsViewModel& row() {
    if (!row_) row_ = std::make_unique<ActiveAppsViewModel>(model(), fake.mainQueue);
    return *row_;
  }
  std::unique_ptr<ActiveAppsViewModel> row_;
};

TEST_F(ActiveAppsViewModelTest, MirrorsTheModelOnlyWhileVisibleAndCopiesTheListAtOnceWhenShown) {
  const auto a = entry(1), b = entry(2), c = entry(3);
  model().applications = {a, b};
  model().activeApp = a;
  // Made while hidden: the model's list and selection at this moment are copied, and the selection
  // is checked after 10 ms.
  row();
  advance(10);
  ASSERT_EQ(row().activeApp(), a) << "copied when made";

  // Hidden: nothing follows.
  model().applications = {c, a, b};
  model().activeApp = b;
  model().windows = {windowOf(2, 20)};
  // Changes to the list, the selection and the windows made while hidden must all be ignored, even
  // after time passes.
  advance(50);
  EXPECT_THAT(row().applications(), ElementsAre(a, b));
  EXPECT_EQ(row().activeApp(), a);
  EXPECT_TRUE(row().windows().empty());

  // Shown: the list at once, the rest from its next change on.
  model().visible = true;
  EXPECT_THAT(row().applications(), ElementsAre(c, a, b));
  EXPECT_EQ(row().activeApp(), a);
  EXPECT_TRUE(row().windows().empty());
  // A windows change after the row is shown arrives without advancing the clock.
  model().windows = {windowOf(3, 30)};
  EXPECT_EQ(row().windows().size(), 1u);
  model().activeApp = c;
  advance(10);
  EXPECT_EQ(row().activeApp(), c);
}

TEST_F(ActiveAppsViewModelTest, TheSelectionArrivesThrottledOnTheMainQueueTheLatestWinning) {
  const auto a = entry(1), b = entry(2), c = entry(3);
  model().visible = true;
  model().applications = {a, b, c};
  row();
  advance(20);
  std::vector<RunningApplicationPtr> apps;
  std::vector<WindowNumber> windows;
  // `onStore` records each value that is actually delivered; both subscriptions last to the end of
  // the test.
  Subscription s1 = row().activeApp.onStore([&](const auto& app) { apps.push_back(app); });
  Subscription s2 = row().activeWindow.onStore([&](const auto& w) { windows.push_back(w->windowNumber); });

  // Two intervals: of each one's values only the latest arrives, the first never at once.
  model().activeApp = a;
  // The first value of an interval is held back too, so right after the change the row still has
  // no selection.
  EXPECT_EQ(row().activeApp(), nullptr) << "never at once";
  model().activeApp = b;
  model().activeWindow = windowOf(2, 20);
  advance(5);
  model().activeApp = a;
  model().activeApp = c;
  model().activeWindow = windowOf(3, 30);
  advance(4);
  // At 29 ms b, the last value of the first interval, has arrived. c, the last value of the second
  // interval, needs one more millisecond.
  EXPECT_EQ(row().activeApp(), b) << "not before the interval ends";
  advance(1);
  // Only the last value of each interval is delivered: a, set twice, never shows up.
  EXPECT_THAT(apps, ElementsAre(b, c));
  EXPECT_THAT(windows, ElementsAre(20u, 30u));

  // A value delivered after a hide is dropped.
  model().activeApp = a;
  // Hiding before the interval ends drops the pending value, so c stays.
  model().visible = false;
  advance(10);
  EXPECT_EQ(row().activeApp(), c);
}

TEST_F(ActiveAppsViewModelTest, HoverSelectsTheApplicationAndWithSeveralWindowsTheFirstOne) {
  struct Case {
    const char* name;
    int windowCount;
    bool windowSelected;
    bool inside;
    bool enabled;
    // "second" means window 21, the one selected beforehand through `list[2]` (`list[0]` is window
    // 10 of the other application).
    std::string selection;  // "app", "first", "second" or "" (unchanged: nothing selected)
    int notifications;
  };
  for (const Case& c : std::vector<Case>{
           {"one window: the application only", 1, false, true, true, "app", 0},
           {"three windows: the first", 3, false, true, true, "first", 1},
           {"a window selected: kept", 3, true, true, true, "second", 0},
           {"row disabled", 3, false, true, false, "", 0},
           {"leaving", 3, false, false, true, "", 0},
       }) {
    // Each case starts from scratch: the row is destroyed so the next `row()` builds a new one
    // from this case's model.
    dropEngine();
    row_.reset();
    const auto other = entry(1), app = entry(2);
    model().visible = true;
    model().applications = {other, app};
    std::vector<RunningWindow> list{windowOf(1, 10)};
    // The hovered application gets windows 20, 20+1, …, in list order.
    for (int i = 0; i < c.windowCount; ++i) list.push_back(windowOf(2, 20 + i));
    model().windows = list;
    if (c.windowSelected) {
      model().setActiveApplication(app);
      model().setActiveWindow(list[2]);
    }
    int notifications = 0;
    Subscription s = mouseHoveredNotification().connect([&] {
      ++notifications;
      // Checks the order: the notification must fire while no window is selected yet.
      EXPECT_FALSE(model().activeWindow()) << c.name << ": posted before the window is selected";
    });

    // In the cases, only a row that is enabled and entered with several windows and no window
    // selected yields a notification.
    row().hovered(app, c.inside, c.enabled);

    std::string selection;
    // Turns the model's selection into one of the case strings; "" means neither a window nor the
    // hovered application is selected.
    if (model().activeWindow()) {
      selection = model().activeWindow()->windowNumber == 20 ? "first" : "second";
    } else if (model().activeApp() == app) {
      selection = "app";
    }
    EXPECT_EQ(selection, c.selection) << c.name;
    EXPECT_EQ(notifications, c.notifications) << c.name;
  }
}

TEST_F(ActiveAppsViewModelTest, AClickSelectsTheApplicationThenClosesTheSwitcherActivatingIt) {
  fake.workspace.menuBarOwner = app("A", 20);
  app("B", 10);
  // Starts the scripted engine and shows the switcher with Command held and Tab tapped; the 300 ms
  // advance lets it appear.
  start();
  desktop.holdModifiers(modifier::Command);
  desktop.tap(kCommandTab);
  advance(300);
  ASSERT_TRUE(model().visible());
  // Discards earlier requests, so only those caused by the click are checked.
  takeRequests();
  const RunningApplicationPtr a = model().applications().front();
  ASSERT_EQ(a->app.localizedName, "A");

  // The click must both hide the switcher and request activation of A.
  row().clicked(a);

  EXPECT_FALSE(model().visible());
  const auto requests = takeRequests();
  EXPECT_TRUE(std::any_of(requests.begin(), requests.end(),
                          [](const auto& r) { return r.target == "A" && r.what.starts_with("activate"); }));
}

TEST_F(ActiveAppsViewModelTest, OneCardIsActiveEvenWhenApplicationsShareOrLackAnIdentifier) {
  // Two instances of one application and two without an identifier.
  const auto first = entry(1, "org.example.Editor"), second = entry(2, "org.example.Editor");
  // Neither of these has a bundle identifier.
  const auto bare1 = entry(3), bare2 = entry(4);
  model().visible = true;
  model().applications = {first, second, bare1, bare2};
  model().windows = {windowOf(2, 20), windowOf(2, 21), windowOf(3, 30), windowOf(4, 40)};
  // A window is selected before the row exists, but no application is, so no card starts active.
  model().activeWindow = windowOf(3, 30);
  row();

  auto actives = [&] {
    std::vector<bool> out;
    for (const auto& a : row().applications()) out.push_back(row().card(*a).active);
    return out;
  };
  advance(10);
  EXPECT_THAT(actives(), ElementsAre(false, false, false, false)) << "nothing selected";
  model().activeApp = second;
  advance(10);
  // Only the selected instance is active, even though `first` shares its identifier.
  EXPECT_THAT(actives(), ElementsAre(false, true, false, false));
  model().activeApp = bare2;
  advance(10);
  // Lacking identifiers does not make both bare cards active; only the selected one is.
  EXPECT_THAT(actives(), ElementsAre(false, false, false, true));

  using Card = ActiveAppsViewModel::Card;
  // The third value matches each application's window count in the list: 0 for `first`, 2 for
  // `second`, 1 for `bare1`.
  EXPECT_EQ(row().card(*first), (Card{false, BadgeVisible::Auto, 0}));
  EXPECT_EQ(row().card(*second), (Card{false, BadgeVisible::Auto, 2}));
  EXPECT_EQ(row().card(*bare1), (Card{false, BadgeVisible::Visible, 1})) << "owns the selected window";
}

TEST_F(ActiveAppsViewModelTest, ReferenceSquaresAndWidthFollowTheListAndTheScale) {
  const auto a = entry(1), b = entry(2);
  model().visible = true;
  model().applications = {a, b};
  // The first square is at x = 25 (row inset) + 15 (offset within the card) = 40. The second is
  // one 132-wide card further on, at 172.
  EXPECT_EQ(row().intersects().at(a->id), QRectF(40, 0, 26, 26));
  EXPECT_EQ(row().intersects().at(b->id), QRectF(172, 0, 26, 26));
  // 50 (25 on each side) + 2 × 132 = 314.
  EXPECT_EQ(row().appsWidth(), 314);

  model().applications = {b};
  EXPECT_EQ(row().intersects().size(), 1u) << "a gone application's square is dropped";
  EXPECT_EQ(row().intersects().at(b->id), QRectF(40, 0, 26, 26));

  std::vector<RunningApplicationPtr> ten;
  for (int i = 0; i < 10; ++i) ten.push_back(entry(10 + i));
  model().applications = ten;  // on the 1440 wide main screen
  // Ten cards need 1320. On the 1440 screen 1262 is available, so scale = 1262/1320.
  EXPECT_NEAR(row().scale(), 1262.0 / 1320, 1e-9);
  EXPECT_NEAR(row().appsWidth(), 1262 + 50, 1e-9);
  // The second square is at 25 + 132 × scale (= 126.2) + 15.
  EXPECT_NEAR(row().intersects().at(ten[1]->id).x(), 25 + 126.2 + 15, 1e-9);
}

TEST(CardScaleTest, FitsTheCardsToTheScreenAndStaysInBounds) {
  fake::FakePlatform fake;
  const Screen wide{1, 1, QRectF(0, 0, 1440, 900), {}};
  const Screen narrow{2, 2, QRectF(0, 0, 150, 900), {}};
  struct Case {
    std::optional<Screen> screen;
    std::size_t count;
    double scale;
  };
  // The expected widths are the screen width less 178 (1440 → 1262, 1000 → 822), divided by the
  // cards' 132 each. Nine cards (1188) fit at scale 1, zero cards give 1, and 150 wide hits the
  // minimum scale. With no screen given, the fake's main screen is used.
  for (const Case& c : std::vector<Case>{{wide, 9, 1},
                                         {wide, 10, 1262.0 / 1320},
                                         {wide, 0, 1},
                                         {narrow, 3, apps::kMinimumScale},
                                         {std::nullopt, 10, 1262.0 / 1320},
                                         {Screen{3, 3, QRectF(0, 0, 1000, 800), {}}, 10, 822.0 / 1320}}) {
    EXPECT_NEAR(apps::cardScale(c.screen, c.count), c.scale, 1e-9) << c.count;
  }
  // With no screens at all and none given, the scale stays 1 whatever the count.
  fake.screens.list.clear();
  EXPECT_EQ(apps::cardScale(std::nullopt, 40), 1) << "no screen at all";
}

}  // namespace
}  // namespace hv
