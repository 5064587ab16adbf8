#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "platform/LocalAnalytics.h"
#include "platform/Platform.h"
#include "platform/PlistUserDefaults.h"
#include "platform/qt/QtApplicationShell.h"
#include "platform/qt/QtMainQueue.h"
#include "platform/x11/DesktopAppearance.h"
#include "platform/x11/DesktopEntries.h"
#include "platform/x11/IconTheme.h"
#include "platform/x11/LauncherBadges.h"
#include "platform/x11/WindowCapture.h"
#include "platform/x11/X11Accessibility.h"
#include "platform/x11/X11Compositor.h"
#include "platform/x11/X11Desktop.h"
#include "platform/x11/X11KeyGrabber.h"
#include "platform/x11/X11ModifierMonitor.h"
#include "platform/x11/X11Screens.h"
#include "platform/x11/X11WindowServer.h"
#include "platform/x11/X11Workspace.h"
#include "platform/x11/XdgIcons.h"
#include "platform/x11/XdgLaunchAtLogin.h"

namespace hv::x11 {

// The real services of an X11 desktop, built once in main() after the QApplication. The panels come
// from the caller (they are the engine's own windows).
//
// Without an X display (no DISPLAY, or a Wayland session without X) the platform still builds: the
// lists are empty, both permissions are false and no key can be grabbed, so the program can explain
// itself; `hasDisplay()` is false and the reason went to standard error.
//
// The hotkeys that `holdAtOnce` names (from the stored settings) are taken first, before anything else of
// the desktop is set up, so that no press is lost while the program starts; the engine's registration
// takes them over, and finishStart() lets go of any it did not.
//
// `connectionLost` is sent once when the X server goes away; the program should then end through its
// normal termination road.
class X11Platform {
 public:
  using HotkeysToHold = std::function<std::vector<Shortcut>(const UserDefaults&)>;
  explicit X11Platform(PanelFactory& panels, const HotkeysToHold& holdAtOnce = {});
  ~X11Platform();
  X11Platform(const X11Platform&) = delete;
  X11Platform& operator=(const X11Platform&) = delete;

  Platform& platform() { return platform_; }
  // What waits until the engine has started (its hotkeys are held), before the event loop runs: the
  // modifier monitor's set-up, so that a hotkey pressed meanwhile still meets a live monitor, and letting
  // go of keys held at once that the engine did not register.
  void finishStart();
  bool hasDisplay() const { return desktopConnection_ != nullptr; }

  X11KeyGrabber& keyGrabber() { return keys_; }
  X11ModifierMonitor& modifierMonitor() { return modifiers_; }
  X11WindowServer& windowServer() { return windowServer_; }

  Signal<> connectionLost;

 private:
  void followLoss(X11Connection& connection);
  QString desktopIconTheme() const;

  // First: what holding the hotkeys needs (the stored shortcuts, Qt's connection).
  QtMainQueue mainQueue_;
  PlistUserDefaults defaults_;
  X11KeyGrabber keys_;
  std::unique_ptr<X11Connection> desktopConnection_;
  std::unique_ptr<X11Connection> workerConnection_;
  // Window images only: no other read ever waits behind one.
  std::unique_ptr<X11Connection> captureConnection_;
  QtBackgroundQueue background_;
  QtApplicationShell application_;
  LocalAnalytics analytics_;
  DesktopEntries entries_;
  LauncherBadges badges_;
  std::unique_ptr<X11Desktop> desktop_;
  std::unique_ptr<WindowCapture> capture_;
  X11Workspace workspace_;
  X11Screens screens_;
  X11ModifierMonitor modifiers_;
  X11WindowServer windowServer_;
  X11Accessibility accessibility_;
  XdgLaunchAtLogin launchAtLogin_;
  X11Compositor compositor_;
  // The desktop's settings: its icon theme and its light or dark look.
  XSettings xsettings_;
  IconTheme iconTheme_;
  XdgIcons icons_;
  std::unique_ptr<DesktopAppearance> appearance_;
  Cancellables subscriptions_;
  bool lost_ = false;
  Platform platform_;
};

}  // namespace hv::x11
