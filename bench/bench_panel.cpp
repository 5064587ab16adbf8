// The panels' build on the main thread, on the fake desktop (offscreen): what the program does for each
// screen at a showing once the model holds the applications, windows and bookmarks.
//
//   BM_BuildTwoPanels/<windows>   two screens (1440x900 and 1920x1080), 48 bookmarks of every kind,
//                                 <windows> windows in applications of ten windows each, the first
//                                 application selected: each panel window made, laid out, shown and
//                                 drawn once, without a compositor (the panels opaque, cut to what they
//                                 draw)
//   BM_BuildTwoPanelsUnderACompositor/<windows>   the same under a compositor that blurs nothing: the
//                                 panels translucent over the whole screen, with the card's shadow
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>

#include <cstdio>
#include <memory>

#include "model/Models.h"
#include "panel/SearchWindow.h"
#include "platform/fake/FakePlatform.h"

namespace {

using namespace hv;

const Screen kScreens[] = {
    {1, DisplayNumber{1}, QRectF(0, 0, 1440, 900), QRectF(0, 25, 1440, 875)},
    {2, DisplayNumber{2}, QRectF(1440, 0, 1920, 1080), QRectF(1440, 0, 1920, 1080)},
};
constexpr int kWindowsPerApplication = 10;

std::vector<BookmarkPtr> bookmarks() {
  std::vector<BookmarkPtr> list;
  for (int i = 0; i < 48; ++i) {
    const std::string n = std::to_string(i);
    switch (i % 4) {
      case 0:
        list.push_back(Bookmark::make(BookmarkType::LinkType, "Link " + n, "https://example.org/" + n, "L",
                                      Color{0.2, 0.4, 0.9, 1}));
        break;
      case 1:
        list.push_back(Bookmark::make(
            BookmarkType::ApplicaionType, "App " + n,
            QUrl::fromLocalFile("/usr/share/applications/app" + QString::number(i) + ".desktop")));
        break;
      case 2:
        list.push_back(Bookmark::make(BookmarkType::FileType, "File " + n,
                                      QUrl::fromLocalFile("/tmp/file" + QString::number(i) + ".txt")));
        break;
      default:
        list.push_back(Bookmark::make(Bookmark::newUid(), BookmarkType::FolderType, "Folder " + n,
                                      QUrl::fromLocalFile("/tmp"), std::string("F")));
    }
  }
  return list;
}

// Applications of ten windows each, with previews of 200 x 125.
void fill(SwitcherModel& model, int windows) {
  std::vector<RunningApplicationPtr> applications;
  std::vector<RunningWindow> list;
  QImage preview(200, 125, QImage::Format_ARGB32_Premultiplied);
  preview.fill(Qt::darkCyan);
  for (int i = 0; i < windows; ++i) {
    const Pid pid = 1000 + i / kWindowsPerApplication;
    if (i % kWindowsPerApplication == 0) {
      auto app = std::make_shared<RunningApplication>();
      app->app.processIdentifier = pid;
      app->app.localizedName = "Application " + std::to_string(pid);
      app->app.bundleIdentifier = "app" + std::to_string(pid);
      applications.push_back(app);
    }
    list.push_back(
        {QUuid::createUuid(), WindowNumber(i + 1), "Window " + std::to_string(i), preview, pid, 1});
  }
  model.applications = applications;
  model.windows = list;
  model.activeApp = applications.front();
}

void buildTwoPanels(benchmark::State& state, bool compositing) {
  fake::FakePlatform platform;
  platform.compositor.running = compositing;
  Models::resetShared();
  SwitcherModel& model = Models::shared().switcherModel;
  model.bookmarks = bookmarks();
  fill(model, int(state.range(0)));
  model.visible = true;
  model.canHover = true;
  for (auto _ : state) {
    std::vector<std::unique_ptr<SearchWindow>> panels;
    for (const Screen& screen : kScreens) {
      auto panel = std::make_unique<SearchWindow>(screen);
      panel->setFrame(screen.frame, true);
      panel->orderFrontRegardless();
      panel->grab(QRect(0, 0, 1, 1));  // laid out and polished (drawing itself is the backing store's)
      panels.push_back(std::move(panel));
    }
    QApplication::processEvents();  // shown and drawn
    state.PauseTiming();
    panels.clear();
    QApplication::processEvents();
    state.ResumeTiming();
  }
  Models::resetShared();
}

void BM_BuildTwoPanels(benchmark::State& state) {
  buildTwoPanels(state, false);
}

void BM_BuildTwoPanelsUnderACompositor(benchmark::State& state) {
  buildTwoPanels(state, true);
}

BENCHMARK(BM_BuildTwoPanels)->Arg(100)->Arg(500)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BuildTwoPanelsUnderACompositor)->Arg(100)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  // The offscreen platform says for every panel that it cannot raise it, grab the mouse or set a mask,
  // which the program's X11 platform does without a word: those lines are not part of a panel's build.
  qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString& message) {
    if (!message.startsWith(QLatin1String("This plugin does not support")))
      std::fprintf(stderr, "%s\n", qPrintable(message));
  });
  QApplication application(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
