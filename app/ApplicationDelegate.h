#pragma once

#include <string>

#include "platform/Platform.h"

namespace hv {

// The program's start and end. Creating the delegate logs the launch; `applicationDidFinishLaunching`
// loads the stored state, turns the desktop's own switcher keys off, starts the switcher engine and
// settles the settings that depend on permissions. Both ways to stop give the desktop's switcher keys
// back: quitting (`applicationWillTerminate`) and the termination signal, which then ends the process
// with status 0.
class ApplicationDelegate {
 public:
  explicit ApplicationDelegate(Platform& platform);

  void applicationDidFinishLaunching();
  void applicationWillTerminate();
  // Removes the standard menu items on the next turn of the main queue.
  void cleanUpMainMenu();
  // The first item titled "Help", then "View", "Window" and "Halverdine": at most one each.
  static void removeMainMenuItems(MainMenu& menu);
  static void handleTerminationSignal();

 private:
  Platform& platform_;
};

}  // namespace hv
