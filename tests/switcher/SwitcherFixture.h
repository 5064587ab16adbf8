#pragma once

#include <gtest/gtest.h>

#include <string>

#include "model/Models.h"
#include "platform/fake/FakeDesktop.h"
#include "switcher/SwitcherCore.h"

namespace hv {

inline constexpr Shortcut kCommandTab{keycode::Tab, carbon::Command};
inline constexpr Shortcut kCommandShiftTab{keycode::Tab, carbon::Command | carbon::Shift};
inline constexpr Shortcut kOptionTab{keycode::Tab, carbon::Option};
inline constexpr Shortcut kCommandGrave{keycode::Grave, carbon::Command};
inline constexpr Shortcut kCommandShiftGrave{keycode::Grave, carbon::Command | carbon::Shift};
inline constexpr Shortcut kCommandSection{keycode::Section, carbon::Command};
inline constexpr Shortcut kCommandShiftSection{keycode::Section, carbon::Command | carbon::Shift};

// The engine on a scripted desktop, with empty defaults and the manual clock. Each case starts a new
// engine and new models.
class SwitcherFixture : public ::testing::Test {
 protected:
  SwitcherFixture() { dropEngine(); }
  ~SwitcherFixture() override { dropEngine(); }

  static void dropEngine() {
    SwitcherCore::resetShared();
    Models::resetShared();
  }

  SwitcherModel& model() { return Models::shared().switcherModel; }
  ApplicationStateModel& settings() { return Models::shared().applicationStateModel; }
  SwitcherCore& core() { return SwitcherCore::shared(); }

  // Dates relative to the fake clock's start.
  static Date secondsAgo(int seconds) {
    return fake::FakeMainQueue::kStartDate - std::chrono::seconds(seconds);
  }
  Pid app(const std::string& name, int launchedSecondsAgo = 600) {
    return desktop.addApplication({.name = name, .launchDate = secondsAgo(launchedSecondsAgo)});
  }

  void allowWindowSwitching() { settings().enableWindowSwitch = true; }
  void start() {
    SwitcherCore::start();
    desktop.settle();
  }

  // The names of the listed applications, in order.
  std::vector<std::string> applicationNames() {
    std::vector<std::string> names;
    for (const auto& a : model().applications()) names.push_back(a->app.localizedName);
    return names;
  }
  // What is selected: "app:A", "window:A1", "bookmark:P", "close:A" (the close tile of A) or "".
  std::string selection() {
    const SwitcherModel& m = model();
    if (m.activeWindow()) return "window:" + m.activeWindow()->title;
    if (m.activeApp() && m.closeWindowsActive()) return "close:" + m.activeApp()->app.localizedName;
    if (m.activeApp()) return "app:" + m.activeApp()->app.localizedName;
    if (m.activeBookmark()) return "bookmark:" + m.activeBookmark()->displayName;
    return "";
  }
  // The listed window with that title.
  RunningWindow window(const std::string& title) {
    for (const RunningWindow& w : model().windows()) {
      if (w.title == title) return w;
    }
    ADD_FAILURE() << "no window " << title;
    return {};
  }
  // The workspace requests since the last call.
  std::vector<fake::FakeWorkspace::Request> takeRequests() {
    return std::exchange(fake.workspace.requests, {});
  }

  // Holding a modifier, tapping a key, then releasing every modifier.
  void switchWith(ModifierFlags held, const Shortcut& key, int taps = 1) {
    desktop.holdModifiers(held);
    for (int i = 0; i < taps; ++i) desktop.tap(key);
    desktop.holdModifiers(0);
  }

  fake::FakePlatform fake;
  fake::FakeDesktop desktop{fake};
};

}  // namespace hv
