/*
 * Checks once at start which of the two switcher features are turned on but not yet supported by
 * the desktop, and reports each on standard error. It subscribes to the accessibility permission
 * signal only while one of them waits. recheck then starts each feature as its check passes and
 * drops the subscription when none is left.
 */
#include "switcher/LaunchChecks.h"

#include <iostream>
#include <string>

#include "model/Models.h"
#include "switcher/SwitcherCore.h"

namespace hv {
namespace {

// What a feature still needs of the desktop, in words.
std::string missing(bool needsCapture) {
  Accessibility& accessibility = Platform::current().accessibility;
  std::string text;
  if (!accessibility.isProcessTrusted(false)) text = "a window manager that lists its windows (EWMH)";
  // With both missing this gives "a window manager that lists its windows (EWMH) and window
  // capture (Composite)"; the badges check passes false, so only the first part can appear for it.
  if (needsCapture && !accessibility.screenCaptureAllowed())
    text += std::string(text.empty() ? "" : " and ") + "window capture (Composite)";
  return text;
}

void say(const std::string& line) {
  std::cerr << "halverdine: " << line << std::endl;
}

constexpr const char* kBadges = "\"Show notifications\"";
constexpr const char* kSwitching = "\"Switching app windows\"";

}  // namespace

void LaunchChecks::start() {
  const ApplicationStateModel& state = Models::shared().applicationStateModel;
  badgesWait_ = state.showApplicationBages() && !SwitcherCore::canShowApplicationBadges();
  switchingWait_ = state.enableWindowSwitch() && !SwitcherCore::canSwitchWindows();
  if (badgesWait_) say(std::string(kBadges) + " waits for " + missing(false) + "; the setting stays on");
  if (switchingWait_) say(std::string(kSwitching) + " waits for " + missing(true) + "; the setting stays on");
  if (badgesWait_ || switchingWait_) {
    permissionsChanged_ = Platform::current().accessibility.permissionsChanged.connect([this] { recheck(); });
  }
}

void LaunchChecks::recheck() {
  if (badgesWait_ && SwitcherCore::canShowApplicationBadges()) {
    badgesWait_ = false;
    SwitcherCore::loadApplications();
    say(std::string(kBadges) + " works now");
  }
  if (switchingWait_ && SwitcherCore::canSwitchWindows()) {
    switchingWait_ = false;
    SwitcherCore::refreshWindowList();
    SwitcherCore::reloadWindowsAXUI(std::nullopt);
    say(std::string(kSwitching) + " works now");
  }
  // While both flags are false the subscription is cancelled, so later desktop changes no longer
  // reach recheck.
  if (!badgesWait_ && !switchingWait_) permissionsChanged_.cancel();
}

}  // namespace hv
