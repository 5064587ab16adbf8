#pragma once

#include <string>

#include "tests/switcher/SwitcherFixture.h"

namespace hv {

// Applications and windows made by hand and stored in the switcher model, beside the scripted engine.
class AppsFixture : public SwitcherFixture {
 protected:
  // An entry as the engine lists it; `pid` also orders the launch dates (a higher pid is newer).
  static RunningApplicationPtr entry(Pid pid, std::optional<std::string> bundleId = std::nullopt) {
    auto a = std::make_shared<RunningApplication>();
    a->app.processIdentifier = pid;
    a->app.bundleIdentifier = std::move(bundleId);
    a->app.localizedName = "app" + std::to_string(pid);
    a->lastLaunchDate = secondsAgo(1000 - pid);
    return a;
  }
  static RunningWindow windowOf(Pid owner, WindowNumber number) {
    RunningWindow w;
    w.windowNumber = number;
    w.owner = owner;
    w.title = "w" + std::to_string(number);
    return w;
  }
  void advance(int ms) { fake.mainQueue.advance(Duration{ms}); }
};

}  // namespace hv
