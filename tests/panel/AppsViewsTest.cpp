/*
 * Widget tests for the applications row, its window strip and the cards. They run against the
 * scripted desktop and engine of the switcher fixture. `SetUp` opens windows for B and C, starts
 * the engine and shows the switcher with Command-Tab. It then builds a window → root → card → row
 * hierarchy like the panel's and waits until it is exposed. Tests move and click the real pointer
 * with QTest at points mapped into the window. `settle` then processes queued events, advances the
 * fake main queue so throttled values arrive, and processes again. Results are read from the
 * model's selection and the views' accessors.
 */
#include <gmock/gmock.h>

#include <QApplication>
#include <QTest>

#include "panel/ActiveApps.h"
#include "panel/ApplicationCard.h"
#include "panel/InfoPopover.h"
#include "panel/PanelNotifications.h"
#include "panel/WindowCard.h"
#include "panel/WindowsPanelView.h"
#include "tests/panel/AppsFixture.h"
#include "uikit/Environment.h"

namespace hv {
namespace {

using ::testing::ElementsAre;

// A panel window as the switcher builds it: a root view over the window, a panel card in it and the
// applications row in the card. The engine runs on the scripted desktop.
class AppsViewsTest : public AppsFixture {
 protected:
  // B gets three windows and C one; A opens none. The tests below rely on these counts.
  void SetUp() override {
    fake.workspace.menuBarOwner = app("A", 30);
    b = app("B", 20);
    c = app("C", 10);
    desktop.openWindow(b, "B1");
    desktop.openWindow(b, "B2");
    desktop.openWindow(b, "B3");
    desktop.openWindow(c, "C1");
    allowWindowSwitching();
    start();
    desktop.holdModifiers(modifier::Command);
    desktop.tap(kCommandTab);
    advance(300);
    desktop.finishBackgroundWork();
    model().canHover = true;
    // Every test needs the switcher shown; the views are built only after this.
    ASSERT_TRUE(model().visible());

    window.resize(900, 700);
    root = new QWidget(&window);
    root->setGeometry(window.rect());
    card = new QWidget(root);
    // The card sits at (100, 400) in the root, and the row at (20, 27) inside the card.
    card->setGeometry(100, 400, 700, 250);
    row = new ActiveApps(card);
    row->move(20, 27);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    settle();
  }
  void TearDown() override { desktop.holdModifiers(0); }

  // The queued redraws, then the manual clock for the throttles.
  void settle(int ms = 20) {
    // Events first so pending redraws and model connections run, then the clock, then events again
    // for what the throttles just delivered.
    QApplication::processEvents();
    advance(ms);
    QApplication::processEvents();
  }
  // The strip's fade-in is a real animation: wait for its end, however busy the machine is.
  void waitForStrip() {
    // Waits up to 5000 ms of real time for full opacity.
    ASSERT_TRUE(QTest::qWaitFor([this] { return row->windowsStrip()->shownOpacity() == 1.0; }, 5000));
  }
  ApplicationCard* cardOf(const std::string& name) {
    // Looks the card up by localized name; a missing card is recorded as a failure and gives
    // nullptr.
    for (ApplicationCard* c : row->cards())
      if (c->application()->app.localizedName == name) return c;
    ADD_FAILURE() << "no card " << name;
    return nullptr;
  }
  QPoint inWindow(QWidget* w, QPoint p) { return w->mapTo(&window, p); }
  void moveOver(QWidget* w, QPoint p) { QTest::mouseMove(window.windowHandle(), inWindow(w, p)); }
  void click(QWidget* w) {
    const QPoint p = inWindow(w, w->rect().center());
    QTest::mouseMove(window.windowHandle(), p);
    QTest::mouseClick(window.windowHandle(), Qt::LeftButton, {}, p);
  }

