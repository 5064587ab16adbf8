#pragma once

#include <functional>
#include <string>

#include "platform/Platform.h"
#include "switcher/LaunchChecks.h"

namespace hv {

// The program's start and end. Creating the delegate logs the launch; `applicationDidFinishLaunching`
// loads the stored state, builds the tray item, turns the desktop's own switcher keys off, starts the
// switcher engine and starts what the settings that depend on the desktop turn on, or lets it wait for the
// desktop. Both ways to stop give the desktop's switcher keys back: quitting (`applicationWillTerminate`) and
// the termination signal, which then ends the process with status 0.
class ApplicationDelegate {
 public:
  // What the program adds to the launch on a desktop; tests leave them empty.
  struct Hooks {
    // Creates the tray item and builds its menu (after the stored state is loaded).
    std::function<void()> buildStatusItem;
    // Turns starting at login on at the first launch; empty: turned on as it is.
    std::function<void()> startAtLoginOnFirstLaunch;
  };

  explicit ApplicationDelegate(Platform& platform, Hooks hooks = {});

  void applicationDidFinishLaunching();
  void applicationWillTerminate();
  // Removes the standard menu items on the next turn of the main queue.
  void cleanUpMainMenu();
  // The first item titled "Help", then "View", "Window" and "Halverdine": at most one each.
  static void removeMainMenuItems(MainMenu& menu);
  static void handleTerminationSignal();

 private:
  Platform& platform_;
  Hooks hooks_;
  LaunchChecks launchChecks_;
};

}  // namespace hv
