#pragma once

#include <functional>

#include "app/ApplicationDelegate.h"
#include "platform/Platform.h"

namespace hv {

// The program: installs the platform, creates the delegate (which logs the launch) and hands it the
// end of launching and the quit road.
class HalverdineApp {
 public:
  explicit HalverdineApp(Platform& platform, ApplicationDelegate::Hooks hooks = {});
  HalverdineApp(const HalverdineApp&) = delete;
  HalverdineApp& operator=(const HalverdineApp&) = delete;

  void didFinishLaunching();
  ApplicationDelegate& appDelegate() { return appDelegate_; }

 private:
  Platform& platform_;
  ApplicationDelegate appDelegate_;
  Subscription willTerminate_;
};

// Runs the program on the platform's main loop (a QApplication must exist) and returns its exit status.
// `didLaunch` (may be empty) runs once launching has finished, before the loop starts. The engine and the
// models go before this returns, while the platform and the application still exist.
int runHalverdine(Platform& platform, const std::function<void()>& didLaunch = {},
                  ApplicationDelegate::Hooks hooks = {});

}  // namespace hv
