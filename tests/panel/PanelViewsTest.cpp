/*
 * Exercises the switcher's widgets in a real SearchWindow on the fake desktop. The fixture sets
 * the bookmarks, builds and exposes a window for a 1440 x 900 screen, and then drives it with
 * mouse events sent to the window's handle at points mapped from each view, settling the event
 * loop after every step. The tests check the model (visibility, active bookmark, mode, stored
 * bookmarks), the workspace requests, and the window's geometry, mask and pixels. Timed behaviour
 * moves on through the fake main queue or advance, and the compositor flag set before a window is
 * built decides whether the window is masked or translucent.
 */
#include <gmock/gmock.h>

#include <QApplication>
#include <QCursor>
#include <QLabel>
#include <QSlider>
#include <QTest>

#include "model/AddBookmarkStateModel.h"
#include "model/WindowsCore.h"
#include "panel/BookmarkCard.h"
#include "panel/BookmarksCountSettings.h"
#include "panel/BookmarksGrid.h"
#include "panel/EffectView.h"
#include "panel/IconButton.h"
#include "panel/InfoPopover.h"
#include "panel/LargeAddBookmarkView.h"
#include "panel/PanelShadow.h"
#include "panel/PanelShortcuts.h"
#include "panel/SearchWindow.h"
#include "panel/SwitcherPanelView.h"
#include "panel/SwitcherView.h"
#include "panel/WindowCard.h"
#include "panel/WindowsPanelView.h"
#include "tests/panel/AppsFixture.h"
#include "tests/panel/RecordingOpener.h"

namespace hv {
namespace {

// A 1440 x 900 screen whose second rectangle leaves out the top 25 rows; the editor tests count
// their heights from this 900.
const Screen k1440{1, DisplayNumber{1}, QRectF(0, 0, 1440, 900), QRectF(0, 25, 1440, 875)};

// Bookmarks named "1" to "count", each linking to example.com followed by its own number, so a
// card can be found by its displayName and a click checked by its URL; a count of 0 gives an empty
// list.
std::vector<BookmarkPtr> links(int count) {
  std::vector<BookmarkPtr> list;
  for (int i = 1; i <= count; ++i)
    list.push_back(Bookmark::make(BookmarkType::LinkType, std::to_string(i),
                                  std::string("https://example.com/") + std::to_string(i)));
  return list;
}

// One screen's panel window on the fake desktop, shown, with the pointer outside it.
class PanelViewsTest : public AppsFixture {
 protected:
  // The compositor runs unless a test turns it off, which it must do before show builds the
  // window.
  PanelViewsTest() { fake.compositor.running = true; }
  ~PanelViewsTest() override { window.reset(); }

  // The bookmarks are set before the window is built, so the first layout already holds them;
  // canHover false shows a switcher that does not yet accept the pointer.
  void show(int bookmarks, bool canHover = true) {
    model().bookmarks = links(bookmarks);
    window = std::make_unique<SearchWindow>(k1440);
    window->setFrame(k1440.frame, true);
    window->orderFrontRegardless();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    model().visible = true;
    model().canHover = canHover;
    settle();
    // The pointer comes onto the window (its corner, beside the card): beside every panel the window
    // holds the pointer, and would take the events that the tests send to the views.
    moveAway();
  }
  // One pass can leave work that the pass itself posted, such as a repaint after a layout; four
  // passes let that run too.
  static void settle() {
    for (int i = 0; i < 4; ++i) QApplication::processEvents();
  }
  QWindow* handle() { return window->windowHandle(); }
  // QTest sends its events to the window, so a point local to a widget is mapped into the window's
  // coordinates and rounded to whole pixels.
  QPoint at(QWidget* widget, QPointF local) { return widget->mapTo(window.get(), local.toPoint()); }
  void moveTo(QWidget* widget, QPointF local) {
    QTest::mouseMove(handle(), at(widget, local));
    settle();
  }
  void click(QWidget* widget, QPointF local) {
    QTest::mouseClick(handle(), Qt::LeftButton, {}, at(widget, local));
    settle();
  }
  // (2, 2) is the window's corner, outside the card, so the next move onto a view counts as
  // entering it.
  void moveAway() { moveTo(window.get(), QPointF(2, 2)); }
  // The pointer comes onto the card and moves on it.
  void hover(BookmarkCard* card) {
    moveAway();
    moveTo(card, QPointF(50, 60));
    moveTo(card, QPointF(51, 60));
  }

