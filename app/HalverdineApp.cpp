/*
 * Runs the program: installs the platform, builds the delegate, runs the main loop, then tears
 * down the engine, the models and the installed platform.
 */
#include "app/HalverdineApp.h"

#include <QCoreApplication>

#include "model/Models.h"
#include "switcher/SwitcherCore.h"

namespace hv {
namespace {

Platform& installed(Platform& platform) {
  Platform::install(&platform);
  return platform;
}

}  // namespace

// platform_ is initialized first, so the platform is installed before the delegate's constructor
// runs.
HalverdineApp::HalverdineApp(Platform& platform, ApplicationDelegate::Hooks hooks)
    : platform_(installed(platform)), appDelegate_(platform, std::move(hooks)) {}

void HalverdineApp::didFinishLaunching() {
  willTerminate_ =
      platform_.application.willTerminate.connect([this] { appDelegate_.applicationWillTerminate(); });
  appDelegate_.applicationDidFinishLaunching();
}

int runHalverdine(Platform& platform, const std::function<void()>& didLaunch,
                  ApplicationDelegate::Hooks hooks) {
  int status = 0;
  {
    HalverdineApp app(platform, std::move(hooks));
    app.didFinishLaunching();
    if (didLaunch) didLaunch();
    status = QCoreApplication::exec();
  }
  // After the app's scope ends: the engine and the models go while the platform is still
  // installed.
  SwitcherCore::resetShared();
  Models::resetShared();
  Platform::install(nullptr);
  return status;
}

}  // namespace hv
