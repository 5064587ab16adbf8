/*
 * Tests the panel window, SearchWindow, on one shared QApplication with a fake platform. It covers
 * its window flags and focus, how its drawing buffer is sized across a hide, when it reports a
 * drawn frame, how a switch begun before its first pass stays off the screens without a
 * compositor, fading, key handling, and that a closed panel stays hidden. Each fixture resets the
 * shared models when built and when destroyed, so state set through Models::shared() in one test
 * does not reach the next. Two further tests cover the shell's SIGTERM handling and the return of
 * runHalverdine once the engine has released its keys and panels.
 */
#include <gmock/gmock.h>

#include <QApplication>
#include <QBackingStore>
#include <QKeyEvent>
#include <QTest>
#include <QTimer>

#include <csignal>

#include "app/HalverdineApp.h"
#include "model/Models.h"
#include "panel/SearchWindow.h"
#include "panel/SwitcherPanelView.h"
#include "panel/SwitcherView.h"
#include "platform/fake/FakePlatform.h"
#include "platform/qt/QtApplicationShell.h"
#include "switcher/SwitcherCore.h"

namespace hv {
namespace {

using ::testing::ElementsAre;

// One QApplication serves the whole test binary; it is made on the first call and never destroyed.
// argc and argv are static because QApplication keeps references to them for its lifetime.
QApplication& application() {
  static int argc = 1;
  static char name[] = "widget-tests";
  static char* argv[] = {name, nullptr};
  static QApplication* instance = new QApplication(argc, argv);
  return *instance;
}

class SearchWindowTest : public ::testing::Test {
 protected:
  // The compositor runs by default; tests that need none switch it off before building a window.
  SearchWindowTest() {
    application();
    Models::resetShared();
    fake.compositor.running = true;
  }
  ~SearchWindowTest() override { Models::resetShared(); }
  fake::FakePlatform fake;
  const Screen screen{7, DisplayNumber{3}, QRectF(0, 0, 1280, 800), QRectF(0, 0, 1280, 800)};
};

TEST_F(SearchWindowTest, NeverTakesTheFocusAndNeverShowsInATaskbar) {
  SearchWindow window(screen);
  const Qt::WindowFlags flags = window.windowFlags();
  // Each flag is checked on its own, so a failure names the missing one.
  for (Qt::WindowType flag : {Qt::Tool, Qt::FramelessWindowHint, Qt::WindowStaysOnTopHint,
                              Qt::WindowDoesNotAcceptFocus, Qt::X11BypassWindowManagerHint}) {
    EXPECT_TRUE(flags.testFlag(flag)) << flag;
  }
  EXPECT_TRUE(window.testAttribute(Qt::WA_ShowWithoutActivating));
  EXPECT_FALSE(window.isVisible()) << "created hidden";
  EXPECT_EQ(window.alpha(), 0) << "and transparent";

  window.setFrame(QRectF(100, 0, 1024, 768), true);
  window.orderFrontRegardless();
  EXPECT_TRUE(window.isVisible());
  EXPECT_TRUE(QRect(100, 0, 1024, 768).contains(window.geometry())) << "on its screen";
  // setFrame replaces the screen's frame but keeps its display number.
  EXPECT_EQ(window.screen()->frame, QRectF(100, 0, 1024, 768));
  EXPECT_EQ(window.screen()->displayNumber, DisplayNumber{3});
  // The panel was shown without activation, so it never became the application's active window.
  EXPECT_NE(QApplication::activeWindow(), &window);
  window.orderOut();
  EXPECT_FALSE(window.isVisible());
}

// The toolkit keeps a window's drawing buffer while the window fits in it and takes more than half of it.
TEST_F(SearchWindowTest, AHiddenPanelHoldsADrawingBufferWithRoomForItsNextShowing) {
  // Worked example: a 1000x1000 buffer keeps an 800x800 window (640000 <= 1000000 < 1280000) but
  // not a 600x600 one (1000000 is not below 720000). The products are taken in qint64 so that 2 *
  // w cannot overflow int.
  const auto keeps = [](QSize buffer, QSize window) {
    const qint64 b = qint64(buffer.width()) * buffer.height(), w = qint64(window.width()) * window.height();
    return w <= b && b < 2 * w;
  };
  SearchWindow window(screen);
  window.setFrame(screen.frame, true);
  window.orderFrontRegardless();
  window.orderOut();
  // The buffer outlives orderOut, so its size after hiding can be compared with later ones.
  ASSERT_NE(window.backingStore(), nullptr);
  const QSize made = window.backingStore()->size();
  EXPECT_TRUE(keeps(made, window.size())) << made.width() << "x" << made.height();
  EXPECT_GT(made.width(), window.width()) << "room to grow";
  EXPECT_GT(made.height(), window.height());

  // Bookmarks come while the panel is hidden: it grows past that room, and a buffer is made before
  // it shows.
  std::vector<BookmarkPtr> list;
  for (int i = 0; i < 20; ++i)
    list.push_back(
        Bookmark::make(BookmarkType::LinkType, std::to_string(i), std::string("https://example.com")));
  // Setting the shared model's bookmarks grows the hidden window. The wait passes only once the
  // window has outgrown the old buffer and the current buffer fits it again, which means a new
  // buffer was made.
  Models::shared().switcherModel.bookmarks = list;
  EXPECT_TRUE(QTest::qWaitFor(
      [&] { return !keeps(made, window.size()) && keeps(window.backingStore()->size(), window.size()); },
      2000));
}

TEST_F(SearchWindowTest, SaysOnceItsFirstFrameIsDrawnAndAtOnceWhenItStillShows) {
  SearchWindow window(screen);
  int frames = 0;
  window.frameShown = [&] { ++frames; };
  window.setFrame(screen.frame, true);
  window.orderFrontRegardless();
  // frameShown comes later from the event loop, never inside orderFrontRegardless.
  EXPECT_EQ(frames, 0);
  EXPECT_TRUE(QTest::qWaitFor([&] { return frames == 1; }, 2000));
  window.orderFrontRegardless();
  EXPECT_TRUE(QTest::qWaitFor([&] { return frames == 2; }, 2000)) << "still showing";
  window.orderOut();
}

// The toolkit's show waits for the server: without a compositor it is over before the first pass, off
// the screens, and the pass only moves the drawn panel into place.
TEST_F(SearchWindowTest, WithoutACompositorAWaitingSwitchShowsThePanelOffTheScreensUntilItsPass) {
  SwitcherModel& model = Models::shared().switcherModel;
  const QRect screens(0, 0, 1280, 800);
  // The same steps run with and without a compositor, and SCOPED_TRACE labels each failure with
  // its case.
  for (const bool compositing : {false, true}) {
    SCOPED_TRACE(compositing ? "with a compositor" : "without one");
    fake.compositor.running = compositing;
    SearchWindow window(screen);
    int frames = 0;
    window.frameShown = [&] { ++frames; };
    window.setFrame(screen.frame, true);

    // Setting model.visible begins a switch. Without a compositor the window is already shown, but
    // outside the 1280x800 screens; with one it is not shown yet. Either way no frame is reported.
    model.visible = true;
    QTest::qWait(50);
    EXPECT_EQ(window.isVisible(), !compositing) << "shown at once only off the screens";
    EXPECT_TRUE(compositing || !screens.intersects(window.geometry()));
    EXPECT_EQ(frames, 0) << "nothing on a screen yet";

    // The pass is orderFrontRegardless, which moves the window inside the screens.
    window.orderFrontRegardless();
    EXPECT_TRUE(window.isVisible());
    EXPECT_TRUE(screens.contains(window.geometry()));
    EXPECT_TRUE(QTest::qWaitFor([&] { return frames == 1; }, 2000)) << "its first frame there";
    model.visible = false;
    window.orderOut();

    // A quick tap: the switch ends before its first pass, and the panel never reaches a screen.
    model.visible = true;
    QTest::qWait(50);
    model.visible = false;
    window.orderOut();
    EXPECT_FALSE(window.isVisible());
    // The count stays at the one frame from the first showing.
    EXPECT_EQ(frames, 1);
  }
}

TEST_F(SearchWindowTest, FadesOverTheGivenTimeAndANewFadeReplacesTheRunningOne) {
  SearchWindow window(screen);
  window.orderFrontRegardless();
  bool fadedIn = false;
  // animateAlpha takes a target, a duration and a completion. Alpha is still below 1 right after
  // the call, so the fade does not jump.
  window.animateAlpha(1, Duration(140), [&] { fadedIn = true; });
  EXPECT_LT(window.alpha(), 1);
  EXPECT_TRUE(QTest::qWaitFor([&] { return fadedIn; }, 2000));
  EXPECT_EQ(window.alpha(), 1);

  bool fadedOut = false;
  window.animateAlpha(0, Duration(140), [&] { fadedOut = true; });
  bool fadedInAgain = false;
  // This call replaces the fade-out, whose completion is dropped rather than run.
  window.animateAlpha(1, Duration(140), [&] { fadedInAgain = true; });
  // The fade-out began first and lasts as long, so it would have ended by now had it still run.
  EXPECT_TRUE(QTest::qWaitFor([&] { return fadedInAgain; }, 2000));
  EXPECT_FALSE(fadedOut) << "the replaced fade-out never orders the panel out";
  EXPECT_EQ(window.alpha(), 1);
}

// Every key, each sent with the Meta modifier, is accepted. Only the four arrow keys call keyDown,
// giving 123, 124, 125 and 126 in the order left, right, down, up; Tab, A and Escape give no
// report.
TEST_F(SearchWindowTest, ArrowKeysReachTheEngineAsKeyCodesAndEveryKeyIsConsumed) {
  SearchWindow window(screen);
  std::vector<int> codes;
  window.keyDown = [&](int code) { codes.push_back(code); };
  for (Qt::Key key :
       {Qt::Key_Left, Qt::Key_Right, Qt::Key_Down, Qt::Key_Up, Qt::Key_Tab, Qt::Key_A, Qt::Key_Escape}) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::MetaModifier);
    QApplication::sendEvent(&window, &press);
    EXPECT_TRUE(press.isAccepted()) << key;
  }
  EXPECT_THAT(codes, ElementsAre(123, 124, 125, 126));
}

