/*
 * Tests the bridges of uikit/Bridges.h that wrap a content widget: onHitTest reports hits with the
 * deepest widget according to its call mode, and onViewClick runs down and up callbacks ahead of
 * the content's own mouse events. A Probe child records the mouse events that reach it. reportsFor
 * presses, moves and releases over a probe, marking the gaps between the three with "|" in the
 * list of reports. A last test checks that applyIf runs its transform once, and only when asked.
 */
#include <QMouseEvent>

#include <string>
#include <vector>

#include "tests/uikit/WidgetFixture.h"
#include "uikit/Bridges.h"

namespace hv::kit {
namespace {

// A child that records what reaches it.
class Probe : public QWidget {
 public:
  // The minimum size gives the probe room in the layout for the points used below, and mouse
  // tracking lets a move with no button held reach it.
  explicit Probe(std::vector<std::string>& log) : log_(log) {
    setMinimumSize(100, 60);
    setMouseTracking(true);
  }

 protected:
  void mousePressEvent(QMouseEvent*) override { log_.push_back("probe down"); }
  // A double click is logged as a down, so one double click shows up as two downs.
  void mouseDoubleClickEvent(QMouseEvent*) override { log_.push_back("probe down"); }
  void mouseReleaseEvent(QMouseEvent*) override { log_.push_back("probe up"); }

