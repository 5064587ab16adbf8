#pragma once

#include <functional>

#include "platform/MainQueue.h"
#include "platform/Platform.h"
#include "platform/Signal.h"

namespace hv {

// The two things the switcher needs of the desktop. X11 grants nothing per program, so each is a check:
// Accessibility means a window manager lists the clients and takes activation requests; ScreenRecord
// means window contents can be captured. The test cases are kept for their raw values; nothing uses them.
enum class Permission {
  ScreenRecord = 0,
  Accessibility = 1,
  Test = 2,
  Test2 = 3,
  Test3 = 4,
  Test4 = 5,
  Test5 = 6
};

// Requests of the onboarding's "How to fix" button. A request ends any running poll, then checks: when
// the check passes it calls `success` at once; when not it announces the missing permission (the
// onboarding shows what to fix) and polls once a second until the check passes (success, then stop) or
// the counter has passed 200 (202 checks in all). One poll for both kinds.
class Permissions {
 public:
  static constexpr Duration kPollInterval{1000};
  static constexpr int kMaxAttempts = 200;

  explicit Permissions(Platform& platform);
  Permissions(const Permissions&) = delete;
  Permissions& operator=(const Permissions&) = delete;
  ~Permissions();

  static Permissions& shared();
  static void resetShared();

  // The checks, without asking anything.
  static bool accessibilityTrusted();
  static bool screenCaptureAllowed();
  // Why both fail under Wayland: an X11 session is needed.
  static bool waylandSession();

  static void requestAccessibility(bool prompt, std::function<void()> success);
  static void requestScreenRecording(std::function<void()> success);
  // Ends the running poll; the onboarding closing takes its poll with it.
  static void stopPolling();

  bool isPolling() const { return permissionTimer != nullptr; }

  // The poll running or last run, and its ticks since the last request.
  WorkItemPtr permissionTimer;
  int permissionAttempts = 0;
  // A request found the permission missing.
  Signal<Permission> missing;

 private:
  void request(Permission permission, bool granted, std::function<bool()> check,
               std::function<void()> success);
  void tick(const std::function<bool()>& check, const std::function<void()>& success);
  void invalidate();

  Platform& platform_;
};

}  // namespace hv
