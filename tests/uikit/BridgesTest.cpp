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
  explicit Probe(std::vector<std::string>& log) : log_(log) {
    setMinimumSize(100, 60);
    setMouseTracking(true);
  }

 protected:
  void mousePressEvent(QMouseEvent*) override { log_.push_back("probe down"); }
  void mouseReleaseEvent(QMouseEvent*) override { log_.push_back("probe up"); }

 private:
  std::vector<std::string>& log_;
};

class BridgesTest : public WidgetTest {
 protected:
  // Press, move and release over the probe; returns which of the three were reported.
  std::vector<std::string> reportsFor(OrquellHitTesttCall call) {
    std::vector<std::string> reports;
    std::vector<std::string> ignored;
    auto* probe = new Probe(ignored);
    auto* bridge = onHitTest(probe, call, [&](QPoint point, QWidget* hit) {
      reports.push_back(hit == probe ? "probe" : "other");
      EXPECT_EQ(point, QPoint(20, 20));
    });
    layout->addWidget(bridge);
    show();
    QTest::mousePress(probe, Qt::LeftButton, {}, QPoint(20, 20));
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
  EXPECT_EQ(log, (std::vector<std::string>{"bridge down", "probe down", "bridge up", "probe up"}));

  // New content, same callbacks.
  log.clear();
  auto* replacement = new Probe(log);
  bridge->setContent(replacement);
  settle();
  QTest::mouseClick(replacement, Qt::LeftButton, {}, QPoint(10, 10));
  EXPECT_EQ(log, (std::vector<std::string>{"bridge down", "probe down", "bridge up", "probe up"}));
}

TEST(ApplyIf, TransformsOnceOnlyWhenTheConditionHolds) {
  int calls = 0;
  auto twice = [&](int v) {
    ++calls;
    return v * 2;
  };
  EXPECT_EQ(applyIf(21, false, twice), 21);
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(applyIf(21, true, twice), 42);
  EXPECT_EQ(calls, 1);
}

}  // namespace
}  // namespace hv::kit
