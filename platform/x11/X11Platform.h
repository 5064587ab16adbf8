#pragma once

#include <memory>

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
// `connectionLost` is sent once when the X server goes away; the program should then end through its
// normal termination road.
class X11Platform {
 public:
  explicit X11Platform(PanelFactory& panels);
  ~X11Platform();
  X11Platform(const X11Platform&) = delete;
  X11Platform& operator=(const X11Platform&) = delete;

  Platform& platform() { return platform_; }
  // The modifier monitor's set-up waits for this: the program calls it once its hotkeys are held,
  // before its event loop runs, so that a hotkey pressed meanwhile still meets a live monitor.
  void startModifierMonitor();
  bool hasDisplay() const { return desktopConnection_ != nullptr; }

  X11KeyGrabber& keyGrabber() { return keys_; }
  X11ModifierMonitor& modifierMonitor() { return modifiers_; }
  X11WindowServer& windowServer() { return windowServer_; }

  Signal<> connectionLost;

 private:
  void followLoss(X11Connection& connection);

  std::unique_ptr<X11Connection> desktopConnection_;
  std::unique_ptr<X11Connection> workerConnection_;
  // Window images only: no other read ever waits behind one.
  std::unique_ptr<X11Connection> captureConnection_;
  QtMainQueue mainQueue_;
  QtBackgroundQueue background_;
  PlistUserDefaults defaults_;
  QtApplicationShell application_;
  LocalAnalytics analytics_;
  DesktopEntries entries_;
  LauncherBadges badges_;
  std::unique_ptr<X11Desktop> desktop_;
  std::unique_ptr<WindowCapture> capture_;
  X11Workspace workspace_;
  X11Screens screens_;
  X11KeyGrabber keys_;
  X11ModifierMonitor modifiers_;
  X11WindowServer windowServer_;
  X11Accessibility accessibility_;
  XdgLaunchAtLogin launchAtLogin_;
  X11Compositor compositor_;
  IconTheme iconTheme_;
  XdgIcons icons_;
  std::unique_ptr<DesktopAppearance> appearance_;
  Cancellables subscriptions_;
  bool lost_ = false;
  Platform platform_;
};

}  // namespace hv::x11
