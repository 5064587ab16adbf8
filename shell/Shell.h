#pragma once

#include <QString>

#include <memory>

#include "platform/Platform.h"
#include "shell/StatusBar.h"
#include "shell/Updater.h"

namespace hv {

// The shell as the program puts it together: the update checker (on the network only when the build
// has a feed), the tray item, and the onboarding window as the opener of the intro. Creating it
// installs the opener; destroying it removes it.
class Shell {
 public:
  explicit Shell(Platform& platform);
  ~Shell();
  Shell(const Shell&) = delete;
  Shell& operator=(const Shell&) = delete;

  // Creates the tray item and builds its menu (once the stored state is loaded).
  void buildStatusItem();
  // On the first launch, starts the program at login and says so once, naming the menu item that turns
  // it off. A copy that cannot start at login (run from its build folder) says why instead.
  void startAtLoginOnFirstLaunch();

  StatusBar* statusBar() const { return statusBar_.get(); }

  // The fetcher of a feed address; none (no network object at all) for an empty address.
  static std::unique_ptr<FeedFetcher> feedFetcher(const QString& feed);

 private:
  Platform& platform_;
  Updater updater_;
  std::unique_ptr<StatusBar> statusBar_;
};

}  // namespace hv
