// The panel window on a real X server without a compositor (the private Xvfb of the end-to-end tests,
// no window manager): shaped to what it draws, hover while it is not the focus window, and a click
// beside the panel that closes the switcher although it lands outside the window's shape.

#include <gtest/gtest.h>

#include <QApplication>
#include <QScreen>
#include <QTest>

#include "model/Models.h"
#include "panel/BookmarkCard.h"
#include "panel/BookmarksGrid.h"
#include "panel/SearchWindow.h"
#include "panel/SwitcherPanelView.h"
#include "panel/SwitcherView.h"
#include "platform/fake/FakePlatform.h"
#include "tests/e2e/E2e.h"

namespace hv {
namespace {

class PanelX11 : public e2e::XTest {
 protected:
  void SetUp() override {
    XTest::SetUp();
    Models::resetShared();
    const QRect frame = QGuiApplication::primaryScreen()->geometry();
    screen = Screen{1, DisplayNumber{1}, QRectF(frame), QRectF(frame)};
    fake.screens.list = {screen};
    fake.compositor.running = false;
  }
  void TearDown() override {
    window.reset();
    Models::resetShared();
    XTest::TearDown();
  }
  void pointer(QPoint global, bool click = false) {
    std::vector<std::string> argv{"xdotool", "mousemove", std::to_string(global.x()),
                                  std::to_string(global.y())};
    x->run(argv);
    // As a person's hand: the program sees the pointer arrive before a click.
    QTest::qWait(150);
    if (click) x->run({"xdotool", "click", "1"});
  }

  fake::FakePlatform fake;
  Screen screen;
  std::unique_ptr<SearchWindow> window;
};

TEST_F(PanelX11, WithoutACompositorTheShapedPanelStillHoversAndAClickBesideItCloses) {
  SwitcherModel& model = Models::shared().switcherModel;
  std::vector<BookmarkPtr> list;
  for (int i = 0; i < 3; ++i)
    list.push_back(
        Bookmark::make(BookmarkType::LinkType, "b" + std::to_string(i), std::string("https://example.com")));
  model.bookmarks = list;
  window = std::make_unique<SearchWindow>(screen);
  window->setFrame(screen.frame, true);
  model.visible = true;
  model.canHover = true;
  pointer(QPoint(3, 3));
  window->orderFrontRegardless();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
  ASSERT_FALSE(window->compositing());
  const QRect card = window->root()->panel()->geometry();
  EXPECT_TRUE(window->mask().contains(card.center() + window->root()->pos()));
  EXPECT_FALSE(window->mask().contains(QPoint(3, 3))) << "shaped to what it draws";

  BookmarkCard* second = window->root()->panel()->grid()->cards()[1];
  const QPoint onCard = second->mapToGlobal(QPoint(50, 50));
  pointer(onCard);
  pointer(onCard + QPoint(2, 0));
  EXPECT_TRUE(e2e::waitUntil([&] { return model.activeBookmark() != nullptr; }))
      << "hover counts though the panel never has the focus";
  if (model.activeBookmark()) {
    EXPECT_EQ(model.activeBookmark()->displayName, "b1");
  }

  pointer(window->mapToGlobal(QPoint(3, 3)), true);
  EXPECT_TRUE(e2e::waitUntil([&] { return !model.visible(); }))
      << "a click beside the panel closes the switcher";
}

}  // namespace
}  // namespace hv
