#pragma once

#include "app/WindowDestroyWatch.h"
#include "model/Models.h"
#include "panel/SearchWindow.h"
#include "platform/x11/X11Platform.h"
#include "shell/Shell.h"

namespace hv {

// The program on a real X11 desktop: the X11 services with our panels and the shell (tray item,
// onboarding), the keyboard taken while the switcher shows (its keys go to the panel's shortcuts, then to the
// panel under the pointer; a switch whose keyboard another program holds ends at once), our windows that
// another client destroys closed as by their close box, and the loss of the X server ending the program
// through its quit road.
class X11Session {
 public:
  X11Session();
  bool hasDisplay() const { return x11_.hasDisplay(); }
  // Runs the program until it quits; returns the exit status.
  int run();

 private:
  void didLaunch();
  void refuseSwitch();
  void onKeyDown(int keyCode, ModifierFlags flags);

  SearchWindowFactory panels_;
  x11::X11Platform x11_;
  // After the platform: the tray item goes before the platform it uses.
  Shell shell_;
  WindowDestroyWatch destroyWatch_;
  Cancellables subscriptions_;
};

}  // namespace hv
