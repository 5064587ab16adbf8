#pragma once

#include <QRectF>
#include <QUrl>

#include <optional>
#include <string>

#include "platform/fake/FakePlatform.h"

namespace hv::fake {

// A desktop session that tests script in a few lines: applications start and end, windows open and
// close on spaces, the current space changes, screens come and go, the launcher shows its overlay, and
// keys are pressed and released. It changes the fakes of a FakePlatform the way the real desktop would
// and sends the same signals, synchronously. An application's accessibility elements are its window
// numbers, as on X11.
class FakeDesktop {
 public:
  explicit FakeDesktop(FakePlatform& fake) : fake_(fake) {}

  struct App {
    std::string name{};
    // Defaults to "org.example." + name; set `withoutBundleId` for an application that has none.
    std::optional<std::string> bundleId{};
    bool withoutBundleId = false;
    std::optional<Date> launchDate{};
    ActivationPolicy policy = ActivationPolicy::Regular;
    // The .desktop file; also what the workspace resolves for the bundle id.
    std::optional<QUrl> url{};
  };

  // An application that was running before the program started: no launch is reported.
  Pid addApplication(const App& app);
  // Starts an application and reports the launch.
  Pid launch(const App& app);
  // Ends an application: its windows go and the termination is reported.
  void quit(Pid process);
  // Brings an application to the front and reports the activation.
  void activate(Pid process);

  struct WindowOptions {
    // The current space of the first display when none is given.
    std::optional<SpaceId> space{};
    bool onEverySpace = false;
    QRectF bounds{100, 100, 800, 600};
    int level = 0;
  };
  // Opens a titled window of the application (front-most) and tells the accessibility observers.
  WindowNumber openWindow(Pid owner, const std::string& title, const WindowOptions& options);
  WindowNumber openWindow(Pid owner, const std::string& title) { return openWindow(owner, title, {}); }
  void closeWindow(WindowNumber window);

  // Adds a space to the first display.
  void addSpace(SpaceId space);
  // Shows another space on the first display and reports the change.
  void switchToSpace(SpaceId space);

  // Screens: each change reports new screen parameters.
  Screen addScreen(const QRectF& frame, std::optional<DisplayNumber> displayNumber);
  void removeScreen(ScreenId screen);
  void setScreenFrame(ScreenId screen, const QRectF& frame);

  // The launcher's windows on screen (the overlay that suppresses the switcher); zero removes them.
  void showDockWindows(int count, double minY = 0);

  // The modifier keys now held, reported to the global monitor (another program is in front).
  void holdModifiers(ModifierFlags flags) { fake_.modifiers.change(flags); }
  // A press and a release of a grabbed shortcut; false when nothing grabs it. A press holds the
  // shortcut's modifiers in the key state (a real key cannot be pressed with them up); only
  // holdModifiers lets them go.
  bool press(const Shortcut& shortcut) {
    fake_.modifiers.flags |= flagsOf(shortcut);
    return fake_.keys.press(shortcut);
  }
  bool release(const Shortcut& shortcut) { return fake_.keys.release(shortcut); }
  bool tap(const Shortcut& shortcut) { return press(shortcut) && release(shortcut); }

  // Runs the main queue up to now + `by`.
  void advance(Duration by) { fake_.mainQueue.advance(by); }
  // Runs what is due now, including the work it posts.
  void settle() { fake_.mainQueue.runPending(); }
  // Runs the background work and what it hands back to the main queue, until neither has any left.
  void finishBackgroundWork();

  const RunningApplicationInfo& application(Pid process) const;
  static ModifierFlags flagsOf(const Shortcut& shortcut);

 private:
  FakeWindowServer::Window* findWindow(WindowNumber window);
  SpaceId currentSpace() const;
  void updateOnScreen();

  FakePlatform& fake_;
  Pid nextPid_ = 100;
  WindowNumber nextWindow_ = 1000;
  ScreenId nextScreen_ = 100;
};

}  // namespace hv::fake
