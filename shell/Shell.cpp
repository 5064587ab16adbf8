#include "shell/Shell.h"

#include <QCoreApplication>
#include <QTimer>

#include <iostream>

#include "model/WindowsCore.h"
#include "shell/IntroWindow.h"
#include "platform/OnDemandModule.h"

namespace hv {
namespace {

// Build settings (CMake cache variables); both are empty unless the build sets them.
constexpr const char* kUpdateFeed = HV_UPDATE_FEED_URL;
constexpr const char* kSite = HV_SITE_URL;
constexpr const char* kVersion = HV_BUILD_VERSION;

// The network module's fetcher, made when the first check fetches: the module loads then, not at start.
class OnDemandFeedFetcher : public FeedFetcher {
 public:
  explicit OnDemandFeedFetcher(QUrl feed) : feed_(std::move(feed)) {}

  void fetch(std::function<void(Result)> done) override {
    if (!fetcher_) {
      static OnDemandModule module(QStringLiteral("network.so"), QStringLiteral("updates are not checked"));
      if (FeedNetwork* network = module.instance<FeedNetwork>()) fetcher_ = network->fetcher(feed_);
    }
    if (fetcher_) return fetcher_->fetch(std::move(done));
    // Told on the next turn, as a fetch that ran would be.
    QTimer::singleShot(0, QCoreApplication::instance(), [done = std::move(done)] {
      done(QStringLiteral("The update check's network module cannot be loaded."));
    });
  }

 private:
  QUrl feed_;
  std::unique_ptr<FeedFetcher> fetcher_;
};

}  // namespace

std::unique_ptr<FeedFetcher> Shell::feedFetcher(const QString& feed) {
  if (feed.isEmpty()) return nullptr;
  return std::make_unique<OnDemandFeedFetcher>(QUrl(feed));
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
