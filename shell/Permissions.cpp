/*
 * Keeps one shared Permissions object that runs the onboarding's checks. When a check fails, it
 * polls that check on the main queue until it passes or the attempt limit is passed. Each request
 * first cancels any running poll and resets the counter, so one poll serves both kinds. The static
 * checks read Platform::current(), while a request's first check goes through the shared object's
 * own platform.
 */
#include "shell/Permissions.h"

#include "platform/SharedInstance.h"

namespace hv {
namespace {

SharedInstance<Permissions> sharedInstance;

}  // namespace

Permissions::Permissions(Platform& platform) : platform_(platform) {}

Permissions::~Permissions() {
  invalidate();
}

Permissions& Permissions::shared() {
  return sharedInstance.get();
}

void Permissions::resetShared() {
  sharedInstance.reset();
}

bool Permissions::accessibilityTrusted() {
  return Platform::current().accessibility.isProcessTrusted(false);
}

bool Permissions::screenCaptureAllowed() {
  return Platform::current().accessibility.screenCaptureAllowed();
}

bool Permissions::waylandSession() {
  return Platform::current().accessibility.waylandSession();
}

void Permissions::requestAccessibility(bool prompt, std::function<void()> success) {
  Permissions& self = shared();
  self.invalidate();
  self.permissionAttempts = 0;
  // With prompt set, the platform may ask the user; the polling check afterwards always passes
  // false and never prompts.
  const bool granted = self.platform_.accessibility.isProcessTrusted(prompt);
  self.request(Permission::Accessibility, granted, &accessibilityTrusted, std::move(success));
}

void Permissions::requestScreenRecording(std::function<void()> success) {
  Permissions& self = shared();
  self.invalidate();
  self.permissionAttempts = 0;
  self.request(Permission::ScreenRecord, screenCaptureAllowed(), &screenCaptureAllowed, std::move(success));
}

void Permissions::stopPolling() {
  shared().invalidate();
}

void Permissions::request(Permission permission, bool granted, std::function<bool()> check,
                          std::function<void()> success) {
  if (granted) {
    success();
    return;
  }
  missing.send(permission);
  permissionTimer = platform_.mainQueue.scheduleRepeating(
      kPollInterval,
      [this, check = std::move(check), success = std::move(success)] { tick(check, success); });
}

void Permissions::tick(const std::function<bool()>& check, const std::function<void()>& success) {
  // The success action may start a new request; only this tick's own poll ends here.
  const WorkItemPtr timer = permissionTimer;
  if (check()) {
    success();
    if (timer) timer->cancel();
    if (permissionTimer == timer) permissionTimer = nullptr;
  } else if (permissionAttempts > kMaxAttempts) {
    invalidate();
  }
  ++permissionAttempts;
}

void Permissions::invalidate() {
  if (permissionTimer) permissionTimer->cancel();
  permissionTimer = nullptr;
}

}  // namespace hv