// After close, isClosed holds, and later calls to setFrame, orderFrontRegardless, makeKey and
// animateAlpha leave the window hidden and not key, and the fade's completion never runs.
TEST_F(SearchWindowTest, AClosedPanelIsNeverShownAgain) {
  SearchWindow window(screen);
  window.orderFrontRegardless();
  window.close();
  EXPECT_TRUE(window.isClosed());
  EXPECT_FALSE(window.isVisible());
  window.setFrame(QRectF(0, 0, 10, 10), true);
  window.orderFrontRegardless();
  window.makeKey();
  bool completed = false;
  window.animateAlpha(1, Duration(0), [&] { completed = true; });
  // The same fade on an open panel, begun after it, has ended: the closed one's would have too.
  SearchWindow open(screen);
  bool openCompleted = false;
  open.animateAlpha(1, Duration(0), [&] { openCompleted = true; });
  ASSERT_TRUE(QTest::qWaitFor([&] { return openCompleted; }, 2000));
  EXPECT_FALSE(window.isVisible());
  EXPECT_FALSE(window.isKey());
  EXPECT_FALSE(completed);
}

TEST_F(SearchWindowTest, TheFactoryMakesSearchWindows) {
  SearchWindowFactory factory;
  auto panel = factory.createPanel(screen);
  EXPECT_NE(dynamic_cast<SearchWindow*>(panel.get()), nullptr);
}

