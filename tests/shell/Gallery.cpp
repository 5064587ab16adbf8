// Renders the tray menu (light and dark), and every onboarding step, help popover and "How to fix" dialog
// on a light and a dark desktop, into PNG files for a person to look at:
//   QT_QPA_PLATFORM=offscreen shell_gallery [output folder]   (default: out/gallery/shell)
#include <QApplication>
#include <QDir>
#include <QPainter>
#include <QPalette>

#include <cstdio>

#include "model/Models.h"
#include "platform/fake/FakePlatform.h"
#include "shell/IntroView.h"
#include "shell/Permissions.h"
#include "shell/PermissionsCarousel.h"
#include "shell/StatusBar.h"
#include "tests/uikit/GalleryLook.h"
#include "uikit/Images.h"
#include "uikit/OrquellButton.h"

namespace hv {
namespace {

using gallery::darkPalette;
using gallery::settle;

// What the program says where it runs from its build folder.
const QString kBuildFolder = QStringLiteral(
    "This copy runs from its build folder, so it cannot start at login. Install Halverdine to turn this on.");

// A feed that never answers: the menu has its update item, and the gallery says what it shows.
class QuietFeed : public FeedFetcher {
 public:
  // The callback is never called, so the menu's update item appears only through the updateFound
  // sent directly below.
  void fetch(std::function<void(Result)>) override {}
};

void save(const QImage& image, const QString& folder, const QString& name) {
  const QString path = folder + "/" + name + ".png";
  // A failed write is reported on stderr but does not stop the run, so the remaining images are
  // still written.
  if (!image.save(path)) std::fprintf(stderr, "shell_gallery: cannot write %s\n", qUtf8Printable(path));
}

void saveMenu(StatusBar& bar, const QString& folder, const QString& name) {
  QMenu* menu = bar.mainMenu();
  // The menu is shown and settled before grab captures it. Hiding it afterwards lets the next call
  // pop it up again.
  menu->popup(QPoint(0, 0));
  settle();
  save(menu->grab().toImage(), folder, name);
  menu->hide();
}

int run(const QString& folder) {
  QDir().mkpath(folder);
  fake::FakePlatform fake;
  fake.launchAtLogin.enabled = true;
  Updater updater(QStringLiteral("1.0"), std::make_unique<QuietFeed>());
  {
    // The block ends this StatusBar before the onboarding loop, while fake and updater, declared
    // outside it, live on.
    StatusBar bar(fake.platform(), updater, QStringLiteral("https://halverdine.example/"));
    bar.buildMenu();
    saveMenu(bar, folder, "menu");
    // Sending updateFound directly gives the menu its update item without any answer from the
    // feed.
    updater.updateFound.send({QStringLiteral("2.0"), QUrl(QStringLiteral("https://halverdine.example/2.0"))});
    saveMenu(bar, folder, "menu-update");
    fake.appearance.setDark(true);
    saveMenu(bar, folder, "menu-update-dark");
    fake.appearance.setDark(false);
    fake.launchAtLogin.unavailable = kBuildFolder;
    fake.launchAtLogin.enabled = false;
    // The menu is built again after the launch-at-login state changes, so this capture shows the
    // build-folder state. The dark capture above needed only the appearance switch.
    bar.buildMenu();
    saveMenu(bar, folder, "menu-update-build-folder");
    // The build-folder note is cleared again so it does not carry over to later captures.
    fake.launchAtLogin.unavailable.clear();
    for (const QString& icon :
         {QStringLiteral("tray-logo"), QStringLiteral("tray-logo-notification"),
          QStringLiteral("tray-logo@dark"), QStringLiteral("tray-logo-notification@dark")}) {
      // Each tray icon is drawn at 22 by 22, centred in a 48 by 48 tile ((48 − 22) / 2 = 13). The
      // tile's background is dark for "@dark" names and light for the others.
      QImage tile(48, 48, QImage::Format_ARGB32);
      tile.fill(icon.endsWith("@dark") ? QColor("#2B2B2B") : QColor("#ECECEC"));
      QPainter painter(&tile);
      painter.drawPixmap(13, 13, kit::image(QStringLiteral("shell/") + icon, QSizeF(22, 22)));
      painter.end();
      save(tile, folder, icon);
    }
  }

  // startsAtLogin and buildFolder have defaults, so only the last-step states need to give them.
  struct State {
    const char* name;
    int step;
    bool trusted;
    bool capture;
    bool startsAtLogin = true;
    bool buildFolder = false;
  };
  // Each state's name becomes part of its file name, after "onboarding-" and before any "-dark".
  const State states[] = {{"step0", 0, true, true},
                          {"step0-missing", 0, false, true},
                          {"step1", 1, true, true},
                          {"step2", 2, true, true},
                          {"step2-capture-missing", 2, true, false},
                          {"step2-both-missing", 2, false, false},
                          {"step3", 3, true, true},
                          {"step4", 4, true, true},
                          {"step4-off", 4, true, true, false},
                          {"step4-build-folder", 4, true, true, false, true}};
  // The onboarding draws light on a dark desktop too; the dialog of a failed check follows the desktop.
  for (const bool dark : {false, true}) {
    // The application palette and the fake desktop appearance are switched together for each pass.
    QApplication::setPalette(dark ? darkPalette() : QPalette());
    fake.appearance.setDark(dark);
    const QString scheme = dark ? QStringLiteral("-dark") : QString();
    for (const State& s : states) {
      fake.accessibility.trusted = s.trusted;
      fake.accessibility.captureAllowed = s.capture;
      fake.launchAtLogin.enabled = s.startsAtLogin;
      fake.launchAtLogin.unavailable = s.buildFolder ? kBuildFolder : QString();
      // A fresh view is built for each state, so no state's step, popover or dialog carries over
      // into the next.
      IntroView view;
      view.setCurrentStep(s.step);
      view.setFocus();  // as its window opens: no control focused
      view.show();
      settle();
      save(view.grab().toImage(), folder, QStringLiteral("onboarding-") + s.name + scheme);
      // Only "step2-both-missing" meets this condition, so the popovers and the fix dialog are
      // captured once per scheme.
      if (s.step == 2 && !s.trusted) {
        for (auto* item : view.carousel()->findChildren<PermissionsCarouselItem*>()) {
          QWidget* popover = item->showHelp();
          settle();
          save(popover->grab().toImage(), folder,
               (item->permission().permission == Permission::Accessibility ? "popover-accessibility"
                                                                           : "popover-screen-recording") +
                   scheme);
          popover->close();
        }
        // Clicking the main button while a check is missing brings up the fix dialog and starts
        // the permission poll. The poll is stopped before the next state.
        view.mainButton()->click();
        settle();
        if (QWidget* box = view.fixBox()) save(box->grab().toImage(), folder, "how-to-fix" + scheme);
        Permissions::stopPolling();
      }
    }
  }
  // The shared models are reset while fake, which they used, is still alive.
  Models::resetShared();
  std::printf("shell_gallery: wrote %s\n", qUtf8Printable(QDir(folder).absolutePath()));
  return 0;
}

}  // namespace
}  // namespace hv

int main(int argc, char** argv) {
  // Offscreen is used only when the caller names no platform, so a value that is already set is
  // kept.
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  // The Fusion style makes the captured widgets look the same whatever the host desktop's theme.
  QApplication::setStyle("Fusion");
  // The first argument, if given, names the output folder; otherwise the images go under the
  // source tree.
  return hv::run(argc > 1 ? QString::fromLocal8Bit(argv[1])
                          : QStringLiteral(HV_SOURCE_DIR "/out/gallery/shell"));
}
