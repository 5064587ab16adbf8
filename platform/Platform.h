#pragma once

#include "platform/Accessibility.h"
#include "platform/Analytics.h"
#include "platform/ApplicationShell.h"
#include "platform/Keyboard.h"
#include "platform/LaunchAtLogin.h"
#include "platform/MainQueue.h"
#include "platform/PanelWindow.h"
#include "platform/Screens.h"
#include "platform/UserDefaults.h"
#include "platform/WindowServer.h"
#include "platform/Workspace.h"

namespace hv {

// The services of the desktop that the engine and the models use. main() installs the real ones; tests
// install the fakes of platform/fake.
struct Platform {
  MainQueue& mainQueue;
  BackgroundQueue& background;
  UserDefaults& defaults;
  ApplicationShell& application;
  Analytics& analytics;
  Workspace& workspace;
  Screens& screens;
  PanelFactory& panels;
  KeyGrabber& keys;
  ModifierMonitor& modifiers;
  WindowServer& windowServer;
  Accessibility& accessibility;
  LaunchAtLogin& launchAtLogin;

  // The installed platform; aborts with a message when none is installed.
  static Platform& current();
  static void install(Platform* platform);
};

}  // namespace hv
