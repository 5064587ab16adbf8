/*
 * Checks that the switcher keeps one panel window per screen, using fake panels that log each
 * operation and can be closed. livePanels() filters the created panels down to those not closed,
 * and showAndSettle() shows the panels and then advances fake time by 300 ms, after which the
 * tests expect full alpha. The tests cover the hidden state a panel is built in, reframing when a
 * resolution changes, screens added or removed while hidden or shown, having no screens, and arrow
 * keys handled through the panel they were pressed on.
 */
#include <gmock/gmock.h>

#include "tests/switcher/SwitcherFixture.h"

namespace hv {
namespace {

using std::chrono::milliseconds;
using ::testing::ElementsAre;

class PanelsTest : public SwitcherFixture {
 protected:
  // The panels the engine holds now, in screen order.
  std::vector<fake::FakePanelWindow*> livePanels() {
    // Keeps the order of fake.panels.created and skips panels already closed.
    std::vector<fake::FakePanelWindow*> live;
    for (const auto& panel : fake.panels.created) {
      if (!panel->closed()) live.push_back(panel.get());
    }
    return live;
  }
  void showAndSettle() {
    SwitcherCore::showPanels([] {});
    desktop.advance(milliseconds(300));
  }
};

// Before any showing, each panel's log is exactly frame, key, front, out, and the panel is off
// screen at alpha 0. After showing, the first panel covers the first screen's 1440 by 900 frame
// and the second covers the added screen's frame.
TEST_F(PanelsTest, EachScreenHasAPanelFramedToItEveryShowing) {
  const Screen second = desktop.addScreen(QRectF(1440, 0, 1280, 800), DisplayNumber{2});
  start();
  const auto panels = livePanels();
  ASSERT_EQ(panels.size(), 2u);
  for (auto* panel : panels) {
    EXPECT_THAT(panel->log(), ElementsAre("frame", "key", "front", "out")) << "built ordered out";
    EXPECT_FALSE(panel->onScreen());
    EXPECT_EQ(panel->alpha(), 0);
  }
  showAndSettle();
  EXPECT_EQ(panels[0]->frame(), QRectF(0, 0, 1440, 900));
  EXPECT_EQ(panels[1]->frame(), second.frame);
  for (auto* panel : panels) {
    EXPECT_TRUE(panel->onScreen());
    EXPECT_EQ(panel->alpha(), 1);
  }
}

TEST_F(PanelsTest, AResolutionChangeIsFollowedAtTheNextShowingEvenBeforeARebuild) {
  start();
  // The frame changes in the fake list without any signal, yet the next showing must use the new
  // 2560 by 1440 frame.
  fake.screens.list.front().frame = QRectF(0, 0, 2560, 1440);  // no signal yet
  showAndSettle();
  EXPECT_EQ(livePanels().front()->frame(), QRectF(0, 0, 2560, 1440));
}

// The second screen is removed while a hide is under way. Afterwards no panel log may contain an
// operation marked "after close", and only the first screen's panel remains, both in the live list
// and in core().windows.
TEST_F(PanelsTest, ARemovedScreensPanelIsClosedAndNeverTouchedAgain) {
  const Screen second = desktop.addScreen(QRectF(1440, 0, 1280, 800), DisplayNumber{2});
  start();
  SwitcherCore::showPanels([] {});
  desktop.advance(milliseconds(100));
  SwitcherCore::hidePanels(false);  // a fade-out is running
  desktop.removeScreen(second.id);
  desktop.advance(milliseconds(500));
  showAndSettle();
  SwitcherCore::hidePanels(false);
  desktop.advance(milliseconds(500));

  for (const auto& panel : fake.panels.created) {
    for (const std::string& operation : panel->log()) {
      EXPECT_EQ(operation.find("after close"), std::string::npos) << operation;
    }
  }
  ASSERT_EQ(livePanels().size(), 1u);
  EXPECT_EQ(livePanels().front()->screen()->id, fake.screens.list.front().id);
  EXPECT_EQ(core().windows.size(), 1u);
}

// Reframing a screen closes its old panel at once and creates a new one at 1920 by 1080, before
// any showing.
TEST_F(PanelsTest, AChangedScreenGetsANewPanelFramedToIt) {
  start();
  fake::FakePanelWindow* old = livePanels().front();
  desktop.setScreenFrame(fake.screens.list.front().id, QRectF(0, 0, 1920, 1080));
  ASSERT_EQ(livePanels().size(), 1u);
  EXPECT_TRUE(old->closed());
  EXPECT_EQ(livePanels().front()->frame(), QRectF(0, 0, 1920, 1080));
  showAndSettle();
  EXPECT_EQ(livePanels().front()->frame(), QRectF(0, 0, 1920, 1080));
}

// While the switcher is shown, an added screen's panel is on screen at full alpha within 200 ms,
// and removing that screen leaves the first panel shown.
TEST_F(PanelsTest, ScreensChangingWhileShownGetTheirPanelsShownAtOnce) {
  start();
  showAndSettle();
  const Screen second = desktop.addScreen(QRectF(1440, 0, 1280, 800), DisplayNumber{2});
  desktop.advance(milliseconds(200));
  auto panels = livePanels();
  ASSERT_EQ(panels.size(), 2u);
  for (auto* panel : panels) {
    EXPECT_TRUE(panel->onScreen());
    EXPECT_EQ(panel->alpha(), 1);
  }
  desktop.removeScreen(second.id);
  desktop.advance(milliseconds(200));
  panels = livePanels();
  ASSERT_EQ(panels.size(), 1u);
  EXPECT_TRUE(panels[0]->onScreen());
}

// With the screen list emptied before start(), no panel is ever created, yet showing still sets
// the model visible.
TEST_F(PanelsTest, NoScreensNoPanelsAndShowingDoesNothing) {
  fake.screens.list.clear();
  start();
  showAndSettle();
  EXPECT_TRUE(fake.panels.created.empty());
  EXPECT_TRUE(model().visible());
}

// Arrow presses do nothing while hidden and move the selection once shown, whichever panel
// receives them. Tab, Escape and code 0 change nothing.
TEST_F(PanelsTest, ArrowKeysMoveOnlyWhileVisibleAndUseThePanelsScreen) {
  fake.workspace.menuBarOwner = app("A", 300);
  app("B", 200);
  desktop.addScreen(QRectF(1440, 0, 640, 800), DisplayNumber{2});
  start();
  std::vector<BookmarkPtr> bookmarks;
  for (int i = 0; i < 12; ++i)
    bookmarks.push_back(Bookmark::make(BookmarkType::LinkType, std::to_string(i), "x.org"));
  model().bookmarks = bookmarks;
  auto* wide = livePanels()[0];
  auto* narrow = livePanels()[1];

  wide->pressKey(keycode::RightArrow);
  EXPECT_EQ(selection(), "app:A") << "hidden: nothing moves";

  SwitcherCore::showPanels([] {});
  wide->pressKey(keycode::RightArrow);
  EXPECT_EQ(selection(), "app:B");
  narrow->pressKey(keycode::LeftArrow);
  EXPECT_EQ(selection(), "app:A");
  for (int code : {keycode::Tab, keycode::Escape, 0}) wide->pressKey(code);
  EXPECT_EQ(selection(), "app:A") << "other keys do nothing";

  // Four columns on the wide screen, two on the narrow one: from bookmark 3 only the wide panel's up
  // arrow leaves the grid's first row.
  model().horizontalQuantity = {{1, 4}, {2, 2}};
  // Down from app:A enters the grid at bookmark 0, and three right presses then reach bookmark 3.
  narrow->pressKey(keycode::DownArrow);
  for (int i = 0; i < 3; ++i) narrow->pressKey(keycode::RightArrow);
  EXPECT_EQ(selection(), "bookmark:3");
  narrow->pressKey(keycode::UpArrow);
  EXPECT_EQ(selection(), "bookmark:3");
  wide->pressKey(keycode::UpArrow);
  EXPECT_EQ(selection(), "app:A");
}

}  // namespace
}  // namespace hv
