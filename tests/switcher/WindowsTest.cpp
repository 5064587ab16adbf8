/*
 * Tests how the switcher engine lists windows across spaces and displays, captures their previews
 * on the background queue once the panels have drawn, downscales those previews, and reads the
 * accessibility window map. Each test scripts the fake desktop, drives the engine with modifier
 * holds, taps and clock advances, then drains queued work with finishBackgroundWork before
 * checking the model's windows. The order of stale, pending and replaced captures and reads is
 * checked by interleaving settle, runAll and finishBackgroundWork between engine calls.
 */
#include <gmock/gmock.h>

#include "tests/switcher/SwitcherFixture.h"

namespace hv {
namespace {

using std::chrono::milliseconds;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

class WindowsTest : public SwitcherFixture {
 protected:
  // Set in the constructor, before any test calls start(), so every test here begins with windows
  // listed.
  WindowsTest() { allowWindowSwitching(); }

  // Lets a test edit a window's server-side info after opening it. It throws std::out_of_range
  // when no number matches, so a wrong number fails the test instead of editing some other window.
  fake::FakeWindowServer::Window& serverWindow(WindowNumber number) {
    for (auto& w : fake.windowServer.windows) {
      if (w.info.number == number) return w;
    }
    throw std::out_of_range("no window");
  }
  // "title@space" of every listed window, with "+" when it has a preview.
  std::vector<std::string> listed(const std::vector<RunningWindow>& list) {
    std::vector<std::string> out;
    // The "+" is added only when the image is set. For example, a captured window on space 1 reads
    // "Here@1+".
    for (const auto& w : list) out.push_back(w.title + "@" + std::to_string(w.space) + (w.image ? "+" : ""));
    return out;
  }
  std::vector<std::string> listed() { return listed(model().windows()); }
  // A switch held until its panels are up, when the previews are taken.
  // Ends any switch still held, then shows the switcher and holds it, its panels drawn.
  void firstPress() {
    // Releasing first ends a switch left held by an earlier firstPress, so each call makes a new
    // showing instead of tapping further in the old one.
    desktop.holdModifiers(0);
    desktop.holdModifiers(modifier::Command);
    desktop.tap(kCommandTab);
    // Advancing exactly kFirstShowPass draws the panels, which is when the capture is scheduled.
    // The previews still arrive only after finishBackgroundWork.
    desktop.advance(SwitcherCore::kFirstShowPass);
  }
};

TEST_F(WindowsTest, ListsTheTitledNormalWindowsOfEverySpace) {
  desktop.addSpace(2);
  const Pid a = app("A");
  desktop.openWindow(a, "A1");
  desktop.openWindow(a, "A2", {.space = 2});
  desktop.openWindow(a, "Sticky", {.onEverySpace = true});
  desktop.openWindow(a, "Menu", {.level = 101});
  serverWindow(desktop.openWindow(a, "Unnamed")).info.name = "";
  serverWindow(desktop.openWindow(a, "Zero")).info.bounds = QRectF(0, 0, 0, 0);
  serverWindow(desktop.openWindow(a, "Layered")).info.layer = 3;
  serverWindow(desktop.openWindow(a, "Ownerless")).info.ownerPid.reset();
  serverWindow(desktop.openWindow(a, "Untitled")).title.reset();  // falls back to the owner's name

  // Unnamed (empty name), Zero (empty bounds), Layered (layer 3), Ownerless and Menu (level 101)
  // are left out. Untitled is listed as "A", Sticky appears once per space, and within a space the
  // later-opened windows come first.
  EXPECT_THAT(listed(SwitcherCore::listWindows()),
              ElementsAre("A@1", "Sticky@1", "A1@1", "Sticky@2", "A2@2"));
  // Only the shown space is recorded here, even though space 2 exists.
  EXPECT_EQ(core().currentSpacess, std::vector<SpaceId>{1});
}

TEST_F(WindowsTest, WithoutWindowSwitchingNothingIsListedAndTheShownSpacesStay) {
  desktop.openWindow(app("A"), "A1");
  SwitcherCore::listWindows();
  // With switching off, the list is empty and currentSpacess is not refreshed, so the move to
  // space 7 is never picked up and {1} from the first listing stays.
  settings().enableWindowSwitch = false;
  fake.windowServer.displays.front().currentSpace = 7;
  EXPECT_TRUE(SwitcherCore::listWindows().empty());
  EXPECT_EQ(core().currentSpacess, std::vector<SpaceId>{1});
  settings().enableWindowSwitch = true;
  // Even with switching back on, a refused capture permission still gives an empty list.
  fake.accessibility.captureAllowed = false;
  EXPECT_TRUE(SwitcherCore::listWindows().empty());
}

TEST_F(WindowsTest, TheFirstPressCapturesPreviewsOfTheShownSpacesOnly) {
  desktop.addSpace(2);
  const Pid a = app("A");
  desktop.openWindow(a, "Here");
  const WindowNumber there = desktop.openWindow(a, "There", {.space = 2});
  start();
  firstPress();
  EXPECT_THAT(listed(), ElementsAre("Here@1", "There@2")) << "listed at once, previews come later";
  desktop.finishBackgroundWork();
  EXPECT_THAT(listed(), ElementsAre("Here@1+", "There@2"));
  // With the 400 x 300 default window, the width follows the height: 400 · 104 / 300 = 138.67, cut
  // to 138.
  EXPECT_EQ(window("Here").image->height(), 104) << "as high as the windows strip draws it";
  EXPECT_EQ(window("Here").image->width(), 138);

  // On space 2, There is captured and leads the list, while Here keeps the preview from the
  // earlier showing.
  desktop.switchToSpace(2);
  firstPress();
  desktop.finishBackgroundWork();
  EXPECT_THAT(listed(), ElementsAre("There@2+", "Here@1+")) << "the shown space's windows come first";

  // There is now uncapturable, but after returning to space 1 it is not on a shown space, so no
  // capture is tried and its old preview stays.
  fake.windowServer.uncapturable.push_back(there);
  desktop.switchToSpace(1);
  firstPress();
  desktop.finishBackgroundWork();
  EXPECT_THAT(listed(), ElementsAre("Here@1+", "There@2+")) << "a window of another space keeps its preview";
}

TEST_F(WindowsTest, PreviewsHaveThePixelsOfTheDensestScreen) {
  struct Case {
    std::vector<double> scales;
    int height;
  };
  const Pid a = app("A");
  desktop.openWindow(a, "W");  // 400 x 300
  start();
  // Heights scale with the densest screen: 104 at scale 1, 104 · 2 = 208, 104 · 1.25 = 130, and
  // with {1, 1.5} the 1.5 screen wins, giving 156.
  for (const Case& c : {Case{{1}, 104}, Case{{2}, 208}, Case{{1, 1.5}, 156}, Case{{1.25}, 130}}) {
    // The screens are replaced for each case and placed side by side at x = 1440 · i, so only the
    // listed scales apply.
    fake.screens.list.clear();
    for (std::size_t i = 0; i < c.scales.size(); ++i) {
      Screen screen{ScreenId(i + 1), DisplayNumber(i + 1), QRectF(1440.0 * i, 0, 1440, 900), {}};
      screen.scale = c.scales[i];
      fake.screens.list.push_back(screen);
    }
    firstPress();
    desktop.finishBackgroundWork();
    ASSERT_TRUE(window("W").image);
    EXPECT_EQ(window("W").image->height(), c.height)
        << c.scales.size() << " screens, the last at " << c.scales.back();
  }
}

TEST_F(WindowsTest, EachDisplaysShownSpaceGetsPreviews) {
  // The two displays show spaces 1 and 5. Space 2 belongs to the first display but is not shown,
  // so Hidden gets no preview and is listed after the shown spaces' windows.
  fake.windowServer.displays = {{SpaceId{1}, {1, 2}}, {SpaceId{5}, {5}}};
  const Pid a = app("A");
  desktop.openWindow(a, "Left", {.space = 1});
  desktop.openWindow(a, "Hidden", {.space = 2});
  desktop.openWindow(a, "Right", {.space = 5});
  start();
  firstPress();
  desktop.finishBackgroundWork();
  EXPECT_THAT(listed(), ElementsAre("Left@1+", "Right@5+", "Hidden@2"));
  EXPECT_EQ(core().currentSpacess, (std::vector<SpaceId>{1, 5}));
}

TEST_F(WindowsTest, AWindowGoneBeforeItsCaptureIsDropped) {
  const Pid a = app("A");
  desktop.openWindow(a, "Stays");
  const WindowNumber goes = desktop.openWindow(a, "Goes");
  start();
  firstPress();
  // The window closes after its capture was scheduled but before the capture ran, and the
  // expectation has it gone from the list entirely.
  desktop.closeWindow(goes);
  desktop.finishBackgroundWork();
  EXPECT_THAT(listed(), ElementsAre("Stays@1+"));
}

TEST_F(WindowsTest, AnOlderCaptureNeverOverwritesANewerList) {
  const Pid a = app("A", 300);
  const Pid b = app("B", 200);
  desktop.openWindow(a, "A0");
  desktop.openWindow(b, "B0");
  fake.workspace.menuBarOwner = a;
  start();
  desktop.holdModifiers(modifier::Command);
  desktop.tap(kCommandTab);                       // lists A0 and B0; the switcher stays open
  desktop.advance(SwitcherCore::kFirstShowPass);  // their capture begins
  desktop.quit(b);
  desktop.openWindow(a, "A1");
  desktop.settle();  // lists A1 and A0; their capture waits for the first
  ASSERT_THAT(listed(), ElementsAre("A1@1", "A0@1"));

  // runAll runs the first capture of A0 and B0, and settle delivers its result. B0 is no longer
  // listed and A1 was not part of that capture, so only A0 gains a preview.
  fake.background.runAll();
  desktop.settle();
  EXPECT_THAT(listed(), ElementsAre("A1@1", "A0@1+")) << "the older capture lends A0's preview, nothing else";
  // The capture waiting for the newer list runs only now and gives A1 its preview.
  desktop.finishBackgroundWork();
  EXPECT_THAT(listed(), ElementsAre("A1@1+", "A0@1+"));
}

TEST_F(WindowsTest, TheCaptureWaitsForThePanelsFirstFramesAndNeverRunsOnceTheSwitchEnded) {
  desktop.addScreen(QRectF(1440, 0, 1440, 900), DisplayNumber{2});
  desktop.openWindow(app("A"), "A0");
  start();
  // Background work is drained before reading the counter, so the count includes only captures
  // that actually ran.
  const auto captures = [&] {
    desktop.finishBackgroundWork();
    return fake.windowServer.captureCount.load();
  };
  desktop.holdModifiers(modifier::Command);
  desktop.tap(kCommandTab);
  desktop.advance(SwitcherCore::kFirstShowPass - milliseconds(1));
  EXPECT_EQ(captures(), 0) << "no panel drawn yet";
  desktop.advance(milliseconds(1));
  EXPECT_EQ(captures(), 1) << "both panels drawn";
  desktop.holdModifiers(0);

  // The panel on the second screen never draws, so the capture no longer starts at the first show
  // pass and waits for the second.
  fake.panels.created.back()->draws = false;
  desktop.holdModifiers(modifier::Command);
  desktop.tap(kCommandTab);
  desktop.advance(SwitcherCore::kSecondShowPass - milliseconds(1));
  EXPECT_EQ(captures(), 1) << "one panel is still to draw";
  desktop.advance(milliseconds(1));
  EXPECT_EQ(captures(), 2) << "no longer waited for at the second show pass";
  desktop.holdModifiers(0);

  desktop.holdModifiers(modifier::Command);
  desktop.tap(kCommandTab);
  // Releasing before any show pass means no panel shows, so no capture begins even after
  // kSecondShowPass.
  desktop.holdModifiers(0);  // a quick switch: no panel ever shows
  desktop.advance(SwitcherCore::kSecondShowPass);
  EXPECT_EQ(captures(), 2);
}

TEST_F(WindowsTest, OnlyTheLatestPendingCaptureRuns) {
  const Pid a = app("A");
  desktop.openWindow(a, "A0");
  start();
  // Marking the switcher visible directly makes each refresh schedule a capture without any key
  // press.
  model().visible = true;
  // The first refresh's capture begins, the second one waits and is replaced by the third, so two
  // captures run.
  for (int i = 0; i < 3; ++i) SwitcherCore::refreshWindowList();
  desktop.finishBackgroundWork();
  EXPECT_EQ(fake.windowServer.captureCount, 2) << "the first, already begun, and the last";
  EXPECT_THAT(listed(), ElementsAre("A0@1+"));
}

TEST_F(WindowsTest, ACaptureThatEndsAfterTheSwitchIsDroppedAndOneWaitingThenNeverBegins) {
  desktop.openWindow(app("A"), "A0");
  start();
  firstPress();
  desktop.finishBackgroundWork();
  // The cache key identifies this exact image, so a later comparison shows whether the preview was
  // replaced.
  const qint64 shown = window("A0").image->cacheKey();
  firstPress();
  SwitcherCore::refreshWindowList();  // waits for the capture under way
  // The switch ends while a capture runs and another waits. The waiting one still runs, but
  // neither result replaces the preview.
  desktop.holdModifiers(0);
  desktop.finishBackgroundWork();
  EXPECT_EQ(fake.windowServer.captureCount, 2) << "the waiting capture's turn came after the switch";
  EXPECT_EQ(window("A0").image->cacheKey(), shown) << "the last showing's preview stays the only one";
}

TEST_F(WindowsTest, DownscalingKeepsSmallImagesAndCutsWidthsToWholePixels) {
  struct Case {
    QSize in;
    QSize out;
  };
  // The target height is 200. Images already within it keep their size, 600 x 800 becomes 150 x
  // 200, and 333 x 201 becomes 333 · 200 / 201 = 331.3, cut to 331.
  for (const Case& c : {Case{{300, 100}, {300, 100}}, Case{{640, 200}, {640, 200}},
                        Case{{600, 800}, {150, 200}}, Case{{333, 201}, {331, 200}}}) {
    QImage image(c.in, QImage::Format_RGB32);
    image.fill(Qt::red);
    EXPECT_EQ(SwitcherCore::downscaled(image, 200)->size(), c.out) << c.in.width() << "x" << c.in.height();
  }
  ::testing::internal::CaptureStdout();
  // At height 200, a 1 x 1000 image would be 0.2 pixels wide, so the expectation is no image plus
  // the logged context failure.
  QImage needle(1, 1000, QImage::Format_RGB32);
  needle.fill(Qt::red);
  EXPECT_EQ(SwitcherCore::downscaled(needle, 200), std::nullopt);
  EXPECT_THAT(::testing::internal::GetCapturedStdout(), HasSubstr("Failed to create graphics context."));
}

TEST_F(WindowsTest, AccessibilityWindowsAreReadAtStartWithoutTheBackgroundQueue) {
  const Pid a = app("A");
  const WindowNumber a0 = desktop.openWindow(a, "A0");
  desktop.addApplication({.name = "NoId", .withoutBundleId = true});
  desktop.openWindow(fake.workspace.applications.back().processIdentifier, "N0");
  start();
  // Nothing is queued after start, so the start-up read ran directly.
  EXPECT_EQ(fake.background.pendingCount(), 0u);
  // The NoId application is left out, so only A0's entry is in the map.
  ASSERT_EQ(model().windowsAXUI().size(), 1u) << "an application without an identifier is skipped";
  const WindowAXUI& entry = model().windowsAXUI().at(a0);
  EXPECT_EQ(entry.window, AXElement{a0});
  EXPECT_EQ(entry.bundleIdentifier, "org.example.A");
}

TEST_F(WindowsTest, ElementsWithoutAWindowNumberShareTheZeroEntryLastOneWins) {
  const Pid a = app("A");
  // Elements 5 and 6 report no window number and both land on key 0, where 6, read after 5, wins.
  // Element 7 maps to 70.
  fake.accessibility.applicationWindows[a] = {5, 6, 7};
  fake.accessibility.elementWindowNumbers = {{7, 70}};
  const auto read = SwitcherCore::collectWindowsAXUI(fake.accessibility, fake.workspace.applications);
  ASSERT_EQ(read.size(), 2u);
  EXPECT_EQ(read.at(0).window, AXElement{6});
  EXPECT_EQ(read.at(70).window, AXElement{7});
}

TEST_F(WindowsTest, ReadingNeverBlocksTheMainThread) {
  const Pid a = app("A");
  start();
  // The window opens after start, so reading it goes through the background queue instead of
  // running directly.
  const WindowNumber a0 = desktop.openWindow(a, "A0");
  desktop.settle();
  EXPECT_FALSE(model().windowsAXUI().contains(a0)) << "the read waits on the background queue";
  EXPECT_EQ(fake.background.pendingCount(), 1u);
  desktop.finishBackgroundWork();
  EXPECT_TRUE(model().windowsAXUI().contains(a0));
}

TEST_F(WindowsTest, ANewerReadReplacesAPendingOlderOneItCovers) {
  const Pid a = app("A");
  const Pid b = app("B");
  start();
  fake.accessibility.windowReads = 0;
  SwitcherCore::reloadWindowsAXUI(std::nullopt);            // begins at once: 2 reads
  SwitcherCore::reloadWindowsAXUI(desktop.application(a));  // waits
  SwitcherCore::reloadWindowsAXUI(desktop.application(b));  // waits; does not cover A's read
  SwitcherCore::reloadWindowsAXUI(std::nullopt);            // covers B's pending read: 2 reads
  desktop.finishBackgroundWork();
  // The total is the first full read of two applications, then A's single read, then the last full
  // read that took the place of B's.
  EXPECT_EQ(fake.accessibility.windowReads, 2 + 1 + 2);
}

TEST_F(WindowsTest, UntrustedAtTheReadLeavesTheMapAsItIs) {
  const Pid a = app("A");
  const WindowNumber a0 = desktop.openWindow(a, "A0");
  start();
  SwitcherCore::reloadWindowsAXUI(std::nullopt);
  // Trust is withdrawn after the read was queued but before it ran. The read then logs, prompts
  // once, and keeps the map from start with A0 in it.
  fake.accessibility.trusted = false;
  ::testing::internal::CaptureStdout();
  desktop.finishBackgroundWork();
  EXPECT_THAT(::testing::internal::GetCapturedStdout(),
              HasSubstr("Accessibility permissions are not granted."));
  EXPECT_EQ(fake.accessibility.promptCount, 1);
  EXPECT_TRUE(model().windowsAXUI().contains(a0));
}

}  // namespace
}  // namespace hv