 private:
  // Only a reference is kept, so the log must outlive the probe.
  std::vector<std::string>& log_;
};

class BridgesTest : public WidgetTest {
 protected:
  // Press, move and release over the probe; returns which of the three were reported.
  std::vector<std::string> reportsFor(OrquellHitTesttCall call) {
    std::vector<std::string> reports;
    // The probe's own log is not needed here, only the bridge's reports.
    std::vector<std::string> ignored;
    auto* probe = new Probe(ignored);
    auto* bridge = onHitTest(probe, call, [&](QPoint point, QWidget* hit) {
      reports.push_back(hit == probe ? "probe" : "other");
      // Every event is sent at probe point 20,20, and each report must carry that point.
      EXPECT_EQ(point, QPoint(20, 20));
    });
    layout->addWidget(bridge);
    show();
    QTest::mousePress(probe, Qt::LeftButton, {}, QPoint(20, 20));
    // The markers split the reports by phase, so the expected lists show whether the press, move
    // or release was reported.
    reports.push_back("|");
    QTest::mouseMove(probe, QPoint(20, 20));
    reports.push_back("|");
    QTest::mouseRelease(probe, Qt::LeftButton, {}, QPoint(20, 20));
    delete bridge;
    return reports;
  }
};

TEST_F(BridgesTest, AllReportsEveryHitTestWithTheDeepestWidget) {
  EXPECT_EQ(reportsFor(OrquellHitTesttCall::All),
            (std::vector<std::string>{"probe", "|", "probe", "|", "probe"}));
}

TEST_F(BridgesTest, MouseDownReportsOnlyWhileAPressIsHeld) {
  // The press's own hit test comes before the press.
  EXPECT_EQ(reportsFor(OrquellHitTesttCall::MouseDown),
            (std::vector<std::string>{"|", "probe", "|", "probe"}));
}

// Only the press's hit test, which comes before the press is held, is reported. The move and
// release come while it is held.
TEST_F(BridgesTest, MouseUpReportsOnlyWhileNoPressIsHeld) {
  EXPECT_EQ(reportsFor(OrquellHitTesttCall::MouseUp), (std::vector<std::string>{"probe", "|", "|"}));
}

TEST_F(BridgesTest, ClickCallbacksRunBeforeTheContentWhichStillGetsBothEvents) {
  std::vector<std::string> log;
  auto* probe = new Probe(log);
  auto* bridge = onViewClick(
      probe, [&](QMouseEvent&) { log.push_back("bridge down"); },
      [&](QMouseEvent&) { log.push_back("bridge up"); });
  layout->addWidget(bridge);
  show();
  QTest::mouseClick(probe, Qt::LeftButton, {}, QPoint(10, 10));
  // For each event the bridge callback runs first, and the probe still gets both the down and the
  // up.
  EXPECT_EQ(log, (std::vector<std::string>{"bridge down", "probe down", "bridge up", "probe up"}));

  // New content, same callbacks.
  log.clear();
  auto* replacement = new Probe(log);
  // Swapping in new content keeps the callbacks, and they reach the new widget's events in the
  // same order.
  bridge->setContent(replacement);
  settle();
  QTest::mouseClick(replacement, Qt::LeftButton, {}, QPoint(10, 10));
  EXPECT_EQ(log, (std::vector<std::string>{"bridge down", "probe down", "bridge up", "probe up"}));
}

// A double click is two downs and two ups, the second down pressed like the first; other buttons are
// neither downs nor ups.
TEST_F(BridgesTest, DoubleClicksAreTwoClicksAndOnlyThePrimaryButtonCounts) {
  std::vector<std::string> log;
  auto* probe = new Probe(log);
  auto* clicks = onViewClick(
      probe, [&](QMouseEvent&) { log.push_back("bridge down"); },
      [&](QMouseEvent&) { log.push_back("bridge up"); });
  int heldReports = 0;
  // This bridge counts MouseDown reports, and its pressed() shows whether a press is held.
  auto* held =
      onHitTest(new QWidget, OrquellHitTesttCall::MouseDown, [&](QPoint, QWidget*) { ++heldReports; });
  held->setMinimumSize(100, 60);
  layout->addWidget(clicks);
  layout->addWidget(held);
  show();
  // Widgets get a double click as press, release, double click, release; a platform may also send the
  // second press itself before the double click.
  const auto doubleClick = [](QWidget* target, bool secondPress) {
    QTest::mouseClick(target, Qt::LeftButton, {}, QPoint(10, 10));
    if (secondPress) QTest::mousePress(target, Qt::LeftButton, {}, QPoint(10, 10));
    QTest::mouseDClick(target, Qt::LeftButton, {}, QPoint(10, 10));
    QTest::mouseRelease(target, Qt::LeftButton, {}, QPoint(10, 10));
  };
  for (bool secondPress : {false, true}) {
    log.clear();
    heldReports = 0;
    doubleClick(probe, secondPress);
    // Only the bridge's entries are kept, because the probe's own entries differ with and without
    // the second press.
    std::erase_if(log, [](const std::string& entry) { return entry.rfind("bridge", 0) != 0; });
    EXPECT_EQ(log, (std::vector<std::string>{"bridge down", "bridge up", "bridge down", "bridge up"}));
    doubleClick(held, secondPress);
    EXPECT_EQ(heldReports, 2) << "each release comes while its press is held";
    // After the final release no press is held, whichever way the double click came.
    EXPECT_FALSE(held->pressed());
  }

  log.clear();
  // Right and middle buttons give no bridge callbacks and no held press, so the count stays at the
  // 2 left from the last loop.
  for (Qt::MouseButton button : {Qt::RightButton, Qt::MiddleButton}) {
    QTest::mousePress(probe, button, {}, QPoint(10, 10));
    QTest::mouseRelease(probe, button, {}, QPoint(10, 10));
    QTest::mousePress(held, button, {}, QPoint(10, 10));
    EXPECT_FALSE(held->pressed());
    QTest::mouseRelease(held, button, {}, QPoint(10, 10));
  }
  std::erase_if(log, [](const std::string& entry) { return entry.rfind("bridge", 0) != 0; });
  EXPECT_TRUE(log.empty());
  EXPECT_EQ(heldReports, 2);
}

TEST(ApplyIf, TransformsOnceOnlyWhenTheConditionHolds) {
  int calls = 0;
  auto twice = [&](int v) {
    ++calls;
    return v * 2;
  };
  // When the condition is false, the value comes back unchanged and the transform is never called.
  EXPECT_EQ(applyIf(21, false, twice), 21);
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(applyIf(21, true, twice), 42);
  EXPECT_EQ(calls, 1);
}

}  // namespace
}  // namespace hv::kit