  // Two applications, the first with two windows, one of them selected: the windows' bubble shows.
  WindowsPanelView* showStrip() {
    // Application 7 owns both windows and 8 owns none, so only while 7 is active can a bubble
    // show.
    const auto owner = entry(7);
    model().applications = {owner, entry(8)};
    model().windows = {windowOf(7, 1), windowOf(7, 2)};
    model().activeApp = owner;
    // Each change is followed by advancing time and settling, so that what it scheduled has run
    // before the next change is made.
    advance(10);
    settle();
    model().setActiveWindow(windowOf(7, 1));
    settle();
    advance(10);
    settle();
    // Null when no strip was made; callers check for that before using it.
    return root()->findChild<WindowsPanelView*>();
  }

  SwitcherView* root() { return window->root(); }
  SwitcherPanelView* panel() { return root()->panel(); }
  BookmarksGrid* grid() { return panel()->grid(); }
  std::vector<std::string> names() {
    std::vector<std::string> list;
    for (const auto& b : model().bookmarks()) list.push_back(b->displayName);
    return list;
  }

  RecordingOpener opener;
  std::unique_ptr<SearchWindow> window;
};

TEST_F(PanelViewsTest, TheAddButtonIsFullAtFortyEight) {
  for (int count : {47, 48}) {
    show(count);
    IconButton* add = panel()->addButton();
    const bool full = count == 48;
    moveAway();
    // Away from the pointer the button rests at 0.7 in both passes; only below the limit does
    // hovering raise it to 1.0.
    EXPECT_EQ(add->opacity(), 0.7) << count;
    moveTo(add, QPointF(8, 8));
    EXPECT_EQ(add->opacity(), full ? 0.7 : 1.0) << count;
    EXPECT_EQ(add->toolTip(), full ? "You have reached the limit." : "") << count;
    click(add, QPointF(8, 8));
    EXPECT_EQ(opener.editorOpened, full ? 0 : 1) << count;
    EXPECT_EQ(model().visible(), full) << count;
    // show builds a new window in the next pass, but the opener is shared, so its count is reset
    // here.
    opener.editorOpened = 0;
  }
}

TEST_F(PanelViewsTest, WithoutBookmarksTheLargeTileOpensTheEditorAndTheSmallButtonStays) {
  // canHover is false: the large tile must open the editor even before the switcher accepts the
  // pointer.
  show(0, false);
  ASSERT_NE(panel()->addTile(), nullptr);
  EXPECT_EQ(grid(), nullptr);
  EXPECT_TRUE(panel()->addButton()->isVisible());
  click(panel()->addTile()->addButton(), QPointF(14, 14));
  EXPECT_FALSE(model().visible()) << "also before the switcher accepts the pointer";
  EXPECT_EQ(opener.editorOpened, 1);
  // With one bookmark the large tile gives way to the grid, while the panel is still shown.
  model().bookmarks = links(1);
  settle();
  EXPECT_EQ(panel()->addTile(), nullptr);
  ASSERT_NE(grid(), nullptr);
}

// The card is light in the light scheme whether a compositor lets the desktop through or not: the tile's
// text is dark on it either way, and light on the dark card.
TEST_F(PanelViewsTest, TheAddTileReadsOnTheLightAndTheDarkCardAndFitsIt) {
  for (const bool compositor : {false, true}) {
    SCOPED_TRACE(compositor ? "under a compositor" : "without a compositor");
    fake.compositor.running = compositor;
    show(0);
    kit::setEnvironmentColorScheme(*window, kit::ColorScheme::Light);
    LargeAddBookmarkView* tile = panel()->addTile();
    ASSERT_NE(tile, nullptr);
    // The panel's rectangle is shrunk by 20 on each side, and the tile must still fit inside it.
    EXPECT_TRUE(panel()->rect().adjusted(20, 0, -20, 0).contains(tile->geometry())) << "no applications";
    // Below 100 lightness reads as dark text on the light card, above 200 as light text on the
    // dark card.
    EXPECT_LT(tile->textColor().lightness(), 100);
    kit::setEnvironmentColorScheme(*window, kit::ColorScheme::Dark);
    EXPECT_GT(tile->textColor().lightness(), 200);
  }
}

TEST_F(PanelViewsTest, WithoutACompositorTheWindowIsCutToTheCardAndTheWindowsBubbleWithItsTail) {
  fake.compositor.running = false;
  show(0);
  WindowsPanelView* strip = showStrip();
  ASSERT_NE(strip, nullptr);
  ASSERT_TRUE(QTest::qWaitFor([&] { return strip->shownOpacity() == 1.0; }, 5000));
  settle();

  const QRect bubble = strip->geometry();
  // The mask is in the window's coordinates; moving it by the root's position puts it in the same
  // coordinates as the bubble's geometry.
  const QRegion shape = window->mask().translated(-root()->pos());  // in the root's coordinates
  // apexX is an offset from the bubble's left edge, so adding the left edge gives the tail's x in
  // the root.
  const int apex = bubble.left() + static_cast<int>(*strip->placement().apexX);
  EXPECT_TRUE(shape.contains(bubble.center()));
  EXPECT_TRUE(shape.contains(QPoint(apex, bubble.bottom() - 3))) << "the tail";
  EXPECT_TRUE(root()->rect().contains(bubble)) << "on the screen";
  // The bubble's rounded corners and a point 20 to the left of the tail, at its bottom, may be
  // inside the mask only where the card covers them.
  for (const QPoint outside : {bubble.topLeft(), bubble.topRight(), QPoint(apex - 20, bubble.bottom() - 1)})
    EXPECT_FALSE(shape.contains(outside) && !panel()->geometry().contains(outside)) << "undrawn";
}

// Where a view shows on the screen.
QRect onScreen(const QWidget* widget) {
  // The view's origin mapped to global coordinates, with its own size.
  return QRect(widget->mapToGlobal(QPoint(0, 0)), widget->size());
}

// The root is laid out over its whole screen (here the right one of two), but the window covers only
// what is drawn, each view at its place on the screen.
TEST_F(PanelViewsTest, TheWindowCoversWhatIsDrawnAndKeepsTheBubblesRoomWhileTheCardStays) {
  // The right screen starts at x 1440 and its two rectangles are the same, so the root covers it
  // whole and sits at origin.
  const Screen right{2, DisplayNumber{2}, QRectF(1440, 0, 1280, 800), QRectF(1440, 0, 1280, 800)};
  const QPoint origin(1440, 0);
  for (const bool compositor : {true, false}) {
    SCOPED_TRACE(compositor ? "compositor" : "none");
    fake.compositor.running = compositor;
    model().bookmarks = links(3);
    const auto owner = entry(7), other = entry(8);
    model().applications = {owner, other};
    // More windows than the screen is wide: the bubble runs past the screen's edge.
    std::vector<RunningWindow> windows;
    for (WindowNumber n = 1; n <= 20; ++n) windows.push_back(windowOf(7, n));
    model().windows = windows;
    // While the active application has no windows, the window must fit the card alone.
    model().activeApp = other;  // no windows: no bubble
    window = std::make_unique<SearchWindow>(right);
    window->setFrame(right.frame, true);
    window->orderFrontRegardless();
    model().visible = true;
    advance(10);
    settle();
    // The card's shadow is drawn only where a compositor shows it.
    const auto drawnCard = [&] {
      const QRect card = panel()->geometry();
      return (compositor ? PanelShadow::bounds(card) : card).translated(origin);
    };
    EXPECT_EQ(root()->size(), QSize(1280, 800));
    // The root sits at the screen's origin, so a view's place on the screen is its geometry moved
    // by that origin.
    EXPECT_EQ(onScreen(panel()), panel()->geometry().translated(origin));
    EXPECT_EQ(window->geometry(), drawnCard());

    const QRect card = onScreen(panel());
    model().activeApp = owner;
    advance(10);
    settle();
    model().setActiveWindow(windowOf(7, 1));
    advance(10);
    settle();
    auto* strip = root()->findChild<WindowsPanelView*>();
    ASSERT_TRUE(QTest::qWaitFor([&] { return strip->shownOpacity() == 1.0; }, 5000));
    EXPECT_EQ(onScreen(strip), strip->geometry().translated(origin));
    // Twenty windows make the bubble wider than the screen, so the expected frame is the card
    // joined with the bubble and cut to the screen's frame.
    EXPECT_EQ(window->geometry(), (drawnCard() | onScreen(strip)) & right.frame.toRect())
        << "grown to the bubble, on the screen";
    EXPECT_EQ(onScreen(panel()), card) << "the card stays where it was";
    // A window without its window-manager record explains itself in a bubble, also covered.
    WindowCard* first = strip->cards().front();
    ASSERT_TRUE(first->infoButton()->isVisibleTo(first));
    // The pointer comes onto the button first: beside the panel the window holds it.
    QTest::mouseMove(handle(), at(first->infoButton(), QPointF(8, 8)));
    QTest::mouseClick(handle(), Qt::LeftButton, {}, at(first->infoButton(), QPointF(8, 8)));
    settle();
    auto* help = root()->findChild<InfoPopover*>();
    ASSERT_NE(help, nullptr);
    EXPECT_TRUE(root()->drawnRegion().contains(help->geometry().center()));
    EXPECT_TRUE(window->geometry().contains(onScreen(help))) << "the explanation is covered too";
    // A click on the card; the window's frame with the bubble is then kept for comparison.
    QTest::mouseClick(handle(), Qt::LeftButton, {}, at(panel(), QPointF(10, 10)));
    settle();
    const QRect grown = window->geometry();

    // Switching back to the application without windows hides the bubble, but the window must not
    // shrink below what it had grown to.
    model().activeApp = other;
    advance(10);
    settle();
    ASSERT_FALSE(strip->isVisible());
    EXPECT_TRUE(window->geometry().contains(grown)) << "the bubble's room is kept while the card stays";

    // Fourteen bookmarks change the card's size and place, and only then is the window fitted to
    // the card alone again.
    model().bookmarks = links(14);
    settle();
    ASSERT_NE(onScreen(panel()), card);
    EXPECT_EQ(window->geometry(), drawnCard()) << "fitted again to the card that changed";
    // The window goes and the switcher hides before the next pass builds a new window with the
    // other compositor setting.
    window.reset();
    model().visible = false;
  }
}

// The card's material, light, as it reads over a black desktop: the brightness of the window's pixel
// at a point of the card's margin, composed over black.
TEST_F(PanelViewsTest, TheMaterialReadsOverAnyDesktopAndTheBubbleStandsOutWhereItIsSolid) {
  // Each case is the compositor state set before the window is built, and what the card and the
  // bubble must then look like.
  struct Case {
    const char* what;
    bool compositor, blur;
    bool light;    // over black it reads at least #CDCDCD
    bool atOnce;   // the bubble shows at once, without a fade
    bool outline;  // the bubble is set off from the card by a line
    bool asksForBlur;
  };
  const std::vector<Case> cases = {
      {"no compositor: opaque", false, false, true, true, true, false},
      {"a compositor without blur: nearly opaque", true, false, true, false, true, false},
      {"a compositor that blurs: the light tint", true, true, false, false, false, true},
  };
  for (const Case& c : cases) {
    fake.compositor.running = c.compositor;
    fake.compositor.blur = c.blur;
    fake.compositor.blurRegions.clear();
    show(3);
    kit::setEnvironmentColorScheme(*window, kit::ColorScheme::Light);
    WindowsPanelView* strip = showStrip();
    ASSERT_NE(strip, nullptr) << c.what;
    if (c.atOnce) {
      EXPECT_EQ(strip->shownOpacity(), 1.0) << c.what << ": no fade from black";
    }
    ASSERT_TRUE(QTest::qWaitFor([&] { return strip->shownOpacity() == 1.0; }, 5000)) << c.what;
    settle();

    // A point 12 in from the card's left edge at half its height, mapped into the window: the
    // card's margin, clear of its content.
    const QPoint margin = panel()->mapTo(window.get(), QPoint(12, panel()->height() / 2));
    const QColor pixel = window->grab(QRect(margin, QSize(1, 1))).toImage().pixelColor(0, 0);
    // Red times alpha is that channel composed over black; for example red 255 at alpha 0.8 gives
    // 204, just under the 0xCD (205) that counts as light.
    const int overBlack = static_cast<int>(pixel.red() * pixel.alphaF());
    EXPECT_EQ(overBlack >= 0xCD, c.light) << c.what << ": " << overBlack;
    auto* bubble = strip->findChild<EffectView*>();
    ASSERT_NE(bubble, nullptr);
    // The bubble shows an outline exactly when it is opaque, that is, when it does not see
    // through.
    EXPECT_EQ(!bubble->seesThrough(), c.outline) << c.what;

    // The fake compositor keeps the blur regions it was asked for under the window's id as a
    // 32-bit number; no entry means no blur was asked for.
    const auto asked = fake.compositor.blurRegions.find(static_cast<std::uint32_t>(window->winId()));
    ASSERT_EQ(asked != fake.compositor.blurRegions.end(), c.asksForBlur) << c.what;
    if (c.asksForBlur) {
      QRegion region;  // the window's coordinates
      for (const QRect& r : asked->second) region += r;
      // The regions come in the window's coordinates and are moved into the root's, where the
      // card's and the bubble's geometry are given.
      region.translate(-root()->pos());
      EXPECT_TRUE(region.contains(panel()->geometry().center())) << "the card";
      EXPECT_TRUE(region.contains(strip->geometry().center())) << "the bubble";
      // A point two pixels up and left of the card's corner must not be blurred: only the card and
      // the bubble are.
      EXPECT_FALSE(region.contains(panel()->geometry().topLeft() - QPoint(2, 2))) << "nothing else";
    }
  }
}

// The column editor's title lies on a plate of the dimming colour: without a compositor in place of the
// window's undrawn black, and the window is cut to the plate and the row; with one over the dimmed desktop,
// where a light window behind would leave the light title unread.
TEST_F(PanelViewsTest, TheColumnEditorsTitleLiesOnAPlate) {
  for (const bool compositor : {false, true}) {
    SCOPED_TRACE(compositor ? "under a compositor" : "without a compositor");
    fake.compositor.running = compositor;
    show(3);
    // The pointer comes onto the button first: the window holds the pointer while it is beside the panel.
    QCursor::setPos(panel()->settingsButton()->mapToGlobal(QPoint(8, 8)));
    settle();
    click(panel()->settingsButton(), QPointF(8, 8));
    settle();
    BookmarksCountSettings* editor = root()->editor();
    ASSERT_NE(editor, nullptr);
    const QPoint title = editor->mapTo(window.get(), QPoint(editor->width() / 2, 1));
    const QPoint besideTitle = editor->mapTo(window.get(), QPoint(2, 1));
    if (!compositor) {
      // Without a compositor the window is masked: the title's plate is inside the mask, while a
      // point near the editor's left edge on the same row is outside it.
      EXPECT_TRUE(window->mask().contains(title));
      EXPECT_FALSE(window->mask().contains(besideTitle)) << "no band across the editor";
    }
    // In both passes the title's pixel is the plate's colour #444444.
    EXPECT_EQ(window->grab(QRect(title, QSize(1, 1))).toImage().pixelColor(0, 0), QColor("#444444"));
    // The editing mode is left before the next pass builds its window.
    model().mode = SwitcherMode::Default;
  }
}

TEST_F(PanelViewsTest, HoverSelectsAndAClickOpensOnlyOnceTheSwitcherAcceptsThePointer) {
  // With canHover false, neither a hover nor a click on a card may select or open it.
  show(3, false);
  BookmarkCard* second = grid()->cards()[1];
  moveAway();
  moveTo(second, QPointF(50, 50));
  moveTo(second, QPointF(51, 50));
  EXPECT_EQ(model().activeBookmark(), nullptr);
  click(second, QPointF(50, 50));
  EXPECT_TRUE(model().visible()) << "the click is taken by the layer over the grid";

  model().canHover = true;
  settle();
  moveAway();
  moveTo(second, QPointF(50, 50));
  // Once the pointer is accepted, moving onto the second card and along it makes it active,
  // recorded as a hover.
  moveTo(second, QPointF(52, 50));
  ASSERT_NE(model().activeBookmark(), nullptr);
  EXPECT_EQ(model().activeBookmark()->displayName, "2");
  EXPECT_EQ(model().lastBookmarkActiveType(), SetBookmarkType::Hover);
  EXPECT_TRUE(second->active());
  // A click on the third card hides the switcher, and after 10 ms the workspace is asked to open
  // that card's URL.
  click(grid()->cards()[2], QPointF(50, 50));
  EXPECT_FALSE(model().visible());
  desktop.advance(std::chrono::milliseconds(10));
  EXPECT_THAT(takeRequests(),
              ::testing::Contains(fake::FakeWorkspace::Request{"open url", "https://example.com/3"}));
}

TEST_F(PanelViewsTest, DraggingAnIconSquareReordersWithAFloatingCard) {
  show(4);
  const BookmarksGridLayout layout = grid()->viewModel().layout();
  // A press on the first card's icon square and a move of 3 pixels is enough to start a drag.
  const QPointF start = layout.square(0).center();
  QTest::mousePress(handle(), Qt::LeftButton, {}, at(grid(), start));
  moveTo(grid(), start + QPointF(3, 0));
  ASSERT_TRUE(grid()->drag());
  ASSERT_NE(grid()->dragGhost(), nullptr);
  EXPECT_TRUE(grid()->dragGhost()->isVisible());
  // The floating card is 120 x 151 pixels; its pixmap is clear at the corner and filled at the
  // centre.
  EXPECT_EQ(grid()->dragGhost()->size(), QSize(120, 151));
  const QImage ghost = static_cast<QLabel*>(grid()->dragGhost())->pixmap().toImage();
  EXPECT_EQ(ghost.pixelColor(0, 0).alpha(), 0) << "the card alone, nothing around its rounded corners";
  EXPECT_GT(ghost.pixelColor(ghost.width() / 2, ghost.height() / 2).alpha(), 0) << "the card's own fill";
  EXPECT_TRUE(grid()->cardOf(*grid()->drag())->isHidden()) << "its own cell keeps its place, unseen";
  // Moving over the fourth square reorders the list at once: "1" moves from the front to the end.
  moveTo(grid(), layout.square(3).center());
  EXPECT_THAT(names(), ::testing::ElementsAre("2", "3", "4", "1"));
  EXPECT_EQ(fake.defaults.deferrals(), 1) << "the steps are stored; the file waits for the drop";
  ASSERT_NE(model().activeBookmark(), nullptr);
  EXPECT_EQ(model().activeBookmark()->displayName, "1") << "hovered before the press; nothing since";
  QTest::mouseRelease(handle(), Qt::LeftButton, {}, at(grid(), layout.square(3).center()));
  settle();
  // On release the drag ends and its ghost hides; since the press and release were a drag, the
  // switcher stays shown and opens nothing.
  EXPECT_FALSE(grid()->drag());
  EXPECT_FALSE(grid()->dragGhost()->isVisible());
  EXPECT_TRUE(model().visible()) << "a drag is no click";
  EXPECT_THAT(model().loadBookmarks().size(), 4u);
  EXPECT_EQ(model().loadBookmarks().back()->displayName, "1") << "each step stored";
  EXPECT_EQ(fake.defaults.deferrals(), 0);

  // Six pixels right of the first square, at its centre height, lies the gap between squares,
  // where a press starts no drag.
  const QPointF gap(layout.square(0).right() + 6, layout.square(0).center().y());
  QTest::mousePress(handle(), Qt::LeftButton, {}, at(grid(), gap));
  moveTo(grid(), gap + QPointF(3, 0));
  moveTo(grid(), layout.square(2).center());
  QTest::mouseRelease(handle(), Qt::LeftButton, {}, at(grid(), layout.square(2).center()));
  settle();
  EXPECT_THAT(names(), ::testing::ElementsAre("2", "3", "4", "1"))
      << "a press between squares picks nothing up";
  EXPECT_FALSE(grid()->dragGhost()->isVisible());
}

TEST_F(PanelViewsTest, AClickBesideThePanelClosesOnlyWhileShownAndNotEditing) {
  show(2);
  // A click near the bottom of the card hits the card, not the area outside it.
  click(panel(), QPointF(10, panel()->height() - 5));
  EXPECT_TRUE(model().visible()) << "the card keeps its clicks";
  click(window.get(), QPointF(5, 5));
  EXPECT_FALSE(model().visible());
  settle();
  // Once hidden, a click outside changes nothing.
  click(window.get(), QPointF(5, 5));  // hidden: the root takes no pointer
  EXPECT_FALSE(model().visible());

  model().visible = true;
  // While the column editor is open, the dim layer lies over everything and takes clicks both
  // outside the card and on it.
  model().mode = SwitcherMode::EditHorizontalQuantity;
  settle();
  ASSERT_TRUE(root()->dimLayer()->isVisible());
  click(window.get(), QPointF(5, 5));
  click(panel(), QPointF(10, 10));
  EXPECT_TRUE(model().visible()) << "the dim layer swallows clicks";
  EXPECT_EQ(model().mode(), SwitcherMode::EditHorizontalQuantity);
}

TEST_F(PanelViewsTest, TheColumnEditorDrivesItsScreensGridAndEscapeCancelsIt) {
  show(9);
  // Key 1 stores 8 columns; the editor's slider starts from this value, and so does the grid.
  model().horizontalQuantity = {{1, 8}};
  settle();
  click(panel()->settingsButton(), QPointF(8, 8));
  EXPECT_EQ(model().mode(), SwitcherMode::EditHorizontalQuantity);
  EXPECT_TRUE(model().visible());
  BookmarksCountSettings* editor = root()->editor();
  ASSERT_NE(editor, nullptr);
  // The editor's bottom edge sits kEditorBottom above the bottom of the 900-pixel screen.
  EXPECT_EQ(editor->geometry().bottom() + 1, 900 - SwitcherView::kEditorBottom);
  EXPECT_EQ(editor->slider()->value(), 8) << "starts from the stored count";
  EXPECT_EQ(grid()->viewModel().layout().columns, 8);

  // While the slider is held the grid follows its value with empty cells; for example 9 bookmarks
  // in 7 columns take 2 rows, 14 cells, 5 of them empty. Releasing the slider removes the empty
  // cells.
  editor->slider()->setSliderDown(true);
  editor->slider()->setValue(7);
  settle();
  EXPECT_EQ(grid()->viewModel().layout().columns, 7);
  EXPECT_EQ(grid()->emptyCellCount(), 5) << "9 in 7 columns: 2 cards and 5 empty cells";
  editor->slider()->setSliderDown(false);
  settle();
  EXPECT_EQ(grid()->emptyCellCount(), 0);

  editor->slider()->setSliderDown(true);
  // Escape without modifiers cancels editing even with the slider still held: the switcher hides,
  // the mode resets and the stored 8 stays.
  EXPECT_TRUE(PanelShortcuts::handle(keycode::Escape, 0));
  settle();
  EXPECT_FALSE(model().visible());
  EXPECT_EQ(model().mode(), SwitcherMode::Default);
  EXPECT_EQ(root()->editor(), nullptr);
  EXPECT_TRUE(model().edittingHorizontalQuantity().empty()) << "no empty cells at the next showing";
  EXPECT_EQ(model().horizontalQuantity().at(1), 8) << "nothing stored";
}

TEST_F(PanelViewsTest, TheToolbarTakesClicksOnlyOnceDrawnAndDeleteKeepsThePanel) {
  show(3);
  // The second card is made active by a hover, so its toolbar shows, but it takes no clicks until
  // kToolbarDelay has passed on the fake main queue.
  model().setActiveBookmark(model().bookmarks()[1], SetBookmarkType::Hover);
  settle();
  BookmarkCard* card = grid()->cards()[1];
  hover(card);
  EXPECT_EQ(card->opacityToolbar(), 1);
  EXPECT_FALSE(card->toolbarTakesClicks()) << "not drawn before the delay";
  fake.mainQueue.advance(BookmarkCard::kToolbarDelay);
  EXPECT_TRUE(card->toolbarTakesClicks());
  EXPECT_FALSE(grid()->cards()[0]->toolbarTakesClicks()) << "only the active card";

  moveTo(card->deleteButton(), QPointF(14, 14));
  EXPECT_TRUE(card->deleteButton()->isHover());
  // Deleting removes "2" from the list and from storage, and clears the active bookmark, so the
  // release of this click opens nothing.
  click(card->deleteButton(), QPointF(14, 14));
  EXPECT_THAT(names(), ::testing::ElementsAre("1", "3"));
  EXPECT_EQ(model().loadBookmarks().size(), 2u);
  EXPECT_EQ(model().activeBookmark(), nullptr) << "a deleted bookmark never opens on release";
  EXPECT_TRUE(model().visible());
}

TEST_F(PanelViewsTest, EditClosesTheSwitcherAndOpensTheEditorOnTheCard) {
  show(2);
  model().setActiveBookmark(model().bookmarks()[0], SetBookmarkType::Hover);
  settle();
  BookmarkCard* card = grid()->cards()[0];
  hover(card);
  fake.mainQueue.advance(BookmarkCard::kToolbarDelay);
  // The toolbar's edit button only takes clicks once the delay has passed; the click then hides
  // the switcher and hands the card's bookmark to the editor's model.
  click(card->editButton(), QPointF(14, 14));
  EXPECT_FALSE(model().visible());
  EXPECT_EQ(opener.editorOpened, 1);
  EXPECT_EQ(Models::shared().addBookmarkStateModel.selectedBookmark()->displayName, "1");
  EXPECT_TRUE(takeRequests().empty()) << "nothing activated";
}

TEST_F(PanelViewsTest, FortyEightBookmarksAndTheWindowsAboveStayOnTheScreen) {
  // With 6 columns stored, 48 bookmarks would need 8 rows; the grid widens to 12 columns so they
  // fit in 4.
  model().horizontalQuantity = {{1, 6}};
  show(48);
  const QRect card = panel()->geometry();
  EXPECT_TRUE(root()->rect().contains(card));
  EXPECT_GE(card.top(), panel()->reachAbove());
  EXPECT_EQ(grid()->viewModel().layout().rows(), 4);

  // The grid widened from the stored 6 columns to 12; the keyboard moves by what it shows.
  model().setActiveBookmark(model().bookmarks()[1], SetBookmarkType::Keyboard);
  // Moving down from "2" at index 1 in 12 columns lands on index 13, "14", and moving up returns
  // to "2".
  SwitcherCore::moveDown(k1440);
  EXPECT_EQ(model().activeBookmark()->displayName, "14");
  SwitcherCore::moveUp(k1440);
  EXPECT_EQ(model().activeBookmark()->displayName, "2");
}

// placeForEditing takes the screen's height, the panel's top, the bottom of the grid's content
// measured from the panel's top, and the editor's height, and gives the panel's top and the
// editor's top. The cases imply a gap of 8: in "just clear" 200 + 509 + 8 = 717 fits; in "lifted"
// the panel moves up to 717 - 8 - 677 = 32; in "too tall" the editor goes under the rows at 0 +
// 800 + 8 = 808; in the last case 860 + 8 + 77 = 945 is taller than 900, so the editor goes to 0.
TEST(EditingPlacementTest, TheEditorNeverCoversTheGridsLastRow) {
  struct Case {
    const char* what;
    int height, panelTop, contentBottom;
    SwitcherView::EditingPlacement placed;
  };
  // Editor 77 high: its usual top on a 900 high screen is 900 - 106 - 77 = 717.
  const std::vector<Case> cases = {
      {"clear of it", 900, 200, 400, {200, 717}},
      {"just clear", 900, 200, 509, {200, 717}},
      {"lifted just enough", 900, 160, 677, {32, 717}},
      {"too tall to lift: the editor under the rows", 900, 0, 800, {0, 808}},
      {"no room anywhere: over the applications", 900, 0, 860, {0, 0}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SwitcherView::placeForEditing(c.height, c.panelTop, c.contentBottom, 77), c.placed) << c.what;
  }
}

TEST_F(PanelViewsTest, WithFortyEightBookmarksTheColumnEditorLeavesTheLastRowReadable) {
  // 48 bookmarks fill four rows, the tallest grid, so the editor must be placed below the grid's
  // last row.
  show(48);
  click(panel()->settingsButton(), QPointF(8, 8));
  settle();
  BookmarksCountSettings* editor = root()->editor();
  ASSERT_NE(editor, nullptr);
  const QRect cells = QRect(grid()->mapTo(root(), QPoint(0, 0)), grid()->size());
  EXPECT_LE(cells.bottom() + SwitcherView::kEditorGap, editor->geometry().top());
  EXPECT_TRUE(root()->rect().contains(panel()->geometry()));
  // Each column count below 12 would need more than 4 rows, so the slider starts at 12, and its
  // value follows the grid.
  EXPECT_EQ(editor->slider()->minimum(), 12) << "48 bookmarks fit in 4 rows only at 12 columns";
  EXPECT_EQ(editor->slider()->value(), grid()->viewModel().layout().columns);
}

TEST_F(PanelViewsTest, ASchemeChangeRepaintsTheSameViews) {
  show(2);
  auto* effect = panel()->findChild<EffectView*>();
  ASSERT_NE(effect, nullptr);
  // A point at mid-width, 8 pixels above the card's bottom edge, sampled in the light scheme and
  // then in the dark one.
  const QPoint sample(panel()->width() / 2, panel()->height() - 8);
  kit::setEnvironmentColorScheme(*window, kit::ColorScheme::Light);
  const QColor light = panel()->grab().toImage().pixelColor(sample);
  BookmarkCard* card = grid()->cards()[0];
  kit::setEnvironmentColorScheme(*window, kit::ColorScheme::Dark);
  settle();
  EXPECT_EQ(effect->appearance(), kit::ColorScheme::Dark);
  // The scheme change repaints the same effect view and the same cards rather than building new
  // ones, and the sampled pixel gets darker.
  EXPECT_EQ(panel()->findChild<EffectView*>(), effect);
  EXPECT_EQ(grid()->cards()[0], card);
  EXPECT_LT(panel()->grab().toImage().pixelColor(sample).lightness(), light.lightness());
}

}  // namespace
}  // namespace hv
