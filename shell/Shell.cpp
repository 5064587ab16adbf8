#include "shell/Shell.h"

#include <QFileInfo>

#include <iostream>

#include "model/WindowsCore.h"
#include "shell/IntroWindow.h"
#include "shell/NetworkFeedFetcher.h"

namespace hv {
namespace {

// Build settings (CMake cache variables); both are empty unless the build sets them.
constexpr const char* kUpdateFeed = HV_UPDATE_FEED_URL;
constexpr const char* kSite = HV_SITE_URL;
constexpr const char* kVersion = HV_BUILD_VERSION;

}  // namespace

std::unique_ptr<FeedFetcher> Shell::feedFetcher(const QString& feed) {
  if (feed.isEmpty()) return nullptr;
  return std::make_unique<NetworkFeedFetcher>(QUrl(feed));
}

Shell::Shell(Platform& platform)
    : platform_(platform),
      updater_(QString::fromUtf8(kVersion), feedFetcher(QString::fromUtf8(kUpdateFeed))) {
  WindowsCore::installIntroOpener(&IntroWindow::showIntroWindow);
}

Shell::~Shell() {
  WindowsCore::installIntroOpener({});
}

void Shell::buildStatusItem() {
  statusBar_ = std::make_unique<StatusBar>(platform_, updater_, QString::fromUtf8(kSite));
  statusBar_->buildMenu();
}

bool Shell::isInstalled(const QString& binary) {
  return QFileInfo(QFileInfo(binary).absolutePath() +
                   QStringLiteral("/../share/applications/halverdine.desktop"))
      .isFile();
}

void Shell::startAtLoginOnFirstLaunch(const QString& binary) {
  if (!isInstalled(binary)) {
    std::cerr << "halverdine: not starting at login: this copy runs from its build folder, not from an "
                 "installation (cmake --install); \"Open at login\" in the tray menu turns it on\n";
    return;
  }
  platform_.launchAtLogin.setEnabled(true);
  if (!platform_.launchAtLogin.isEnabled()) return;
  const QString text = QObject::tr(
      "Halverdine now starts when you log in. \"Open at login\" in its tray menu turns that off.");
  if (statusBar_) {
    statusBar_->announce(text);
  } else {
    std::cerr << "halverdine: " << text.toStdString() << "\n";
  }
}

}  // namespace hv
