#include <QCoreApplication>

#include <iostream>

#include "app/Models.h"
#include "platform/PlistUserDefaults.h"

// Loads the stored state and prints it. Nothing here needs the desktop, so the state is read through the
// defaults file alone.
int main(int argc, char** argv) {
  QCoreApplication application(argc, argv);
  hv::PlistUserDefaults defaults(hv::PlistUserDefaults::defaultPath("halverdine"));
  hv::SwitcherModel switcher(defaults);
  const auto flag = [&](const char* key, bool fallback) {
    return defaults.boolValue(key).value_or(fallback);
  };
  std::cout << "Settings: " << defaults.path() << "\n"
            << "  first launch pending: "
            << flag(hv::ApplicationStateModel::kIsFirstApplicationLaunchKey, true) << "\n"
            << "  open bookmarks only by click: "
            << flag(hv::ApplicationStateModel::kBookmarkOnlyClickKey, false) << "\n"
            << "  window switching: " << flag(hv::ApplicationStateModel::kEnableWindowSwitchKey, false)
            << "\n"
            << "  badges: " << flag(hv::ApplicationStateModel::kShowApplicationBagesKey, false) << "\n";
  std::cout << "Bookmarks: " << switcher.bookmarks().size() << "\n";
  for (const auto& b : switcher.bookmarks()) {
    std::cout << "  [" << hv::rawValue(b->type) << "] " << b->displayName;
    if (b->path) std::cout << "  " << b->path->toString().toStdString();
    if (b->link) std::cout << "  " << *b->link;
    std::cout << "\n";
  }
  for (const auto& [display, columns] : switcher.horizontalQuantity()) {
    std::cout << "Columns on display " << display << ": " << columns << "\n";
  }
  return 0;
}
