// Renders the applications row with its windows strip, and the strip's cards and tiles, light and dark,
// into PNG files for a person to look at.
//   QT_QPA_PLATFORM=offscreen panel_apps_gallery [output folder]     (default: out/apps-gallery in the
//   repository)

#include <QApplication>
#include <QDir>
#include <QLinearGradient>
#include <QPainter>
#include <QTest>

#include <cstdio>
#include <functional>

#include "model/Models.h"
#include "panel/ActiveApps.h"
#include "panel/ApplicationCard.h"
#include "panel/InfoPopover.h"
#include "panel/ScreenEnvironment.h"
#include "panel/WindowCard.h"
#include "panel/WindowsPanelView.h"
#include "platform/fake/FakePlatform.h"
#include "uikit/Environment.h"

namespace hv {
namespace {

// Alternates Qt event processing with 10 ms steps of the fake main queue, so throttled model
// values reach the views (400 ms is 40 steps). The final real `qWait` lets real timers such as the
// strip's fade-in run.
void settle(fake::FakePlatform& fake, int ms = 400) {
  for (int step = 0; step < ms; step += 10) {
    QApplication::processEvents();
    fake.mainQueue.advance(Duration{10});
  }
  QApplication::processEvents();
  QTest::qWait(150);
}

// Draws a vertical gradient from `top` to `bottom`, a translucent dark band 14 px high across the
// top and a centred white label.
QImage preview(QColor top, QColor bottom, QSize size) {
  QImage image(size, QImage::Format_ARGB32_Premultiplied);
  QPainter painter(&image);
  QLinearGradient gradient(0, 0, 0, size.height());
  gradient.setColorAt(0, top);
  gradient.setColorAt(1, bottom);
  painter.fillRect(image.rect(), gradient);
  painter.fillRect(QRect(0, 0, size.width(), 14), QColor(0, 0, 0, 60));
  painter.setPen(Qt::white);
  painter.drawText(image.rect(), Qt::AlignCenter, QStringLiteral("preview"));
  return image;
}

// The launch date is 1000 − pid seconds past the default date, so a higher pid is newer.
RunningApplicationPtr application(Pid pid, const std::string& name, std::optional<std::string> badge = {}) {
  auto a = std::make_shared<RunningApplication>();
  a->app.processIdentifier = pid;
  a->app.localizedName = name;
  a->lastLaunchDate = Date{} + std::chrono::seconds(1000 - pid);
  a->badge = std::move(badge);
  return a;
}

RunningWindow window(Pid owner, WindowNumber number, std::string title, std::optional<QImage> image) {
  RunningWindow w;
  w.owner = owner;
  w.windowNumber = number;
  w.title = std::move(title);
  w.image = std::move(image);
  return w;
}

// A screen's root view with a panel-like card holding the row; the row's strip shows above it, with the
// active application's `activeWindows` windows and the one at `selectedWindow` selected (else the first).
void shootRow(const QString& folder, const QString& name, kit::ColorScheme scheme, const Screen& screen,
              int applicationCount, int activeIndex, HorizontalAlignment direction, bool onlyWindows,
              int activeWindows = 3, std::optional<int> selectedWindow = std::nullopt) {
  // Each shot has its own fake platform and freshly reset models, so shots share no state; the
  // screen list holds only the given screen.
  fake::FakePlatform fake;
  fake.screens.list = {screen};
  Models::resetShared();
  SwitcherModel& model = Models::shared().switcherModel;
  std::vector<RunningApplicationPtr> apps;
  std::vector<RunningWindow> windows;
  std::map<WindowNumber, WindowAXUI> elements;
  for (int i = 0; i < applicationCount; ++i) {
    // Application 1 gets an empty-string badge, which still shows the red dot.
    apps.push_back(application(100 + i, "app" + std::to_string(i),
                               i == 1 ? std::optional<std::string>("") : std::nullopt));
    // The active application gets `activeWindows` windows; the others get i % 3, that is 0, 1 or
    // 2.
    const int count = i == activeIndex ? activeWindows : i % 3;
    for (int j = 0; j < count; ++j) {
      const WindowNumber number = static_cast<WindowNumber>(1000 + 10 * i + j);
      // Window j = 1 gets a 10000-character title and no accessibility element, j = 2 gets no
      // picture, and the rest get markup-like titles. Pictures are 320×200 for j = 0 and 150×200
      // otherwise.
      const bool withPreview = j != 2;
      windows.push_back(window(
          100 + i, number, j == 1 ? std::string(10000, 'W') : "Window <b>" + std::to_string(j) + "</b> & co",
          withPreview ? std::optional<QImage>(preview(QColor::fromHsv((30 * j + 180) % 360, 120, 220),
                                                      QColor::fromHsv((30 * j + 200) % 360, 160, 120),
                                                      j == 0 ? QSize(320, 200) : QSize(150, 200)))
                      : std::nullopt));
      // Windows left out of this map have no accessibility element, which makes their cards show
      // as disabled.
      if (j != 1)
        elements[number] = WindowAXUI{.windowId = number, .bundleIdentifier = "x", .owner = 100 + i};
    }
  }
  model.applications = apps;
  model.windows = windows;
  model.windowsAXUI = elements;
  model.switchWindowDirection = direction;
  model.switchOnlyWindows = onlyWindows;
  model.visible = true;
  // Set before any view exists, so the row is built with these values in place.
  model.canHover = true;

  QWidget top;
  top.resize(static_cast<int>(screen.frame.width()), 600);
  auto* root = new QWidget(&top);
  root->setGeometry(top.rect());
  // Screen and colour scheme are set on the root, which the row and the strip (a child of the
  // root) sit under.
  setEnvironmentScreen(*root, screen);
  kit::setEnvironmentColorScheme(*root, scheme);
  const bool light = scheme == kit::ColorScheme::Light;
  root->setAutoFillBackground(true);
  QPalette palette = root->palette();
  palette.setColor(QPalette::Window, light ? QColor("#C9D3DE") : QColor("#2A2F36"));
  root->setPalette(palette);
  auto* card = new QWidget(root);
  card->setAutoFillBackground(true);
  palette.setColor(QPalette::Window, light ? QColor("#E4E6E9") : QColor("#3A3A3C"));
  card->setPalette(palette);
  // Created inside the card; its window strip is placed in the root view, above the card.
  auto* row = new ActiveApps(card);
  top.show();
  // If the window never becomes exposed, this shot is skipped without saving.
  if (!QTest::qWaitForWindowExposed(&top)) return;
  // Lets the row lay out from the model before its size hint is read.
  settle(fake, 50);
  const QSize rowSize = row->sizeHint();
  // Centres the card horizontally, 20 px wider than the row on each side, with the row at (20, 27)
  // inside it.
  card->setGeometry((top.width() - rowSize.width() - 40) / 2, 330, rowSize.width() + 40, 250);
  row->move(20, 27);
  model.setActiveApplication(apps[static_cast<std::size_t>(activeIndex)]);
  // Selecting an application brings up its strip; the longer settle covers the throttle and the
  // fade-in.
  settle(fake);
  if (selectedWindow) {
    const Pid owner = apps[static_cast<std::size_t>(activeIndex)]->app.processIdentifier;
    int seen = 0;
    // `seen` counts only the active application's windows, in list order, so `selectedWindow` 6
    // picks that application's seventh window.
    for (const RunningWindow& w : windows)
      if (w.owner == owner && seen++ == *selectedWindow) model.setActiveWindow(w);
  } else if (onlyWindows) {
    // With only-windows on and no window chosen, the close-windows tile is shown as active.
    model.closeWindowsActive = true;
  }
  settle(fake, 50);
  const QString path = folder + "/" + name + (light ? "-light.png" : "-dark.png");
  top.grab().save(path);
  std::printf("%s\n", qPrintable(path));
}

// Draws six window-card variants in a row at y = 10, then the close tile, the to-applications tile
// and two application cards at y = 180 to 190.
void shootCards(const QString& folder, kit::ColorScheme scheme) {
  fake::FakePlatform fake;
  Models::resetShared();
  QWidget top;
  top.resize(1120, 400);
  kit::setEnvironmentColorScheme(top, scheme);
  top.setAutoFillBackground(true);
  QPalette palette = top.palette();
  const bool light = scheme == kit::ColorScheme::Light;
  palette.setColor(QPalette::Window, light ? QColor("#E4E6E9") : QColor("#3A3A3C"));
  top.setPalette(palette);
  int x = 10;
  // Moves each widget to the current x and advances x by its width plus a 10 px gap.
  auto place = [&](QWidget* w, int y) {
    w->move(x, y);
    x += w->width() + 10;
  };
  const QImage wide = preview(QColor("#5B8DEF"), QColor("#1D3C78"), QSize(320, 200));
  struct Variant {
    RunningWindow window;
    bool active, disabled;
  };
  for (const Variant& v :
       std::vector<Variant>{{window(1, 1, "Enabled", wide), false, false},
                            {window(1, 2, "Active card", wide), true, false},
                            {window(1, 3, "Disabled with a preview", wide), false, true},
                            {window(1, 4, "No preview", std::nullopt), false, true},
                            {window(1, 5, std::string(300, 'L'), std::nullopt), false, false},
                            {window(1, 6, "", std::nullopt), false, false}}) {
    auto* card = new WindowCard(&top);
    card->setWindow(v.window, v.active, v.disabled);
    place(card, 10);
  }
  // Starts the second line back at the left edge.
  x = 10;
  auto* close = new CancelView(&top);
  place(close, 180);
  auto* closeActive = new CancelView(&top);
  closeActive->setActive(true);
  place(closeActive, 180);
  auto* toApps = new ToApplicationView(&top);
  place(toApps, 190);
  auto* badge = new ApplicationCard(application(7, "x", std::string("")), &top);
  // Fourth argument is the scale: 1 here, 0.6 for the next card.
  badge->setState(true, BadgeVisible::Auto, 3, 1);
  place(badge, 180);
  auto* small = new ApplicationCard(application(8, "y"), &top);
  small->setState(false, BadgeVisible::Visible, 1, 0.6);
  place(small, 180);
  top.show();
  if (!QTest::qWaitForWindowExposed(&top)) return;
  // The third window card made, the disabled one with a picture, in creation order.
  auto* disabled = top.findChildren<WindowCard*>()[2];
  // Opens the information popover on that card, so it appears in the picture.
  new InfoPopover(*disabled->infoButton());
  QApplication::processEvents();
  const QString path = folder + (light ? "/cards-light.png" : "/cards-dark.png");
  top.grab().save(path);
  std::printf("%s\n", qPrintable(path));
}

}  // namespace
}  // namespace hv

