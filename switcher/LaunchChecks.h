#pragma once

#include "platform/Signal.h"

namespace hv {

// The two settings that need the desktop's help: "Show notifications" (launcher badges) needs a window
// manager that lists its windows and takes activation requests, "Switching app windows" needs that and
// window capture. At login the program may start before the window manager, so a check that fails at
// launch may fail only for now: the stored choice stays as the user left it, the feature waits (said on
// standard error), and it starts once the desktop reports a change after which its checks pass.
class LaunchChecks {
 public:
  // Checks the settings that are on; follows the desktop while one of them waits.
  void start();

 private:
  void recheck();

  bool badgesWait_ = false;
  bool switchingWait_ = false;
  Subscription permissionsChanged_;
};

}  // namespace hv
