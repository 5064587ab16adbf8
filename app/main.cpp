#include <QCoreApplication>

#include <iostream>

#include "app/Models.h"
#include "platform/LocalAnalytics.h"
#include "platform/PlistUserDefaults.h"
#include "platform/qt/QtApplicationShell.h"
#include "platform/qt/QtMainQueue.h"

// Loads the stored state and prints it.
int main(int argc, char** argv) {
  QCoreApplication application(argc, argv);
  hv::QtMainQueue mainQueue;
  hv::QtBackgroundQueue background;
  hv::PlistUserDefaults defaults(hv::PlistUserDefaults::defaultPath("halverdine"));
  hv::QtApplicationShell shell;
  hv::LocalAnalytics analytics;
  hv::Platform platform{mainQueue, background, defaults, shell, analytics};
  hv::Platform::install(&platform);

  auto& models = hv::Models::shared();
  const auto& state = models.applicationStateModel;
  std::cout << "Settings: " << defaults.path() << "\n"
            << "  first launch pending: " << state.isFirstApplicationLaunch() << "\n"
            << "  show create-bookmark help: " << state.isShowCreateBookmarkHelp() << "\n"
            << "  open bookmarks only by click: " << state.bookmarkOnlyClick() << "\n"
            << "  window switching: " << state.enableWindowSwitch() << "\n"
            << "  badges: " << state.showApplicationBages() << "\n";
  const auto& bookmarks = models.switcherModel.bookmarks();
  std::cout << "Bookmarks: " << bookmarks.size() << "\n";
  for (const auto& b : bookmarks) {
    std::cout << "  [" << hv::rawValue(b->type) << "] " << b->displayName;
    if (b->path) std::cout << "  " << b->path->toString().toStdString();
    if (b->link) std::cout << "  " << *b->link;
    std::cout << "\n";
  }
  for (const auto& [display, columns] : models.switcherModel.horizontalQuantity()) {
    std::cout << "Columns on display " << display << ": " << columns << "\n";
  }
  return 0;
}