int main(int argc, char** argv) {
  // Uses the offscreen platform unless the caller chose one.
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  const QString folder =
      argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(HV_SOURCE_DIR "/out/apps-gallery");
  // Creates the output folder, with any missing parents.
  QDir().mkpath(folder);
  using hv::HorizontalAlignment;
  const hv::Screen wide{1, hv::DisplayNumber{1}, QRectF(0, 0, 1440, 900), QRectF(0, 25, 1440, 875)};
  const hv::Screen narrow{2, hv::DisplayNumber{2}, QRectF(0, 0, 1000, 800), QRectF(0, 0, 1000, 800)};
  for (auto scheme : {hv::kit::ColorScheme::Light, hv::kit::ColorScheme::Dark}) {
    hv::shootRow(folder, "row-centre", scheme, wide, 5, 2, HorizontalAlignment::trailing, false);
    hv::shootRow(folder, "row-leading", scheme, wide, 5, 0, HorizontalAlignment::leading, false);
    // Ten applications on the 1000-wide screen shrink the cards to 822/1320.
    hv::shootRow(folder, "row-trailing-scaled", scheme, narrow, 10, 8, HorizontalAlignment::trailing, false);
    hv::shootRow(folder, "row-only-windows", scheme, wide, 5, 4, HorizontalAlignment::trailing, true);
    // Wider than its screen: the strip scrolls to the selected window.
    hv::shootRow(folder, "strip-too-wide-start", scheme, narrow, 4, 1, HorizontalAlignment::trailing, false,
                 12);
    hv::shootRow(folder, "strip-too-wide-middle", scheme, narrow, 4, 1, HorizontalAlignment::trailing, false,
                 12, 6);
    hv::shootRow(folder, "strip-too-wide-end", scheme, narrow, 4, 1, HorizontalAlignment::trailing, false, 12,
                 11);
    hv::shootCards(folder, scheme);
  }
  return 0;
}
