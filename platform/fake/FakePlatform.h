/*
 * Test doubles for the application shell, main menu and launch-at-login setting, plus
 * FakePlatform, which owns one of every fake and installs a Platform built from them for its own
 * lifetime. Tests script the desktop through the public fields, then read the counters and
 * recorded values to check what the code under test asked for.
 */
#pragma once

#include <string>
#include <vector>

#include "platform/LocalAnalytics.h"
#include "platform/Platform.h"
#include "platform/fake/FakeAccessibility.h"
#include "platform/fake/FakeAppearance.h"
#include "platform/fake/FakeCompositor.h"
#include "platform/fake/FakeDesktopIcons.h"
#include "platform/fake/FakeKeyboard.h"
#include "platform/fake/FakeMainQueue.h"
#include "platform/fake/FakeScreens.h"
#include "platform/fake/FakeWindowServer.h"
#include "platform/fake/FakeWorkspace.h"
#include "platform/fake/MemoryUserDefaults.h"

namespace hv::fake {

class FakeMainMenu : public MainMenu {
 public:
  std::vector<std::string> titles;
  std::vector<std::string> itemTitles() const override { return titles; }
  void removeItem(std::size_t index) override {
    // An out-of-range index is ignored rather than erasing past the end; with two titles,
    // removeItem(2) leaves both.
    if (index < titles.size()) titles.erase(titles.begin() + static_cast<long>(index));
  }
};

class FakeApplicationShell : public ApplicationShell {
 public:
  void setActivationPolicy(ActivationPolicy policy) override {
    policy_ = policy;
    // Counts every call, even one that sets the same policy again.
    ++policyChanges;
  }
  ActivationPolicy activationPolicy() const override { return policy_; }
  std::optional<std::string> bundleIdentifier() const override { return "halverdine"; }
  Pid processIdentifier() const override { return 4242; }
  void activate(bool) override { ++activations; }
  // Null unless the test sets hasMainMenu.
  MainMenu* mainMenu() override { return hasMainMenu ? &menu : nullptr; }
  void terminate() override {
    // willTerminate fires before terminated is set, so a listener still sees terminated as false.
    willTerminate.send();
    terminated = true;
  }
  // Only stores the handler; raiseTerminationSignal is what calls it.
  void onTerminationSignal(std::function<void()> handler) override { signalHandler = std::move(handler); }
  void exit(int status) override { exitStatus = status; }

  // Delivers the termination signal as the main loop would.
  void raiseTerminationSignal() {
    if (signalHandler) signalHandler();
  }

  int policyChanges = 0;
  int activations = 0;
  bool hasMainMenu = false;
  FakeMainMenu menu;
  bool terminated = false;
  std::optional<int> exitStatus;
  std::function<void()> signalHandler;

 private:
  ActivationPolicy policy_ = ActivationPolicy::Accessory;
};

class FakeLaunchAtLogin : public LaunchAtLogin {
 public:
  bool isEnabled() const override { return enabled; }
  void setEnabled(bool on) override {
    // Counted before the check, so a refused enable still counts as a set.
    ++sets;
    // With a reason set, enabling is refused silently: enabled stays as it was and no change is
    // sent. Disabling always goes through.
    if (on && !unavailable.isEmpty()) return;
    enabled = on;
    enabledChanged.send(on);
  }
  void migrateIfNeeded() override { ++migrations; }
  QString unavailableReason() const override { return unavailable; }
  bool enabled = false;
  QString unavailable;  // a reason: this copy cannot start at login
  int sets = 0;
  int migrations = 0;
};

// A scripted desktop for tests. Constructing it installs it as the current platform; destroying it
// uninstalls it.
class FakePlatform {
 public:
  FakePlatform();
  ~FakePlatform();
  FakePlatform(const FakePlatform&) = delete;
  FakePlatform& operator=(const FakePlatform&) = delete;

  FakeMainQueue mainQueue;
  FakeBackgroundQueue background;
  MemoryUserDefaults defaults;
  FakeApplicationShell application;
  LocalAnalytics analytics;
  FakeWorkspace workspace;
  FakeScreens screens;
  // Declared after mainQueue, so the queue it is given is already built, since members are built
  // in declaration order.
  FakePanelFactory panels{mainQueue};
  FakeKeyGrabber keys;
  FakeModifierMonitor modifiers;
  FakeWindowServer windowServer;
  FakeAccessibility accessibility;
  FakeLaunchAtLogin launchAtLogin;
  FakeCompositor compositor;
  FakeDesktopIcons icons;
  FakeAppearance appearance;

  Platform& platform() { return platform_; }

 private:
  // Declared last, so every fake it is built from exists first.
  Platform platform_;
};

}  // namespace hv::fake
