// Renders the whole switcher panel of one 1440 x 900 screen in its states, light and dark, under a
// compositor that blurs, one that does not and none, into PNG files for a person to look at.
//   QT_QPA_PLATFORM=offscreen panel_gallery [output folder]     (default: out/panel-gallery in the
//   repository)

#include <QApplication>
#include <QCursor>
#include <QDir>
#include <QLinearGradient>
#include <QPainter>
#include <QSlider>
#include <QTest>

#include <cstdio>
#include <functional>
#include <tuple>

#include "model/Models.h"
#include "panel/BookmarkCard.h"
#include "panel/BookmarksCountSettings.h"
#include "panel/BookmarksGrid.h"
#include "panel/IconButton.h"
#include "panel/SearchWindow.h"
#include "panel/SwitcherPanelView.h"
#include "panel/SwitcherView.h"
#include "platform/fake/FakePlatform.h"
#include "uikit/Environment.h"

namespace hv {
namespace {

const Screen kScreen{1, DisplayNumber{1}, QRectF(0, 0, 1440, 900), QRectF(0, 25, 1440, 875)};

void settle() {
  for (int i = 0; i < 5; ++i) QApplication::processEvents();
}

std::vector<BookmarkPtr> sampleBookmarks(int count) {
  std::vector<BookmarkPtr> list;
  const Color colours[] = {
      {0.20, 0.47, 0.96, 1}, {0.93, 0.33, 0.31, 1}, {0.18, 0.64, 0.35, 1}, {0.55, 0.36, 0.85, 1}};
  for (int i = 0; i < count; ++i) {
    switch (i % 5) {
      case 0:
        list.push_back(Bookmark::make(BookmarkType::ApplicaionType, "Terminal " + std::to_string(i),
                                      QUrl::fromLocalFile("/usr/share/applications/xterm.desktop")));
        break;
      case 1:
        list.push_back(
            Bookmark::make(BookmarkType::FileType, "Report.pdf", QUrl::fromLocalFile("/tmp/report.pdf")));
        break;
      case 2:
        list.push_back(Bookmark::make(BookmarkType::LinkType, "Mail", std::string("https://example.org"),
                                      std::string("Ma"), colours[(i / 5) % 4]));
        break;
      case 3:
        list.push_back(Bookmark::make(Bookmark::newUid(), BookmarkType::FolderType,
                                      "Projects <b>&amp;</b> drafts", QUrl::fromLocalFile("/tmp"),
                                      std::string("Pr")));
        break;
      default:
        list.push_back(Bookmark::make(BookmarkType::LinkType, "A link without colour",
                                      std::string("https://example.org"), std::string("Li"), std::nullopt));
        break;
    }
  }
  return list;
}

// The screen: the desktop and the panel's window at its place on it; without a compositor only what the
// window's shape covers is drawn.
QImage shoot(SearchWindow& window) {
  settle();
  const QRect screen = window.screen()->frame.toAlignedRect();
  QImage image(screen.size(), QImage::Format_ARGB32_Premultiplied);
  QPainter painter(&image);
  QLinearGradient desktop(0, 0, 0, image.height());
  desktop.setColorAt(0, QColor("#5B7FA6"));
  desktop.setColorAt(1, QColor("#C9A27C"));
  painter.fillRect(image.rect(), desktop);
  const QImage panel = window.grab().toImage();
  const QPoint at = window.pos() - screen.topLeft();
  if (!window.compositing()) painter.setClipRegion(window.mask().translated(at));
  painter.drawImage(at, panel);
  return image;
}

RunningApplicationPtr application(Pid pid, int launched) {
  auto a = std::make_shared<RunningApplication>();
  a->app.processIdentifier = pid;
  a->app.localizedName = "app " + std::to_string(pid);
  a->lastLaunchDate = Date{} + std::chrono::seconds(launched);
  return a;
}

RunningWindow window(WindowNumber number, Pid owner, int name) {
  RunningWindow w;
  w.windowNumber = number;
  w.owner = owner;
  w.title = "Window " + std::to_string(name);
  return w;
}

// The applications and windows in the model, the application `active` and its first window selected,
// and time for the windows' bubble to show.
void showWindows(fake::FakePlatform& fake, const std::vector<RunningApplicationPtr>& applications,
                 const std::vector<RunningWindow>& windows, std::size_t active) {
  auto& model = Models::shared().switcherModel;
  const RunningApplicationPtr selected = applications[active];
  model.applications = applications;
  model.windows = windows;
  model.setActiveApplication(selected);
  for (const RunningWindow& w : windows) {
    if (w.owner != selected->app.processIdentifier) continue;
    model.setActiveWindow(w);
    break;
  }
  for (int i = 0; i < 20; ++i) {
    fake.mainQueue.advance(Duration{10});
    settle();
  }
  QTest::qWait(300);
}

// Two applications, the second with three windows of the same preview, its first window selected: the
// bubble the column editor must leave in place.
void showThreeWindows(fake::FakePlatform& fake) {
  QImage preview(200, 125, QImage::Format_ARGB32_Premultiplied);
  preview.fill(QColor("#3C8D93"));
  std::vector<RunningWindow> windows;
  for (WindowNumber n : {1, 2, 3}) {
    windows.push_back(window(n, 12, int(n)));
    windows.back().image = preview;
  }
  showWindows(fake, {application(11, 11), application(12, 12)}, windows, 1);
}

struct State {
  const char* name;
  int bookmarks;
  std::function<void(SearchWindow&, fake::FakePlatform&)> prepare;
};

}  // namespace
}  // namespace hv

