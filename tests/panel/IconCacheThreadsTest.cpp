// The icon cache on the real queues: look-ups on the pool's threads, their pictures handed to the main
// thread. Built and run under ThreadSanitizer too (scripts/test), so that a picture read before it was
// wholly written shows.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>

#include <cstdlib>

#include "panel/IconCache.h"
#include "platform/DesktopIcons.h"
#include "platform/fake/FakePlatform.h"
#include "platform/qt/QtMainQueue.h"

namespace hv {
namespace {

int argc = 1;
char name[] = "icon-threads";
char* argv[] = {name, nullptr};

// Each process's icon is a square of its own colour, drawn on whichever thread asks.
class ColourIcons : public DesktopIcons {
 public:
  static QColor colourOf(Pid pid) { return QColor::fromHsv(int(pid * 7 % 360), 200, 200); }
  std::optional<QImage> applicationIcon(const RunningApplicationInfo& application, int size) const override {
    QImage icon(size, size, QImage::Format_ARGB32_Premultiplied);
    icon.fill(colourOf(application.processIdentifier));
    return icon;
  }
  std::optional<QImage> entryIcon(const QString&, int) const override { return std::nullopt; }
};

TEST(IconCacheThreads, EveryLookUpArrivesWholeOnTheMainThread) {
  QApplication application(argc, argv);
  fake::FakePlatform fake;
  QtMainQueue main;
  QtBackgroundQueue background;
  Platform threaded{main,
                    background,
                    fake.defaults,
                    fake.application,
                    fake.analytics,
                    fake.workspace,
                    fake.screens,
                    fake.panels,
                    fake.keys,
                    fake.modifiers,
                    fake.windowServer,
                    fake.accessibility,
                    fake.launchAtLogin};
  Platform::install(&threaded);
  ColourIcons icons;
  DesktopIcons::install(&icons);

  constexpr Pid kApplications = 60;
  const auto running = [](Pid pid) {
    RunningApplication app;
    app.app.processIdentifier = pid;
    return app;
  };
  // Scaling a plain square may change its colour by a step of rounding, never more.
  const auto shows = [](const QPixmap& icon, const QColor& colour) {
    const QColor centre = icon.toImage().pixelColor(icon.width() / 2, icon.height() / 2);
    return std::abs(centre.red() - colour.red()) <= 2 && std::abs(centre.green() - colour.green()) <= 2 &&
           std::abs(centre.blue() - colour.blue()) <= 2;
  };
  {
    IconCache cache;
    std::vector<RunningApplicationPtr> list;
    for (Pid pid = 1; pid <= kApplications; ++pid)
      list.push_back(std::make_shared<RunningApplication>(running(pid)));
    cache.setApplications(list);
    const auto arrived = [&] {
      for (Pid pid = 1; pid <= kApplications; ++pid) {
        if (!shows(cache.applicationIcon(running(pid), 32), ColourIcons::colourOf(pid))) return false;
      }
      return true;
    };
    EXPECT_TRUE(QTest::qWaitFor(arrived, 20000));
    // Asked again while more look-ups run, then dropped with some still running.
    for (Pid pid = kApplications + 1; pid <= 2 * kApplications; ++pid)
      cache.applicationIcon(running(pid), 32);
  }
  background.finish();
  DesktopIcons::install(&fake.icons);
  Platform::install(&fake.platform());
}

}  // namespace
}  // namespace hv