// raise delivers SIGTERM synchronously. The handler is deferred to the main loop, so handled is
// still false right after raise and turns true once events are processed.
TEST(QtApplicationShellTest, TheTerminationSignalRunsTheHandlerOnTheMainLoop) {
  application();
  QtApplicationShell shell;
  bool handled = false;
  shell.onTerminationSignal([&] { handled = true; });
  std::raise(SIGTERM);
  EXPECT_FALSE(handled) << "not inside the signal handler";
  EXPECT_TRUE(QTest::qWaitFor([&] { return handled; }, 2000));
}

// The zero timer fires once the loop inside runHalverdine is running; it checks the grabbed keys
// and exits with 3. runHalverdine must return that status, and by then the keys are released and
// the first created panel's handlerOwner is cleared.
TEST(RunHalverdineTest, ReturnsTheLoopsStatusWithTheEngineAlreadyGone) {
  application();
  fake::FakePlatform fake;
  QTimer::singleShot(0, [&] {
    EXPECT_EQ(fake.keys.grabbed.size(), 6u) << "running";
    QCoreApplication::exit(3);
  });
  EXPECT_EQ(runHalverdine(fake.platform()), 3);
  EXPECT_TRUE(fake.keys.grabbed.empty()) << "the engine released its keys before returning";
  EXPECT_EQ(fake.panels.created.front()->handlerOwner, nullptr) << "and its panels";
}

}  // namespace
}  // namespace hv