int main(int argc, char** argv) {
  using namespace hv;
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  QApplication::setStyle("Fusion");
  const QString folder =
      argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(HV_SOURCE_DIR "/out/panel-gallery");
  QDir().mkpath(folder);

  const std::vector<State> states = {
      {"empty", 0, {}},
      {"bookmarks", 9,
       [](SearchWindow&, fake::FakePlatform&) {
         auto& model = Models::shared().switcherModel;
         model.setActiveBookmark(model.bookmarks()[2], SetBookmarkType::Hover);
       }},
      {"48-bookmarks", 48, {}},
      {"windows", 9,
       [](SearchWindow&, fake::FakePlatform& fake) {
         // Three applications, the second with two windows, one of them selected: the bubble over the card.
         std::vector<RunningApplicationPtr> applications;
         for (Pid pid : {11, 12, 13}) applications.push_back(application(pid, pid));
         std::vector<RunningWindow> windows;
         for (WindowNumber n : {1, 2}) windows.push_back(window(n, 12, n));
         showWindows(fake, applications, windows, 1);
       }},
      {"full", 48,
       [](SearchWindow&, fake::FakePlatform& fake) {
         // Ten applications of ten windows each (one with a launcher badge), the first one's windows
         // in the bubble with their previews, and a full grid.
         std::vector<RunningApplicationPtr> applications;
         std::vector<RunningWindow> windows;
         QImage preview(200, 125, QImage::Format_ARGB32_Premultiplied);
         preview.fill(QColor("#3C8D93"));
         for (int i = 0; i < 100; ++i) {
           const Pid pid = 20 + i / 10;
           if (i % 10 == 0) applications.push_back(application(pid, 100 - pid));
           windows.push_back(window(WindowNumber(i + 1), pid, i));
           windows.back().image = preview;
         }
         applications[2]->badge = "3";
         showWindows(fake, applications, windows, 0);
       }},
      {"toolbar", 9,
       [](SearchWindow& window, fake::FakePlatform& fake) {
         auto& model = Models::shared().switcherModel;
         model.setActiveBookmark(model.bookmarks()[1], SetBookmarkType::Hover);
         settle();
         BookmarkCard* card = window.root()->panel()->grid()->cards()[1];
         const QPoint at = card->mapTo(&window, QPoint(50, 60));
         // The pointer is on the panel: a window without a compositor holds it only beside the panels.
         QCursor::setPos(window.mapToGlobal(at));
         settle();
         QTest::mouseMove(window.windowHandle(), at);
         QTest::mouseMove(window.windowHandle(), at + QPoint(1, 0));
         fake.mainQueue.advance(BookmarkCard::kToolbarDelay);
         QTest::qWait(400);
         QTest::mouseMove(window.windowHandle(),
                          card->mapTo(&window, card->deleteButton()->geometry().center()));
       }},
      {"column-editor", 10,
       [](SearchWindow& window, fake::FakePlatform& fake) {
         showThreeWindows(fake);
         Models::shared().switcherModel.mode = SwitcherMode::EditHorizontalQuantity;
         settle();
         auto& editor = window.root()->editor()->viewModel();
         editor.setKnobHeld(true);
         editor.setRange(7);
         window.root()->editor()->slider()->setValue(7);
       }},
      {"column-editor-empty", 0,
       [](SearchWindow&, fake::FakePlatform& fake) {
         showThreeWindows(fake);
         Models::shared().switcherModel.mode = SwitcherMode::EditHorizontalQuantity;
       }},
  };

  int failures = 0;
  for (const State& state : states) {
    for (bool dark : {false, true}) {
      // A compositor that blurs behind the panel (the material's light tint), one that does not (the
      // material nearly opaque), none (opaque, the window cut to what it draws).
      for (const auto& [compositing, blur, suffix] :
           {std::tuple{true, true, "-blur"}, std::tuple{true, false, ""},
            std::tuple{false, false, "-no-compositor"}}) {
        fake::FakePlatform fake;
        fake.screens.list = {kScreen};
        fake.compositor.running = compositing;
        fake.compositor.blur = blur;
        Models::resetShared();
        Models::shared().switcherModel.bookmarks = sampleBookmarks(state.bookmarks);
        {
          SearchWindow window(kScreen);
          kit::setEnvironmentColorScheme(window, dark ? kit::ColorScheme::Dark : kit::ColorScheme::Light);
          window.setFrame(kScreen.frame, true);
          window.orderFrontRegardless();
          auto& model = Models::shared().switcherModel;
          model.visible = true;
          model.canHover = true;
          settle();
          if (state.prepare) state.prepare(window, fake);
          const QString file =
              QStringLiteral("%1/%2-%3%4.png").arg(folder, state.name, dark ? "dark" : "light", suffix);
          if (!shoot(window).save(file)) {
            std::fprintf(stderr, "panel_gallery: could not write %s\n", qPrintable(file));
            ++failures;
          }
          window.close();
        }
        Models::resetShared();
      }
    }
  }
  return failures == 0 ? 0 : 1;
}
