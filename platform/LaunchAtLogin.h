#pragma once

#include <QString>

#include "platform/Signal.h"

namespace hv {

// Whether the program starts when the user logs in.
class LaunchAtLogin {
 public:
  virtual ~LaunchAtLogin() = default;
  // Whether this copy starts at login; never while it cannot.
  virtual bool isEnabled() const = 0;
  virtual void setEnabled(bool enabled) = 0;
  // Moves an older login item over, once; a no-op where there is none.
  virtual void migrateIfNeeded() = 0;
  // Why this copy cannot start at login, as a sentence for the user; empty when it can.
  virtual QString unavailableReason() const = 0;

  Signal<bool> enabledChanged;
};

}  // namespace hv
