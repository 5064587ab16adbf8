#pragma once

#include "platform/Analytics.h"
#include "platform/ApplicationShell.h"
#include "platform/MainQueue.h"
#include "platform/UserDefaults.h"

namespace hv {

// The services of the desktop that the engine and the models use. main() installs the real ones; tests
// install the fakes of platform/fake.
struct Platform {
  MainQueue& mainQueue;
  BackgroundQueue& background;
  UserDefaults& defaults;
  ApplicationShell& application;
  Analytics& analytics;

  // The installed platform; aborts with a message when none is installed.
  static Platform& current();
  static void install(Platform* platform);
};

}  // namespace hv