  Pid b = 0, c = 0;
  QWidget window;
  QWidget* root = nullptr;
  QWidget* card = nullptr;
  ActiveApps* row = nullptr;
};

TEST_F(AppsViewsTest, TheRowShowsOneCardPerApplicationWithTheStripInTheRootView) {
  std::vector<std::string> names;
  for (ApplicationCard* c : row->cards()) names.push_back(c->application()->app.localizedName);
  EXPECT_THAT(names, ElementsAre("A", "C", "B")) << "most recent first";
  // 25-pixel insets on both sides plus three 132-square cards; B, listed third, starts at 25 + 2 ×
  // 132.
  EXPECT_EQ(row->size(), QSize(50 + 3 * 132, 132));
  EXPECT_EQ(cardOf("B")->geometry(), QRect(25 + 2 * 132, 0, 132, 132));
  ASSERT_NE(row->windowsStrip(), nullptr);
  // The strip belongs to the root rather than the card, so it can extend past the card's edges.
  EXPECT_EQ(row->windowsStrip()->parentWidget(), root);
  EXPECT_TRUE(cardOf("B")->showsCountBadge());
  EXPECT_EQ(cardOf("B")->countText(), "3");
  EXPECT_FALSE(cardOf("C")->showsCountBadge()) << "one window";
}

TEST_F(AppsViewsTest, TheFirstMoveOverACardSelectsItsApplicationAndFirstWindow) {
  int notices = 0;
  Subscription s = mouseHoveredNotification().connect([&] { ++notices; });
  // Starting outside the cards makes the next move an entry into B's card.
  moveOver(root, {5, 5});
  moveOver(cardOf("B"), {60, 60});
  // B3 is listed first among B's windows: the last one opened, the front-most.
  EXPECT_EQ(selection(), "window:B3") << "the first of B's windows, the front-most";
  EXPECT_EQ(notices, 1);

  model().setActiveApplication(model().applications()[0]);
  // A move within the same card does not select again until the pointer has left it.
  moveOver(cardOf("B"), {70, 70});
  EXPECT_EQ(selection(), "app:A") << "no new report before the pointer leaves";
  moveOver(root, {5, 5});
  // C has one window, so only the application is selected and no notice is posted.
  moveOver(cardOf("C"), {60, 60});
  EXPECT_EQ(selection(), "app:C") << "one window: the application only";
  EXPECT_EQ(notices, 1);
}

TEST_F(AppsViewsTest, NeitherHoverNorClicksCountWhileTheCardIsClosedToThePointer) {
  model().setActiveApplication(model().applications()[0]);
  // Mouse events then skip the card and all its children.
  card->setAttribute(Qt::WA_TransparentForMouseEvents);
  moveOver(root, {5, 5});
  moveOver(cardOf("B"), {60, 60});
  click(cardOf("B"));
  EXPECT_EQ(selection(), "app:A");
  EXPECT_TRUE(model().visible());
}

TEST_F(AppsViewsTest, AClickSelectsThenClosesTheSwitcherActivatingTheChoice) {
  takeRequests();
  click(cardOf("C"));
  EXPECT_FALSE(model().visible());
  const auto requests = takeRequests();
  EXPECT_TRUE(std::any_of(requests.begin(), requests.end(), [](const auto& r) {
    return r.target == "C" && r.what.starts_with("activate");
  })) << "C activated";
}

TEST_F(AppsViewsTest, TheStripShowsTheSelectedApplicationsWindowsAndKeepsCardsByWindowNumber) {
  moveOver(root, {5, 5});
  moveOver(cardOf("B"), {60, 60});
  settle();
  waitForStrip();
  WindowsPanelView* strip = row->windowsStrip();
  ASSERT_EQ(selection(), "window:B3");
  ASSERT_TRUE(strip->isVisible());
  EXPECT_DOUBLE_EQ(strip->shownOpacity(), 1.0);
  const std::vector<WindowCard*> cards = strip->cards();
  ASSERT_EQ(cards.size(), 3u);
  EXPECT_TRUE(cards[0]->isActive());
  EXPECT_NE(strip->trailingTile(), nullptr) << "To the apps";
  // The tail at B's card: the strip's apex over B's reference square.
  const QPoint square = row->mapTo(root, QPoint(25 + 2 * 132 + 15, 0));
  EXPECT_NEAR(strip->x() + *strip->placement().apexX, square.x(), 1.0);
  EXPECT_LT(strip->geometry().bottom(), row->mapTo(root, QPoint(0, 0)).y()) << "above the row";

  // A preview arriving later fills the same card.
  QImage preview(320, 200, QImage::Format_RGB32);
  preview.fill(Qt::darkCyan);
  model().windows.modify([&](std::vector<RunningWindow>& list) {
    for (RunningWindow& w : list)
      if (w.windowNumber == cards[1]->window().windowNumber) w.image = preview;
  });
  settle();
  // Cards are kept by window number, so a new picture updates the existing card instead of
  // replacing it.
  EXPECT_EQ(strip->cards()[1], cards[1]);
  // 320×200 scaled to a height of 104 keeps the aspect ratio: 320 × 104 / 200 = 166.4.
  EXPECT_EQ(cards[1]->pictureSize(), QSizeF(166.4, 104));

  // Entering another card selects its window; a click activates it.
  moveOver(cards[2], {20, 20});
  // The third card is B1, since the list runs front-most first.
  EXPECT_EQ(selection(), "window:B1");
  click(cards[1]);
  EXPECT_FALSE(model().visible());
}

// Whether `w` shows whole: inside each of its parents up to `top`, none of which cuts it.
bool whollyShown(const QWidget* w, const QWidget* top) {
  // Maps `w` into each ancestor in turn and fails as soon as one does not contain it. It succeeds
  // on reaching `top` and fails if `top` is not an ancestor.
  for (const QWidget* p = w->parentWidget(); p; p = p->parentWidget()) {
    if (!p->rect().contains(QRect(w->mapTo(p, QPoint(0, 0)), w->size()))) return false;
    if (p == top) return true;
  }
  return false;
}

// A strip wider than its screen (the root) stays on it: whichever window the keys select, its card is
// wholly shown, and with the last card the tile beside it; a strip that fits is laid out as ever.
TEST_F(AppsViewsTest, TheSelectedCardStaysWhollyOnTheScreenWhateverTheStripsWidth) {
  moveOver(root, {5, 5});
  moveOver(cardOf("B"), {60, 60});
  settle();
  waitForStrip();
  WindowsPanelView* strip = row->windowsStrip();
  // The strip's width with three windows and a 900-wide root, before any case changes either.
  const int natural = strip->width();
  struct Case {
    int rootWidth, windows;
    bool scrolls;
  };
  for (const Case& c : std::vector<Case>{
           {900, 3, false}, {natural, 3, false}, {natural - 1, 3, true}, {900, 12, true}, {440, 12, true}}) {
    SCOPED_TRACE(::testing::Message() << c.rootWidth << " wide, " << c.windows << " windows");
    model().windows.modify([&](std::vector<RunningWindow>& list) {
      // Copies the last window under a new number and title until B has the case's count of
      // windows.
      while (std::count_if(list.begin(), list.end(), [&](const RunningWindow& w) { return w.owner == b; }) <
             c.windows) {
        RunningWindow more = list.back();
        more.owner = b;
        more.windowNumber = 1000 + WindowNumber(list.size());
        more.title = "B" + std::to_string(list.size());
        list.push_back(more);
      }
    });
    root->setGeometry(0, 0, c.rootWidth, 700);
    card->setGeometry(20, 400, c.rootWidth - 40, 250);
    settle();
    const std::vector<WindowCard*> cards = strip->cards();
    ASSERT_EQ(cards.size(), std::size_t(c.windows));
    bool scrolled = false;
    for (WindowCard* shown : cards) {
      // Selecting each card in turn must scroll the strip so that card is wholly on the root, with
      // the tail still over B.
      model().setActiveWindow(shown->window());
      settle();
      ASSERT_TRUE(shown->isActive());
      EXPECT_TRUE(whollyShown(shown, root)) << shown->window().title;
      EXPECT_TRUE(root->rect().contains(strip->geometry()));
      const QPoint square = row->mapTo(root, QPoint(25 + 2 * 132 + 15, 0));
      EXPECT_NEAR(strip->x() + *strip->placement().apexX, square.x(), 1.0) << "the tail at B's card";
      // Records whether any selection in this case scrolled the strip.
      scrolled = scrolled || strip->scroll() > 0;
    }
    EXPECT_TRUE(whollyShown(strip->trailingTile(), root)) << "the tile beside the last card";
    EXPECT_EQ(scrolled, c.scrolls);
    if (!c.scrolls) {
      // Without scrolling the strip keeps its natural layout width.
      EXPECT_EQ(strip->width(), natural);
    }
  }
}

TEST_F(AppsViewsTest, HidingTheStripSelectsNothing) {
  moveOver(root, {5, 5});
  moveOver(cardOf("B"), {60, 60});
  settle();
  waitForStrip();
  WindowCard* second = row->windowsStrip()->cards()[1];
  moveOver(second, {20, 20});
  ASSERT_EQ(selection(), "window:B2");
  // The selection moves to another application under the pointer: the strip hides and its cards go.
  model().setActiveApplication(model().applications()[1]);
  settle();
  EXPECT_EQ(selection(), "app:C");
  EXPECT_FALSE(row->windowsStrip()->isVisible());
}

// A window without an accessibility element cannot be raised by itself: a click on its card brings its
// application forward instead of closing the switcher on nothing.
TEST_F(AppsViewsTest, AWindowThatCannotBeRaisedBringsItsApplicationForward) {
  moveOver(root, {5, 5});
  moveOver(cardOf("B"), {60, 60});
  settle();
  waitForStrip();
  // Clearing every accessibility element makes all of B's windows disabled.
  model().windowsAXUI = {};
  settle();
  WindowCard* first = row->windowsStrip()->cards().front();
  ASSERT_TRUE(first->isWindowDisabled());
  takeRequests();
  // A click on a disabled card still hides the switcher and activates the owning application.
  click(first);
  EXPECT_FALSE(model().visible());
  const auto requests = takeRequests();
  EXPECT_TRUE(std::any_of(requests.begin(), requests.end(),
                          [](const auto& r) { return r.target == "B" && r.what.starts_with("activate"); }));
}

TEST_F(AppsViewsTest, ABadgeOfAnyTextShowsTheRedDot) {
  // Both an empty badge text and a non-empty one show the dot.
  for (std::optional<std::string> badge : {std::optional<std::string>(""), std::optional<std::string>("7")}) {
    auto entry = std::make_shared<RunningApplication>();
    entry->badge = badge;
    ApplicationCard card(entry);
    card.setState(false, BadgeVisible::Auto, 1, 1);
    EXPECT_TRUE(card.showsBadgeDot());
    const QImage image = card.grab().toImage();
    // Reads the drawn pixel at the dot's centre from a grab, not just the flag.
    EXPECT_EQ(image.pixelColor(card.badgeDotRect().center().toPoint()), QColor("#FF1C1C"));
  }
  auto none = std::make_shared<RunningApplication>();
  ApplicationCard card(none);
  // No badge with `Visible`: no dot but a count badge with empty text. Scale 0.5 makes the card
  // 132 × 0.5 = 66 square.
  card.setState(false, BadgeVisible::Visible, 1, 0.5);
  EXPECT_FALSE(card.showsBadgeDot());
  EXPECT_TRUE(card.showsCountBadge()) << "the active window's owner";
  EXPECT_EQ(card.countText(), "") << "an empty circle";
  EXPECT_EQ(card.size(), QSize(66, 66));
}

TEST_F(AppsViewsTest, NoApplicationsLeaveAnEmptyRowThatTakesNoHeight) {
  model().applications = {};
  settle();
  EXPECT_TRUE(row->cards().empty());
  // Only the 50 px of insets remain, and no height.
  EXPECT_EQ(row->size(), QSize(50, 0));
}

TEST(WindowCardTest, TitlesArePlainOneLineTextAndDisabledWindowsExplainThemselves) {
  fake::FakePlatform fake;
  QWidget window;
  window.resize(600, 400);
  auto* cardWidget = new WindowCard(&window);
  cardWidget->move(200, 20);
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

  RunningWindow w;
  w.title = std::string(10000, 'x');
  cardWidget->setWindow(w, false, false);
  // A 10000-character title still gives a card of one line's height, with the title cut off by an
  // ellipsis.
  EXPECT_EQ(cardWidget->height(), 148);
  EXPECT_EQ(cardWidget->width(), 135 + 20) << "the placeholder's width";
  EXPECT_TRUE(cardWidget->shownTitle().endsWith(QChar(0x2026)));
  EXPECT_FALSE(cardWidget->infoButton()->isVisible());

  w.title = "<b>&Report</b> <img src=x>";
  // The third argument marks the card disabled, which shows the info button; the title is kept as
  // raw text, not markup.
  cardWidget->setWindow(w, true, true);
  EXPECT_EQ(cardWidget->shownTitle().left(3), "<b>") << "shown as it stands";
  ASSERT_TRUE(cardWidget->infoButton()->isVisible());
  const QPoint info = cardWidget->infoButton()->mapTo(&window, QPoint(8, 8));
  QTest::mouseClick(window.windowHandle(), Qt::LeftButton, {}, info);
  ASSERT_TRUE(cardWidget->isHelpShown());
  auto* popover = window.findChild<InfoPopover*>();
  EXPECT_EQ(popover->text(), InfoPopover::message());
  // The popover's width is its 245 text width plus 48.
  EXPECT_EQ(popover->width(), 245 + 48);
  QTest::mouseClick(window.windowHandle(), Qt::LeftButton, {}, QPoint(5, 395));
  QApplication::processEvents();
  // The popover is removed by deferred deletion, which is run explicitly here before checking.
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_FALSE(cardWidget->isHelpShown()) << "a press elsewhere closes it";

  QImage wide(4000, 100, QImage::Format_RGB32);
  wide.fill(Qt::gray);
  w.image = wide;
  cardWidget->setWindow(w, false, false);
  // A 4000×100 image is limited to the maximum width, and its height shrinks in the same ratio, to
  // 10.4.
  EXPECT_EQ(cardWidget->pictureSize(), QSizeF(WindowCard::kMaxPictureWidth, 10.4));
}

}  // namespace
}  // namespace hv
