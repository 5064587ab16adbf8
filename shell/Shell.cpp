#include "shell/Shell.h"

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

void Shell::startAtLoginOnFirstLaunch() {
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
