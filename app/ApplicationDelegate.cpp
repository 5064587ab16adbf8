#include "app/ApplicationDelegate.h"

#include <algorithm>

#include "model/Models.h"
#include "model/WindowsCore.h"
#include "switcher/SwitcherCore.h"

namespace hv {
namespace {

// The desktop's own application-switcher keys.
constexpr int kSystemSwitcherKeys[] = {1, 2};

void setSystemSwitcherEnabled(WindowServer& server, bool enabled) {
  for (int key : kSystemSwitcherKeys) server.setSymbolicHotKeyEnabled(key, enabled);
}

}  // namespace

ApplicationDelegate::ApplicationDelegate(Platform& platform, Hooks hooks)
    : platform_(platform), hooks_(std::move(hooks)) {
  platform_.analytics.configure();
  platform_.analytics.logEvent("single_app_launch", {{"value", "true"}});
  platform_.analytics.setCollectionEnabled(true);
}

void ApplicationDelegate::applicationDidFinishLaunching() {
  platform_.launchAtLogin.migrateIfNeeded();
  Models::shared();
  setSystemSwitcherEnabled(platform_.windowServer, false);
  // The engine starts before the tray, so that the hotkeys are held as early as possible; the tray
  // needs nothing of it until its menu is used.
  SwitcherCore::start();
  if (hooks_.buildStatusItem) hooks_.buildStatusItem();
  cleanUpMainMenu();

  ApplicationStateModel& state = Models::shared().applicationStateModel;
  if (state.isFirstApplicationLaunch()) {
    WindowsCore::shared().showIntroWindow();
    if (hooks_.startAtLoginOnFirstLaunch) {
      hooks_.startAtLoginOnFirstLaunch();
    } else {
      platform_.launchAtLogin.setEnabled(true);
    }
    state.isFirstApplicationLaunch = false;
  }
  // A check that fails now may pass later (at login the window manager can start after us): the stored
  // choices stay, and what they turn on waits for its checks.
  launchChecks_.start();

  platform_.application.onTerminationSignal(&ApplicationDelegate::handleTerminationSignal);
}

void ApplicationDelegate::applicationWillTerminate() {
  setSystemSwitcherEnabled(platform_.windowServer, true);
}

void ApplicationDelegate::cleanUpMainMenu() {
  MainMenu* menu = platform_.application.mainMenu();
  if (!menu) return;
  platform_.mainQueue.async([menu] { removeMainMenuItems(*menu); });
}

void ApplicationDelegate::removeMainMenuItems(MainMenu& menu) {
  for (const char* title : {"Help", "View", "Window", "Halverdine"}) {
    const auto titles = menu.itemTitles();
    auto found = std::find(titles.begin(), titles.end(), title);
    if (found != titles.end()) menu.removeItem(static_cast<std::size_t>(found - titles.begin()));
  }
}

void ApplicationDelegate::handleTerminationSignal() {
  Platform& platform = Platform::current();
  setSystemSwitcherEnabled(platform.windowServer, true);
  platform.application.exit(0);
}

}  // namespace hv
